/*
 * Reads a text file of columns into an InputDataLine, letting an installed dialog choose the
 * variables to plot. The header line is sorted into strata, categories and plain variables, the
 * choice is turned into a column plan, and the remaining lines are read into rows by that plan.
 * Large files are split into batches parsed on worker threads, while the table itself is filled on
 * the calling thread in line order. The load status turns true only when the whole read succeeds.
 */
#include "GraphDataFile.h"

#include "Dialogs.h"
#include "IOError.h"
#include "LanguageHelper.h"
#include "InputDataLine.h"
#include "NumberParse.h"
#include "OutputFields.h"
#include "Paths.h"
#include "Utf8Lines.h"

#include <QFileInfo>

#include <algorithm>
#include <deque>
#include <new>
#include <future>
#include <thread>
#include <utility>
#include <stdexcept>

namespace Kelvo {
namespace {

using Shape = GraphDetails::GraphTypeParameter;
using ModelVariable = GraphDataFile::ModelVariable;

// One dialog serves the whole program, created empty on first use. SetVariableDialog has to fill
// it before a file with a header is read, or askVariables throws.
GraphDataFile::VariableDialog& installedDialog()
{
    static GraphDataFile::VariableDialog dialog;
    return dialog;
}

GraphDataFile::VariableChoice askVariables(const GraphDataFile::VariableLists& lists, Shape shape,
                                           const QString& fileName, const QStringList& dataList)
{
    if (!installedDialog())
        throw std::runtime_error("No variable dialog is available to choose the graph's variables.");
    return installedDialog()(lists, shape, fileName, dataList);
}

bool isStratified(Shape s) { return s == Shape::stratifiedGraph || s == Shape::stratGraphNOcateg; }

void showMessage(const QString& text) { Platform::Dialogs::Instance().MessageBox(nullptr, text, QString()); }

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

// What each column of a data line is read into; a column has the first role that applies.
enum class Role : unsigned char { None, Strat1, Strat2, Strat3, Year, Category, Variable, Slot1, StdDev = Slot1 + 5 };

// Turns data lines into rows. plan must run before readLines, because every worker gets a copy of
// this object with the plan in it. The copies share m_data by reference, so read must not touch
// it; rows reach the table through take alone.
class LineReader {
public:
    static constexpr qint64 EstimateAfter = 1000;
    // Files from this size are read on several threads, in batches of this many lines.
    static constexpr qint64 ParallelBytes = 4 << 20;
    static constexpr size_t BatchLines = 16384;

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

    // Passes the chosen names to the table and records which column feeds which field. A list
    // missing from the choice counts as empty.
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
                // Slots point to columns here, rather than columns to roles, so one column may
                // feed several slots.
                m_slotColumns.push_back(chosen[k].position);
                names << chosen[k].Name;
            }
            m_data.SetVarNameList(names);
        } else {
            // Entered first, so any other role given to column 100 replaces it.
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
                // Runs downwards so that the lowest slot is entered last and wins when two
                // variables share a column.
                for (int k = std::min<int>(int(plain.size()), InputDataLine::SlotCount) - 1; k >= 0; --k)
                    roles.emplace_back(plain[k].position, Role(int(Role::Slot1) + k));
                for (int k = 0; k < plain.size() && k < InputDataLine::SlotCount; ++k)
                    names << plain[k].Name;
                m_data.SetVarNameList(names);
            }
            // Column 0 is the year whatever variable was chosen there; only a stratum, entered
            // after it, can take it over.
            roles.emplace_back(0, Role::Year);
            for (int k = int(stratNames.size()) - 1; k >= 0; --k)
                roles.emplace_back(strata[k].position, Role(int(Role::Strat1) + k));
            for (const auto& [column, role] : roles) {
                if (column < 0)
                    continue;
                // Columns in between get Role::None. The entry for column 100 makes the table at
                // least 101 long, so the later entries mostly just overwrite.
                if (size_t(column) >= m_roles.size())
                    m_roles.resize(size_t(column) + 1, Role::None);
                m_roles[size_t(column)] = role;
            }
        }
        m_data.SetGraphicTitleChosenByUser(choice.graphicTitle);
    }

    // Lines are gathered in batches; a large file's batches are read into rows on worker threads
    // (each with copies of the plan), and the rows go into the table in the order of the lines.
    void readLines(Platform::Utf8LineReader& reader, qint64 fileSize)
    {
        const bool parallel = fileSize >= ParallelBytes;
        // hardware_concurrency may return 0 when the count is unknown; the clamp makes that 2. The
        // same number limits the batches waiting to be read and those waiting to be freed.
        const size_t inFlight = size_t(std::clamp(int(std::thread::hardware_concurrency()), 2, 8));
        std::deque<std::future<Batch>> pending;
        // spent batches are freed on workers
        std::vector<std::future<void>> freeing;
        qint64 rows = 0, bytes = 0;
        bool reserved = false, regrown = false;
        // Moves one parsed batch into the table. It runs on the calling thread only, so the table
        // and the counters here need no lock.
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
                // Waits for the earlier releases once enough have piled up, so that spent rows do
                // not gather in memory. A release that was deferred runs inside get.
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
            // A small file is read and stored batch by batch on this thread.
            if (!parallel) {
                read(b);
                take(std::move(b));
                return;
            }
            // Where no thread can be had (a thread or memory limit) the batch is read on this one.
            pending.push_back(std::async(std::launch::async | std::launch::deferred, [proto = *this, b = std::move(b)]() mutable {
                proto.read(b);
                // The rows no longer need the text, so it is freed before the batch waits its
                // turn.
                std::string().swap(b.text);
                std::vector<size_t>().swap(b.ends);
                return std::move(b);
            }));
            // The oldest batch is taken first even if a later one is ready, which keeps the rows
            // in line order. Waiting here also bounds the number of batches held in memory.
            if (pending.size() >= inFlight) {
                take(pending.front().get());
                pending.pop_front();
            }
        };
        Batch batch;
        std::string_view line;
        while (reader.ReadLine(line)) {
            batch.text.append(line);
            batch.ends.push_back(batch.text.size());
            // The first batch stops at 1000 lines so that the table's size can be estimated early;
            // later ones run to 16384.
            if (batch.ends.size() >= (rows == 0 && pending.empty() ? size_t(EstimateAfter) : BatchLines))
                submit(std::exchange(batch, Batch()));
        }
        if (!batch.ends.empty())
            submit(std::move(batch));
        // Batches still in flight are stored in the order they were submitted.
        while (!pending.empty()) {
            take(pending.front().get());
            pending.pop_front();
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

    void stratifiedRow()
    {
        InputDataLine::Item row;
        // Marks the variable as not yet met; the early stop below tests for this value.
        row.var = InputDataLine::NotRead;
        bool noValue = false;
        const size_t n = m_fields.size();
        for (size_t i = 0; i < n; ++i) {
            const std::string_view f = m_fields[i];
            // Fields beyond the plan's last column are ignored.
            const Role role = i < m_roles.size() ? m_roles[i] : Role::None;
            switch (role) {
            case Role::None:
                break;
            case Role::Strat1:
                row.ThirdStratVar = text(0, f);
                break;
            case Role::Strat2:
                row.Plot_ID = text(1, f);
                break;
            case Role::Strat3:
                row.plot = text(2, f);
                break;
            case Role::Year:
                row.year = m_text.Integer(f);
                break;
            case Role::Category:
                row.species = text(3, f);
                break;
            case Role::Variable:
                if (OutputFields::IsMissing(f))
                    noValue = true;
                row.var = m_text.Value(f);
                break;
            case Role::StdDev:
                // A missing deviation is stored as 0 and still marks the batch as having
                // deviations.
                row.stddev = OutputFields::IsMissing(f) ? 0.0 : m_text.Value(f);
                m_batch->hasStdDev = true;
                break;
            default:
                // Roles from Slot1 on are consecutive, so Slot1 goes to Var(1) and Slot1 + 2 to
                // Var(3).
                row.Var(int(role) - int(Role::Slot1) + 1) = m_text.Value(f);
                break;
            }
            // one output file's line is read only up to its category and variable
            if (!m_merged && m_withCategory && !row.species.isEmpty() && row.var != InputDataLine::NotRead)
                break;
        }
        // a merged line from a file without the plotted variable has nothing to plot
        if (m_merged && m_withCategory && noValue)
            return;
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
    // Places 0 to 2 are the strata and 3 is the category.
    Recent m_recent[4];
    Batch* m_batch = nullptr;
    InputDataLine& m_data;
    const bool m_stratified;
    const bool m_merged;
    bool m_withCategory = false;
    std::vector<int> m_slotColumns;
    std::vector<Role> m_roles;
    std::vector<std::string_view> m_fields;
    OutputFields m_text;
};

// Reads the header, asks for the variables and loads the rows. shape goes both ways: for a
// stratified graph it comes back changed to suit the header. A wrong header or a declined dialog
// is reported by the return value, and file or memory trouble by an exception.
int readDataFile(Shape& shape, const QStringList& dataList, const QString& dataPath, InputDataLine& inputData,
                 bool merged)
{
    // Cleared first, so that every early return or exception leaves the data marked as not loaded.
    inputData.SetDataLoadStatus(false);
    if (!Platform::Path::FileExists(dataPath))
        throw Platform::FileNotFoundError(dataPath);
    Platform::Utf8LineReader reader;
    reader.Open(dataPath);

    std::string_view line;
    std::vector<std::string_view> names;
    bool header = false;
    // Blank lines ahead of the header are passed over.
    while (reader.ReadLine(line)) {
        Platform::Utf8::SplitWhiteSpace(line, names);
        if (!names.empty()) {
            header = true;
            break;
        }
    }
    if (header) {
        inputData.SetTimeVariable(Platform::Utf8::ToQString(names[0]));
        QList<ModelVariable> strata, categories, plain;
        // The position is the field's index in the line, with the time variable at 0. In "Year
        // Site$ Pine& Height", Site is a stratum at 1, Pine a category at 2 and Height plain at 3;
        // the mark is cut from the name.
        for (size_t i = 1; i < names.size(); ++i) {
            const QString name = Platform::Utf8::ToQString(names[i]);
            if (name.endsWith(QLatin1Char('$')))
                strata.append({name.chopped(1), int(i)});
            else if (name.endsWith(QLatin1Char('&')))
                categories.append({name.chopped(1), int(i)});
            else
                plain.append({name, int(i)});
        }

        GraphDataFile::VariableLists lists;
        if (isStratified(shape)) {
            if (strata.isEmpty()) {
                showMessage(stratificationMessage());
                return GraphDataFile::ReadWrongHeader;
            }
            // Whether the header has a category decides between the two stratified shapes,
            // whichever one the caller passed.
            shape = categories.isEmpty() ? Shape::stratGraphNOcateg : Shape::stratifiedGraph;
            lists = {strata, categories, plain};
        } else {
            if (!strata.isEmpty() || !categories.isEmpty()) {
                showMessage(simpleGraphMessage());
                return GraphDataFile::ReadWrongHeader;
            }
            lists = {plain};
        }

        const GraphDataFile::VariableChoice choice =
            askVariables(lists, shape, Platform::Path::GetFileName(dataPath), dataList);
        if (!choice.accepted)
            return choice.back ? GraphDataFile::ReadBack : GraphDataFile::ReadCancelled;

        // The file reader already stands behind the header, so the next line it gives is data.
        LineReader rows(inputData, shape, merged);
        rows.plan(choice);
        try {
            rows.readLines(reader, QFileInfo(dataPath).size());
        } catch (const std::bad_alloc&) {
            // The partial table is given up before the error is built, which needs memory itself.
            inputData.ReleaseRows();
            throw Platform::IOError(
                QStringLiteral("The file %1 is too big to be read: its rows do not fit in the memory left.").arg(dataPath));
        }
    }
    // The loops stop whenever ReadLine returns false, so a read error is looked for before the
    // data is marked as loaded.
    if (reader.Failed())
        throw Platform::IOError(reader.ErrorString());
    reader.Close();
    // A file with no header line also gets here: no dialog is shown, no rows are added and the
    // result is ReadOK.
    inputData.SetDataLoadStatus(true);
    return GraphDataFile::ReadOK;
}

} // namespace

void GraphDataFile::SetVariableDialog(VariableDialog dialog) { installedDialog() = std::move(dialog); }

int GraphDataFile::ReadDataFile(GraphDetails::GraphTypeParameter& _graphParam, const QString& dataPath,
                                InputDataLine& inputData)
{
    // A single output file: the dialog gets an empty data list, and lines are split with
    // SplitBlanks.
    return readDataFile(_graphParam, QStringList(), dataPath, inputData, false);
}

int GraphDataFile::ReadDataFile(GraphDetails::GraphTypeParameter& _graphParam, const QStringList& dataList,
                                const QString& dataPath, InputDataLine& inputData)
{
    // Merged data: lines are split on white space, and with a category chosen, a row whose plotted
    // variable is missing is left out.
    return readDataFile(_graphParam, dataList, dataPath, inputData, true);
}

} // namespace Kelvo
