#pragma once
#include <exception>

namespace ui {

// The silent abort: ends the current user action without any message. Every guard swallows
// it, and the exception handler never sees it.
class Abort : public std::exception {
public:
    const char* what() const noexcept override { return "Operation aborted"; }
};

} // namespace ui
