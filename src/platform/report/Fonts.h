#pragma once

namespace report {

// Templates ask for the Windows core fonts; this machine has their metric-compatible
// Liberation faces. Registering the substitutes once keeps text widths as designed even where
// fontconfig would pick another face. Safe to call any number of times, from any thread.
void installFontSubstitutes();

} // namespace report
