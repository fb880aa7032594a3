# Precompiled headers. Most of the build's time went to parsing the same Qt and GoogleTest
# headers again in every file; each family below is compiled once per build and reused by every
# target of the family. GCC takes a precompiled header only where the position-independence
# flags match, so libraries (-fPIC) and programs (-fPIE) have families of their own; each family's
# header is compiled in a small host target of the right kind.
#
#   zepra_precompile(FAMILY target...)
#     core, widgets: libraries; tests: test programs (GoogleTest); programs: other programs
#
# Under clang (the fuzz build) there are none (see zepra_precompile). -DZEPRA_PCH=OFF builds
# without any.
option(ZEPRA_PCH "Precompiled headers" ON)

set(ZEPRA_PCH_DIR ${CMAKE_CURRENT_LIST_DIR}/pch)

# The generated header that includes a family's header names it by a path relative to an include
# folder, not by this clone's absolute path: otherwise the precompiled header of every clone is
# compiled anew (ccache hashes the text naming the path) and, GCC's output differing, no file that
# uses it is found in the cache either.
function(zepra_pch_header target family)
  target_precompile_headers(${target} PRIVATE "\"pch/${family}.h\"")
  zepra_pch_include(${target})
endfunction()

function(zepra_pch_include target)
  target_include_directories(${target} PRIVATE ${CMAKE_CURRENT_FUNCTION_LIST_DIR})
endfunction()

# ccache hashes a file that uses a precompiled header by the header's own content only when
# GCC names it in its preprocessed output.
set(ZEPRA_PCH_OPTIONS "")
if(CMAKE_CXX_COMPILER_LAUNCHER MATCHES "ccache" AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  set(ZEPRA_PCH_OPTIONS -fpch-preprocess)
endif()

function(zepra_pch_host family)
  set(host zepra_pch_${family})
  if(TARGET ${host})
    return()
  endif()
  set(src ${CMAKE_BINARY_DIR}/pch/${family}.cpp)
  # GCC refuses a precompiled header made with a -D flag that the file compiled lacks; so the
  # host takes only Qt Core's definitions, which every target of a family has, and the other
  # libraries' headers by their folders alone.
  set(dirs "")
  if(NOT family STREQUAL "core")
    foreach(lib Qt6::Gui Qt6::Widgets)
      list(APPEND dirs $<TARGET_PROPERTY:${lib},INTERFACE_INCLUDE_DIRECTORIES>)
    endforeach()
  endif()
  if(family STREQUAL "tests" OR family STREQUAL "programs")
    file(GENERATE OUTPUT ${src} CONTENT "int main() { return 0; }\n")
    add_executable(${host} ${src})
    if(family STREQUAL "tests")
      # Every test program links GoogleTest, so its definitions are safe to take.
      target_link_libraries(${host} PRIVATE GTest::gtest GTest::gmock)
    endif()
  else()
    file(GENERATE OUTPUT ${src} CONTENT "// The ${family} headers, compiled once.\n")
    add_library(${host} OBJECT ${src})
  endif()
  target_link_libraries(${host} PRIVATE Qt6::Core)
  target_include_directories(${host} SYSTEM PRIVATE ${dirs})
  set_target_properties(${host} PROPERTIES AUTOMOC OFF)
  zepra_pch_header(${host} ${family})
  target_compile_options(${host} PRIVATE ${ZEPRA_PCH_OPTIONS})
endfunction()

function(zepra_precompile family)
  if(NOT ZEPRA_PCH)
    return()
  endif()
  # Clang's precompiled headers hold their headers' times and every target would need its own,
  # so ccache finds none of their users in another clone: the fuzz build (the only clang one)
  # goes without, every file of it then found in the cache.
  if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    return()
  endif()
  zepra_pch_host(${family})
  foreach(target ${ARGN})
    target_precompile_headers(${target} REUSE_FROM zepra_pch_${family})
    zepra_pch_include(${target})
    target_compile_options(${target} PRIVATE ${ZEPRA_PCH_OPTIONS})
  endforeach()
endfunction()
