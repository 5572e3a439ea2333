// Order statistics of timed samples without allocating: one static scratch array.
#include "samples.h"

#include <algorithm>
#include <ctime>

namespace {

// Caps what samples_at ranks: with more than 40000 samples, only the first 40000 are copied and
// ranked.
constexpr int kScratch = 40000;
double scratch[kScratch];

}  // namespace

double thread_us()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) * 1e-3;
}

double clock_cost_us()
{
    // Its own 2001 slots: an odd count, so p = 0.5 gives rank 1000, the exact middle.
    static double empty[2001];
    Samples s{.values = empty, .capacity = 2001, .count = 0};
    for (int i = 0; i < s.capacity; ++i) {
        const double start = thread_us();
        samples_add(s, thread_us() - start);
    }
    return samples_at(s, 0.5);
}

void samples_add(Samples& s, double us)
{
    if (s.count < s.capacity)
        s.values[s.count++] = us;
}

double samples_at(const Samples& s, double p)
{
    const int n = std::min(s.count, kScratch);
    if (n == 0)
        return 0.0;
    std::copy(s.values, s.values + n, scratch);
    // Truncated, then clamped to the last index: n = 100 and p = 0.99 give rank 99, and p = 1.0
    // gives 100, clamped to 99.
    const int rank = std::clamp(static_cast<int>(p * n), 0, n - 1);
    // Only the scratch copy is reordered, so s.values keeps its order.
    std::nth_element(scratch, scratch + rank, scratch + n);
    return scratch[rank];
}

double samples_worst(const Samples& s)
{
    // Scans every sample, with no kScratch cap.
    return s.count ? *std::max_element(s.values, s.values + s.count) : 0.0;
}
