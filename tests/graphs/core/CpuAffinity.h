#pragma once
// Runs the calling thread (and the threads it starts) on fewer CPUs for the holder's lifetime,
// as `taskset` runs a whole process.
#include <sched.h>

#include <vector>

struct ScopedCpus {
    cpu_set_t saved;
    bool restored = false;

    // The first `count` CPUs of the thread's own; all of them where it has fewer.
    explicit ScopedCpus(int count)
    {
        CPU_ZERO(&saved);
        sched_getaffinity(0, sizeof saved, &saved);
        cpu_set_t fewer;
        CPU_ZERO(&fewer);
        int taken = 0;
        for (int cpu = 0; cpu < CPU_SETSIZE && taken < count; ++cpu)
            if (CPU_ISSET(cpu, &saved)) {
                CPU_SET(cpu, &fewer);
                ++taken;
            }
        sched_setaffinity(0, sizeof fewer, &fewer);
    }
    ~ScopedCpus() { sched_setaffinity(0, sizeof saved, &saved); }

    // CPUs of the thread's own before.
    int before() const { return CPU_COUNT(&saved); }
};
