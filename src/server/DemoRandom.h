#pragma once
#include <QtGlobal>
#include <cmath>

namespace server {

// The demo's random numbers: splitmix64, the same sequence on every platform and compiler
// (the standard library's distributions are not), so one seed always gives one database.
class DemoRandom {
public:
    explicit DemoRandom(quint64 seed) : state_(seed) {}

    quint64 next()
    {
        quint64 z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // [0, 1)
    double uniform() { return double(next() >> 11) * (1.0 / 9007199254740992.0); }
    // lo..hi, both included
    int between(int lo, int hi) { return lo + int(next() % quint64(hi - lo + 1)); }
    bool chance(double p) { return uniform() < p; }
    // A value of lo..hi rounded to thousandths, as scales weigh.
    double weight(double lo, double hi) { return std::round((lo + (hi - lo) * uniform()) * 1000.0) / 1000.0; }

private:
    quint64 state_;
};

} // namespace server
