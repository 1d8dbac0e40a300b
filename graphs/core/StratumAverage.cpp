#include "StratumAverage.h"

#include "InputDataLine.h"
#include "Workers.h"

#include <cmath>
#include <cstring>

namespace Kelvo {

void Moments::add(double v)
{
    if (!InputDataLine::HasValue(v))
        return;
    sum += v;
    squares += v * v;
    ++count;
}

double Moments::mean() const { return count ? sum / double(count) : InputDataLine::NoValue; }

double Moments::deviation() const
{
    if (!count)
        return 0;
    const double m = sum / double(count);
    const double variance = squares / double(count) - m * m;
    // rounding can leave a tiny negative difference where all values are equal
    return variance > 0 ? std::sqrt(variance) : 0.0;
}

namespace {

constexpr std::uint64_t Golden = 0x9E3779B97F4A7C15ULL;

std::uint64_t mix(std::uint64_t h)
{
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdULL;
    h ^= h >> 33;
    h *= 0xc4ceb9fe1a85ec53ULL;
    h ^= h >> 33;
    return h;
}

std::uint64_t hashBytes(std::string_view s)
{
    std::uint64_t h = s.size() * Golden;
    const char* p = s.data();
    std::size_t left = s.size();
    for (; left >= 8; left -= 8, p += 8) {
        std::uint64_t w;
        std::memcpy(&w, p, 8);
        h = (h ^ w) * Golden;
        h ^= h >> 29;
    }
    if (left) {
        std::uint64_t w = 0;
        std::memcpy(&w, p, left);
        h = (h ^ w) * Golden;
        h ^= h >> 29;
    }
    return h;
}

std::uint64_t hashOf(const StratumAverage::Row& r)
{
    std::uint64_t h = std::uint64_t(std::uint32_t(r.year)) * Golden;
    for (const std::string_view k : r.key)
        h = (h ^ hashBytes(k)) * 0xff51afd7ed558ccdULL + 1;
    return mix(h);
}

bool sameGroup(const StratumAverage::Row& a, const StratumAverage::Row& b)
{
    return a.year == b.year && a.key[0] == b.key[0] && a.key[1] == b.key[1] && a.key[2] == b.key[2]
        && a.key[3] == b.key[3];
}

} // namespace

void StratumAverage::Part::Add(const Row& row)
{
    const std::uint64_t h = hashOf(row);
    // the high bits pick the worker, the low ones the place in its table
    m_buckets[std::size_t((h >> 40) % m_buckets.size())].push_back(Kept{row, h, m_next++});
}

void StratumAverage::Result::FillIn(InputDataLine::Item& row) const
{
    row.var = var.mean();
    row.stddev = var.deviation();
    for (int s = 0; s < Slots; ++s) {
        row.Var(s + 1) = vars[s].mean();
        row.StdDev(s + 1) = vars[s].deviation();
    }
}

void StratumAverage::Part::Reserve(std::size_t rows)
{
    const std::size_t each = rows / m_buckets.size() + rows / m_buckets.size() / 8 + 16;
    for (auto& bucket : m_buckets)
        bucket.reserve(each);
}

StratumAverage::StratumAverage(int workers) : m_workers(std::max(workers, 1)) {}

StratumAverage::~StratumAverage() = default;

StratumAverage::Part& StratumAverage::NewPart()
{
    m_parts.push_back(std::unique_ptr<Part>(new Part(m_workers)));
    return *m_parts.back();
}

std::vector<StratumAverage::Result> StratumAverage::Compute()
{
    const std::size_t workers = std::size_t(m_workers);
    std::vector<std::vector<Result>> found(workers);
    Workers::Parallel(m_workers, [&](int w) {
        std::vector<Result>& groups = found[std::size_t(w)];
        std::vector<std::uint64_t> hashes; // of each group
        // open addressing; buckets hold group numbers, -1 when free
        std::vector<int> buckets(1024, -1);
        std::size_t mask = buckets.size() - 1;
        for (std::size_t p = 0; p < m_parts.size(); ++p) {
            for (const Part::Kept& kept : m_parts[p]->m_buckets[std::size_t(w)]) {
                std::size_t at = kept.hash & mask;
                int g;
                while (true) {
                    g = buckets[at];
                    if (g < 0 || (hashes[std::size_t(g)] == kept.hash && sameGroup(*groups[std::size_t(g)].first, kept.row)))
                        break;
                    at = (at + 1) & mask;
                }
                if (g < 0) {
                    g = int(groups.size());
                    groups.push_back(Result{&kept.row, p, kept.index, {}, {}});
                    hashes.push_back(kept.hash);
                    buckets[at] = g;
                    if (groups.size() * 2 > buckets.size()) {
                        buckets.assign(buckets.size() * 2, -1);
                        mask = buckets.size() - 1;
                        for (std::size_t k = 0; k < groups.size(); ++k) {
                            std::size_t a = hashes[k] & mask;
                            while (buckets[a] >= 0)
                                a = (a + 1) & mask;
                            buckets[a] = int(k);
                        }
                    }
                }
                Result& group = groups[std::size_t(g)];
                group.var.add(kept.row.var);
                for (int s = 0; s < Slots; ++s)
                    group.vars[s].add(kept.row.vars[s]);
            }
        }
    });
    // Each worker found its groups in the order of their first rows: merge the lists.
    std::size_t total = 0;
    for (const auto& f : found)
        total += f.size();
    std::vector<Result> ordered;
    ordered.reserve(total);
    std::vector<std::size_t> next(workers, 0);
    for (std::size_t n = 0; n < total; ++n) {
        std::size_t best = workers;
        for (std::size_t w = 0; w < workers; ++w) {
            if (next[w] >= found[w].size())
                continue;
            const Result& r = found[w][next[w]];
            if (best == workers || r.part < found[best][next[best]].part
                || (r.part == found[best][next[best]].part && r.index < found[best][next[best]].index))
                best = w;
        }
        ordered.push_back(found[best][next[best]++]);
    }
    return ordered;
}

} // namespace Kelvo
