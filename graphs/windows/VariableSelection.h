#pragma once
#include "GraphDataFile.h"
#include "GraphDetails.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace Kelvo {

// What the variable dialog lets the user choose, without the window: the Available and
// Selected lists, the category variable, the checked output variables and the title, with the
// limits and the OK rule. The choice is kept by position in the given lists, so that two
// columns that share a name (or its first 20 characters) stay two columns.
class VariableSelection {
public:
    using ModelVariable = GraphDataFile::ModelVariable;
    using VariableLists = GraphDataFile::VariableLists;
    using Shape = GraphDetails::GraphTypeParameter;

    static constexpr int NameKeyLength = 20;

    VariableSelection(const VariableLists& lists, Shape shape);

    Shape GraphShape() const { return m_shape; }
    bool Stratified() const;
    // The most names the Selected list holds: 5 for a simple graph, 3 for a stratified one.
    int MaxSelected() const;

    // The Available list (input list 0), the category drop-down (list 1), the output list (list 2).
    QStringList AvailableNames() const { return names(0); }
    QStringList CategoryNames() const { return names(1); }
    QStringList OutputNames() const { return names(2); }

    // Positions in the Available list of the Selected names, in order of adding.
    const QList<int>& Selected() const { return m_selected; }
    QStringList SelectedNames() const;

    // -1 = no selection.
    int AvailableCurrent() const { return m_availableCurrent; }
    void SetAvailableCurrent(int row);
    int SelectedCurrent() const { return m_selectedCurrent; }
    void SetSelectedCurrent(int row);
    int CategoryCurrent() const { return m_categoryCurrent; }
    void SetCategoryCurrent(int row);
    // The category drop-down is used (a graph with category variable).
    bool CategoryShown() const { return m_shape == Shape::stratifiedGraph; }

    // ">": appends the current Available name; false when nothing changed.
    bool Add();
    // "Remove": removes the current Selected name; false when nothing changed.
    bool Remove();

    bool OutputChecked(int row) const;
    // A check that would pass the limit (5 without category, 1 with) is refused: false.
    bool SetOutputChecked(int row, bool checked);
    int CheckedOutputCount() const;

    const QString& Title() const { return m_title; }
    void SetTitle(const QString& title) { m_title = title; }

    bool OkEnabled() const;

    // The names longer than 20 characters that the user chose, each with its message text
    // (in the current language; none in a language that is neither English nor French).
    QStringList LongNameMessages() const;

    // The chosen columns: one list per input list, [0] the Selected variables, then for a
    // stratified graph [1] the category variable (empty without one) and [2] the checked
    // outputs. Each is the exact record of the input list the user picked.
    VariableLists Result() const;

private:
    QStringList names(int list) const;
    QList<ModelVariable> list(int index) const;

    VariableLists m_lists;
    Shape m_shape;
    QList<int> m_selected;
    QList<bool> m_checked;
    int m_availableCurrent = -1;
    int m_selectedCurrent = -1;
    int m_categoryCurrent = -1;
    QString m_title;
};

} // namespace Kelvo
