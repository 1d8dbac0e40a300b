/*
 * Holds the state of a three-level choice whose lists depend on each other, reading the values
 * from the caller's rows. SetCurrent and fillLevel call each other down the levels: filling a
 * level selects its first value, which fills the next, until the third level fills the categories
 * and the year step. A change at one level thus discards everything below it. Load has to run
 * first, since it sorts the rows and starts the cascade.
 */
#include "StratumSelection.h"

#include "InputDataLine.h"
#include "LanguageHelper.h"

namespace Kelvo {

// Only a reference is kept, so the rows must outlive this object.
StratumSelection::StratumSelection(InputDataLine& rows) : m_rows(rows) {}

bool StratumSelection::HasCategory() const { return m_rows.CategVarName().has_value(); }

QStringList StratumSelection::LevelNames() const
{
    // Always gives exactly three names, since OkRefusal indexes them by level: two names are
    // followed by one empty string.
    QStringList names = m_rows.StratVarName().mid(0, 3);
    while (names.size() < 3)
        names << QString();
    return names;
}

QString StratumSelection::CategoryName() const { return m_rows.CategVarName().value_or(QString()); }

void StratumSelection::Load()
{
    for (int level = 0; level < 3; ++level) {
        m_values[level].clear();
        m_current[level] = -1;
    }
    m_categories.clear();
    m_checked.clear();
    m_currentCategory = -1;
    // Comes before fillLevel because the value lists are read from the index built here.
    m_rows.Sort_2();
    fillLevel(0);
}

void StratumSelection::fillLevel(int level)
{
    for (int l = level; l < 3; ++l) {
        m_values[l].clear();
        m_current[l] = -1;
    }
    m_categories.clear();
    m_checked.clear();
    m_currentCategory = -1;
    // Without a value above there is nothing to look up, and an index of -1 would be out of range.
    // Testing one level up is enough, because clearing a level also clears those below it.
    if (level > 0 && m_current[level - 1] < 0)
        return;
    if (level == 0)
        m_values[0] = m_rows.GetThirdStratList();
    else if (level == 1)
        m_values[1] = m_rows.GetPlot_idList(m_values[0][m_current[0]]);
    else
        m_values[2] = m_rows.GetPlotList(m_values[0][m_current[0]], m_values[1][m_current[1]]);
    if (!m_values[level].isEmpty())
        SetCurrent(level, 0);
}

void StratumSelection::SetCurrent(int level, int row)
{
    if (level < 0 || level > 2)
        return;
    // A row outside the list counts as no choice: row 4 of three values gives -1, and the levels
    // below end up empty.
    m_current[level] = row >= 0 && row < m_values[level].size() ? row : -1;
    if (level < 2)
        fillLevel(level + 1);
    else
        fillCategories();
}

void StratumSelection::fillCategories()
{
    m_categories.clear();
    m_checked.clear();
    m_currentCategory = -1;
    if (m_current[2] < 0)
        return;
    const QString a = m_values[0][m_current[0]], b = m_values[1][m_current[1]], c = m_values[2][m_current[2]];
    m_categories = m_rows.GetSpeciesList(a, b, c);
    // Runs parallel to m_categories, one flag per value, and CheckedCategories relies on the equal
    // size.
    m_checked = QList<bool>(m_categories.size(), false);
    const QList<int>& years = m_rows.GetYearList(a, b, c);
    if (years.size() >= 2) {
        // Only the first two years count: 1990, 1995, 2005 give a step of 5.
        m_yearStep = years[1] - years[0];
    } else {
        m_yearStep = 0;
        m_yearStepMessage = QStringLiteral(
            "Attribution de l'intervalle d'ann\u00e9e (yrsIntrvl) -> LineInputParmsForm::comboBox1_SelectedIndexChanged...  ");
    }
    if (!m_categories.isEmpty())
        m_currentCategory = 0;
}

std::optional<QString> StratumSelection::TakeYearStepMessage()
{
    std::optional<QString> message;
    // The swap leaves the member empty, so a second call returns nothing until another failure.
    message.swap(m_yearStepMessage);
    return message;
}

int StratumSelection::ClickCategory(int row)
{
    if (row < 0 || row >= m_checked.size())
        return -1;
    m_currentCategory = row;
    m_checked[row] = !m_checked[row];
    if (!m_checked[row] || m_checked.count(true) <= MaxCategoryChecks)
        return -1;
    const int first = int(m_checked.indexOf(true));
    // The check just made must survive. With rows 0 to 4 checked, a click on 7 drops 0; with 1 to
    // 5 checked, a click on 0 finds itself first and drops 5.
    const int drop = first != row ? first : int(m_checked.lastIndexOf(true));
    m_checked[drop] = false;
    return drop;
}

// Returns the values in list order, not in the order they were clicked.
QStringList StratumSelection::CheckedCategories() const
{
    QStringList out;
    for (int k = 0; k < m_checked.size(); ++k)
        if (m_checked[k])
            out << m_categories[k];
    return out;
}

// Looks at the categories only; a level without a value is reported by OkRefusal.
bool StratumSelection::OkEnabled() const { return !HasCategory() || m_checked.contains(true); }

// Reports the first level without a value, before any missing category. A level without a name is
// given by its number, so index 1 appears as "2".
std::optional<QString> StratumSelection::OkRefusal() const
{
    const QStringList names = LevelNames();
    for (int level = 0; level < 3; ++level) {
        // A level the rows do not have is filled with one empty value by the index.
        if (m_current[level] < 0)
            return Helper::LanguageHelper::FrenchIfFrancais(
                QStringLiteral("There is no value to choose for %1: the file has no data lines for it.")
                    .arg(names[level].isEmpty() ? QString::number(level + 1) : names[level]),
                QStringLiteral("Aucune valeur \u00e0 choisir pour %1 : le fichier n'a pas de ligne de donn\u00e9es pour elle.")
                    .arg(names[level].isEmpty() ? QString::number(level + 1) : names[level]));
    }
    if (HasCategory() && !m_checked.contains(true))
        return Helper::LanguageHelper::FrenchIfFrancais(QStringLiteral("Check at least one category value."),
                                                        QStringLiteral("Cochez au moins une valeur de cat\u00e9gorie."));
    return std::nullopt;
}

} // namespace Kelvo
