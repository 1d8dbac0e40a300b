/*
 * Lets the user choose a plot and some of its years for the SVS export. The choices cascade: a new
 * plot identifier refills the plot numbers, and a new number refills the year list and the quick
 * selections. The table behind them comes from the Trees object, which is looked up again at each
 * step. OK writes the result straight into the caller's InfoTrees, which also supplies the choice
 * to restore on opening; Cancel leaves it untouched.
 */
#include "SVSSetup.h"

#include "Dialogs.h"
#include "Languages.h"
#include "NamedControl.h"
#include "Trees.h"

#include <QCollator>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <algorithm>

namespace Kelvo {

using Platform::NamedControl;
using Platform::NamedLabel;

namespace {
const char* const NoYearMessage = "Please select one or more year.";

void toggle(QListWidgetItem* item) { item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked); }

// The years are not user-checkable (see below), so Space ticks the current year here.
class SpaceTicks : public QObject {
public:
    using QObject::QObject;
    // The cast of the watched object holds only because this filter is installed on a QListWidget;
    // do not install it on another kind of widget.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Other keys and events go on to the list as usual.
        if (event->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(event)->key() != Qt::Key_Space)
            return false;
        if (QListWidgetItem* item = static_cast<QListWidget*>(watched)->currentItem())
            toggle(item);
        // Space is consumed even when there is no current year, so the list never handles it
        // itself.
        return true;
    }
};
} // namespace

SVSSetup::SVSSetup(Trees& _trs, InfoTrees& _infoTrees, QWidget* owner)
    : QDialog(owner)
    , infoTrees(_infoTrees)
    , trs(_trs)
{
    // The widgets come first, then the connections, and the data last, because filling the first
    // combo box runs the handlers that use all the others.
    setObjectName(QStringLiteral("SVSSetup"));
    setWindowTitle(QStringLiteral("SVS Setup"));
    setModal(true);
    setFixedSize(421, 201);

    svsPlotIDlbl = NamedLabel<QLabel>(this, "svsPlotIDlbl", "Plot ID:", 12, 9);
    comboBox3 = NamedControl<QComboBox>(this, "comboBox3", QRect(12, 27, 121, 21));
    svsPlotNmblbl = NamedLabel<QLabel>(this, "svsPlotNmblbl", "Plot Number: ", 12, 58);
    comboBox1 = NamedControl<QComboBox>(this, "comboBox1", QRect(12, 76, 121, 21));
    svsYearslbl = NamedLabel<QLabel>(this, "svsYearslbl", "Years: ", 151, 9);
    checkedListBox1 = NamedControl<QListWidget>(this, "checkedListBox1", QRect(151, 27, 120, 124));
    svsSelectlbl = NamedLabel<QLabel>(this, "svsSelectlbl", "Select:", 289, 9);
    comboBox2 = NamedControl<QComboBox>(this, "comboBox2", QRect(289, 27, 121, 21));
    svsBtnOk = NamedControl<QPushButton>(this, "svsBtnOk", "OK", QRect(254, 166, 75, 23));
    svsBtnCancel = NamedControl<QPushButton>(this, "svsBtnCancel", "Cancel", QRect(335, 166, 75, 23));

    // One click ticks a year.
    connect(checkedListBox1, &QListWidget::itemClicked, this, toggle);
    // The list owns the filter as its child and deletes it along with itself.
    checkedListBox1->installEventFilter(new SpaceTicks(checkedListBox1));
    // Connected before the identifiers are added: the first one added becomes current, and that
    // signal fills the plot numbers and the years.
    connect(comboBox3, &QComboBox::currentIndexChanged, this, &SVSSetup::comboBox3_SelectedIndexChanged);
    connect(comboBox1, &QComboBox::currentIndexChanged, this, &SVSSetup::comboBox1_SelectedIndexChanged);
    // Uses activated, which is sent only for a choice by the user, and also when the same entry is
    // chosen again. A quick selection can thus be repeated after years were ticked by hand, and
    // refilling the box never changes the ticks.
    connect(comboBox2, &QComboBox::activated, this, &SVSSetup::comboBox2_SelectedIndexChanged);
    connect(svsBtnOk, &QPushButton::clicked, this, &SVSSetup::svsBtnOk_Click);
    connect(svsBtnCancel, &QPushButton::clicked, this, &SVSSetup::svsBtnCancel_Click);

    Languages::AddComponent(this);
    for (QWidget* w : std::initializer_list<QWidget*>{svsPlotIDlbl, svsPlotNmblbl, svsYearslbl, svsSelectlbl,
                                                      svsBtnOk, svsBtnCancel})
        Languages::AddComponent(w);
    Languages::ApplyLng();
    for (QLabel* l : {svsPlotIDlbl, svsPlotNmblbl, svsYearslbl, svsSelectlbl})
        l->adjustSize();

    // Load: the identifiers in table order, the first chosen, then the remembered one.
    comboBox3->addItems(trs.getPlotsInfos().keys());
    // An identifier that is no longer in the table gives -1, and the first one stays chosen.
    if (!infoTrees.Plot_ID.isEmpty()) {
        const int at = comboBox3->findText(infoTrees.Plot_ID, Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (at >= 0)
            comboBox3->setCurrentIndex(at);
    }
}

namespace {
// The last year listed.
qint64 listedLast(int last, int step) { return std::min<qint64>(last, qint64(step) * (SVSSetup::MaxYears - 1)); }
} // namespace

// Example: last 23 and step 5 give 0, 5, 10, 15, 20; the last year itself is listed only when it
// falls on the step. With last 50000 and step 1 the list ends at 10000, which makes 10001 years.
QList<int> SVSSetup::YearsOf(int last, int step)
{
    QList<int> years;
    if (last < 0)
        return years;
    // A step below 1 would never move the loop forward.
    if (step < 1)
        return {0};
    // Counted in 64 bits, so that the final addition cannot overflow when last is near the largest
    // int.
    for (qint64 y = 0; y <= listedLast(last, step); y += step)
        years << int(y);
    return years;
}

QList<int> SVSSetup::IntervalsOf(int last, int step)
{
    QList<int> intervals;
    if (step < 1 || last < 0)
        return intervals;
    // Starts at twice the step because an interval of one step would equal "All". Example: last
    // 200 and step 5 allow up to 20, giving 10, 15 and 20; last 95 allows only 9, giving none.
    for (qint64 k = 2 * qint64(step); k <= listedLast(last, step) / 10; k += step)
        intervals << int(k);
    return intervals;
}

void SVSSetup::comboBox3_SelectedIndexChanged()
{
    if (comboBox3->currentIndex() < 0)
        return;
    // An unknown identifier gives null and therefore no plot numbers. The entry under YearStepKey
    // holds the step between years, not a plot, so it is left out of the list.
    const Trees::PlotYears* plots = trs.getPlotsInfos().find(comboBox3->currentText());
    QStringList numbers;
    if (plots)
        for (const auto& [plot, last] : *plots)
            if (plot != Trees::YearStepKey)
                numbers << QString::number(plot);
    // Sorted as text, so 10 comes before 2.
    std::sort(numbers.begin(), numbers.end());
    // Clearing and refilling would otherwise run the plot handler on half-built contents.
    const QSignalBlocker block(comboBox1);
    comboBox1->clear();
    comboBox1->addItems(numbers);
    comboBox1->setCurrentIndex(numbers.isEmpty() ? -1 : 0);
    // Called directly because the signals are blocked. It must run for an empty list too, since
    // that is what clears the years of the former plot.
    comboBox1_SelectedIndexChanged();
}

void SVSSetup::comboBox1_SelectedIndexChanged()
{
    // Cleared before the early returns, so a plot without data never shows the years of another
    // one.
    checkedListBox1->clear();
    comboBox2->clear();
    if (comboBox1->currentIndex() < 0 || comboBox3->currentIndex() < 0)
        return;
    const Trees::PlotYears* plots = trs.getPlotsInfos().find(comboBox3->currentText());
    const int plot = comboBox1->currentText().toInt();
    // Both values come from the same table: the last year under the plot's number, the step under
    // YearStepKey. Without either of them no years can be listed.
    const int* lastYear = plots ? plots->find(plot) : nullptr;
    const int* stepYears = plots ? plots->find(Trees::YearStepKey) : nullptr;
    if (!lastYear || !stepYears)
        return;
    const int last = *lastYear;
    const int step = *stepYears;
    // Years are added in ascending order from 0, so row r stands for year r x step; the quick
    // selections count on this.
    for (int y : YearsOf(last, step)) {
        // Not user-checkable: the list's own toggle on the tick box would undo the one-click toggle.
        auto* item = new QListWidgetItem(QString::number(y), checkedListBox1);
        item->setFlags(item->flags() & ~Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    const QSignalBlocker block(comboBox2);
    comboBox2->addItem(QStringLiteral("All"));
    comboBox2->addItem(QStringLiteral("None"));
    for (int k : IntervalsOf(last, step))
        comboBox2->addItem(QStringLiteral("every ") + QString::number(k) + QStringLiteral("-year interval"));
    // No quick selection is shown as current, since none has been applied yet.
    comboBox2->setCurrentIndex(-1);

    // Remembered years are restored only for the very plot they were chosen for.
    if (comboBox3->currentText() == infoTrees.Plot_ID && plot == infoTrees.Plot && !infoTrees.YearList.isEmpty()) {
        for (int y : infoTrees.YearList) {
            if (y > last)
                continue;
            // A remembered year that is not listed matches no row and is dropped, such as 7 when
            // the step is 5.
            const QList<QListWidgetItem*> found = checkedListBox1->findItems(QString::number(y), Qt::MatchExactly);
            for (QListWidgetItem* item : found)
                item->setCheckState(Qt::Checked);
        }
    }
}

void SVSSetup::setYearTicked(int row, bool ticked)
{
    // The row must exist, as item() returns null for one out of range.
    checkedListBox1->item(row)->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
}

void SVSSetup::comboBox2_SelectedIndexChanged()
{
    const int i = comboBox2->currentIndex();
    if (i < 0)
        return;
    const int rows = checkedListBox1->count();
    // Entry 0 is "All" and entry 1 "None". From entry 2 on, the index equals the interval divided
    // by the step, so it also serves as the row distance. With step 5, "every 15-year interval" is
    // entry 3 and ticks rows 0, 3, 6, which are years 0, 15, 30.
    for (int r = 0; r < rows; ++r)
        setYearTicked(r, i == 0 || (i >= 2 && r % i == 0));
}

QList<int> SVSSetup::TickedYears() const
{
    QList<int> years;
    for (int r = 0; r < checkedListBox1->count(); ++r)
        if (checkedListBox1->item(r)->checkState() == Qt::Checked)
            years << checkedListBox1->item(r)->text().toInt();
    // Keeps the ascending order promised for YearList, whatever the order of the rows.
    std::sort(years.begin(), years.end());
    return years;
}

void SVSSetup::svsBtnOk_Click()
{
    // Without a plot there are no years either, so the same message serves both cases.
    if (comboBox3->currentIndex() < 0 || comboBox1->currentIndex() < 0) {
        Platform::Dialogs::Instance().MessageBox(this, QString::fromLatin1(NoYearMessage));
        return;
    }
    const QList<int> years = TickedYears();
    if (years.isEmpty()) {
        // A refused OK leaves the earlier selection as it was.
        Platform::Dialogs::Instance().MessageBox(this, QString::fromLatin1(NoYearMessage));
        return;
    }
    // All three are written together after the checks, so the caller never sees a new plot paired
    // with old years.
    infoTrees.Plot_ID = comboBox3->currentText();
    infoTrees.Plot = comboBox1->currentText().toInt();
    infoTrees.YearList = years;
    accept();
}

void SVSSetup::svsBtnCancel_Click() { reject(); }

} // namespace Kelvo
