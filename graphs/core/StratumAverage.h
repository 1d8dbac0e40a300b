#pragma once
#include "InputDataLine.h"

#include <QtGlobal>

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace Kelvo {

// Mean and population deviation over the values that are not the no-value mark.
struct Moments {
    double sum = 0;
    double squares = 0;
    qint64 count = 0;

    void add(double v);
    double mean() const;
    double deviation() const;
};

// The mean and deviation of the rows of each stratum, category value and year of a stratified
// table, one result per group in the order of its first row. Rows come in parts, runs of the
// table in its order, each filled by one thread. Every group is summed by one worker in the
// order of its rows, so the sums are those of one pass over the table, however the rows were
// parted and whatever the number of workers.
class StratumAverage {
public:
    static constexpr int Slots = InputDataLine::SlotCount;

    struct Row {
        // the three strata and the category value; equal texts have equal bytes
        std::string_view key[4];
        int year = 0;
        double var = 0;
        double vars[Slots] = {};
    };

    class Part {
    public:
        // Rows in the order of the table.
        void Add(const Row& row);
        // Room for about this many rows.
        void Reserve(std::size_t rows);
        std::size_t Size() const { return m_next; }

    private:
        friend class StratumAverage;
        struct Kept {
            Row row;
            std::uint64_t hash;
            std::uint32_t index; // within the part
        };
        explicit Part(int workers) : m_buckets(std::size_t(workers)) {}
        std::vector<std::vector<Kept>> m_buckets; // by worker
        std::uint32_t m_next = 0;
    };

    // Good while the StratumAverage that made it lives.
    struct Result {
        const Row* first; // the group's first row
        std::size_t part;
        std::size_t index; // of the first row within its part
        Moments var;
        Moments vars[Slots];

        // The means and deviations into a row of the averaged table.
        void FillIn(InputDataLine::Item& row) const;
    };

    explicit StratumAverage(int workers);
    ~StratumAverage();

    // A new part after the ones made before; filled by one thread while others fill theirs.
    Part& NewPart();
    // The groups in the order of their first rows; the rows' key bytes must still be there.
    std::vector<Result> Compute();

private:
    int m_workers;
    std::vector<std::unique_ptr<Part>> m_parts;
};

} // namespace Kelvo
