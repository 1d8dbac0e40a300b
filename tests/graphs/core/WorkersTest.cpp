// The workers' pool follows the CPUs that the process may run on, not the machine's.
#include "CpuAffinity.h"
#include "Workers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <set>
#include <thread>

using namespace Kelvo;

TEST(Workers, ThePoolFollowsTheCpusTheProcessMayRunOn)
{
    // Taken before the CPUs are narrowed, as the value to which the count must return once the
    // scopes below have ended.
    const int all = Workers::Available();
    ASSERT_GE(all, 1);
    {
        ScopedCpus one(1);
        EXPECT_EQ(Workers::Available(), 1);
        EXPECT_EQ(Workers::For(1000000, 10), 1);
        // a thread started meanwhile has the same CPUs
        int seen = 0;
        std::thread([&] { seen = Workers::Available(); }).join();
        EXPECT_EQ(seen, 1);
    }
    // On a machine with a single CPU there is no second one to allow, so this part is skipped.
    if (all >= 2) {
        ScopedCpus two(2);
        EXPECT_EQ(Workers::Available(), 2);
        EXPECT_EQ(Workers::For(1000000, 10), 2);
        EXPECT_EQ(Workers::For(9, 10), 1); // too little work for a second thread
    }
    EXPECT_EQ(Workers::Available(), all);
    // The number of threads is the smallest of what the CPUs allow, what the amount of work
    // justifies and the fixed cap Most.
    EXPECT_EQ(Workers::For(1000000, 10), std::min(all, Workers::Most));
}

TEST(Workers, AControlGroupQuotaCountsWholeCpusRoundedUp)
{
    struct Case {
        const char* cpuMax;
        std::optional<int> cpus;
    };
    // Quota divided by period, rounded up: 150000 / 100000 is 1.5 and gives 2, and half a CPU
    // still gives 1. A zero on either side, empty text or garbage counts as no quota.
    const Case v2[] = {
        {"max 100000\n", std::nullopt}, {"100000 100000\n", 1}, {"150000 100000", 2}, {"50000 100000", 1},
        {"800000 100000\n", 8},         {"", std::nullopt},      {"garbage", std::nullopt}, {"0 100000", std::nullopt},
        {"100000 0", std::nullopt},
    };
    for (const Case& c : v2) {
        SCOPED_TRACE(c.cpuMax);
        EXPECT_EQ(Workers::QuotaCpus(c.cpuMax), c.cpus);
    }
    // cgroup v1: quota and period apart, -1 for none
    EXPECT_EQ(Workers::QuotaCpus("-1\n", "100000\n"), std::nullopt);
    EXPECT_EQ(Workers::QuotaCpus("250000\n", "100000\n"), 3);
    EXPECT_EQ(Workers::QuotaCpus("", ""), std::nullopt);
}

TEST(Workers, ParallelRunsEveryPieceOfWorkOnceAndPassesOnWhatOneThrows)
{
    for (const int n : {1, 3, 8}) {
        // Atomic because the pieces may run at the same time. Each sets the bit of its own index,
        // so n = 3 must end at binary 111, which is 7.
        std::atomic<int> mask{0};
        Workers::Parallel(n, [&](int w) { mask |= 1 << w; });
        EXPECT_EQ(mask.load(), (1 << n) - 1) << n;
    }
    // What is thrown on a worker must come out of Parallel in the calling thread, where it can be
    // caught.
    EXPECT_THROW(Workers::Parallel(4, [](int w) {
                     if (w == 2)
                         throw std::runtime_error("worker 2");
                 }),
                 std::runtime_error);
}
