#pragma once
#include "LineRows.h"

#include <QtGlobal>

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Kelvo {

// Mean and population deviation over the values that are not the no-value mark.
struct Moments {
    double sum = 0;
    double squares = 0;
    qint64 count = 0;

    void add(double v)
    {
        if (!LineRows::HasValue(v))
            return;
        sum += v;
        squares += v * v;
        ++count;
    }
    double mean() const;
    double deviation() const;
};

// The mean and deviation of the rows of each stratum, category value and year of a stratified
// table, one result per group in the order of its first row. Rows come in parts, runs of the
// table in its order, each filled by one thread. Every group is summed in the order of its rows,
// so the sums are those of one pass over the table, however the rows were parted and whatever
// the number of workers.
//
// A part numbers the texts of each key (the line before mostly has the same text, so most rows
// take no look-up of a text) and the combinations of them. The first part finds each row's group
// by those numbers and its year and sums the row at once; a later part keeps each row's numbers,
// year and values for the worker that sums its group, which adds them in Compute, part after part.
class StratumAverage {
public:
    static constexpr int Slots = LineRows::SlotCount;
    static constexpr int Keys = 4;

    // A group: the three strata and the category value (equal texts have equal bytes), and the year.
    struct Key {
        std::string_view key[Keys];
        int year = 0;
    };
    // A row of the table.
    struct Row : Key {
        double var = 0;
        double vars[Slots] = {};
    };

private:
    struct GroupTable;

public:
    class Part {
    public:
        // Rows in the order of the table.
        void Add(const Row& row);
        // The same, from its pieces: `values` holds var, then the averaged slots, slot 1 first.
        // The texts need not outlive the call.
        void Add(const std::string_view (&key)[Keys], int year, const double* values);
        // Room for about this many rows.
        void Reserve(std::size_t rows);
        std::size_t Size() const { return m_rows; }

        ~Part();

    private:
        friend class StratumAverage;
        Part(int workers, int slotCount, bool summed);

        struct Texts;
        using Tuple = std::array<std::uint32_t, Keys>;
        struct TupleHash {
            std::size_t operator()(const Tuple& t) const;
        };
        // Rows of a later part, for the worker that sums their groups.
        struct Kept {
            std::vector<std::uint32_t> tuples;
            std::vector<int> years;
            std::vector<std::uint32_t> rows;    // within the part
            std::vector<double> values;         // `m_stride` a row
        };

        std::uint32_t tupleOf(const std::uint32_t (&ids)[Keys]);
        std::uint32_t groupOf(std::uint32_t tuple, int year);
        Key keyOf(std::uint32_t tuple, int year) const;

        const int m_workers;
        const int m_stride;  // var and the averaged slots
        const bool m_summed; // rows summed as they come (the first part)
        std::uint32_t m_rows = 0;

        std::unique_ptr<Texts[]> m_texts; // by key
        std::unordered_map<Tuple, std::uint32_t, TupleHash> m_tupleIds;
        std::vector<Tuple> m_tuples;
        std::vector<std::uint64_t> m_tupleHashes; // of the texts: the same in every part
        std::uint32_t m_lastTuple = 0;
        Tuple m_lastIds{};
        bool m_hasLastTuple = false;

        // the first part's groups in the order of their first rows
        std::vector<Key> m_keys;
        std::vector<std::uint32_t> m_groupTuples;
        std::vector<std::uint32_t> m_firsts;             // row of the first
        std::vector<std::vector<std::uint32_t>> m_owned; // by worker, in order
        std::vector<Moments> m_sums;                     // `m_stride` a group
        std::unique_ptr<GroupTable> m_groups;

        std::vector<Kept> m_kept; // a later part's rows, by worker
    };

    // Good while the StratumAverage that made it lives.
    struct Result {
        const Key* first;  // the group's texts and year
        std::size_t part;  // where the group's first row is
        std::size_t index; // of the first row within its part
        Moments var;
        Moments vars[Slots];

        // The means and deviations into a row of the averaged table.
        void FillIn(LineRows::Stratified& row) const;
    };

    // Rows of `slotCount` slots (slot 1 first); the others keep no value in the averages.
    explicit StratumAverage(int workers, int slotCount = Slots);
    ~StratumAverage();

    // A new part after the ones made before; filled by one thread while others fill theirs.
    Part& NewPart();
    // The groups in the order of their first rows.
    std::vector<Result> Compute();

private:
    int m_workers;
    int m_slots;
    std::vector<std::unique_ptr<Part>> m_parts;
    std::vector<std::deque<Key>> m_keys; // of the groups that the first part does not have, by worker
};

} // namespace Kelvo
