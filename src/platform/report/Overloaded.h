#pragma once

namespace report {

// Visitor built from lambdas, for the element and display-item variants.
template <class... Ts>
struct Overloaded : Ts... {
    using Ts::operator()...;
};
template <class... Ts>
Overloaded(Ts...) -> Overloaded<Ts...>;

} // namespace report
