/*
 * Asks which variables a graph is to show, along with a category, output variables and a title
 * where the graph's shape calls for them. m_selection holds the choice and the rule for OK; the
 * slots pass user actions to it and then redraw the lists or the OK button from it. m_syncing
 * marks changes made by the code itself, so that most list signals are ignored meanwhile. Ask()
 * wraps the whole dialog in one call and returns the answer as a plain value, which is how the
 * file readers use it.
 */
#include "SelectVariableForm.h"

#include "AppGlobals.h"
#include "Dialogs.h"
#include "LanguageHelper.h"
#include "Languages.h"
#include "NamedControl.h"
#include "Paths.h"

#include <QComboBox>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace Kelvo {
namespace {

using Platform::NamedControl;

// StrictText() may give no text, and then the label keeps the one it has.
void setText(QLabel* l, const QString& english, const QString& french)
{
    if (const auto text = Helper::LanguageHelper::StrictText(english, french))
        l->setText(*text);
}

} // namespace

SelectVariableForm::SelectVariableForm(const VariableLists& inputData, Shape graphParam, const QString& dataFileName,
                                       QWidget* parent)
    : SelectVariableForm(inputData, graphParam, dataFileName, QStringList(), parent)
{
}

// The data file name is accepted but not used; the window's layout depends on the shape and on
// dataList. SelectVariableForm_Load() runs after ApplyLng() because it replaces some of the
// translated label texts.
SelectVariableForm::SelectVariableForm(const VariableLists& inputData, Shape graphParam, const QString&,
                                       const QStringList& dataList, QWidget* parent)
    : QDialog(parent), inputData(inputData), graphParam(graphParam), dataList(dataList),
      m_selection(inputData, graphParam)
{
    InitializeComponent();
    setWindowTitle(QString());
    for (QObject* c : std::initializer_list<QObject*>{this, AvailableVariable, SelectedVariable,
                                                      StratVarSelectToRemoveButton, lineBtnBack, variableType,
                                                      labelCateg, labelOutput, labelGraphicTitle})
        Languages::AddComponent(c);
    Languages::ApplyLng();
    SelectVariableForm_Load();
}

void SelectVariableForm::InitializeComponent()
{
    setObjectName(QStringLiteral("SelectVariableForm"));
    setFixedSize(500 - 16, 280 - 38);

    QFont bold(QStringLiteral("Microsoft Sans Serif"), 10, QFont::Bold);
    QFont plain(QStringLiteral("Microsoft Sans Serif"), 10);
    variableType = NamedControl<QLabel>(this, "variableType", "Stratified variables", QRect(6, 11, 326, 17));
    variableType->setFont(bold);
    variableType->setAlignment(Qt::AlignCenter);
    AvailableVariable = NamedControl<QLabel>(this, "AvailableVariable", "Available", QRect(18, 25, 120, 17));
    AvailableVariable->setFont(plain);
    AvailableVariable->setAlignment(Qt::AlignCenter);
    stratVarListBox = NamedControl<QListWidget>(this, "stratVarListBox", 21, 45, 120, 134);
    StartVarAvToSelectButton = NamedControl<QPushButton>(this, "StartVarAvToSelectButton", ">", QRect(143, 84, 68, 26));
    StratVarSelectToRemoveButton =
        NamedControl<QPushButton>(this, "StratVarSelectToRemoveButton", "Remove", QRect(143, 116, 68, 22));
    SelectedVariable = NamedControl<QLabel>(this, "SelectedVariable", "Selected", QRect(214, 25, 120, 17));
    SelectedVariable->setFont(plain);
    SelectedVariable->setAlignment(Qt::AlignCenter);
    stratVarSelectListBox = NamedControl<QListWidget>(this, "stratVarSelectListBox", 214, 45, 120, 134);
    labelCateg = NamedControl<QLabel>(this, "labelCateg", "Category variable", QRect(363, 28, 120, 15));
    categVarComboBox = NamedControl<QComboBox>(this, "categVarComboBox", 352, 45, 115, 21);
    categVarComboBox->setEditable(false);
    labelOutput = NamedControl<QLabel>(this, "labelOutput", "Output variable (Max 5)", QRect(349, 69, 130, 15));
    outputVarCheckListBox = NamedControl<QListWidget>(this, "outputVarCheckListBox", 352, 85, 115, 94);
    // The file list and its heading start hidden. They lie over the category and output controls,
    // so SelectVariableForm_Load() shows them only after hiding those controls or moving the list
    // aside.
    lblSelectedFilesTitle = NamedControl<QLabel>(this, "lblSelectedFilesTitle", "Selected Files", QRect(363, 9, 120, 15));
    lblSelectedFilesTitle->hide();
    lblSelectedFiles = NamedControl<QLabel>(this, "lblSelectedFiles", "", QRect(349, 45, 123, 134));
    lblSelectedFiles->setFrameShape(QFrame::Box);
    lblSelectedFiles->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblSelectedFiles->setAutoFillBackground(true);
    lblSelectedFiles->setStyleSheet(QStringLiteral("background-color: #f4f4f4;"));
    lblSelectedFiles->hide();
    labelGraphicTitle = NamedControl<QLabel>(this, "labelGraphicTitle", "Graphic title", QRect(51, 192, 120, 15));
    graphicTitleBox = NamedControl<QLineEdit>(this, "graphicTitleBox", 21, 208, 253, 20);
    lineBtnBack = NamedControl<QPushButton>(this, "lineBtnBack", "Back", QRect(293, 202, 83, 31));
    lineBtnOK = NamedControl<QPushButton>(this, "lineBtnOK", "Ok", QRect(388, 202, 84, 31));
    lineBtnOK->setEnabled(false);

    connect(StartVarAvToSelectButton, &QPushButton::clicked, this, &SelectVariableForm::StartVarAvToSelectButton_Click);
    connect(StratVarSelectToRemoveButton, &QPushButton::clicked, this,
            &SelectVariableForm::StratVarSelectToRemoveButton_Click);
    connect(lineBtnBack, &QPushButton::clicked, this, &SelectVariableForm::lineBtnBack_Click);
    connect(lineBtnOK, &QPushButton::clicked, this, &SelectVariableForm::lineBtnOK_Click);
    // The title is passed on at every keystroke, and the OK button is worked out again each time.
    connect(graphicTitleBox, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_selection.SetTitle(text);
        applyOkRule();
    });
    connect(stratVarListBox, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!m_syncing)
            m_selection.SetAvailableCurrent(row);
    });
    connect(stratVarSelectListBox, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!m_syncing)
            m_selection.SetSelectedCurrent(row);
    });
    // Unlike the two handlers above, this one has no m_syncing test. The index set while the lists
    // are being filled therefore reaches m_selection as well, and the first category counts as
    // chosen without a click.
    connect(categVarComboBox, &QComboBox::currentIndexChanged, this,
            [this](int row) { m_selection.SetCategoryCurrent(row); });
    connect(outputVarCheckListBox, &QListWidget::itemChanged, this, &SelectVariableForm::outputItemChanged);
    // A click anywhere on an entry toggles its check.
    connect(outputVarCheckListBox, &QListWidget::itemClicked, this, [](QListWidgetItem* item) {
        // Changing the state emits itemChanged, so outputItemChanged() does the actual checking of
        // the new state.
        item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    });
}

// Fits the layout to the shape, then fills the lists from m_selection and sets the OK button for
// the first time.
void SelectVariableForm::SelectVariableForm_Load()
{
    QString files;
    for (const QString& f : dataList)
        files += Platform::Path::GetFileName(f) + QLatin1Char('\n');
    switch (graphParam) {
    // This shape has no category, but the output variables stay.
    case Shape::stratGraphNOcateg:
        labelCateg->hide();
        categVarComboBox->hide();
        break;
    case Shape::stratifiedGraph:
        // More than one file widens the window to 624 by 262 and puts the file list to the right
        // of the other controls. The list ends at x = 487 + 123 = 610, and so does OK at 526 + 84.
        if (dataList.size() > 1) {
            setFixedSize(640 - 16, 300 - 38);
            lblSelectedFiles->move(487, 45);
            lblSelectedFilesTitle->move(505, 28);
            setText(lblSelectedFilesTitle, QStringLiteral("Selected Files"),
                    QStringLiteral("Fichiers s\u00e9lectionn\u00e9s"));
            lblSelectedFiles->setText(files);
            lblSelectedFiles->show();
            lblSelectedFilesTitle->show();
            lineBtnBack->move(431, 224);
            lineBtnOK->move(526, 224);
        }
        break;
    // Here one list of variables is enough, so the category and output controls are hidden. With
    // several files the freed space takes the file list, and labelCateg comes back as its heading.
    default:
        setText(variableType, QStringLiteral("State variables"), QStringLiteral("Variables d'\u00e9tat"));
        setText(labelCateg, QStringLiteral("Selected files"), QStringLiteral("Fichiers s\u00e9lection\u00e9s"));
        labelCateg->hide();
        labelOutput->hide();
        categVarComboBox->hide();
        outputVarCheckListBox->hide();
        if (dataList.size() > 1) {
            labelCateg->show();
            lblSelectedFiles->setText(files);
            lblSelectedFiles->show();
        }
        break;
    }

    // Adding items, setting check states and choosing a row all emit signals. With the flag set,
    // the list handlers do not report these back to m_selection as the user's choices.
    m_syncing = true;
    stratVarListBox->addItems(m_selection.AvailableNames());
    categVarComboBox->addItems(m_selection.CategoryNames());
    for (const QString& name : m_selection.OutputNames()) {
        auto* item = new QListWidgetItem(name, outputVarCheckListBox);
        // Not user-checkable: the click handler toggles, also on the check box itself.
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        item->setCheckState(Qt::Unchecked);
    }
    // With no category names the combo box stays empty and no index is set.
    if (categVarComboBox->count() > 0)
        categVarComboBox->setCurrentIndex(0);
    stratVarListBox->setCurrentRow(m_selection.AvailableCurrent());
    m_syncing = false;
    applyOkRule();
}

// Rebuilds the selected list from m_selection and sets the current row in both lists. clear()
// moves the current row to -1; without m_syncing that would overwrite the row which is read back
// two lines later.
void SelectVariableForm::refreshSelected()
{
    m_syncing = true;
    stratVarSelectListBox->clear();
    stratVarSelectListBox->addItems(m_selection.SelectedNames());
    stratVarSelectListBox->setCurrentRow(m_selection.SelectedCurrent());
    stratVarListBox->setCurrentRow(m_selection.AvailableCurrent());
    m_syncing = false;
}

void SelectVariableForm::applyOkRule() { lineBtnOK->setEnabled(m_selection.OkEnabled()); }

// If Add() throws, the redraw is skipped and the lists still show the state before the click.
void SelectVariableForm::StartVarAvToSelectButton_Click()
{
    AppGlobals::Guard(this, [this] {
        m_selection.Add();
        refreshSelected();
        applyOkRule();
    });
}

// Works like the add button: change m_selection first, then redraw from it, then test OK again,
// since removing a variable can make the choice incomplete.
void SelectVariableForm::StratVarSelectToRemoveButton_Click()
{
    AppGlobals::Guard(this, [this] {
        m_selection.Remove();
        refreshSelected();
        applyOkRule();
    });
}

// Runs for every change of an output item, including those made by code, which the first test
// drops.
void SelectVariableForm::outputItemChanged(QListWidgetItem* item)
{
    if (m_syncing)
        return;
    const int row = outputVarCheckListBox->row(item);
    const bool wanted = item->checkState() == Qt::Checked;
    // m_selection may refuse the change, and the item then goes back to the state held there. If a
    // sixth check is refused, for example, wanted is true, OutputChecked() is false and the box is
    // cleared again. The flag keeps this correction from calling the slot once more.
    if (!m_selection.SetOutputChecked(row, wanted)) {
        m_syncing = true;
        item->setCheckState(m_selection.OutputChecked(row) ? Qt::Checked : Qt::Unchecked);
        m_syncing = false;
    }
    applyOkRule();
}

// Both Back and closing the window reject the dialog; the flag lets Ask() report which it was.
void SelectVariableForm::lineBtnBack_Click()
{
    _backFlag = true;
    reject();
}

void SelectVariableForm::lineBtnOK_Click()
{
    AppGlobals::Guard(this, [this] {
        _graphicTitle = graphicTitleBox->text();
        // These messages only inform: the dialog is accepted after them whatever the user presses.
        for (const QString& message : m_selection.LongNameMessages())
            Platform::Dialogs::Instance().MessageBox(this, message);
        // Taken before accept(), so if Result() throws, the dialog is not accepted with an
        // incomplete answer.
        _comboBoxSelectedLList = m_selection.Result();
        accept();
    });
}

// Has the form of a GraphDataFile::VariableDialog, so that a window can use it as its default and
// be given another in its place. The dialog lives only for this call, and the choice carries its
// results away.
GraphDataFile::VariableChoice SelectVariableForm::Ask(const VariableLists& lists, Shape shape,
                                                      const QString& dataFileName, const QStringList& dataList)
{
    SelectVariableForm dialog(lists, shape, dataFileName, dataList);
    GraphDataFile::VariableChoice choice;
    choice.accepted = Platform::Dialogs::Instance().Exec(dialog) == QDialog::Accepted;
    choice.back = dialog.Back();
    // The variables and the title are filled in only after OK. After Back or Cancel they stay at
    // their defaults, and the caller has to look at accepted and back first.
    if (choice.accepted) {
        choice.selected = dialog.GetComboBoxSelected();
        choice.graphicTitle = dialog.GetGraphicTitle();
    }
    return choice;
}

} // namespace Kelvo
