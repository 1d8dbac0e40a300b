/*
 * Groups rows by key texts and year and keeps the count, sum and squares from which each group's
 * mean and deviation come. The first part adds each row to its group's sums at once; later parts
 * store their rows in one bucket per worker, chosen by a hash of texts and year. Compute() has
 * each worker start from its groups in the first part, add the stored rows of the later parts in
 * order, and merges the workers' lists by first row. Results point at keys whose text the parts
 * own, so they must not outlive this object.
 */
#include "StratumAverage.h"

#include "Workers.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Kelvo {

double Moments::mean() const { return count ? sum / double(count) : LineRows::NoValue; }

double Moments::deviation() const
{
    if (!count)
        return 0;
    const double m = sum / double(count);
    // The variance over all values, not a sample's: count 2, sum 4 and squares 10 give 10 / 2 - 2
    // * 2 = 1.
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
    // The tail below is padded with zero bytes, so the length goes in first: otherwise a text and
    // the same text with a zero byte added could hash alike.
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
    return mix(h);
}

std::uint64_t groupHash(std::uint64_t tupleHash, int year)
{
    return mix(tupleHash ^ (std::uint64_t(std::uint32_t(year)) * Golden));
}

// The worker that sums a group: the high bits of its hash (the low ones place it in tables).
std::size_t ownerOf(std::uint64_t hash, std::size_t workers) { return std::size_t((hash >> 40) % workers); }

struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::size_t(hashBytes(s)); }
};

} // namespace

// The texts of one key, each with its number: the map owns them, so that the views stay good
// while the part lives, whatever the rows' own text becomes.
struct StratumAverage::Part::Texts {
    std::unordered_map<std::string, std::uint32_t, TextHash, std::equal_to<>> ids;
    std::vector<std::string_view> byId;
    std::vector<std::uint64_t> hashes;
    std::string_view last;
    std::uint32_t lastId = 0;
    bool hasLast = false;

    std::uint32_t idOf(std::string_view text)
    {
        // Without hasLast, an empty first text would match the empty initial `last` and get id 0
        // before that id exists.
        if (hasLast && text == last)
            return lastId;
        auto it = ids.find(text);
        if (it == ids.end()) {
            it = ids.emplace(std::string(text), std::uint32_t(byId.size())).first;
            // A rehash moves no map nodes, so this view stays valid as the map grows, even for
            // short text held inside the string object itself.
            byId.push_back(it->first);
            hashes.push_back(hashBytes(text));
        }
        last = it->first;
        lastId = it->second;
        hasLast = true;
        return lastId;
    }
};

// Groups by (tuple, year). The years of a tuple mostly run on from one another: each tuple has a
// run of years found by their place, as long as the run stays short and mostly used; other years
// are found by hash.
struct StratumAverage::GroupTable {
    static constexpr std::int64_t LongestRun = 4096;

    struct Years {
        std::int64_t first = 0;
        std::uint32_t groups = 0;             // how many the run holds
        std::vector<std::uint32_t> entries;   // a group + 1, 0 for none
    };
    std::vector<Years> byTuple;
    // open addressing on (tuple, year); entries hold a group + 1, 0 when free
    std::vector<std::uint64_t> keys;
    std::vector<std::uint32_t> entries;
    std::size_t used = 0;

    // The entry of (tuple, year): a group + 1, or 0 when it has none yet and the caller is to set it.
    std::uint32_t& Entry(std::uint32_t tuple, int year)
    {
        // The returned reference lasts only until the next call, which may resize byTuple, a run
        // or the hash table; set a new entry before calling again.
        if (tuple >= byTuple.size())
            byTuple.resize(std::size_t(tuple) + 1);
        Years& run = byTuple[tuple];
        const std::int64_t y = year;
        if (run.entries.empty()) {
            run.first = y;
            run.entries.assign(1, 0);
            ++run.groups;
            return run.entries[0];
        }
        const std::int64_t size = std::int64_t(run.entries.size());
        if (y >= run.first && y < run.first + size) {
            std::uint32_t& e = run.entries[std::size_t(y - run.first)];
            run.groups += e == 0;
            return e;
        }
        const std::int64_t from = std::min(run.first, y), to = std::max(run.first + size - 1, y);
        if (to - from < LongestRun && to - from < std::max<std::int64_t>(64, 4 * std::int64_t(run.groups))) {
            if (from < run.first)
                run.entries.insert(run.entries.begin(), std::size_t(run.first - from), 0);
            else
                run.entries.resize(std::size_t(to - from + 1), 0);
            run.first = from;
            ++run.groups;
            return run.entries[std::size_t(y - run.first)];
        }
        return hashed((std::uint64_t(tuple) << 32) | std::uint32_t(year));
    }

    // Linear probing over a table whose size is a power of two, so that size - 1 serves as the
    // mask. The free slots kept by the growth check are what ends a search for an unknown key.
    std::uint32_t& hashed(std::uint64_t key)
    {
        // At 1024 slots, 512 entries fit; the next call makes it 1026 > 1024 and doubles the
        // table. The empty table grows here too, before the mask is taken from its size.
        if ((used + 1) * 2 > keys.size()) {
            // grow, keeping the table at most half full
            const std::size_t size = std::max<std::size_t>(1024, keys.size() * 2);
            std::vector<std::uint64_t> newKeys(size);
            std::vector<std::uint32_t> newEntries(size, 0);
            for (std::size_t s = 0; s < keys.size(); ++s) {
                // A slot is free by its entry, not its key, because key 0 is a real one: tuple 0
                // in year 0.
                if (!entries[s])
                    continue;
                std::size_t at = std::size_t(mix(keys[s])) & (size - 1);
                while (newEntries[at])
                    at = (at + 1) & (size - 1);
                newKeys[at] = keys[s];
                newEntries[at] = entries[s];
            }
            keys.swap(newKeys);
            entries.swap(newEntries);
        }
        const std::size_t mask = keys.size() - 1;
        std::size_t at = std::size_t(mix(key)) & mask;
        for (; entries[at]; at = (at + 1) & mask)
            if (keys[at] == key)
                return entries[at];
        // a new group: the caller sets the entry
        keys[at] = key;
        ++used;
        return entries[at];
    }
};

std::size_t StratumAverage::Part::TupleHash::operator()(const Tuple& t) const
{
    std::uint64_t h = 0;
    for (const std::uint32_t id : t)
        h = (h ^ id) * Golden;
    return std::size_t(mix(h));
}

StratumAverage::Part::Part(int workers, int slotCount, bool summed)
    : m_workers(workers), m_stride(1 + slotCount), m_summed(summed), m_texts(new Texts[Keys]),
      m_owned(summed ? std::size_t(workers) : 0), m_groups(summed ? new GroupTable : nullptr),
      m_kept(summed ? 0 : std::size_t(workers))
{
}

StratumAverage::Part::~Part() = default;

std::uint32_t StratumAverage::Part::tupleOf(const std::uint32_t (&ids)[Keys])
{
    if (m_hasLastTuple && std::equal(std::begin(ids), std::end(ids), m_lastIds.begin()))
        return m_lastTuple;
    Tuple tuple;
    std::copy(std::begin(ids), std::end(ids), tuple.begin());
    auto it = m_tupleIds.find(tuple);
    if (it == m_tupleIds.end()) {
        it = m_tupleIds.emplace(tuple, std::uint32_t(m_tuples.size())).first;
        m_tuples.push_back(tuple);
        std::uint64_t h = 0;
        // Text hashes instead of ids, since another part may number the same texts otherwise, and
        // a group must reach the same worker from each part. The multiplication at each step makes
        // the order of the keys count.
        for (int k = 0; k < Keys; ++k)
            h = (h ^ m_texts[k].hashes[tuple[std::size_t(k)]]) * 0xff51afd7ed558ccdULL + 1;
        m_tupleHashes.push_back(mix(h));
    }
    m_lastIds = tuple;
    m_lastTuple = it->second;
    m_hasLastTuple = true;
    return m_lastTuple;
}

StratumAverage::Key StratumAverage::Part::keyOf(std::uint32_t tuple, int year) const
{
    Key key;
    for (int k = 0; k < Keys; ++k)
        key.key[k] = m_texts[k].byId[m_tuples[tuple][std::size_t(k)]];
    key.year = year;
    return key;
}

// Numbers the groups in the order of their first rows; Compute() relies on that order when it
// merges the lists.
std::uint32_t StratumAverage::Part::groupOf(std::uint32_t tuple, int year)
{
    std::uint32_t& entry = m_groups->Entry(tuple, year);
    if (entry)
        return entry - 1;
    const std::uint32_t g = std::uint32_t(m_keys.size());
    m_keys.push_back(keyOf(tuple, year));
    m_groupTuples.push_back(tuple);
    m_firsts.push_back(m_rows);
    m_owned[ownerOf(groupHash(m_tupleHashes[tuple], year), std::size_t(m_workers))].push_back(g);
    // Group g has its m_stride moments from g * m_stride on: with 3 slots, group 2 starts at 8.
    m_sums.resize(m_sums.size() + std::size_t(m_stride));
    entry = g + 1;
    return g;
}

// `values` must hold m_stride numbers, the main value first and then the slots.
void StratumAverage::Part::Add(const std::string_view (&key)[Keys], int year, const double* values)
{
    std::uint32_t ids[Keys];
    for (int k = 0; k < Keys; ++k)
        ids[k] = m_texts[k].idOf(key[k]);
    const std::uint32_t tuple = tupleOf(ids);
    if (m_summed) {
        // groupOf may grow m_sums and move it, so the pointer is taken after it and kept for this
        // row only.
        Moments* sums = &m_sums[std::size_t(groupOf(tuple, year)) * std::size_t(m_stride)];
        for (int v = 0; v < m_stride; ++v)
            sums[v].add(values[v]);
    } else {
        Kept& kept = m_kept[ownerOf(groupHash(m_tupleHashes[tuple], year), std::size_t(m_workers))];
        kept.tuples.push_back(tuple);
        kept.years.push_back(year);
        kept.rows.push_back(m_rows);
        kept.values.insert(kept.values.end(), values, values + m_stride);
    }
    ++m_rows;
}

void StratumAverage::Part::Add(const Row& row)
{
    double values[1 + Slots];
    values[0] = row.var;
    std::copy(std::begin(row.vars), std::end(row.vars), values + 1);
    Add(row.key, row.year, values);
}

void StratumAverage::Part::Reserve(std::size_t rows)
{
    // A summed part has no buckets, so the divisions below would be by zero.
    if (m_summed)
        return; // a row takes no room of its own
    // An even share, an eighth more and 16, as the hash need not split the rows evenly: 8000 rows
    // for 4 workers give 2000 + 250 + 16 = 2266.
    const std::size_t each = rows / m_kept.size() + rows / m_kept.size() / 8 + 16;
    for (Kept& kept : m_kept) {
        kept.tuples.reserve(each);
        kept.years.reserve(each);
        kept.rows.reserve(each);
        kept.values.reserve(each * std::size_t(m_stride));
    }
}

// A slot with no values gives the no-value mark as its mean but 0 as its deviation. Slots count
// from 0 here, Var() and StdDev() from 1.
void StratumAverage::Result::FillIn(LineRows::Stratified& row) const
{
    row.var = var.mean();
    row.stddev = var.deviation();
    for (int s = 0; s < Slots; ++s) {
        row.Var(s + 1) = vars[s].mean();
        row.StdDev(s + 1) = vars[s].deviation();
    }
}

StratumAverage::StratumAverage(int workers, int slotCount)
    : m_workers(std::max(workers, 1)), m_slots(std::clamp(slotCount, 0, Slots))
{
}

StratumAverage::~StratumAverage() = default;

// Parts must be made in the order of the rows they will hold: their position decides the order of
// summing and of the results. The reference outlasts later calls, as m_parts holds pointers.
StratumAverage::Part& StratumAverage::NewPart()
{
    m_parts.push_back(std::unique_ptr<Part>(new Part(m_workers, m_slots, m_parts.empty())));
    return *m_parts.back();
}

// All Add calls must be over before this runs, since the workers read the parts without locks.
std::vector<StratumAverage::Result> StratumAverage::Compute()
{
    const std::size_t stride = std::size_t(1 + m_slots);
    if (m_parts.empty())
        return {};
    const Part& first = *m_parts.front();
    const auto summed = [&](std::uint32_t g) {
        Result r{&first.m_keys[g], 0, first.m_firsts[g], {}, {}};
        const Moments* sums = &first.m_sums[std::size_t(g) * stride];
        r.var = sums[0];
        std::copy(sums + 1, sums + stride, r.vars);
        return r;
    };
    if (m_parts.size() == 1) {
        // one part: its groups are the table's
        std::vector<Result> groups;
        groups.reserve(first.m_keys.size());
        for (std::uint32_t g = 0; g < first.m_keys.size(); ++g)
            groups.push_back(summed(g));
        return groups;
    }

    const std::size_t workers = std::size_t(m_workers);
    // Drops the keys made by an earlier call, so results of that call which point at them are no
    // longer valid.
    m_keys.assign(workers, {});
    std::vector<std::vector<Result>> found(workers);
    // Worker w writes only found[w] and m_keys[w] and otherwise reads, so the workers need no lock
    // among themselves.
    Workers::Parallel(m_workers, [&](int w) {
        std::vector<Result>& groups = found[std::size_t(w)];
        std::deque<Key>& keys = m_keys[std::size_t(w)];
        // The worker's own numbers of the parts' text combinations, found by their texts.
        std::vector<std::array<std::string_view, Keys>> tupleTexts;
        std::vector<std::uint64_t> tupleHashes;
        std::vector<std::uint32_t> tupleSlots(1024, 0); // a tuple + 1, 0 when free
        const auto tupleOf = [&](const Part& part, std::uint32_t local) {
            const std::uint64_t hash = part.m_tupleHashes[local];
            std::array<std::string_view, Keys> texts;
            for (int k = 0; k < Keys; ++k)
                texts[std::size_t(k)] = part.m_texts[k].byId[part.m_tuples[local][std::size_t(k)]];
            std::size_t mask = tupleSlots.size() - 1;
            std::size_t at = std::size_t(hash) & mask;
            for (; tupleSlots[at]; at = (at + 1) & mask) {
                const std::uint32_t t = tupleSlots[at] - 1;
                // The hash is compared first as the cheap test; the texts decide, as two
                // combinations may share a hash.
                if (tupleHashes[t] == hash && tupleTexts[t] == texts)
                    return t;
            }
            const std::uint32_t t = std::uint32_t(tupleTexts.size());
            tupleTexts.push_back(texts);
            tupleHashes.push_back(hash);
            tupleSlots[at] = t + 1;
            // Doubled once more than half full: the 513th tuple in 1024 slots gives 1026 > 1024.
            // The slots are refilled from tupleHashes, without reading the texts again.
            if (tupleTexts.size() * 2 > tupleSlots.size()) {
                tupleSlots.assign(tupleSlots.size() * 2, 0);
                mask = tupleSlots.size() - 1;
                for (std::uint32_t k = 0; k < tupleTexts.size(); ++k) {
                    std::size_t a = std::size_t(tupleHashes[k]) & mask;
                    while (tupleSlots[a])
                        a = (a + 1) & mask;
                    tupleSlots[a] = k + 1;
                }
            }
            return t;
        };
        GroupTable table; // the worker's groups
        for (std::size_t p = 0; p < m_parts.size(); ++p) {
            const Part& part = *m_parts[p];
            // Remembers each local tuple's number, so that texts are looked up once per tuple and
            // part, not once per row.
            std::vector<std::uint32_t> own(part.m_tuples.size(), 0); // the worker's tuple + 1
            const auto mapped = [&](std::uint32_t local) {
                std::uint32_t& t = own[local];
                if (!t)
                    t = tupleOf(part, local) + 1;
                return t - 1;
            };
            if (part.m_summed) {
                // the first part: every group it has is new, and summed
                for (const std::uint32_t local : part.m_owned[std::size_t(w)]) {
                    table.Entry(mapped(part.m_groupTuples[local]), part.m_keys[local].year) =
                        std::uint32_t(groups.size()) + 1;
                    groups.push_back(summed(local));
                }
                continue;
            }
            const Part::Kept& kept = part.m_kept[std::size_t(w)];
            const double* values = kept.values.data();
            // The kept rows are in arrival order, so a group's values are added in the order of
            // the rows, and rounding does not depend on the number of workers.
            for (std::size_t r = 0; r < kept.tuples.size(); ++r, values += stride) {
                const std::uint32_t tuple = mapped(kept.tuples[r]);
                std::uint32_t& entry = table.Entry(tuple, kept.years[r]);
                if (!entry) {
                    // A deque does not move its elements on push_back, so the pointers kept in
                    // earlier results stay good.
                    keys.push_back(part.keyOf(kept.tuples[r], kept.years[r]));
                    entry = std::uint32_t(groups.size()) + 1;
                    groups.push_back(Result{&keys.back(), p, kept.rows[r], {}, {}});
                }
                Result& group = groups[entry - 1];
                group.var.add(values[0]);
                for (std::size_t s = 1; s < stride; ++s)
                    group.vars[s - 1].add(values[s]);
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
    // Takes the smallest (part, index) among the list heads, part first because rows are numbered
    // afresh in each part. Heads (0, 5), (1, 0) and (0, 2) give (0, 2). Equal pairs cannot occur,
    // as a row goes to one worker.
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
