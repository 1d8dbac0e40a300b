/*
 * Reads two white-space separated text tables, tree records and plot information, and turns the
 * trees of one plot and year into an SVSTrees list. Data passes from the device through
 * forEachLine, words and the strict converters into m_trees and m_plotsInfos; a line that fails a
 * conversion is dropped without a message. Sort groups m_trees by identifier and records each
 * group in m_ranges, so that GetTreeList scans one group only. Initialize empties both tables and
 * must therefore come before ReadPlotsInfos.
 */
#include "Trees.h"

#include "AppGlobals.h"

#include <QFile>
#include <QIODevice>
#include <charconv>
#include <cmath>
#include <new>
#include <string>
#include <unordered_map>
#include <vector>

namespace Kelvo {

namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// Splits a line into white-space separated words, up to `max`.
template <size_t N>
size_t words(std::string_view line, std::string_view (&out)[N])
{
    size_t n = 0;
    size_t p = 0;
    // The loop stops after N words, so extra words at the end of a line are ignored. Callers
    // compare the returned count with N to detect a short line.
    while (n < N) {
        while (p < line.size() && isSpace(line[p]))
            ++p;
        if (p >= line.size())
            break;
        const size_t start = p;
        while (p < line.size() && !isSpace(line[p]))
            ++p;
        // The words are views into the line and last only as long as its buffer.
        out[n++] = line.substr(start, p - start);
    }
    return n;
}

// A whole word holding a decimal integer that fits 32 bits ("010" is 10).
bool toInt(std::string_view w, int& value)
{
    // from_chars takes a minus sign but no plus, so one leading plus is removed first: "+12" gives
    // 12, while "++12" is refused.
    if (!w.empty() && w.front() == '+')
        w.remove_prefix(1);
    if (w.empty() || w.front() == '+')
        return false;
    const auto r = std::from_chars(w.data(), w.data() + w.size(), value, 10);
    // The whole word must be consumed: "12a" and "12.0" both stop early and are refused, and a
    // value too large for int sets an error code.
    return r.ec == std::errc() && r.ptr == w.data() + w.size();
}

// A whole word holding a number with a decimal point (any locale), as float.
bool toFloat(std::string_view w, float& value)
{
    if (!w.empty() && w.front() == '+')
        w.remove_prefix(1);
    if (w.empty() || w.front() == '+')
        return false;
    // The general format takes fixed and exponent notation: "12.5" and "1.25e1" give the same
    // value, while "12,5" stops at the comma and fails the end check.
    const auto r = std::from_chars(w.data(), w.data() + w.size(), value, std::chars_format::general);
    return r.ec == std::errc() && r.ptr == w.data() + w.size();
}

// Words repeat (identifiers, species codes): each distinct one is decoded once and shared.
class WordCache {
public:
    const QString& get(std::string_view w)
    {
        auto it = m_words.find(w);
        if (it == m_words.end())
            it = m_words.emplace(std::string(w), QString::fromUtf8(w.data(), qsizetype(w.size()))).first;
        return it->second;
    }

private:
    // The transparent hash, together with equal_to<>, lets find take a string_view, so a
    // std::string is built only for a word not yet in the map.
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
    };
    std::unordered_map<std::string, QString, Hash, std::equal_to<>> m_words;
};

// The length limit counts UTF-8 bytes before decoding, not characters. Without a cache the word is
// simply decoded anew.
bool toWord(std::string_view w, int maxLength, QString& value, WordCache* cache)
{
    if (w.size() > size_t(maxLength))
        return false;
    value = cache ? cache->get(w) : QString::fromUtf8(w.data(), qsizetype(w.size()));
    return true;
}

// Reads a device line by line, in blocks, whatever the line's length.
template <typename Fn>
void forEachLine(QIODevice& device, Fn&& fn)
{
    constexpr qint64 Block = 1 << 20;
    QByteArray pending;
    for (;;) {
        const QByteArray block = device.read(Block);
        if (block.isEmpty())
            break;
        // The unfinished tail of the previous block is still at the front of pending, so a line
        // cut by a block border is joined again before the search.
        pending += block;
        std::string_view rest(pending.constData(), size_t(pending.size()));
        for (size_t end; (end = rest.find('\n')) != std::string_view::npos; rest.remove_prefix(end + 1))
            fn(rest.substr(0, end));
        // The consumed lines are removed only after the loop, because the views given to fn point
        // into pending. With "a b\nc d", fn gets "a b", and 7 - 3 = 4 bytes go, leaving "c d" for
        // the next block.
        pending.remove(0, pending.size() - qsizetype(rest.size()));
    }
    // A last line without a line end is still passed on.
    if (!pending.isEmpty())
        fn(std::string_view(pending.constData(), size_t(pending.size())));
}

std::optional<Trees::Tree> parseTree(std::string_view line, WordCache* cache);

// A file that cannot be opened is added to the failures and the caller goes on. An exception
// during reading is reported at once, and the records stored before it stay. The bad_alloc handler
// must come first, as that type derives from std::exception.
template <typename Fn>
void readFile(const QString& path, QStringList& failures, Fn&& read)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        failures << QStringLiteral("%1: %2").arg(path, file.errorString());
        return;
    }
    try {
        read(file);
    } catch (const std::bad_alloc&) {
        AppGlobals::ReportError(nullptr, QStringLiteral("Out of memory while reading %1").arg(path));
    } catch (const std::exception& e) {
        AppGlobals::ReportError(nullptr, AppGlobals::ErrorText(e));
    }
}

} // namespace

Trees::Trees(const QString& FileName, const QString& PlotsInfoFileName)
{
    Initialize(FileName);
    ReadPlotsInfos(PlotsInfoFileName);
}

void Trees::Initialize(const QString& FileName)
{
    m_plotsInfos = PlotsInfoTable();
    m_trees.clear();
    m_ranges.clear();
    m_sorted = false;
    m_failures.clear();
    readFile(FileName, m_failures, [this](QIODevice& d) { ReadTreeDBH(d); });
}

void Trees::ReadPlotsInfos(const QString& fileName)
{
    readFile(fileName, m_failures, [this](QIODevice& d) { ReadPlotsInfos(d); });
}

void Trees::ReadTreeDBH(QIODevice& device)
{
    bool header = true;
    WordCache words;
    forEachLine(device, [&](std::string_view line) {
        // The first line is skipped whatever it holds.
        if (header) {
            header = false;
            return;
        }
        if (std::optional<Tree> t = parseTree(line, &words))
            m_trees.append(std::move(*t));
    });
    // New records lie behind the groups already laid out, so the old ranges no longer hold and the
    // next query must sort again.
    m_sorted = false;
}

void Trees::ReadPlotsInfos(QIODevice& device)
{
    forEachLine(device, [&](std::string_view line) {
        const std::optional<PlotInfo> r = ParsePlotsInfoLine(line);
        if (!r)
            return;
        PlotYears& plots = m_plotsInfos.insertIfAbsent(r->Plot_ID, PlotYears());
        // The step goes in while the map is still empty, which makes it the first entry; the step
        // on later lines of the same identifier is not used. Lines "A 1 2050 5" and "A 2 2040 5"
        // give -999 with 5, 1 with 2050 and 2 with 2040.
        if (plots.isEmpty())
            plots.insertIfAbsent(YearStepKey, r->YearStep);
        plots.insertIfAbsent(r->Plot, r->LastYear);
    });
}

std::optional<Trees::Tree> Trees::ParseTreeLine(std::string_view line) { return parseTree(line, nullptr); }

namespace {
std::optional<Trees::Tree> parseTree(std::string_view line, WordCache* cache)
{
    using Tree = Trees::Tree;
    std::string_view w[16];
    if (words(line, w) < 16)
        return std::nullopt;
    Tree t;
    // The columns start with the year, unlike the order of the struct's fields. The chain stops at
    // the first bad word, and the half-filled record is then discarded.
    if (toInt(w[0], t.Year) && toWord(w[1], Trees::MaxPlotIdLength, t.Plot_ID, cache) && toInt(w[2], t.Plot)
        && toFloat(w[3], t.PlotArea) && toInt(w[4], t.TreeID) && toInt(w[5], t.Species)
        && toWord(w[6], Trees::MaxSpecCodeLength, t.SpecCode, cache) && toFloat(w[7], t.DBH) && toFloat(w[8], t.Height)
        && toFloat(w[9], t.CrownBase) && toFloat(w[10], t.CrownLength) && toFloat(w[11], t.CrownWidth)
        && toFloat(w[12], t.CrRatio) && toFloat(w[13], t.CrRadius) && toFloat(w[14], t.X_Pos)
        && toFloat(w[15], t.Y_Pos))
        return t;
    return std::nullopt;
}
} // namespace

std::optional<Trees::PlotInfo> Trees::ParsePlotsInfoLine(std::string_view line)
{
    std::string_view w[4];
    if (words(line, w) < 4)
        return std::nullopt;
    PlotInfo r;
    if (toWord(w[0], MaxPlotIdLength, r.Plot_ID, nullptr) && toInt(w[1], r.Plot) && toInt(w[2], r.LastYear)
        && toInt(w[3], r.YearStep))
        return r;
    return std::nullopt;
}

// A counting sort, linear in the number of trees. For identifiers B, A, B, C the groups are
// numbered B 0, A 1, C 2 with counts 2, 1, 1; laid out from the last, C starts at 0, A at 1 and B
// at 2, giving C, A, B, B.
void Trees::Sort()
{
    if (m_sorted)
        return;
    m_ranges.clear();
    // Number the identifiers in the order they first appear, then lay the groups out from the
    // last identifier to the first, each in file order.
    QHash<QString, int> groupOf;
    std::vector<int> group(size_t(m_trees.size()));
    std::vector<qsizetype> count;
    QStringList ids;
    for (qsizetype i = 0; i < m_trees.size(); ++i) {
        auto it = groupOf.constFind(m_trees[i].Plot_ID);
        int g;
        if (it == groupOf.constEnd()) {
            g = int(count.size());
            groupOf.insert(m_trees[i].Plot_ID, g);
            ids << m_trees[i].Plot_ID;
            count.push_back(0);
        } else {
            g = *it;
        }
        group[size_t(i)] = g;
        ++count[size_t(g)];
    }
    // For each group, the next free position in the new list.
    std::vector<qsizetype> next(count.size());
    qsizetype offset = 0;
    for (size_t g = count.size(); g-- > 0;) {
        next[g] = offset;
        m_ranges.insert(ids[qsizetype(g)], Range{offset, offset + count[g]});
        offset += count[g];
    }
    QList<Tree> grouped(m_trees.size());
    // Advancing the group's position after each record keeps file order within it. The records are
    // moved out, so m_trees is unusable until it is replaced below.
    for (qsizetype i = 0; i < m_trees.size(); ++i)
        grouped[next[size_t(group[size_t(i)])]++] = std::move(m_trees[i]);
    m_trees = std::move(grouped);
    m_sorted = true;
}

QList<Trees::Tree> Trees::GetTreeList(const QString& Plot_ID, int Plot, int Year)
{
    Sort();
    QList<Tree> found;
    const auto it = m_ranges.constFind(Plot_ID);
    if (it == m_ranges.constEnd())
        return found;
    for (qsizetype i = it->begin; i < it->end; ++i) {
        const Tree& t = m_trees[i];
        if (t.Plot == Plot && t.Year == Year)
            found.append(t);
    }
    return found;
}

SVSTrees Trees::GetSVSTrees(const QString& Plot_ID, int Plot, int Year, const QString& initPathSVS)
{
    const QList<Tree> trees = GetTreeList(Plot_ID, Plot, Year);
    if (trees.isEmpty())
        throw NoTreesError(QStringLiteral("No tree of plot %1 %2 in year %3.").arg(Plot_ID).arg(Plot).arg(Year).toStdString());
    SVSTrees list;
    list.setPLOTORIGINx(0);
    list.setPLOTORIGINy(0);
    // The plot is drawn as a square whose area is taken from the first tree found: an area of 400
    // gives a side of 20.
    const float side = float(std::sqrt(double(trees.front().PlotArea)));
    list.setPLOTSIZEwidth(side);
    list.setPLOTSIZEheight(side);
    list.setUNITS(QStringLiteral("METRIC"));
    list.setFORMAT(2);
    list.setTREEFORM(initPathSVS);
    for (const Tree& t : trees) {
        SVSTrees::Tree s;
        s.SpecCode = t.Species;
        s.PlantID = t.TreeID;
        s.PlantClass = t.Species;
        s.CrownClass = t.Species;
        s.Status = 1;
        s.DBH = t.DBH;
        s.Height = t.Height;
        // The table has one radius and one ratio per tree, so the four fields of each get the same
        // value.
        s.CrownRadius1 = s.CrownRadius2 = s.CrownRadius3 = s.CrownRadius4 = t.CrRadius;
        s.CrownRatio1 = s.CrownRatio2 = s.CrownRatio3 = s.CrownRatio4 = t.CrRatio;
        s.ExpansionFactor = 1;
        s.MarkingStatus = 0;
        s.X = t.X_Pos;
        s.Y = t.Y_Pos;
        list.AddTree(s);
    }
    return list;
}

} // namespace Kelvo
