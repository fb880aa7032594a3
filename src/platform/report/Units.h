#pragma once

namespace report::units {

// Every position of a template and of a display list is in millimetres; fonts and line
// thicknesses are in points, as typographers give them.
inline constexpr double kMmPerInch = 25.4;
inline constexpr double kPointsPerInch = 72.0;
// Positions closer than this are the same position (a thousandth of a millimetre).
inline constexpr double kEpsilonMm = 0.001;

constexpr double pointsToMm(double points) { return points * kMmPerInch / kPointsPerInch; }
constexpr double mmToPoints(double mm) { return mm * kPointsPerInch / kMmPerInch; }
constexpr double mmToDots(double mm, double dotsPerInch) { return mm * dotsPerInch / kMmPerInch; }

} // namespace report::units
