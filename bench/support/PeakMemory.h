#pragma once

namespace benchsupport {

// Peak resident memory of the process since the last reset, in megabytes (Linux: VmHWM, reset
// through /proc/self/clear_refs).
void resetPeakMemory();
double peakMemoryMb();

} // namespace benchsupport
