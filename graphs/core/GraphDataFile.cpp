#include "GraphDataFile.h"

#include "Dialogs.h"
#include "IOError.h"
#include "LanguageHelper.h"
#include "InputDataLine.h"
#include "MergedAverageFile.h"
#include "NumberParse.h"
#include "OutputFields.h"
#include "Paths.h"
#include "StratumAverage.h"
#include "Utf8Lines.h"
#include "Workers.h"
#include "Trace.h"

#include <QFileInfo>

#include <algorithm>
#include <climits>
#include <atomic>
#include <deque>
#include <functional>
#include <new>
#include <optional>
#include <future>
#include <utility>
#include <stdexcept>

namespace Kelvo {
namespace {

using Shape = GraphDetails::GraphTypeParameter;
using ModelVariable = GraphDataFile::ModelVariable;

bool isStratified(Shape s) { return s == Shape::stratifiedGraph || s == Shape::stratGraphNOcateg; }

QString simpleGraphMessage()
{
    return Helper::LanguageHelper::FrenchIfFrancais(
        QStringLiteral("Wrong initialization file for a simple graph \n"
                       "(It cant have '&' or '$' in the first line of the file, they are for a stratified graph) "),
        QStringLiteral("Mauvais fichier d'initialisation pour un graphe simple\n"
                       " il ne doit pas contenir de variable de stratification ou de cat\u00e9gorie\n"
                       " (Pas les symboles '&' ou '$' dans la premi\u00e8re ligne du fichier) "));
}

QString stratificationMessage()
{
    return Helper::LanguageHelper::FrenchIfFrancais(QStringLiteral("No stratification variable found"),
                                                    QStringLiteral("Aucune variable de stratification trouv\u00e9e"));
}

// The data lines after the header: the file's, or the text that the merger kept of the file it
// has just written (the same lines, without reading them back).
class Lines {
public:
    Lines(Platform::Utf8LineReader& reader, qint64 fileSize) : m_reader(&reader), m_size(fileSize) {}
    explicit Lines(const MergedAverageFile::Written& kept) : m_kept(&kept)
    {
        m_size = qint64(kept.header.size()) + 2;
        for (const std::string& piece : kept.pieces)
            m_size += qint64(piece.size());
    }

    bool Next(std::string_view& line)
    {
        if (m_reader)
            return m_reader->ReadLine(line);
        while (m_piece < m_kept->pieces.size()) {
            const std::string& piece = m_kept->pieces[m_piece];
            if (m_at < piece.size()) {
                line = NextIn(piece, m_at);
                return true;
            }
            ++m_piece;
            m_at = 0;
        }
        return false;
    }
    // The line of kept text at `at`, without its line end; `at` moves past it.
    static std::string_view NextIn(std::string_view text, size_t& at)
    {
        const size_t end = std::min(text.find('\n', at), text.size());
        std::string_view line = text.substr(at, end - at);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        at = end + 1;
        return line;
    }
    // Bytes in all, for estimates.
    qint64 Size() const { return m_size; }
    const MergedAverageFile::Written* Kept() const { return m_kept; }

private:
    Platform::Utf8LineReader* m_reader = nullptr;
    const MergedAverageFile::Written* m_kept = nullptr;
    size_t m_piece = 0;
    size_t m_at = 0;
    qint64 m_size = 0;
};

// What each column of a data line is read into; a column has the first role that applies.
enum class Role : unsigned char { None, Strat1, Strat2, Strat3, Year, Category, Variable, Slot1, StdDev = Slot1 + 5 };

class LineReader {
public:
    static constexpr qint64 EstimateAfter = 1000;
    // Files from this size are read on several threads, in batches of this many lines.
    static constexpr qint64 ParallelBytes = 4 << 20;
    static constexpr size_t BatchLines = 16384;
    // Kept text is read in slices of about this many bytes.
    static constexpr size_t SliceBytes = 1 << 20;

    // Lines (one string, with the end of each) and the rows read from them.
    struct Batch {
        std::string text;
        // Offsets just past each line within text: the lines "ab" and "cde" give 2 and 5.
        std::vector<size_t> ends;
        // Stratified graphs fill items and simple ones items2; a batch uses one of the two.
        std::vector<InputDataLine::Item> items;
        std::vector<InputDataLine::Item2> items2;
        bool hasStdDev = false;
        qint64 rows = 0;  // lines that were not blank
        qint64 bytes = 0; // their length, line ends counted
    };

    LineReader(InputDataLine& data, Shape shape, bool merged)
        : m_data(data), m_stratified(isStratified(shape)), m_merged(merged)
    {
    }

    void plan(const GraphDataFile::VariableChoice& choice)
    {
        const auto list = [&](int i) {
            return i < choice.selected.size() ? choice.selected[i] : QList<ModelVariable>();
        };
        std::vector<std::pair<int, Role>> roles; // highest priority last
        if (!m_stratified) {
            QStringList names;
            const auto chosen = list(0);
            for (int k = 0; k < chosen.size() && k < InputDataLine::SlotCount; ++k) {
                m_slotColumns.push_back(chosen[k].position);
                names << chosen[k].Name;
            }
            m_data.SetVarNameList(names);
        } else {
            roles.emplace_back(100, Role::StdDev);
            const auto strata = list(0);
            const auto categories = list(1);
            const auto plain = list(2);
            QStringList stratNames;
            for (int k = 0; k < strata.size() && k < 3; ++k)
                stratNames << strata[k].Name;
            m_data.SetStratVarName(stratNames);
            if (!categories.isEmpty()) {
                m_withCategory = true;
                m_data.SetCategVarName(categories[0].Name);
                if (!plain.isEmpty()) {
                    m_data.SetVarName(plain[0].Name);
                    roles.emplace_back(plain[0].position, Role::Variable);
                }
                roles.emplace_back(categories[0].position, Role::Category);
            } else {
                m_data.SetCategVarName(std::nullopt);
                QStringList names;
                m_averagedSlots = std::min<int>(int(plain.size()), InputDataLine::SlotCount);
                for (int k = m_averagedSlots - 1; k >= 0; --k)
                    roles.emplace_back(plain[k].position, Role(int(Role::Slot1) + k));
                for (int k = 0; k < plain.size() && k < InputDataLine::SlotCount; ++k)
                    names << plain[k].Name;
                m_data.SetVarNameList(names);
            }
            roles.emplace_back(0, Role::Year);
            for (int k = int(stratNames.size()) - 1; k >= 0; --k)
                roles.emplace_back(strata[k].position, Role(int(Role::Strat1) + k));
            for (const auto& [column, role] : roles) {
                if (column < 0)
                    continue;
                if (size_t(column) >= m_roles.size())
                    m_roles.resize(size_t(column) + 1, Role::None);
                m_roles[size_t(column)] = role;
            }
            for (size_t column = 0; column < m_roles.size(); ++column)
                if (m_roles[column] != Role::None)
                    m_active.push_back({column, m_roles[column]});
        }
        m_data.SetGraphicTitleChosenByUser(choice.graphicTitle);
    }

    // Lines are gathered in batches; a large file's batches are read into rows on worker threads
    // (each with copies of the plan), and the rows go into the table in the order of the lines.
    void readLines(Lines& lines)
    {
        const qint64 fileSize = lines.Size();
        const int cpus = Workers::Available();
        const bool parallel = fileSize >= ParallelBytes && cpus > 1;
        const size_t inFlight = size_t(std::clamp(cpus, 2, Workers::Most));
        std::deque<std::future<Batch>> pending;
        // spent batches are freed on workers
        std::vector<std::future<void>> freeing;
        qint64 rows = 0, bytes = 0;
        bool reserved = false, regrown = false;
        auto take = [&](Batch b) {
            if (!reserved && rows + b.rows >= EstimateAfter && b.bytes > 0) {
                // one allocation for the rest of the table, from the length of the lines so far
                reserved = true;
                reserve(fileSize, b.bytes, rows + b.rows);
            }
            rows += b.rows;
            bytes += b.bytes;
            if (b.hasStdDev)
                m_data.SetHasStdDev(true);
            if (!fitsReserved(b)) {
                if (reserved && !regrown && parallel) {
                    // The first allocation stops at the file's size; rows that prove to need
                    // more get one more allocation from what they took, rather than a doubling
                    // table moved again and again.
                    regrown = true;
                    regrow(fileSize, bytes, rows);
                }
            }
            for (InputDataLine::Item& item : b.items)
                m_data.AddItem(std::move(item));
            for (const InputDataLine::Item2& item : b.items2)
                m_data.AddItem2(item);
            if (parallel) {
                if (freeing.size() >= inFlight) {
                    for (std::future<void>& f : freeing)
                        f.get();
                    freeing.clear();
                }
                freeing.push_back(std::async(std::launch::async | std::launch::deferred,
                                             [items = std::move(b.items), items2 = std::move(b.items2)]() mutable {
                                                 std::vector<InputDataLine::Item>().swap(items);
                                                 std::vector<InputDataLine::Item2>().swap(items2);
                                             }));
            }
        };
        auto submit = [&](Batch&& b) {
            if (!parallel) {
                read(b);
                take(std::move(b));
                return;
            }
            // Where no thread can be had (a thread or memory limit) the batch is read on this one.
            pending.push_back(std::async(std::launch::async | std::launch::deferred, [proto = *this, b = std::move(b)]() mutable {
                proto.read(b);
                std::string().swap(b.text);
                std::vector<size_t>().swap(b.ends);
                return std::move(b);
            }));
            if (pending.size() >= inFlight) {
                take(pending.front().get());
                pending.pop_front();
            }
        };
        Batch batch;
        std::string_view line;
        while (lines.Next(line)) {
            batch.text.append(line);
            batch.ends.push_back(batch.text.size());
            if (batch.ends.size() >= (rows == 0 && pending.empty() ? size_t(EstimateAfter) : BatchLines))
                submit(std::exchange(batch, Batch()));
        }
        if (!batch.ends.empty())
            submit(std::move(batch));
        while (!pending.empty()) {
            take(pending.front().get());
            pending.pop_front();
        }
    }

    // The rows of a merged file summed by stratum, category value and year as they are read
    // (ComputeStratifiedAverage gives the same table); only the averages become rows of the
    // table. The merger's kept text comes with the length of each field, so that its lines are
    // not split again. On one CPU the lines are summed as they come; on several they are cut
    // into slices that workers read.
    void averageLines(Lines& lines)
    {
        const int workers = Workers::For(size_t(lines.Size()), size_t(ParallelBytes));
        StratumAverage average(workers, m_withCategory ? 0 : m_averagedSlots);
        const MergedAverageFile::Written* kept = lines.Kept();
        const auto lengthsOf = [&](size_t piece) -> const std::uint8_t* {
            if (kept->columns == 0 || piece >= kept->fieldLengths.size() || kept->fieldLengths[piece].empty())
                return nullptr;
            return kept->fieldLengths[piece].data();
        };
        bool hasStdDev = false;
        if (workers == 1) {
            StratumAverage::Part& part = average.NewPart();
            LineReader& own = *this;
            if (kept) {
                for (size_t p = 0; p < kept->pieces.size(); ++p)
                    own.sumPiece(kept->pieces[p], lengthsOf(p), kept->columns, part, hasStdDev);
            } else {
                std::string_view line;
                while (lines.Next(line))
                    own.sumLine(line, part, hasStdDev);
            }
            m_fields.clear();
        } else {
            struct Slice {
                std::string_view text;
                const std::uint8_t* lengths = nullptr; // of the fields, when kept with them
                Batch* batch = nullptr;                // the file's lines, when they were not kept
                StratumAverage::Part* part = nullptr;
                bool hasStdDev = false;
            };
            std::vector<Slice> slices;
            std::deque<Batch> owned;
            if (kept) {
                for (size_t p = 0; p < kept->pieces.size(); ++p) {
                    const std::string_view piece = kept->pieces[p];
                    if (const std::uint8_t* lengths = lengthsOf(p)) {
                        // slices of whole lines, found from the lengths
                        const size_t columns = kept->columns;
                        size_t at = 0, start = 0, count = 0;
                        const std::uint8_t* first = lengths;
                        while (at < piece.size()) {
                            size_t line = columns + 2;
                            for (size_t c = 0; c < columns; ++c)
                                line += lengths[c];
                            lengths += columns;
                            at += line;
                            if (++count == BatchLines || at >= piece.size()) {
                                slices.push_back({piece.substr(start, at - start), first});
                                start = at;
                                first = lengths;
                                count = 0;
                            }
                        }
                        continue;
                    }
                    for (size_t at = 0; at < piece.size();) {
                        size_t end = std::min(piece.size(), at + SliceBytes);
                        end = std::min(piece.find('\n', end - 1), piece.size() - 1) + 1;
                        slices.push_back({piece.substr(at, end - at)});
                        at = end;
                    }
                }
            } else {
                Batch batch;
                std::string_view line;
                while (lines.Next(line)) {
                    batch.text.append(line);
                    batch.ends.push_back(batch.text.size());
                    if (batch.ends.size() >= BatchLines)
                        owned.push_back(std::exchange(batch, Batch()));
                }
                if (!batch.ends.empty())
                    owned.push_back(std::move(batch));
                for (Batch& b : owned)
                    slices.push_back({b.text, nullptr, &b});
            }
            for (Slice& slice : slices)
                slice.part = &average.NewPart();
            std::atomic<size_t> next{0};
            Workers::Parallel(workers, [&](int) {
                LineReader own = *this;
                for (size_t k; (k = next++) < slices.size();) {
                    Slice& slice = slices[k];
                    if (Batch* b = slice.batch) {
                        slice.part->Reserve(b->ends.size());
                        size_t start = 0;
                        for (const size_t end : b->ends) {
                            own.sumLine(std::string_view(b->text).substr(start, end - start), *slice.part,
                                        slice.hasStdDev);
                            start = end;
                        }
                        // the part keeps its own copy of the texts
                        std::string().swap(b->text);
                        std::vector<size_t>().swap(b->ends);
                    } else {
                        own.sumPiece(slice.text, slice.lengths, kept->columns, *slice.part, slice.hasStdDev);
                    }
                }
                own.m_fields.clear();
            });
            for (const Slice& slice : slices)
                hasStdDev = hasStdDev || slice.hasStdDev;
        }
        if (hasStdDev)
            m_data.SetHasStdDev(true);
        const std::vector<StratumAverage::Result> groups = average.Compute();
        m_data.Reserve(qsizetype(groups.size()), true);
        // consecutive groups mostly share their strata: one text per level, made again when it changes
        std::string_view last[4];
        QString texts[4];
        for (const StratumAverage::Result& g : groups) {
            InputDataLine::Item row;
            QString* fields[4] = {&row.ThirdStratVar, &row.Plot_ID, &row.plot, &row.species};
            for (int k = 0; k < 4; ++k) {
                const std::string_view key = g.first->key[k];
                if (key.empty())
                    continue; // not chosen: stays ""
                if (texts[k].isNull() || key != last[k]) {
                    last[k] = key;
                    texts[k] = Platform::Utf8::ToQString(key);
                }
                *fields[k] = texts[k];
            }
            row.year = g.first->year;
            g.FillIn(row);
            m_data.AddItem(std::move(row));
        }
    }

    // Rows to reserve once `rows` rows took `bytes` bytes of a file of `fileSize` bytes: the
    // estimate from the lines so far, but never more rows than the rest of the file can hold
    // (a row takes at least two bytes) nor more memory than the file's own size; the table
    // grows beyond that as rows come.
    static qint64 RowsToReserve(qint64 fileSize, qint64 bytes, qint64 rows, qint64 rowSize)
    {
        if (rows <= 0 || bytes <= 0)
            return 0;
        const qint64 rest = std::max<qint64>(fileSize - bytes, 0);
        // Adds 2% and 16 rows to the plain proportion. A file of 1,000,000 bytes whose first 1000
        // rows took 20,000 gives 51,016; at 100 bytes a row the memory bound is 10,000, and that
        // is the smallest and is returned.
        const qint64 estimate = qint64(double(fileSize) / double(bytes) * double(rows) * 1.02) + 16;
        const qint64 canHold = rows + (rest + 1) / 2;
        const qint64 memory = std::max<qint64>(fileSize / std::max<qint64>(rowSize, 1), rows);
        return std::min({estimate, canHold, memory});
    }

    // Whether a field read by the number rule was no number (it reads as 0).
    bool SawUnreadable() const { return m_text.Unreadable(); }
    // The columns read by the number rule, in column order; a line of one output file with a
    // category is read only up to ReadUpTo().
    std::vector<int> NumberColumns() const
    {
        std::vector<int> columns;
        if (!m_stratified) {
            columns = m_slotColumns;
        } else {
            for (size_t c = 0; c < m_roles.size(); ++c)
                if (m_roles[c] == Role::Variable || m_roles[c] >= Role::Slot1)
                    columns.push_back(int(c));
        }
        std::sort(columns.begin(), columns.end());
        columns.erase(std::unique(columns.begin(), columns.end()), columns.end());
        return columns;
    }
    int ReadUpTo() const
    {
        if (m_merged || !m_withCategory)
            return INT_MAX;
        int last = -1;
        for (size_t c = 0; c < m_roles.size(); ++c)
            if (m_roles[c] == Role::Variable || m_roles[c] == Role::Category)
                last = int(c);
        return last < 0 ? INT_MAX : last;
    }

private:
    // True when the batch can be added without either list having to move its rows.
    bool fitsReserved(const Batch& b) const
    {
        const auto& a = m_data.ItemList();
        const auto& c = m_data.Item2List();
        return a.size() + b.items.size() <= a.capacity() && c.size() + b.items2.size() <= c.capacity();
    }

    // Reserves again from the totals so far, this time without the bound of the file's own size in
    // memory. A failed reservation is dropped, as rows can still be added without one.
    void regrow(qint64 fileSize, qint64 bytes, qint64 rows)
    {
        const qint64 rest = std::max<qint64>(fileSize - bytes, 0);
        const qint64 estimate = qint64(double(fileSize) / double(bytes) * double(rows) * 1.02) + 16;
        try {
            m_data.Reserve(qsizetype(std::min(estimate, rows + (rest + 1) / 2)), m_stratified);
        } catch (const std::bad_alloc&) {
        } catch (const std::length_error&) {
        }
    }

    void reserve(qint64 fileSize, qint64 bytes, qint64 rows)
    {
        // The size of the row type this graph stores, for the memory bound.
        const qint64 rowSize = m_stratified ? qint64(sizeof(InputDataLine::Item)) : qint64(sizeof(InputDataLine::Item2));
        try {
            m_data.Reserve(qsizetype(RowsToReserve(fileSize, bytes, rows, rowSize)), m_stratified);
        } catch (const std::bad_alloc&) {
            // no room for the whole estimate: the table grows row by row instead
        } catch (const std::length_error&) {
        }
    }

    // Parses a batch's lines into its row lists. It changes only the batch and this reader's
    // scratch members, which is what lets copies run side by side.
    void read(Batch& b)
    {
        m_batch = &b;
        size_t start = 0;
        for (const size_t end : b.ends) {
            const std::string_view line(b.text.data() + start, end - start);
            start = end;
            // The extra byte is the line end, so the sum can be set against the file's size. Blank
            // lines count here but not in rows.
            b.bytes += qint64(line.size()) + 1;
            if (m_merged)
                Platform::Utf8::SplitWhiteSpace(line, m_fields);
            else
                Platform::Utf8::SplitBlanks(line, m_fields);
            if (m_fields.empty())
                continue; // blank lines carry no row
            ++b.rows;
            if (m_stratified)
                stratifiedRow();
            else
                simpleRow();
        }
        m_batch = nullptr;
        m_fields.clear(); // they point into the batch's text
    }

    void simpleRow()
    {
        InputDataLine::Item2 row;
        // Field 0 exists because read skips lines without fields.
        row.year = m_text.Integer(m_fields[0]);
        for (size_t k = 0; k < m_slotColumns.size(); ++k) {
            const int c = m_slotColumns[k];
            // A line too short for the column leaves the slot at its default.
            if (c >= 0 && size_t(c) < m_fields.size())
                row.Var(int(k) + 1) = m_text.Value(m_fields[size_t(c)]);
        }
        m_batch->items2.push_back(row);
    }

    // A stratified line's fields by role; texts that are not chosen stay empty.
    struct Values {
        std::string_view text[4]; // first, second, third stratum, category value
        int year = 0;
        double var = InputDataLine::NotRead;
        double stddev = 0;
        double vars[InputDataLine::SlotCount] = {InputDataLine::NoValue, InputDataLine::NoValue, InputDataLine::NoValue,
                                                 InputDataLine::NoValue, InputDataLine::NoValue};
    };

    // The fields of m_fields by role; false when the line has nothing to plot. `hasStdDev` is set
    // when the line has a deviation column.
    bool values(Values& v, bool& hasStdDev) const
    {
        bool noValue = false;
        const size_t n = m_fields.size();
        for (size_t i = 0; i < n; ++i) {
            const std::string_view f = m_fields[i];
            const Role role = i < m_roles.size() ? m_roles[i] : Role::None;
            switch (role) {
            case Role::None:
                break;
            case Role::Strat1:
                v.text[0] = f;
                break;
            case Role::Strat2:
                v.text[1] = f;
                break;
            case Role::Strat3:
                v.text[2] = f;
                break;
            case Role::Year:
                v.year = m_text.Integer(f);
                break;
            case Role::Category:
                v.text[3] = f;
                break;
            case Role::Variable:
                if (OutputFields::IsMissing(f))
                    noValue = true;
                v.var = m_text.Value(f);
                break;
            case Role::StdDev:
                v.stddev = OutputFields::IsMissing(f) ? 0.0 : m_text.Value(f);
                hasStdDev = true;
                break;
            default:
                v.vars[int(role) - int(Role::Slot1)] = m_text.Value(f);
                break;
            }
            // one output file's line is read only up to its category and variable
            if (!m_merged && m_withCategory && !v.text[3].empty() && v.var != InputDataLine::NotRead)
                break;
        }
        // a merged line from a file without the plotted variable has nothing to plot
        return !(m_merged && m_withCategory && noValue);
    }

    // The fields of a merged line by role (every field is looked at); false when the line has
    // nothing to plot.
    bool mergedValues(Values& v, bool& hasStdDev) const
    {
        bool noValue = false;
        const size_t n = m_fields.size();
        for (const auto& [column, role] : m_active) {
            if (column >= n)
                break;
            const std::string_view f = m_fields[column];
            switch (role) {
            case Role::None:
                break;
            case Role::Strat1:
            case Role::Strat2:
            case Role::Strat3:
                v.text[int(role) - int(Role::Strat1)] = f;
                break;
            case Role::Year:
                v.year = m_text.Integer(f);
                break;
            case Role::Category:
                v.text[3] = f;
                break;
            case Role::Variable:
                if (OutputFields::IsMissing(f))
                    noValue = true;
                v.var = m_text.Value(f);
                break;
            case Role::StdDev:
                v.stddev = OutputFields::IsMissing(f) ? 0.0 : m_text.Value(f);
                hasStdDev = true;
                break;
            default:
                v.vars[int(role) - int(Role::Slot1)] = m_text.Value(f);
                break;
            }
        }
        return !(m_withCategory && noValue);
    }

    // The merged line in m_fields into its group's sums.
    void sumFields(StratumAverage::Part& part, bool& hasStdDev)
    {
        Values v;
        if (m_fields.empty() || !mergedValues(v, hasStdDev))
            return;
        double values[1 + InputDataLine::SlotCount];
        values[0] = v.var;
        std::copy(std::begin(v.vars), std::end(v.vars), values + 1);
        part.Add(v.text, v.year, values);
    }

    void sumLine(std::string_view line, StratumAverage::Part& part, bool& hasStdDev)
    {
        Platform::Utf8::SplitWhiteSpace(line, m_fields);
        sumFields(part, hasStdDev);
    }

    // Lines of kept text; with the lengths of their fields (`columns` a line), or split.
    void sumPiece(std::string_view text, const std::uint8_t* lengths, size_t columns, StratumAverage::Part& part,
                  bool& hasStdDev)
    {
        if (!lengths) {
            for (size_t at = 0; at < text.size();)
                sumLine(Lines::NextIn(text, at), part, hasStdDev);
            return;
        }
        const char* p = text.data();
        const char* end = p + text.size();
        m_fields.resize(columns);
        while (p < end) {
            size_t line = columns + 2; // a tab after each field, CR LF
            for (size_t c = 0; c < columns; ++c)
                line += lengths[c];
            if (line > size_t(end - p))
                throw std::logic_error("The merged text does not hold the lines its field lengths tell.");
            for (size_t c = 0; c < columns; ++c) {
                m_fields[c] = std::string_view(p, lengths[c]);
                p += lengths[c] + 1;
            }
            p += 2;
            lengths += columns;
            sumFields(part, hasStdDev);
        }
    }

    void stratifiedRow()
    {
        Values v;
        const bool keep = values(v, m_batch->hasStdDev);
        if (!keep)
            return;
        InputDataLine::Item row;
        QString* fields[4] = {&row.ThirdStratVar, &row.Plot_ID, &row.plot, &row.species};
        for (int k = 0; k < 4; ++k)
            if (!v.text[k].empty())
                *fields[k] = text(k, v.text[k]);
        row.year = v.year;
        row.var = v.var;
        row.stddev = v.stddev;
        for (int k = 0; k < InputDataLine::SlotCount; ++k)
            row.Var(k + 1) = v.vars[k];
        m_batch->items.push_back(std::move(row));
    }

    // Stratum and category values mostly repeat the line before: one remembered value per role.
    const QString& text(int role, std::string_view f)
    {
        // The raw bytes are compared first, so a repeated value is not decoded again. The
        // reference returned holds only until the next call for the same role, so callers copy it
        // at once.
        Recent& r = m_recent[role];
        if (!r.valid || r.bytes != f) {
            r.bytes.assign(f);
            r.text = m_text.Text(f);
            r.valid = true;
        }
        return r.text;
    }

    struct Recent {
        // Tells a remembered empty value from nothing remembered yet.
        bool valid = false;
        std::string bytes;
        QString text;
    };
    Recent m_recent[4];
    Batch* m_batch = nullptr;
    InputDataLine& m_data;
    const bool m_stratified;
    const bool m_merged;
    bool m_withCategory = false;
    std::vector<int> m_slotColumns;
    std::vector<Role> m_roles;
    std::vector<std::pair<size_t, Role>> m_active; // the columns that have a role, in order
    int m_averagedSlots = 0;
    std::vector<std::string_view> m_fields;
    OutputFields m_text;
};

// The first field of a file read by the number rule that is no number, neither in the locale
// nor with a decimal point, and not the merged file's "***".
struct UnreadableField {
    QString file;
    qint64 line = 0;   // 1-based, in the file
    int column = 0;    // 0-based
    QString name;      // the column's header name
    QString field;
};

// The columns of a file read as numbers, with their names, from the file's header.
using NumberColumnsOf = std::function<std::vector<std::pair<int, QString>>(const QStringList& header)>;

// Looks through `path` for it.
std::optional<UnreadableField> findUnreadable(const QString& path, const NumberColumnsOf& columnsOf, bool merged)
{
    Platform::Utf8LineReader reader;
    reader.Open(path);
    const Platform::Number::Parser numbers;
    std::vector<std::string_view> fields;
    std::string_view line;
    qint64 lineNumber = 0;
    std::vector<std::pair<int, QString>> columns;
    while (reader.ReadLine(line)) {
        ++lineNumber;
        if (merged)
            Platform::Utf8::SplitWhiteSpace(line, fields);
        else
            Platform::Utf8::SplitBlanks(line, fields);
        if (fields.empty())
            continue;
        if (columns.empty()) { // the header
            QStringList header;
            for (std::string_view f : fields)
                header << Platform::Utf8::ToQString(f);
            columns = columnsOf(header);
            std::sort(columns.begin(), columns.end());
            if (columns.empty())
                return std::nullopt;
            continue;
        }
        for (const auto& [column, name] : columns) {
            if (size_t(column) >= fields.size())
                break;
            const std::string_view f = fields[size_t(column)];
            if (!OutputFields::IsMissing(f) && !numbers.ToDoubleOrPlain(f))
                return UnreadableField{path, lineNumber, column, name, Platform::Utf8::ToQString(f)};
        }
    }
    return std::nullopt;
}

// One log line for a file whose number fields read as 0: where the first of them is. The
// files of an average are looked through rather than the merged file made of them.
void logUnreadable(const QStringList& sources, const QString& dataPath, const QStringList& header,
                   const std::vector<int>& numberColumns, bool merged, int upTo)
{
    std::optional<UnreadableField> found;
    try {
        if (sources.isEmpty()) {
            // the columns that were read, lines read up to `upTo`
            found = findUnreadable(
                dataPath,
                [&](const QStringList&) {
                    std::vector<std::pair<int, QString>> columns;
                    for (const int c : numberColumns)
                        if (c <= upTo)
                            columns.emplace_back(c, header.value(c));
                    return columns;
                },
                merged);
        } else {
            // the same names where each chosen file's header first has them
            QStringList names;
            for (const int c : numberColumns)
                if (c < header.size() && !names.contains(header[c]))
                    names << header[c];
            const NumberColumnsOf byName = [&names](const QStringList& own) {
                std::vector<std::pair<int, QString>> columns;
                for (const QString& name : names)
                    if (const qsizetype at = own.indexOf(name); at >= 0)
                        columns.emplace_back(int(at), name);
                return columns;
            };
            for (const QString& source : sources)
                if ((found = findUnreadable(source, byName, false)))
                    break;
        }
    } catch (const std::exception&) {
        // the file went away since it was read: there is nothing to point at
    }
    if (!found)
        return;
    Platform::Trace::WriteLine(Helper::LanguageHelper::FrenchIfFrancais(
        QStringLiteral("The file %1 holds fields that are no number and are read as 0; the first is \"%2\" on line %3, "
                       "column %4 (%5).")
            .arg(found->file, found->field)
            .arg(found->line)
            .arg(found->column + 1)
            .arg(found->name),
        QStringLiteral("Le fichier %1 contient des champs qui ne sont pas des nombres et sont lus comme 0 ; le premier "
                       "est \u00ab %2 \u00bb, ligne %3, colonne %4 (%5).")
            .arg(found->file, found->field)
            .arg(found->line)
            .arg(found->column + 1)
            .arg(found->name)));
}

// Reads the file (or the text the merger kept of it) into rows; `average` sums a merged file's
// rows into their averages.
LoadOutcome readDataFile(Shape& shape, const QStringList& dataList, const QString& dataPath, InputDataLine& inputData,
                         const GraphDataFile::VariableDialog& variableDialog, QWidget* messageOwner, bool merged,
                         bool average = false, const MergedAverageFile::Written* kept = nullptr)
{
    const auto refuse = [messageOwner](const QString& message) {
        Platform::Dialogs::Instance().MessageBox(messageOwner, message, QString());
        return LoadOutcome::HeaderRefused;
    };
    inputData.SetDataLoadStatus(false);
    Platform::Utf8LineReader reader;
    std::optional<Lines> lines;
    std::vector<std::string_view> names;
    bool header = false;
    if (kept) {
        // as the file reads back: a byte-order mark at its start is dropped
        std::string_view first = kept->header;
        if (first.substr(0, 3) == "\xEF\xBB\xBF")
            first.remove_prefix(3);
        Platform::Utf8::SplitWhiteSpace(first, names);
        header = !names.empty();
        lines.emplace(*kept);
    } else {
        if (!Platform::Path::FileExists(dataPath))
            throw Platform::FileNotFoundError(dataPath);
        reader.Open(dataPath);
        std::string_view line;
        while (reader.ReadLine(line)) {
            Platform::Utf8::SplitWhiteSpace(line, names);
            if (!names.empty()) {
                header = true;
                break;
            }
        }
        lines.emplace(reader, QFileInfo(dataPath).size());
    }
    if (header) {
        inputData.SetTimeVariable(Platform::Utf8::ToQString(names[0]));
        QList<ModelVariable> strata, categories, plain;
        QStringList headerNames{inputData.TimeVariable()};
        for (size_t i = 1; i < names.size(); ++i) {
            const QString name = Platform::Utf8::ToQString(names[i]);
            headerNames << name;
            if (name.endsWith(QLatin1Char('$')))
                strata.append({name.chopped(1), int(i)});
            else if (name.endsWith(QLatin1Char('&')))
                categories.append({name.chopped(1), int(i)});
            else
                plain.append({name, int(i)});
        }

        GraphDataFile::VariableLists lists;
        if (isStratified(shape)) {
            if (strata.isEmpty())
                return refuse(stratificationMessage());
            shape = categories.isEmpty() ? Shape::stratGraphNOcateg : Shape::stratifiedGraph;
            lists = {strata, categories, plain};
        } else {
            if (!strata.isEmpty() || !categories.isEmpty())
                return refuse(simpleGraphMessage());
            lists = {plain};
        }

        if (!variableDialog)
            throw std::runtime_error("No variable dialog is available to choose the graph's variables.");
        const GraphDataFile::VariableChoice choice =
            variableDialog(lists, shape, Platform::Path::GetFileName(dataPath), dataList);
        if (!choice.accepted)
            return choice.back ? LoadOutcome::Back : LoadOutcome::Cancelled;

        LineReader rows(inputData, shape, merged);
        rows.plan(choice);
        try {
            if (average && isStratified(shape)) {
                rows.averageLines(*lines);
            } else {
                rows.readLines(*lines);
                if (average)
                    inputData.ComputeSimpleAverage();
            }
        } catch (const std::bad_alloc&) {
            inputData.ReleaseRows();
            throw Platform::IOError(
                QStringLiteral("The file %1 is too big to be read: its rows do not fit in the memory left.").arg(dataPath));
        }
        if (rows.SawUnreadable())
            logUnreadable(merged ? dataList : QStringList(), dataPath, headerNames, rows.NumberColumns(), merged,
                          rows.ReadUpTo());
    }
    if (reader.Failed())
        throw Platform::IOError(reader.ErrorString());
    reader.Close();
    inputData.SetDataLoadStatus(true);
    return LoadOutcome::Read;
}

} // namespace

LoadOutcome GraphDataFile::ReadDataFile(GraphDetails::GraphTypeParameter& _graphParam, const QString& dataPath,
                                        InputDataLine& inputData, const VariableDialog& variableDialog,
                                        QWidget* messageOwner)
{
    return readDataFile(_graphParam, QStringList(), dataPath, inputData, variableDialog, messageOwner, false);
}

LoadOutcome GraphDataFile::ReadDataFile(GraphDetails::GraphTypeParameter& _graphParam, const QStringList& dataList,
                                        const QString& dataPath, InputDataLine& inputData,
                                        const VariableDialog& variableDialog, QWidget* messageOwner)
{
    return readDataFile(_graphParam, dataList, dataPath, inputData, variableDialog, messageOwner, true);
}

LoadOutcome GraphDataFile::ReadAverageFile(GraphDetails::GraphTypeParameter& _graphParam, const QStringList& dataList,
                                           const QString& dataPath, InputDataLine& inputData,
                                           const VariableDialog& variableDialog, QWidget* messageOwner,
                                           const MergedAverageFile::Written* kept)
{
    return readDataFile(_graphParam, dataList, dataPath, inputData, variableDialog, messageOwner, true, true, kept);
}

} // namespace Kelvo
