/*
 * Lets the user pick one value on each of three linked levels and check category values, then
 * hands the choice to the window that ran the dialog. The state lives in m_selection and the
 * widgets mirror it: a user's action goes to m_selection first, and refresh() then writes the
 * result back to the widgets. m_syncing is set during that writing so that the widgets' signals
 * are not taken for user actions. OK copies the choice into the result fields, Back sets a flag,
 * and the caller reads both after the dialog has closed.
 */
#include "LineInputParmsForm.h"

#include "AppGlobals.h"
#include "Dialogs.h"
#include "InputDataLine.h"
#include "Languages.h"
#include "Trace.h"

#include "NamedControl.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace Kelvo {
namespace {

using Platform::NamedControl;

} // namespace

// The order matters: the widgets must exist before they are registered, and
// LineInputParmsForm_Load() comes after ApplyLng() so that the variable names it puts in the
// labels are not overwritten by the translation.
LineInputParmsForm::LineInputParmsForm(InputDataLine& inputData, GraphDetails::GraphTypeComputation typeComputation,
                                       QWidget* parent)
    : QDialog(parent), inputData(inputData), typeComputation(typeComputation), m_selection(inputData)
{
    InitializeComponent();
    for (QObject* c : std::initializer_list<QObject*>{this, linePlotIDlbl, linePlotNmblbl, lineCategorylbl, lineBtnOK,
                                                      lineBtnBack})
        Languages::AddComponent(c);
    Languages::ApplyLng();
    back2Flag = false;
    _speciesList.clear();
    LineInputParmsForm_Load();
}

void LineInputParmsForm::InitializeComponent()
{
    setObjectName(QStringLiteral("LineInputParmsForm"));
    setWindowTitle(QStringLiteral("Select"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(354, 256);

    lineThirdStratlbl = NamedControl<QLabel>(this, "lineThirdStratlbl", 36, 19, 140, 15);
    ThirdStratComboBox = NamedControl<QComboBox>(this, "ThirdStratComboBox", 39, 35, 114, 21);
    linePlotIDlbl = NamedControl<QLabel>(this, "linePlotIDlbl", 36, 68, 140, 15);
    Plot_idComboBox2 = NamedControl<QComboBox>(this, "Plot_idComboBox2", 39, 84, 114, 21);
    linePlotNmblbl = NamedControl<QLabel>(this, "linePlotNmblbl", 36, 125, 140, 15);
    comboBox1 = NamedControl<QComboBox>(this, "comboBox1", 39, 140, 114, 21);
    lineCategorylbl = NamedControl<QLabel>(this, "lineCategorylbl", "VarCategName", QRect(181, 9, 150, 15));
    checkedListBox1 = NamedControl<QListWidget>(this, "checkedListBox1", 184, 25, 134, 214);
    lineBtnOK = NamedControl<QPushButton>(this, "lineBtnOK", 39, 217, 54, 22);
    lineBtnOK->setText(QStringLiteral("Ok"));
    lineBtnOK->setEnabled(false);
    lineBtnOK->setDefault(true);
    lineBtnBack = NamedControl<QPushButton>(this, "lineBtnBack", "Back", QRect(99, 217, 54, 22));

    QComboBox* levels[] = {ThirdStratComboBox, Plot_idComboBox2, comboBox1};
    // The level is captured by value because the loop variable is gone when the signal arrives.
    // currentIndexChanged also fires when refresh() sets an index, hence the m_syncing test.
    for (int level = 0; level < 3; ++level)
        connect(levels[level], &QComboBox::currentIndexChanged, this, [this, level](int row) {
            if (!m_syncing)
                levelChanged(level, row);
        });
    // A click selects the value and toggles its check (the check box included).
    connect(checkedListBox1, &QListWidget::itemPressed, this, [this](QListWidgetItem* item) {
        if (!m_syncing)
            categoryClicked(checkedListBox1->row(item));
    });
    connect(lineBtnOK, &QPushButton::clicked, this, &LineInputParmsForm::lineBtnOK_Click);
    connect(lineBtnBack, &QPushButton::clicked, this, &LineInputParmsForm::lineBtnBack_Click);
}

void LineInputParmsForm::LineInputParmsForm_Load()
{
    AppGlobals::Guard(this, [this] {
        const QStringList names = m_selection.LevelNames();
        lineThirdStratlbl->setText(names[0]);
        linePlotIDlbl->setText(names[1]);
        linePlotNmblbl->setText(names[2]);
        lineCategorylbl->setText(m_selection.CategoryName());
        _speciesList.clear();
        _PlotNums = QStringList();
        plot_ID.reset();
        // Without a category variable the right half goes. The combo boxes end at x = 39 + 114 =
        // 153 and Back at 99 + 54 = 153, so they still fit in a width of 175.
        if (!m_selection.HasCategory()) {
            checkedListBox1->hide();
            lineCategorylbl->hide();
            setFixedSize(175, 256);
        }
        m_selection.Load();
    });
    refresh();
}

// A change on one level can alter the lists of the others, so all three are refreshed and not just
// the one that was changed.
void LineInputParmsForm::levelChanged(int level, int row)
{
    AppGlobals::Guard(this, [&] { m_selection.SetCurrent(level, row); });
    refresh();
}

// The check mark is not touched here: m_selection decides what the click does and refresh() shows
// it.
void LineInputParmsForm::categoryClicked(int row)
{
    m_selection.ClickCategory(row);
    refresh();
}

// Brings every widget in line with m_selection. A pending message about the year step is shown
// first, before any list is rewritten.
void LineInputParmsForm::refresh()
{
    if (const auto message = m_selection.TakeYearStepMessage()) {
        Platform::Trace::DebugWriteLine(QStringLiteral("The plot has fewer than two years: no year step."));
        // it may come while the dialog is being made, before it has a place on the screen
        Platform::Dialogs::Instance().MessageBox(Platform::Dialogs::OwnerOnScreen(this), *message);
    }
    yrsIntrvl = m_selection.YearStep();
    // clear(), addItems() and setCurrentIndex() all emit currentIndexChanged. Without this flag
    // they would call levelChanged(), which calls refresh() again in the middle of the update.
    m_syncing = true;
    QComboBox* levels[] = {ThirdStratComboBox, Plot_idComboBox2, comboBox1};
    for (int level = 0; level < 3; ++level) {
        QStringList shown;
        for (int k = 0; k < levels[level]->count(); ++k)
            shown << levels[level]->itemText(k);
        // A list is refilled only if its texts differ, but its index is set in either case.
        if (shown != m_selection.Level(level)) {
            levels[level]->clear();
            levels[level]->addItems(m_selection.Level(level));
        }
        levels[level]->setCurrentIndex(m_selection.Current(level));
    }
    const QStringList& values = m_selection.CategoryValues();
    // Items are rebuilt only when their number changes; if three values give way to three others,
    // the loop below just renames them. An item that has just been clicked is thus not deleted
    // while its signal is being handled.
    if (checkedListBox1->count() != values.size()) {
        checkedListBox1->clear();
        for (const QString& v : values)
            new QListWidgetItem(v, checkedListBox1);
    }
    for (int k = 0; k < checkedListBox1->count(); ++k) {
        QListWidgetItem* item = checkedListBox1->item(k);
        item->setText(values[k]);
        // Without the user-checkable flag Qt does not toggle the box by itself, so a click is
        // counted once, through categoryClicked().
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        item->setCheckState(m_selection.CategoryChecked(k) ? Qt::Checked : Qt::Unchecked);
    }
    checkedListBox1->setCurrentRow(m_selection.CurrentCategory());
    m_syncing = false;
    lineBtnOK->setEnabled(m_selection.OkEnabled());
}

void LineInputParmsForm::lineBtnOK_Click()
{
    AppGlobals::Guard(this, [this] {
        // A refusal shows its reason and leaves the dialog open with no result set.
        if (const auto refusal = m_selection.OkRefusal()) {
            Platform::Dialogs::Instance().MessageBox(this, *refusal);
            return;
        }
        const QString first = m_selection.Level(0)[m_selection.Current(0)];
        const QString second = m_selection.Level(1)[m_selection.Current(1)];
        thirdStratVar = first;
        _PlotNums.clear();
        // The row of the third combo box is used as an index into the plot list of the two chosen
        // values, so both must be in the same order. Row 1 takes the second plot, and the list
        // always ends up with one entry.
        _PlotNums << inputData.GetPlotList(first, second).at(m_selection.Current(2));
        _speciesList = m_selection.CheckedCategories();
        // Set after the lookups that may throw, because the caller takes a value here as proof of
        // OK.
        plot_ID = second;
        accept();
    });
}

// The flag is what separates Back from the close box, since both end in a rejected dialog.
void LineInputParmsForm::lineBtnBack_Click()
{
    back2Flag = true;
    QDialog::reject();
}

// QDialog would treat Escape as a plain rejection, which the caller reads as Cancel; here it goes
// back one step. Escape with a modifier key keeps Qt's handling.
void LineInputParmsForm::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        lineBtnBack_Click();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace Kelvo
