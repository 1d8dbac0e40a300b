/*
 * Turns the text of a histogram file into a HistogramData and runs the choice of what to show.
 * ReadDataHist loads the bytes and hands them to ParseDataHist, which first gives every header
 * name a role and then reads each data line by those roles. The first fault ends parsing with an
 * exception that carries the current line number. ChooseValues works on the finished data, through
 * the dialog or through an installed hook.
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
#include <cmath>
#include <limits>

namespace Histogram {
namespace {

// The hook lives in a static of this function, so it is created on first use. The reference lets
// SetChooseValuesHook and ChooseValues work on the same object.
DataUtilities::ChooseHook& chooseHook()
{
    static DataUtilities::ChooseHook hook;
    return hook;
}

// The fields are views into `line`, not copies, so the text must outlive every use of them.
void splitFields(const QString& line, QList<QStringView>& fields)
{
    fields.clear();
    const QStringView text(line);
    qsizetype start = -1;
    // Runs one step past the end, which counts as a space, so that a field reaching the end of the
    // line is closed as well. For "a  bc" the fields start at 0 and 3, and the last one closes at
    // i = 5.
    for (qsizetype i = 0; i <= text.size(); ++i) {
        const bool space = i == text.size() || text[i].isSpace();
        if (space && start >= 0) {
            fields << text.mid(start, i - start);
            start = -1;
        } else if (!space && start < 0) {
            start = i;
        }
    }
}

// A number of the file: decimal point, no group separators, finite.
std::optional<double> number(const Platform::Number::Parser& parser, QStringView text)
{
    if (text.contains(QLatin1Char(',')))
        return std::nullopt;
    const std::optional<double> v = parser.ToDouble(text);
    if (!v || !std::isfinite(*v))
        return std::nullopt;
    return v;
}

const QString HistogramPrefix = QStringLiteral("Histogram=");
const QString UnitsPrefix = QStringLiteral("Units=");
const QString NoValue = QStringLiteral("***");

// What each data field is.
enum class Role { Time, Stratum, Category, Class };

} // namespace

HistogramData DataUtilities::ReadDataHist(const QString& path)
{
    // Tested before opening so that a missing file gets an error type of its own, apart from one
    // that exists but cannot be opened.
    if (!Platform::Path::FileExists(path))
        throw HistogramFileNotFound(path);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Platform::IOError(file.errorString());
    const QByteArray bytes = file.readAll();
    // readAll has no error result and may return only part of the file, so the state is checked
    // before the bytes are parsed.
    if (file.error() != QFileDevice::NoError)
        throw Platform::IOError(file.errorString());
    return ParseDataHist(bytes, path);
}

HistogramData DataUtilities::ParseDataHist(const QByteArray& bytes, const QString& fileName)
{
    const Platform::Number::Parser parser(QLocale::c());
    Platform::TextReader reader(bytes);
    qint64 lineNumber = 0;
    // Captures lineNumber by reference, so each failure reports the line reached when it is
    // raised.
    const auto fail = [&](const QString& reason) -> HistogramFileLoadError {
        return HistogramFileLoadError(fileName, lineNumber, reason);
    };

    QList<QStringView> names;
    // Declared outside the loop because the views in `names` point into this text and are used
    // until the last data line, where a failure message quotes the class name.
    QString headerLine;
    while (const std::optional<QString> line = reader.ReadLine()) {
        ++lineNumber;
        headerLine = *line;
        splitFields(headerLine, names);
        if (!names.isEmpty())
            break;
    }
    if (names.isEmpty()) {
        lineNumber = 0;
        throw fail(QStringLiteral("no header line"));
    }
    // Five is the smallest header: time, category, one class and the two closing names.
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

    // The two closing names have no field. "Year Plot$ Species& 10@20 20@30 Histogram=N Units=m"
    // has 7 names and so 5 fields per line, with the roles Time, Stratum, Category, Class, Class.
    const qsizetype fieldCount = names.size() - 2;
    // Both vectors are indexed by field position. Only position 0 keeps the initial role Time,
    // since every later name gets another role or fails; classOf is meaningful only where the role
    // is Class.
    std::vector<Role> roles(static_cast<size_t>(fieldCount), Role::Time);
    std::vector<HistogramInterval> classOf(static_cast<size_t>(fieldCount));
    QSet<QString> seen;
    for (qsizetype k = 0; k < fieldCount; ++k) {
        const QString name = names[k].toString();
        if (seen.contains(name))
            throw fail(QStringLiteral("the name %1 is given twice").arg(name));
        seen.insert(name);
        const qsizetype at = name.indexOf(QLatin1Char('@'));
        if (k == 0) {
            if (at >= 0 || name.endsWith(QLatin1Char('$')) || name.endsWith(QLatin1Char('&')))
                throw fail(QStringLiteral("the first name must be the time variable"));
            columns.timeVariable = name;
        } else if (at >= 0) {
            // For "10@20" `at` is 2, so the left part is "10" and the part from position 3 is
            // "20".
            const std::optional<double> lower = number(parser, QStringView(name).left(at));
            const std::optional<double> upper = number(parser, QStringView(name).mid(at + 1));
            // The bounds are tested again as floats because they are stored so: a large double can
            // become infinite, and two close ones can become equal, which would leave an empty
            // class.
            if (!lower || !upper || !std::isfinite(float(*lower)) || !std::isfinite(float(*upper)) ||
                !(float(*lower) < float(*upper)))
                throw fail(QStringLiteral("the class %1 is not <lower>@<upper>").arg(name));
            const HistogramInterval c{static_cast<float>(*lower), static_cast<float>(*upper)};
            // The test on names misses the same class written in two ways, such as "10@20" and
            // "10.0@20", so the bounds are compared too.
            for (const HistogramInterval& other : columns.intervals)
                if (other == c)
                    throw fail(QStringLiteral("the class %1 is given twice").arg(name));
            roles[size_t(k)] = Role::Class;
            classOf[size_t(k)] = c;
            // Classes are collected in header order; the HistogramData constructor sorts them.
            columns.intervals.push_back(c);
        } else if (name.size() > 1 && name.endsWith(QLatin1Char('$'))) {
            // The size test sends a lone "$" or "&" to the failure below instead of making a
            // variable with an empty name.
            roles[size_t(k)] = Role::Stratum;
            columns.stratificationVariables << name.chopped(1);
        } else if (name.size() > 1 && name.endsWith(QLatin1Char('&'))) {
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

    std::vector<HistogramData::Item> items;
    QList<QStringView> fields;
    while (const std::optional<QString> line = reader.ReadLine()) {
        ++lineNumber;
        splitFields(*line, fields);
        if (fields.isEmpty())
            continue;
        if (fields.size() != fieldCount)
            throw fail(QStringLiteral("%1 fields where the header asks for %2").arg(fields.size()).arg(fieldCount));
        HistogramData::Item item;
        for (qsizetype k = 0; k < fieldCount; ++k) {
            const QStringView f = fields[k];
            switch (roles[size_t(k)]) {
            case Role::Time: {
                const std::optional<double> t = number(parser, f);
                if (!t || !std::isfinite(float(*t)))
                    throw fail(QStringLiteral("the time %1 is not a number").arg(f.toString()));
                item.time = float(*t);
                break;
            }
            case Role::Stratum:
                // Appending in field order keeps the values in step with stratificationVariables,
                // which was filled in the same order.
                item.strata << f.toString();
                break;
            case Role::Category:
                item.category = f.toString();
                break;
            case Role::Class: {
                // Leaves the switch without adding an entry, so a missing value is distinct from 0
                // and does not count in a mean.
                if (f == NoValue)
                    break;
                const std::optional<double> v = number(parser, f);
                if (!v)
                    throw fail(QStringLiteral("the value %1 of class %2 is not a number")
                                   .arg(f.toString(), names[k].toString()));
                item.intervals.emplace_back(classOf[size_t(k)], *v);
                break;
            }
            }
        }
        items.push_back(std::move(item));
    }
    return HistogramData(std::move(columns), std::move(items));
}

// Empty data returns at once without showing anything. Afterwards the caller tells OK from Cancel
// by whether `data` still has a value.
void DataUtilities::ChooseValues(QWidget* owner, std::optional<HistogramData>& data)
{
    if (!data)
        return;
    bool accepted;
    if (chooseHook()) {
        // The hook gets the data itself and makes its selections there; ApplyChoice belongs to the
        // dialog path only.
        accepted = chooseHook()(owner, *data);
    } else {
        ChooseValuesForm dialog(*data, owner);
        accepted = Platform::Dialogs::Instance().Exec(dialog) == QDialog::Accepted;
        if (accepted)
            dialog.ApplyChoice(*data);
    }
    if (!accepted)
        data.reset();
}

void DataUtilities::SetChooseValuesHook(ChooseHook hook) { chooseHook() = std::move(hook); }

} // namespace Histogram
