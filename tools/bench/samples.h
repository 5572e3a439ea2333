// Timed samples of one measured step and their order statistics, in fixed storage.
#pragma once

// One measured step's times in microseconds; `capacity` is fixed by the owner's array.
struct Samples {
    double* values;
    int capacity;
    int count;
};

// This thread's processor time in microseconds: what the measured code itself used, not
// counting the time other programs on a shared machine held the processor.
double thread_us();

// The median of many intervals with nothing between their two readings: what reading the clock
// adds to every time taken (on a virtual machine the thread's clock is a system call).
double clock_cost_us();

// Adds a time; past capacity it is dropped (the owner sized the array for the run).
void samples_add(Samples& s, double us);
// The value at fraction p of the sorted samples (0.5 the median, 0.99 the 99th percentile);
// 0 when empty. Sorts a copy in scratch storage, so nothing is allocated.
double samples_at(const Samples& s, double p);
double samples_worst(const Samples& s);
