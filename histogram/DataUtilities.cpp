/*
 * Turns the bytes of a histogram file into a HistogramData and runs the user's choice of what to
 * show. ReadDataHist loads the file and hands it to ParseDataHist, which brings the bytes to
 * UTF-8, lets Lines cut them into lines and splitFields cut each line into views. The header gives
 * each column a role and each data row is then read by those roles, so the header must be complete
 * first. The views point into one text buffer, which has to outlive them. ChooseValues works on
 * the finished data, through a dialog or through a hook kept for the whole process.
 */
#include "DataUtilities.h"

#include "ChooseValuesForm.h"
#include "Dialogs.h"
#include "NumberParse.h"
#include "Paths.h"
#include "TextFile.h"

#include <QDialog>
#include <QFile>
#include <QSet>
#include <QStringConverter>
#include <cmath>
#include <limits>
#include <set>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Histogram {
namespace {

// Gives out a reference, so the same accessor serves to read the hook and to replace it. The
// object is created on first use and is empty until one is set.
DataUtilities::ChooseHook& chooseHook()
{
    static DataUtilities::ChooseHook hook;
    return hook;
}

// The file as UTF-8 that can be read in place: its own bytes after a UTF-8 mark when they are
// well formed, else its text as the text reader decodes it (another mark decides, a malformed
// sequence is U+FFFD), written back as UTF-8. Either way each field reads as the text reader
// would give it.
QByteArray utf8Text(const QByteArray& bytes)
{
    // Judges by a byte order mark alone; without one there is no answer, and the bytes are then
    // tried as UTF-8.
    const auto encoding = QStringConverter::encodingForData(bytes);
    if (!encoding || *encoding == QStringConverter::Utf8) {
        const qsizetype mark = bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0;
        if (QByteArrayView(bytes).sliced(mark).isValidUtf8())
            return mark ? bytes.sliced(mark) : bytes;
    }
    // Reached for another encoding's mark and for malformed UTF-8. After this the splitting code
    // can count on well-formed sequences.
    return Platform::DecodeText(bytes).toUtf8();
}

// The length of the white space that starts at p in well-formed UTF-8, 0 when there is none:
// the characters QChar::isSpace takes (no white space lies beyond three bytes).
inline int spaceAt(const char* p, const char* end)
{
    const auto c = static_cast<unsigned char>(*p);
    if (c < 0x80)
        return c == ' ' || (c >= '\t' && c <= '\r') ? 1 : 0;
    // Takes the six payload bits of a following byte. U+00A0 is stored as C2 A0, which gives (2 <<
    // 6) | 0x20 = 0xA0, white space of length 2; U+3000 is E3 80 80 and has length 3.
    const auto next = [&](int k) { return char32_t(static_cast<unsigned char>(p[k]) & 0x3F); };
    if (c >= 0xC2 && c < 0xE0 && end - p >= 2)
        return QChar::isSpace((char32_t(c & 0x1F) << 6) | next(1)) ? 2 : 0;
    if (c >= 0xE0 && c < 0xF0 && end - p >= 3)
        return QChar::isSpace((char32_t(c & 0x0F) << 12) | (next(1) << 6) | next(2)) ? 3 : 0;
    // Four-byte leads and continuation bytes end here as "no space". splitFields relies on that,
    // since it steps through a field byte by byte and so also asks in the middle of a character.
    return 0;
}

// Splits one line of UTF-8 into its fields: runs of characters that are not white space.
void splitFields(const char* p, const char* end, std::vector<std::string_view>& fields)
{
    // The caller's vector is reused from line to line; the views put into it stay tied to the text
    // buffer, not to the vector.
    fields.clear();
    const char* start = nullptr;
    while (p < end) {
        const int space = spaceAt(p, end);
        if (space > 0) {
            if (start) {
                fields.emplace_back(start, size_t(p - start));
                start = nullptr;
            }
            p += space;
        } else {
            if (!start)
                start = p;
            ++p;
        }
    }
    // A field that runs up to the end of the line has no white space behind it to close it.
    if (start)
        fields.emplace_back(start, size_t(end - start));
}

// The lines of UTF-8 text as the text reader gives them: ended by CR LF, LF or CR.
class Lines {
public:
    explicit Lines(const QByteArray& text) : p(text.constData()), end(text.constData() + text.size()) {}
    bool Next(const char*& from, const char*& to)
    {
        // A line end at the very end of the text starts no further line, while empty lines in
        // between are delivered: "a\n\nb" gives "a", "" and "b".
        if (p >= end)
            return false;
        from = p;
        while (p < end && *p != '\n' && *p != '\r')
            ++p;
        to = p;
        // CR LF is stepped over as one line end; taken as two, it would add an empty line and
        // upset the line numbers in failures.
        if (p < end)
            p += (*p == '\r' && p + 1 < end && p[1] == '\n') ? 2 : 1;
        return true;
    }

private:
    const char* p;
    const char* end;
};

// A field's text. QString::fromUtf8 drops a mark at the start, which the text reader keeps
// (only the file's first mark is one).
QString textOf(std::string_view field)
{
    const QByteArrayView bytes(field.data(), qsizetype(field.size()));
    return bytes.startsWith("\xEF\xBB\xBF") ? Platform::DecodeUtf8(bytes) : QString::fromUtf8(bytes);
}

// A number of the file: decimal point, no group separators, finite.
std::optional<double> number(const Platform::Number::Parser& parser, std::string_view text)
{
    // Refused before parsing, so that a comma can be taken neither for a group separator nor for a
    // decimal sign.
    if (text.find(',') != std::string_view::npos)
        return std::nullopt;
    const std::optional<double> v = parser.ToDouble(text);
    if (!v || !std::isfinite(*v))
        return std::nullopt;
    return v;
}

std::optional<double> number(const Platform::Number::Parser& parser, QStringView text)
{
    // Named so that the bytes live until the parse is over; the view passed on does not own them.
    const QByteArray bytes = text.toUtf8();
    return number(parser, std::string_view(bytes.constData(), size_t(bytes.size())));
}

// The texts of one column, each made once: rows share them.
class TextColumn {
public:
    const QString& Get(std::string_view field)
    {
        // Looks up by the raw bytes, so a repeated value costs no decoding and no new string.
        auto it = texts.find(field);
        if (it == texts.end())
            it = texts.emplace(field, textOf(field)).first;
        return it->second;
    }

private:
    // The keys are views into the parsed text, so the map must not outlive that buffer.
    std::unordered_map<std::string_view, QString> texts;
};

const QString HistogramPrefix = QStringLiteral("Histogram=");
const QString UnitsPrefix = QStringLiteral("Units=");

// What each data field is.
enum class Role { Time, Stratum, Category, Class };

} // namespace

HistogramData DataUtilities::ReadDataHist(const QString& path)
{
    if (!Platform::Path::FileExists(path))
        throw HistogramFileNotFound(path);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Platform::IOError(file.errorString());
    const QByteArray bytes = file.readAll();
    // readAll cannot report a failure itself and may return only part of the data, so the error
    // state is checked before parsing.
    if (file.error() != QFileDevice::NoError)
        throw Platform::IOError(file.errorString());
    return ParseDataHist(bytes, path);
}

// Works in two passes over one reader: the header fills `columns`, `roles` and `classOf`, then
// each later line is read against them. The first violation throws, so no partial result is
// returned.
HistogramData DataUtilities::ParseDataHist(const QByteArray& bytes, const QString& fileName)
{
    const Platform::Number::Parser parser(QLocale::c());
    // Fields are read from the bytes in place; only texts that are kept become strings.
    const QByteArray text = utf8Text(bytes);
    Lines reader(text);
    const char *from = nullptr, *to = nullptr;
    std::vector<std::string_view> fields;
    qint64 lineNumber = 0;
    // Captures the line number by reference, so each failure names the line reached at that
    // moment. It returns the exception and leaves the throw to the caller.
    const auto fail = [&](const QString& reason) -> HistogramFileLoadError {
        return HistogramFileLoadError(fileName, lineNumber, reason);
    };

    QStringList names;
    while (reader.Next(from, to)) {
        // Blank lines are counted although skipped, which keeps reported numbers equal to those in
        // the file.
        ++lineNumber;
        splitFields(from, to, fields);
        if (!fields.empty()) {
            for (const std::string_view name : fields)
                names << textOf(name);
            break;
        }
    }
    if (names.isEmpty()) {
        // With no header there is no line to blame, so 0 is reported.
        lineNumber = 0;
        throw fail(QStringLiteral("no header line"));
    }
    // Five is the least possible: time, one category, one class and the two closing names.
    if (names.size() < 5)
        throw fail(QStringLiteral("the header needs a time, a category variable, a class, Histogram= and Units="));

    HistogramData::Columns columns;
    const QStringView type = names[names.size() - 2], units = names[names.size() - 1];
    if (!type.startsWith(HistogramPrefix) || type.size() == HistogramPrefix.size())
        throw fail(QStringLiteral("the last but one name is not Histogram=<variable>"));
    if (!units.startsWith(UnitsPrefix) || units.size() == UnitsPrefix.size())
        throw fail(QStringLiteral("the last name is not Units=<units>"));
    columns.histogramType = type.mid(HistogramPrefix.size()).toString();
    columns.yUnits = units.mid(UnitsPrefix.size()).toString();

    const qsizetype fieldCount = names.size() - 2;
    // Column 0 keeps the preset Time role. Every later column either gets another role below or
    // ends the parse.
    std::vector<Role> roles(static_cast<size_t>(fieldCount), Role::Time);
    std::vector<HistogramInterval> classOf(static_cast<size_t>(fieldCount));
    QSet<QString> seen;
    std::set<HistogramInterval, HistogramInterval::IntervalComparer> classesSeen;
    for (qsizetype k = 0; k < fieldCount; ++k) {
        const QString& name = names[k];
        if (seen.contains(name))
            throw fail(QStringLiteral("the name %1 is given twice").arg(name));
        seen.insert(name);
        // The @ is tested before the endings, so a name containing one is treated as a class even
        // if it ends in $ or &.
        const qsizetype at = name.indexOf(QLatin1Char('@'));
        if (k == 0) {
            if (at >= 0 || name.endsWith(QLatin1Char('$')) || name.endsWith(QLatin1Char('&')))
                throw fail(QStringLiteral("the first name must be the time variable"));
            columns.timeVariable = name;
        } else if (at >= 0) {
            const std::optional<double> lower = number(parser, QStringView(name).left(at));
            const std::optional<double> upper = number(parser, QStringView(name).mid(at + 1));
            // The bounds are compared as floats because they are stored that way:
            // 16777216@16777217 is rejected, as both round to 16777216 and the class would have no
            // width.
            if (!lower || !upper || !std::isfinite(float(*lower)) || !std::isfinite(float(*upper)) ||
                !(float(*lower) < float(*upper)))
                throw fail(QStringLiteral("the class %1 is not <lower>@<upper>").arg(name));
            const HistogramInterval c{static_cast<float>(*lower), static_cast<float>(*upper)};
            // Equal bounds are the same class however they are written (0 and -0 too).
            if (!classesSeen.insert(c).second)
                throw fail(QStringLiteral("the class %1 is given twice").arg(name));
            roles[size_t(k)] = Role::Class;
            classOf[size_t(k)] = c;
            columns.intervals.push_back(c);
        } else if (name.size() > 1 && name.endsWith(QLatin1Char('$'))) {
            // The size test in this condition sends a lone "$" to the final error, since it would
            // leave a variable without a name.
            roles[size_t(k)] = Role::Stratum;
            columns.stratificationVariables << name.chopped(1);
        } else if (name.size() > 1 && name.endsWith(QLatin1Char('&'))) {
            // Non-empty means "already found"; that works because the branch admits only names
            // with something before the &.
            if (!columns.categoryVariable.isEmpty())
                throw fail(QStringLiteral("more than one category variable"));
            roles[size_t(k)] = Role::Category;
            columns.categoryVariable = name.chopped(1);
        } else {
            throw fail(QStringLiteral("%1 is neither a stratum ($), the category (&) nor a class (@)").arg(name));
        }
    }
    if (columns.categoryVariable.isEmpty())
        throw fail(QStringLiteral("no category variable (&)"));
    if (columns.intervals.empty())
        throw fail(QStringLiteral("no diameter class (@)"));

    std::vector<TextColumn> texts(static_cast<size_t>(fieldCount));
    std::vector<HistogramData::Item> items;
    while (reader.Next(from, to)) {
        ++lineNumber;
        splitFields(from, to, fields);
        if (fields.empty())
            continue;
        // Must precede the loop, which indexes the fields by header column.
        if (qsizetype(fields.size()) != fieldCount)
            throw fail(QStringLiteral("%1 fields where the header asks for %2").arg(fields.size()).arg(fieldCount));
        HistogramData::Item item;
        item.strata.reserve(columns.stratificationVariables.size());
        for (qsizetype k = 0; k < fieldCount; ++k) {
            const std::string_view f = fields[size_t(k)];
            switch (roles[size_t(k)]) {
            case Role::Time: {
                const std::optional<double> t = number(parser, f);
                if (!t || !std::isfinite(float(*t)))
                    throw fail(QStringLiteral("the time %1 is not a number").arg(textOf(f)));
                item.time = float(*t);
                break;
            }
            case Role::Stratum:
                // Strata are appended in column order, so position k in the item belongs to
                // stratification variable k.
                item.strata << texts[size_t(k)].Get(f);
                break;
            case Role::Category:
                item.category = texts[size_t(k)].Get(f);
                break;
            case Role::Class: {
                // No entry is stored, so a missing value stays distinct from a measured 0. The
                // break leaves the switch, and the next column follows.
                if (f == "***")
                    break;
                const std::optional<double> v = number(parser, f);
                if (!v)
                    throw fail(QStringLiteral("the value %1 of class %2 is not a number").arg(textOf(f), names[k]));
                // The value stays a double, whereas times and class bounds are narrowed to float.
                item.intervals.emplace_back(classOf[size_t(k)], *v);
                break;
            }
            }
        }
        items.push_back(std::move(item));
    }
    return HistogramData(std::move(columns), std::move(items));
}

void DataUtilities::ChooseValues(QWidget* owner, std::optional<HistogramData>& data)
{
    // Without data there is nothing to choose, and neither hook nor dialog is started.
    if (!data)
        return;
    bool accepted;
    if (chooseHook()) {
        // The hook gets the data itself and may change its selections; if it returns false, those
        // changes go with the data below.
        accepted = chooseHook()(owner, *data);
    } else {
        ChooseValuesForm dialog(*data, owner);
        accepted = Platform::Dialogs::Instance().Exec(dialog) == QDialog::Accepted;
        // The dialog holds the ticks until this call, so a cancelled one has written nothing.
        if (accepted)
            dialog.ApplyChoice(*data);
    }
    if (!accepted)
        data.reset();
}

void DataUtilities::SetChooseValuesHook(ChooseHook hook) { chooseHook() = std::move(hook); }

} // namespace Histogram
