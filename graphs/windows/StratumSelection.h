#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace Kelvo {

class InputDataLine;

// What the stratum dialog lets the user choose, without the window: one value of each of the
// three stratification levels, chosen in a cascade, and up to five checked category values.
// Works on the caller's rows (their stratum index is rebuilt, the rows are not changed).
class StratumSelection {
public:
    static constexpr int MaxCategoryChecks = 5;

    explicit StratumSelection(InputDataLine& rows);

    // Builds the index and fills level 1, selecting its first value (which runs the cascade).
    void Load();

    bool HasCategory() const;
    // The labels of the three levels ("" where there is no such level) and of the category.
    QStringList LevelNames() const;
    QString CategoryName() const;

    const QStringList& Level(int level) const { return m_values[level]; }
    int Current(int level) const { return m_current[level]; }
    // Selects a value of a level (-1 none) and runs the cascade below it.
    void SetCurrent(int level, int row);

    const QStringList& CategoryValues() const { return m_categories; }
    bool CategoryChecked(int row) const { return row >= 0 && row < m_checked.size() && m_checked[row]; }
    // A click on a category value: it becomes the current one and its check toggles; a sixth
    // check unchecks another. Returns the row that was unchecked to keep five, or -1.
    int ClickCategory(int row);
    int CurrentCategory() const { return m_currentCategory; }
    QStringList CheckedCategories() const;

    // The year step of the plot chosen last (0 when it has fewer than two years).
    int YearStep() const { return m_yearStep; }
    // The message of a year step that could not be taken, once per failure; cleared by taking it.
    std::optional<QString> TakeYearStepMessage();

    bool OkEnabled() const;
    // Why OK cannot give a choice (a level without value), or none when it can.
    std::optional<QString> OkRefusal() const;

private:
    void fillLevel(int level);
    void fillCategories();

    InputDataLine& m_rows;
    QStringList m_values[3];
    int m_current[3] = {-1, -1, -1};
    QStringList m_categories;
    QList<bool> m_checked;
    int m_currentCategory = -1;
    int m_yearStep = 0;
    std::optional<QString> m_yearStepMessage;
};

} // namespace Kelvo
