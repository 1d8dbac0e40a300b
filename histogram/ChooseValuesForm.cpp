/*
 * Builds a dialog with one column of ticked entries per stratification variable, then one for the
 * category values and one for the times. The constructor fills the lists from the data's current
 * selections, so a value already deselected there is not offered. Ticking changes only the list
 * entries; the data stays as it is until ApplyChoice reads the ticks back. Each entry carries its
 * value beside its label, and the ticks are read from that value.
 */
#include "ChooseValuesForm.h"

#include "LanguageHelper.h"
#include "LanguageString.h"
#include "NumberFormat.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace Histogram {
namespace {

// The box has no parent until addWidget puts it into the row. The row must already belong to the
// dialog's layout, which then makes the box, and the list inside it, children of the dialog that
// are deleted with it.
QListWidget* addList(QHBoxLayout* row, const QString& title, const QString& name)
{
    auto* box = new QGroupBox(title);
    auto* list = new QListWidget(box);
    list->setObjectName(name);
    auto* layout = new QVBoxLayout(box);
    layout->addWidget(list);
    row->addWidget(box);
    return list;
}

void addTicked(QListWidget* list, const QString& text, const QVariant& value)
{
    // Passing the list to the constructor appends the entry and gives the list ownership of it.
    auto* entry = new QListWidgetItem(text, list);
    entry->setFlags(entry->flags() | Qt::ItemIsUserCheckable);
    entry->setCheckState(Qt::Checked);
    entry->setData(Qt::UserRole, value);
}

ValueSet tickedTexts(const QListWidget* list)
{
    ValueSet values;
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->checkState() == Qt::Checked)
            values.insert(list->item(i)->data(Qt::UserRole).toString());
    return values;
}

} // namespace

ChooseValuesForm::ChooseValuesForm(const HistogramData& data, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ChooseValuesForm"));
    setWindowTitle(Helper::LanguageHelper::FrenchIfFrancais(QStringLiteral("Values to show"),
                                                           QStringLiteral("Valeurs à afficher")));
    auto* outer = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    outer->addLayout(row);

    const std::map<QString, ValueSet> strata = data.SelectedStratificationValues();
    const QStringList& names = data.StratificationVariables();
    for (qsizetype k = 0; k < names.size(); ++k) {
        QListWidget* list = addList(row, names[k], QStringLiteral("stratumList%1").arg(k));
        for (const QString& v : strata.at(names[k]))
            addTicked(list, v, v);
        strataLists << list;
    }
    categoryList = addList(row, data.CategoryVariable(), QStringLiteral("categoryList"));
    for (const QString& v : data.SelectedCategoryValues().second)
        addTicked(categoryList, v, v);
    timeList = addList(row, data.TimeVariable(), QStringLiteral("timeList"));
    // The times are kept because a label is only formatted text. Each entry stores its index into
    // this list, which leads back to the exact float.
    times = data.SelectedTimeValues();
    for (qsizetype i = 0; i < times.size(); ++i)
        addTicked(timeList, Platform::Number::General(times[i], 7), QVariant::fromValue(i));

    auto* buttons = new QDialogButtonBox(this);
    okButton = buttons->addButton(Helper::LanguageString::OKText().Value(), QDialogButtonBox::AcceptRole);
    cancelButton = buttons->addButton(Helper::LanguageString::CancelText().Value(), QDialogButtonBox::RejectRole);
    okButton->setObjectName(QStringLiteral("okButton"));
    cancelButton->setObjectName(QStringLiteral("cancelButton"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    outer->addWidget(buttons);
    // Allows 150 pixels per list but at least 360: no stratification variable gives 300, so 360 is
    // used, and one gives 450.
    resize(qMax(360, 150 * int(strataLists.size() + 2)), 320);
}

bool ChooseValuesForm::SetTicked(QListWidget* list, const QString& text, bool ticked)
{
    // A null list ends the loop at once and gives false. The comparison is with the label, so a
    // time must be given as it is displayed.
    for (int i = 0; list && i < list->count(); ++i)
        if (list->item(i)->text() == text) {
            list->item(i)->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
            return true;
        }
    return false;
}

void ChooseValuesForm::ApplyChoice(HistogramData& data) const
{
    std::map<QString, ValueSet> strata;
    const QStringList& names = data.StratificationVariables();
    // Variables beyond the lists of this form stay out of the map and so keep their choice. A list
    // without ticks gives an empty set, which no row matches.
    for (qsizetype k = 0; k < names.size() && k < strataLists.size(); ++k)
        strata[names[k]] = tickedTexts(strataLists[k]);
    data.SetSelectedStratificationValues(strata);
    data.SetSelectedCategoryValues({data.CategoryVariable(), tickedTexts(categoryList)});
    QList<float> chosen;
    for (int i = 0; i < timeList->count(); ++i)
        if (timeList->item(i)->checkState() == Qt::Checked)
            chosen << times.value(timeList->item(i)->data(Qt::UserRole).toInt());
    data.SetSelectedTimeValues(chosen);
}

} // namespace Histogram
