// Medians of repeated timings, for every benchmark.
#pragma once

#include <QElapsedTimer>
#include <algorithm>
#include <vector>

namespace bench {

// Median wall time of f in milliseconds over the given number of rounds.
template <typename F> double MedianMs(int rounds, F f) {
    std::vector<double> t;
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer timer;
        timer.start();
        f();
        t.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(t.begin(), t.end());
    return t[t.size() / 2];
}

inline double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

} // namespace bench
