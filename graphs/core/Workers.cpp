/*
 * Works out how many CPUs the process can use: the smaller of the affinity count and the control
 * group's quota, and no less than 1. Available asks for the affinity on each call but keeps the
 * first quota it read. The QuotaCpus overloads work on text alone, so they can be called without
 * the control-group files.
 */
#include "Workers.h"

#include <cerrno>
#include <charconv>
#include <fstream>
#include <iterator>
#include <string>

#if defined(__linux__)
#include <sched.h>
#endif

namespace Kelvo::Workers {
namespace {

std::optional<long long> number(std::string_view text)
{
    // Trimmed by hand because std::from_chars skips no white space and the control-group files end
    // in a line break.
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\n' || text.back() == '\r'))
        text.remove_suffix(1);
    long long v = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), v);
    // The whole text has to be a number: "max", "12x", an empty text and a value too large for
    // long long all give none.
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return v;
}

std::string fileText(const char* path)
{
    std::ifstream in(path);
    // A file that cannot be opened reads as empty, which the callers take as no quota.
    return in ? std::string(std::istreambuf_iterator<char>(in), {}) : std::string();
}

// The quota of the process's control group, read once: it is set from outside before start.
std::optional<int> groupQuota()
{
    static const std::optional<int> quota = [] {
#if defined(__linux__)
        if (const std::string v2 = fileText("/sys/fs/cgroup/cpu.max"); !v2.empty())
            return QuotaCpus(v2);
        return QuotaCpus(fileText("/sys/fs/cgroup/cpu/cpu.cfs_quota_us"), fileText("/sys/fs/cgroup/cpu/cpu.cfs_period_us"));
#else
        return std::optional<int>();
#endif
    }();
    return quota;
}

int affinityCpus()
{
#if defined(__linux__)
    // a mask for machines of up to this many CPUs, larger ones if the call asks for more room
    for (int cpus = 1024; cpus <= (1 << 16); cpus *= 4) {
        cpu_set_t* set = CPU_ALLOC(cpus);
        if (!set)
            break;
        const std::size_t size = CPU_ALLOC_SIZE(cpus);
        CPU_ZERO_S(size, set);
        const bool read = sched_getaffinity(0, size, set) == 0;
        const int count = read ? CPU_COUNT_S(size, set) : 0;
        CPU_FREE(set);
        if (read)
            return count;
        // EINVAL means the kernel's mask is larger than the room given, so the next size is tried;
        // another error would not go away with more room.
        if (errno != EINVAL)
            break;
    }
#endif
    return int(std::thread::hardware_concurrency());
}

} // namespace

std::optional<int> QuotaCpus(std::string_view quotaUs, std::string_view periodUs)
{
    const auto quota = number(quotaUs);
    const auto period = number(periodUs);
    if (!quota || !period || *quota <= 0 || *period <= 0)
        return std::nullopt;
    // Rounds up: 150000 of 100000 gives 249999 / 100000 = 2, and 50000 of 100000 gives 1.
    return int(std::max<long long>(1, (*quota + *period - 1) / *period));
}

std::optional<int> QuotaCpus(std::string_view cpuMax)
{
    const std::size_t space = cpuMax.find(' ');
    if (space == std::string_view::npos)
        return std::nullopt;
    return QuotaCpus(cpuMax.substr(0, space), cpuMax.substr(space + 1));
}

int Available()
{
    int cpus = affinityCpus();
    if (const auto quota = groupQuota())
        cpus = std::min(cpus, *quota);
    // hardware_concurrency may return 0 when the count is unknown.
    return std::max(cpus, 1);
}

} // namespace Kelvo::Workers
