// Medians of repeated timings, for every benchmark.
#pragma once

#include <QElapsedTimer>
#include <algorithm>
#include <ctime>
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

// Processor time of the calling thread for one run of f, in milliseconds: for work that
// only computes, where wall time would also count whatever else the machine runs.
template <typename F> double ThreadCpuMs(F f) {
    timespec a{}, b{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &a);
    f();
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &b);
    return double(b.tv_sec - a.tv_sec) * 1e3 + double(b.tv_nsec - a.tv_nsec) / 1e6;
}

inline double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

} // namespace bench
