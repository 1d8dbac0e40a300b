#pragma once
#include <algorithm>
#include <cstddef>
#include <exception>
#include <optional>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

namespace Kelvo::Workers {

constexpr int Most = 8;

// The CPUs this process may run on: those of its affinity mask (what `taskset` or a container's
// CPU set leaves it), no more than its control group's CPU quota allows; at least 1. Read anew
// on every call, as the affinity may change while the program runs.
int Available();

// The CPUs a control-group quota allows, rounded up: the text of cgroup v2's "cpu.max" ("max
// 100000", "150000 100000"), or v1's quota and period in microseconds ("-1" and "100000");
// none when there is no limit or the text is not one.
std::optional<int> QuotaCpus(std::string_view cpuMax);
std::optional<int> QuotaCpus(std::string_view quotaUs, std::string_view periodUs);

// Threads for `amount` units of work: one below `from`, else as many as the process may run on
// (at most Most).
inline int For(std::size_t amount, std::size_t from) { return amount >= from ? std::clamp(Available(), 1, Most) : 1; }

// Runs work(0) .. work(n - 1), each on a thread of its own but the first. Work that gets no thread
// (a thread or memory limit) runs on this one; what a worker throws is thrown here after all joined.
template <typename Work>
void Parallel(int n, const Work& work)
{
    std::vector<std::exception_ptr> failures(std::size_t(std::max(n, 1)));
    std::vector<std::thread> threads;
    std::vector<int> here{0};
    for (int w = 1; w < n; ++w) {
        try {
            threads.emplace_back([&work, &failures, w] {
                try {
                    work(w);
                } catch (...) {
                    failures[std::size_t(w)] = std::current_exception();
                }
            });
        } catch (const std::system_error&) {
            here.push_back(w);
        }
    }
    for (const int w : here) {
        try {
            work(w);
        } catch (...) {
            failures[std::size_t(w)] = std::current_exception();
        }
    }
    for (std::thread& t : threads)
        t.join();
    for (const std::exception_ptr& failure : failures)
        if (failure)
            std::rethrow_exception(failure);
}

} // namespace Kelvo::Workers
