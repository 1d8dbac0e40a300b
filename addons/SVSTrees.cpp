/*
 * Turns a plot's header values and trees into the text of an SVS tree-list file, and builds the
 * matching entries of the index file. Lines() makes the whole text in memory and CreateFile()
 * hands it to the file writer. The small helpers at the top format every number and keyword, so
 * the layout is decided here alone.
 */
#include "SVSTrees.h"

#include "NumberFormat.h"
#include "TextFile.h"

#include <QLocale>

namespace Kelvo {

namespace {
// The viewer reads a decimal point, whatever the desktop's locale.
QString number(float v) { return Platform::Number::General(double(v), 7, QLocale::c()); }
QString number(int v) { return QString::number(v); }
// Pads the keyword to 13 characters so that the header values line up: "#UNITS" gets seven spaces,
// "#PLOTORIGIN" two. A longer keyword would not be cut.
QString keyword(const char* name) { return QString::fromLatin1(name).leftJustified(13, QLatin1Char(' ')); }
} // namespace

QStringList SVSTrees::Lines() const
{
    QStringList lines;
    // The six are the five keyword lines and the empty line that ends the header.
    lines.reserve(6 + m_trees.size());
    lines << keyword("#PLOTORIGIN") + number(m_originX) + QLatin1Char(' ') + number(m_originY)
          << keyword("#PLOTSIZE") + number(m_height) + QLatin1Char(' ') + number(m_width)
          << keyword("#UNITS") + m_units
          << keyword("#FORMAT") + number(m_format)
          << keyword("#TREEFORM") + m_treeForm
          << QString();
    const QChar tab(QLatin1Char('\t'));
    for (const Tree& t : m_trees) {
        // The first column is followed by 22 spaces, the others by a tab, and the last by nothing.
        // The order of the appends is the column order.
        QString line = number(t.SpecCode) + QString(22, QLatin1Char(' '));
        line += number(t.PlantID) + tab + number(t.PlantClass) + tab + number(t.CrownClass) + tab + number(t.Status) + tab;
        line += number(t.DBH) + tab + number(t.Height) + tab + number(t.LeanAngle) + tab + number(t.FellingAngle) + tab;
        line += number(t.SmallEndDia) + tab;
        line += number(t.CrownRadius1) + tab + number(t.CrownRatio1) + tab + number(t.CrownRadius2) + tab;
        line += number(t.CrownRatio2) + tab + number(t.CrownRadius3) + tab + number(t.CrownRatio3) + tab;
        line += number(t.CrownRadius4) + tab + number(t.CrownRatio4) + tab;
        line += number(t.ExpansionFactor) + tab + number(t.MarkingStatus) + tab + number(t.X) + tab + number(t.Y) + tab;
        line += number(t.Elev);
        lines << line;
    }
    return lines;
}

void SVSTrees::CreateFile(const QString& FileName) const { Platform::WriteAllLines(FileName, Lines()); }

// Example: identifier A1, plot 3 and year 20 give "Plot_ID A1, Plot 3, Year 20." "SVS/Year20.SVS".
QString SVSTrees::IndexLine(const QString& plotId, int plot, int year)
{
    // A double quote in the identifier would end the title early: the viewer would then see a
    // broken line.
    QString id = plotId;
    id.replace(QLatin1Char('"'), QLatin1Char('\''));
    return QStringLiteral("\"Plot_ID ") + id + QStringLiteral(", Plot ") + number(plot) + QStringLiteral(", Year ")
        + number(year) + QStringLiteral(".\" \"") + YearFileName(year) + QLatin1Char('"');
}

// The name depends on the year alone, so exporting another plot to the same folder replaces the
// files of the years both share.
QString SVSTrees::YearFileName(int year) { return QStringLiteral("SVS/Year") + number(year) + QStringLiteral(".SVS"); }

} // namespace Kelvo
