/*
 * Writes and reads the project file, a line format in which markers separate the simulations,
 * their sections and a closing block of comments. Comment blocks belong to simulations by order
 * alone, and a comment is stored as two lines: the text of the line it is about, then its own
 * text. Its entry and position are not in the file, so Read works them out again with
 * ComponentIndex. Read collects everything in local lists and hands them over at the end, so an
 * exception on the way leaves the caller's lists alone.
 */
#include "ProjectFile.h"

#include "IOError.h"

#include "TextFile.h"
#include "TextLines.h"

#include <QHash>

#include <optional>

namespace Kelvo::ProjectFile {
namespace {

void writeNonEmptyLines(Platform::TextWriter& w, const QString& entry)
{
    // Only truly empty lines are left out; a line of spaces is written. An empty entry writes
    // nothing, and the next marker follows directly.
    for (const QString& line : Platform::SplitLines(entry))
        if (!line.isEmpty())
            w.WriteLine(line);
}

// Line reader with the "more lines follow" test the format is defined by.
class Lines {
public:
    explicit Lines(Platform::TextReader& r)
        : m_r(r)
    {
    }
    std::optional<QString> read() { return m_r.ReadLine(); }
    QString readOrEmpty() { return m_r.ReadLine().value_or(QString()); }
    bool more() const { return !m_r.AtEnd(); }

private:
    // Shares the reader's position and does not own it, so the reader must outlive this object.
    Platform::TextReader& m_r;
};

// False at the end of the file, where there is no line to compare.
bool is(const std::optional<QString>& line, const QString& marker) { return line && *line == marker; }

// Reads entry lines up to `marker`; the line that ended the loop is returned in `line`.
QString readSection(Lines& in, const QString& marker, std::optional<QString>& line)
{
    // Each line gets a "\n": "a" and "b" before the marker give "a\nb\n". If the file ends before
    // the marker, the last line read is left in `line` and is not part of the entry. At the end of
    // the file more() is false, which keeps `*line` from being read when it is empty.
    QString entry;
    line = in.read();
    while (!is(line, marker) && in.more()) {
        entry += *line + QLatin1Char('\n');
        line = in.read();
    }
    return entry;
}

} // namespace

void Write(const QString& filePath, const QStringList& simulations, const CommentListList& comments)
{
    Platform::TextWriter w(filePath);
    // Entries past the end count as empty. A list of 7 strings writes two simulations, the second
    // with a name, a model and three empty sections.
    auto entry = [&](qsizetype i) { return i < simulations.size() ? simulations[i] : QString(); };
    for (qsizetype s = 0; s < simulations.size(); s += EntryCount) {
        w.WriteLine(SimulationMarker);
        // Name and model are written even when empty, because Read takes the two lines after the
        // marker without looking at them.
        w.WriteLine(entry(s + NameEntry));
        w.WriteLine(entry(s + ModelEntry));
        writeNonEmptyLines(w, entry(s + InitEntry));
        w.WriteLine(InterMarker);
        writeNonEmptyLines(w, entry(s + InterEntry));
        w.WriteLine(OutPutMarker);
        writeNonEmptyLines(w, entry(s + OutputEntry));
    }
    if (!comments.isEmpty()) {
        w.WriteLine(CommentsMarker);
        // An empty list still gets its marker. Without it the following blocks would be read as
        // comments of the wrong simulation.
        for (const CommentList& list : comments) {
            w.WriteLine(SimulationMarker);
            for (const CommentPtr& c : list) {
                if (!c)
                    continue;
                w.WriteLine(c->Component_Text);
                w.WriteLine(c->Text);
            }
        }
    }
    // An exception before this point leaves the function without a commit, so the unfinished text
    // does not replace the file.
    w.Commit();
}

namespace {

// The lines of a simulation's entries, looked up by text: finding every comment's component
// costs one pass over the entries, however many comments there are.
class ComponentIndex {
public:
    ComponentIndex(const QStringList& simulations, qsizetype first)
        : m_name(simulations.value(first + NameEntry))
    {
        // The four tables start at the model entry, hence the shift: the model is table 0, the
        // outputs are table 3.
        for (int type = ModelEntry; type <= OutputEntry; ++type) {
            const QStringList lines = Platform::SplitLines(simulations.value(first + type));
            QHash<QString, int32_t>& last = m_last[type - ModelEntry];
            last.reserve(lines.size());
            // Inserting an existing key replaces its value, so a repeated line keeps its last
            // index: "a", "b", "a" stores 2 for "a".
            for (qsizetype i = 0; i < lines.size(); ++i)
                last.insert(lines[i], static_cast<int32_t>(i));
        }
    }
    void find(Comment& comment) const
    {
        // The order of entries decides when a text occurs in several: one that is both the model
        // and an initialization line goes to the model. The name is tried last.
        for (int type = ModelEntry; type <= OutputEntry; ++type) {
            const auto it = m_last[type - ModelEntry].constFind(comment.Component_Text);
            if (it != m_last[type - ModelEntry].constEnd()) {
                comment.ComponentType = type;
                comment.ComponentPos = *it;
                return;
            }
        }
        comment.ComponentType = NameEntry;
        // -1 marks a comment whose line is in none of the entries. It is kept here, and
        // SimFileForm drops it when the simulation is next updated.
        comment.ComponentPos = m_name == comment.Component_Text ? 0 : -1;
    }

private:
    QString m_name;
    QHash<QString, int32_t> m_last[OutputEntry]; // the last index of each line, per entry
};

bool isMarker(const QString& line)
{
    return line == SimulationMarker || line == InterMarker || line == OutPutMarker || line == CommentsMarker;
}

// A file with text in it but none of the markers is something else than a project (an output
// table, a binary file): reading it would give an empty project and a results folder.
bool looksLikeAProject(Platform::TextReader copy)
{
    bool text = false;
    while (const auto line = copy.ReadLine()) {
        if (isMarker(*line))
            return true;
        text = text || !line->trimmed().isEmpty();
    }
    // A file that is empty or holds just blank lines passes, and is read as a project without
    // simulations.
    return !text;
}

} // namespace

// Builds the whole index for a single comment. For many comments build one ComponentIndex and
// reuse it, as Read does.
void FindComponent(Comment& comment, const QStringList& simulations, qsizetype first)
{
    ComponentIndex(simulations, first).find(comment);
}

void Read(const QString& filePath, QStringList& simulations, CommentListList& comments)
{
    Platform::TextReader reader = Platform::TextReader::Open(filePath);
    // The check runs on a copy of the reader, so `reader` is still at the first line afterwards.
    if (!looksLikeAProject(reader))
        throw Platform::IOError(QStringLiteral("The file '%1' is not a project file: it has none of the lines that "
                                               "mark a project's simulations and comments.")
                                    .arg(filePath));
    Lines in(reader);
    QStringList sims;
    CommentListList lists;

    std::optional<QString> current = in.read();
    // `current` is the marker that ended the previous simulation's outputs, already read, so the
    // loop must not read it again. A simulation marker on the last line of the file starts no
    // simulation.
    while (is(current, SimulationMarker) && in.more()) {
        const QString name = in.readOrEmpty();
        const QString model = in.readOrEmpty();
        std::optional<QString> line;
        const QString init = readSection(in, InterMarker, line);
        const QString inter = readSection(in, OutPutMarker, line);
        QString output;
        line = in.read();
        while (!is(line, SimulationMarker) && !is(line, CommentsMarker) && in.more()) {
            output += *line + QLatin1Char('\n');
            line = in.read();
        }
        // The loop above also stops at the last line of the file, before adding it. If the file
        // ends with the output "x", `line` holds "x" here and is added now; a marker is not.
        if (!in.more() && line && !is(line, SimulationMarker) && !is(line, CommentsMarker))
            output += *line + QLatin1Char('\n');
        sims << name << model << init << inter << output;
        current = line;
    }
    const qsizetype simCount = sims.size() / EntryCount;

    // The comments marker has been read by now, so this is the first block's simulation marker, or
    // nothing when there are no comments.
    std::optional<QString> line = in.read();
    qsizetype block = 0;
    while (is(line, SimulationMarker)) {
        CommentList list;
        const qsizetype first = block * EntryCount;
        std::optional<ComponentIndex> index;
        // Blocks beyond the last simulation are still read to their end, but get no index and are
        // dropped.
        if (block < simCount)
            index.emplace(sims, first);
        line = in.read();
        // A comment needs a line after its component line, so a component line that ends the file
        // makes no comment.
        while (!is(line, SimulationMarker) && in.more()) {
            auto c = std::make_shared<Comment>();
            c->Component_Text = *line;
            c->Text = in.readOrEmpty();
            if (block < simCount) {
                c->SimulationName = sims[first + NameEntry];
                index->find(*c);
            }
            list << c;
            line = in.read();
        }
        if (block < simCount)
            lists << list;
        ++block;
    }
    // Simulations without a block get an empty list, so that both results cover the same
    // simulations.
    while (lists.size() < simCount)
        lists << CommentList();

    simulations = sims;
    comments = lists;
}

} // namespace Kelvo::ProjectFile
