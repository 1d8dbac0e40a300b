/*
 * Offers a list of years with check boxes and stores the checked ones in the graph document when
 * Ok is pressed; Cancel leaves the document as it was. The rows are built once from the graph's
 * year range and run parallel to m_years, which turns a checked row back into its year. A preset
 * overwrites the check of each row, after which single rows can still be toggled by clicking.
 */
#include "ErrorBarsForm.h"

#include "GraphData.h"
#include "LanguageHelper.h"
#include "Trace.h"

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace Kelvo {
namespace {

QString text(const char* english, const QString& french)
{
    return Helper::LanguageHelper::EnglishIfEnglish(QString::fromUtf8(english), french);
}

} // namespace

ErrorBarsForm::ErrorBarsForm(GraphData& graph, QWidget* parent) : QDialog(parent), m_graph(graph)
{
    setObjectName(QStringLiteral("ErrorBarsForm"));
    resize(314, 194);
    lblYear = new QLabel(this);
    lblYear->setObjectName(QStringLiteral("lblYear"));
    lblYear->setGeometry(13, 9, 130, 15);
    clbEB = new QListWidget(this);
    clbEB->setObjectName(QStringLiteral("clbEB"));
    clbEB->setGeometry(12, 28, 120, 109);
    lblSelection = new QLabel(QStringLiteral("Predefined selection :"), this);
    lblSelection->setObjectName(QStringLiteral("lblSelection"));
    lblSelection->setGeometry(157, 9, 150, 15);
    comboBox1 = new QComboBox(this);
    comboBox1->setObjectName(QStringLiteral("comboBox1"));
    comboBox1->setEditable(true);
    comboBox1->setGeometry(157, 28, 135, 21);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setGeometry(12, 156, 75, 23);
    // Push buttons in a dialog are auto-default unless told otherwise, and Enter in the editable
    // combo box would then press one.
    btnCancel->setAutoDefault(false);
    btnOK = new QPushButton(QStringLiteral("Ok"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setGeometry(217, 156, 75, 23);
    btnOK->setAutoDefault(false);

    setWindowTitle(text("Error Bars", QStringLiteral("Barres d'erreur")));
    lblYear->setText(text("Time Cycle", QStringLiteral("Cycle de temps")));
    lblSelection->setText(text("Predefined selection :", QStringLiteral("S\u00e9lection pr\u00e9d\u00e9finie :")));
    btnCancel->setText(text("Cancel", QStringLiteral("Annuler")));
    // The order must match the strides in PresetChecks, because the chosen index is passed on as
    // the preset number.
    comboBox1->addItems(Helper::LanguageHelper::IsEnglish()
                            ? QStringList{"None", "All", "1 out of 2", "1 out of 3", "1 out of 4", "1 out of 5",
                                          "1 out of 10"}
                            : QStringList{"Aucun", "Tous", "1 sur 2", "1 sur 3", "1 sur 4", "1 sur 5", "1 sur 10"});
    // No preset is shown at first, since the checks come from the document and need not match one.
    comboBox1->setCurrentIndex(-1);
    Platform::Trace::DebugWriteLine(
        text("Action:Manage error bars called", QStringLiteral("Action:G\u00e9rer les barres d'erreur est appel\u00e9")));

    // Row k of the list must stay year k here; CheckedYears relies on it.
    m_years = OfferedYears(graph.YearMin(), graph.YearMax(), graph.YrsIntrvls());
    for (int year : m_years) {
        auto* item = new QListWidgetItem(QString::number(year), clbEB);
        // Not user-checkable: the click handler toggles, also on the check box itself.
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        item->setCheckState(graph.ErrorBarsYear().contains(year) ? Qt::Checked : Qt::Unchecked);
    }
    connect(clbEB, &QListWidget::itemClicked, this, [](QListWidgetItem* item) {
        item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    });
    // activated is sent for the user's choices only, and also when the same entry is chosen again,
    // so a preset can be reapplied after single rows were changed.
    connect(comboBox1, &QComboBox::activated, this, &ErrorBarsForm::ChoosePreset);
    connect(btnOK, &QPushButton::clicked, this, &ErrorBarsForm::btnOK_Click);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

QList<int> ErrorBarsForm::OfferedYears(int yearMin, int yearMax, int step)
{
    QList<int> years;
    if (yearMax < yearMin)
        return years;
    // A step of zero or less would never reach the end of the range, so only the first year is
    // offered.
    if (step <= 0)
        return {yearMin};
    // The wider counter keeps the addition from overflowing when yearMax is near the largest int.
    // From 2000 to 2010 with step 4 the years are 2000, 2004 and 2008.
    for (long long year = yearMin; year <= yearMax && years.size() < MaxOfferedYears; year += step)
        years << int(year);
    return years;
}

QList<bool> ErrorBarsForm::PresetChecks(int preset, int count)
{
    // Row stride by preset number. Entry 0 is never used as a stride, since preset 0 returns with
    // nothing checked. Preset 3 with 7 rows checks rows 0, 3 and 6; preset 6 checks each tenth row
    // from the first.
    static constexpr int every[] = {0, 1, 2, 3, 4, 5, 10};
    QList<bool> checks(count, false);
    if (preset < 1 || preset > 6)
        return checks;
    for (int k = 0; k < count; k += every[preset])
        checks[k] = true;
    return checks;
}

QList<int> ErrorBarsForm::CheckedYears() const
{
    QList<int> out;
    for (int k = 0; k < clbEB->count(); ++k)
        if (clbEB->item(k)->checkState() == Qt::Checked)
            out << m_years[k];
    return out;
}

void ErrorBarsForm::SetChecked(int row, bool checked)
{
    // Rows outside the list are ignored, as item() returns null for them.
    if (row >= 0 && row < clbEB->count())
        clbEB->item(row)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

void ErrorBarsForm::ChoosePreset(int preset)
{
    // Text typed into the editable combo box can be added as a further entry, whose index is above
    // 6 and matches no preset.
    if (preset < 0 || preset > 6)
        return;
    const QList<bool> checks = PresetChecks(preset, clbEB->count());
    for (int k = 0; k < checks.size(); ++k)
        SetChecked(k, checks[k]);
}

void ErrorBarsForm::btnOK_Click()
{
    // Years come out in list order, and a stored year that was not offered as a row is dropped
    // here.
    const QList<int> years = CheckedYears();
    // No year checked means no error bars: the graph's Y range then no longer makes room for them.
    m_graph.SetShowErrorBars(!years.isEmpty());
    m_graph.SetErrorBarsYear(years);
    accept();
}

} // namespace Kelvo
