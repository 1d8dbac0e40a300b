/*
 * Keeps the user's choices as row numbers into the input lists and turns them back into names or
 * full records only when asked. The setters move the current rows, Add and Remove change the
 * selected rows from there, and SetOutputChecked keeps one flag per output row. OkEnabled,
 * LongNameMessages and Result read that state without changing it. The lists stay as they were at
 * construction, which is what keeps the stored rows valid.
 */
#include "VariableSelection.h"

#include "LanguageHelper.h"

namespace Kelvo {

VariableSelection::VariableSelection(const VariableLists& lists, Shape shape) : m_lists(lists), m_shape(shape)
{
    // One flag per output row, so that Result and LongNameMessages can index the flags and list(2)
    // with the same k.
    m_checked = QList<bool>(list(2).size(), false);
    if (!list(0).isEmpty())
        m_availableCurrent = 0;
    if (CategoryShown() && !list(1).isEmpty())
        m_categoryCurrent = 0;
}

bool VariableSelection::Stratified() const
{
    return m_shape == Shape::stratifiedGraph || m_shape == Shape::stratGraphNOcateg;
}

int VariableSelection::MaxSelected() const { return Stratified() ? 3 : 5; }

QList<VariableSelection::ModelVariable> VariableSelection::list(int index) const
{
    // A list that was not supplied reads as empty, so the callers need no check of their own for a
    // short m_lists.
    return index < m_lists.size() ? m_lists[index] : QList<ModelVariable>();
}

QStringList VariableSelection::names(int index) const
{
    QStringList out;
    for (const ModelVariable& v : list(index))
        out << v.Name;
    return out;
}

QStringList VariableSelection::SelectedNames() const
{
    const QList<ModelVariable> available = list(0);
    QStringList out;
    for (int row : m_selected)
        out << available[row].Name;
    return out;
}

void VariableSelection::SetAvailableCurrent(int row)
{
    m_availableCurrent = row >= 0 && row < list(0).size() ? row : -1;
}

void VariableSelection::SetSelectedCurrent(int row)
{
    m_selectedCurrent = row >= 0 && row < m_selected.size() ? row : -1;
}

void VariableSelection::SetCategoryCurrent(int row)
{
    m_categoryCurrent = row >= 0 && row < list(1).size() ? row : -1;
}

bool VariableSelection::Add()
{
    const int row = m_availableCurrent;
    if (row < 0 || m_selected.contains(row) || m_selected.size() >= MaxSelected())
        return false;
    m_selected.append(row);
    // Steps to the next row so that repeated calls add neighbours. With 4 rows, adding row 1 makes
    // row 2 current; after row 3 the current row stays at 3, and another Add is refused as a
    // duplicate.
    if (row < list(0).size() - 1)
        m_availableCurrent = row + 1;
    return true;
}

bool VariableSelection::Remove()
{
    if (m_selectedCurrent < 0)
        return false;
    m_selected.removeAt(m_selectedCurrent);
    // The list has just become shorter, so the old position could lie past its end.
    m_selectedCurrent = m_selected.isEmpty() ? -1 : 0;
    return true;
}

bool VariableSelection::OutputChecked(int row) const { return row >= 0 && row < m_checked.size() && m_checked[row]; }

int VariableSelection::CheckedOutputCount() const { return int(m_checked.count(true)); }

bool VariableSelection::SetOutputChecked(int row, bool checked)
{
    if (!Stratified() || row < 0 || row >= m_checked.size())
        return false;
    // Only a new tick is held against the limit; unticking, or ticking a checked row again, still
    // succeeds when the limit is reached. With a limit of 1 and row 0 checked, row 2 is refused
    // until row 0 is unticked.
    if (checked && !m_checked[row]) {
        const int limit = m_shape == Shape::stratifiedGraph ? 1 : 5;
        if (CheckedOutputCount() >= limit)
            return false;
    }
    m_checked[row] = checked;
    return true;
}

bool VariableSelection::OkEnabled() const
{
    if (m_title.isEmpty() || m_selected.isEmpty())
        return false;
    // SetOutputChecked refuses every row of a graph that is not stratified, so its count stays 0
    // and must not block OK.
    return !Stratified() || CheckedOutputCount() > 0;
}

QStringList VariableSelection::LongNameMessages() const
{
    const auto message = [](const QString& name, bool output) {
        return Helper::LanguageHelper::StrictText(
            QStringLiteral("Oops the variable : ") + name + QLatin1Char('\n') +
                (output ? QStringLiteral("has reached the limit of 20 character, it will be shortcut")
                        : QStringLiteral("has reached the limit of 20 character, she will be shortcut")),
            QStringLiteral("Attention la variable : ") + name + QLatin1Char('\n') +
                QStringLiteral("\u00e0 atteint la limite de 20 carat\u00e8re, elle sera racourci."));
    };
    QStringList out;
    const auto note = [&](const QString& name, bool output) {
        // A name of exactly 20 characters passes; one of 21 is reported.
        if (name.size() > NameKeyLength)
            if (const auto text = message(name, output))
                out << *text;
    };
    for (const QString& name : SelectedNames())
        note(name, false);
    if (CategoryShown() && m_categoryCurrent >= 0)
        note(list(1)[m_categoryCurrent].Name, false);
    const QStringList outputs = OutputNames();
    for (int k = 0; k < m_checked.size(); ++k)
        if (m_checked[k])
            note(outputs[k], true);
    return out;
}

VariableSelection::VariableLists VariableSelection::Result() const
{
    VariableLists result;
    QList<ModelVariable> chosen;
    const QList<ModelVariable> available = list(0);
    for (int row : m_selected)
        chosen << available[row];
    result << chosen;
    if (!Stratified())
        return result;
    QList<ModelVariable> category;
    if (CategoryShown() && m_categoryCurrent >= 0)
        category << list(1)[m_categoryCurrent];
    // Added even when empty, so that the outputs keep index 2.
    result << category;
    QList<ModelVariable> outputs;
    const QList<ModelVariable> plain = list(2);
    for (int k = 0; k < m_checked.size(); ++k)
        if (m_checked[k])
            outputs << plain[k];
    result << outputs;
    return result;
}

} // namespace Kelvo
