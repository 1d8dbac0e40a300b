/*
 * Turns one model output file, or a merged average of several, into a line graph held in
 * graphDetails, then paints, prints and edits that graph. Load() starts the reading: LoadRows()
 * fills inputData with rows and builds the graph straight from them or through the stratum dialog
 * in OpenParmsDlg(). Painting, printing and the style and error-bar menus work on graphDetails and
 * test it for null first. A later change of variables builds the new graph beside the old one and
 * swaps it in on success, so Cancel or an error keeps the picture.
 */
#include "LineGraphForm.h"

#include "AppGlobals.h"
#include "Dialogs.h"
#include "ErrorBarsForm.h"
#include "GraphData.h"
#include "GraphDataFile.h"
#include "IOError.h"
#include "InputDataLine.h"
#include "LanguageHelper.h"
#include "Languages.h"
#include "LineGraph.h"
#include "LineInputParmsForm.h"
#include "LineStyleForm.h"
#include "MenuBuilder.h"
#include "MergedAverageFile.h"
#include "Paths.h"
#include "SelectVariableForm.h"
#include "Trace.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>

namespace Kelvo {

using Shape = GraphDetails::GraphTypeParameter;
using Computation = GraphDetails::GraphTypeComputation;

// Reading waits for Load(), which leaves time for SetVariableDialog() to replace the default
// dialog. The empty inputData made here lets Rows() be dereferenced before that.
LineGraphForm::LineGraphForm(GraphTypeParameter shape, const QStringList& files, GraphTypeComputation computation,
                             QWidget* parent)
    : GraphForm(shape, computation, parent), m_files(files), m_variableDialog(&SelectVariableForm::Ask)
{
    setWindowTitle(QStringLiteral("LineGraphForm"));
    BuildOwnMenus();
    AddComponentsToLanguageManager();
    inputData = std::make_unique<InputDataLine>();
}

// m_files and m_variableDialog stay empty in this window, which is why the Select variables action
// is hidden. The menus must exist before AddComponentsToLanguageManager() registers them.
LineGraphForm::LineGraphForm(const QString& graphFile, QWidget* parent) : GraphForm(parent)
{
    setWindowTitle(QStringLiteral("LineGraphForm"));
    BuildOwnMenus();
    inputData = std::make_unique<InputDataLine>();
    LoadSavedGraph(graphFile);
    AddComponentsToLanguageManager();
    graphSelectvariablesTsItem->setVisible(false);
    if (Helper::LanguageHelper::IsFrancais()) {
        manageErrorBarsToolStripMenuItem->setTitle(QStringLiteral("G\u00e9rer les barres d'erreur..."));
        showErrorBarsToolStripMenuItem->setText(QStringLiteral("Afficher les barres d'erreur"));
    }
}

// Defined here because the header only forward-declares InputDataLine and LineInputParmsForm, and
// unique_ptr needs the complete types to delete them.
LineGraphForm::~LineGraphForm() = default;

void LineGraphForm::BuildOwnMenus()
{
    Platform::MenuBuilder m(menuStrip1);
    graphSelectvariablesTsItem = m.item(graphActionTsItem, "graphSelectvariablesTsItem", "Select &variables...", this,
                                        &LineGraphForm::selectvariablesTsItem_Click);

    // The window's own "Show error bars" takes the place of the base's (which stays hidden).
    showErrorBarsToolStripMenuItem->setObjectName(QString());
    // The inherited pointer now refers to the new action, so later code that goes through it
    // reaches this one. The old action has just lost its object name, so the name belongs to one
    // action.
    showErrorBarsToolStripMenuItem = m.item(manageErrorBarsToolStripMenuItem, "showErrorBarsToolStripMenuItem",
                                            "Show error bars", this, [this] { showErrorBarsToolStripMenuItem_Click(); });

    graphLinePatternsTsItem = m.menu("graphLinePatternsTsItem", "&Line patterns");
    NameMenuAction(graphLinePatternsTsItem);
}

void LineGraphForm::AddComponentsToLanguageManager()
{
    Languages::AddComponent(graphSelectvariablesTsItem);
    Languages::AddComponent(graphLinePatternsTsItem);
    GraphForm::AddComponentsToLanguageManager();
}

QString LineGraphForm::TitlePrefix() const
{
    return Helper::LanguageHelper::FrenchIfFrancais(QStringLiteral("Input file : "),
                                                    QStringLiteral("Fichier d'initialisation : "));
}

// An average takes the whole list, any other computation just the first file. With an empty list
// and no average nothing is read, but FinishLoading() still runs.
void LineGraphForm::Load()
{
    if (typeComputation == Computation::Average)
        InitializeGraph(m_files);
    else if (!m_files.isEmpty())
        InitializeGraph(m_files.first());
    // Both tests are needed. Back or Cancel in the variable dialog leaves an empty graphDetails
    // with another outcome, while Cancel in the stratum dialog leaves the outcome Read with no
    // graph.
    if (graphDetails && loadOutcome == LoadOutcome::Read)
        InitializePrint();
    FinishLoading();
}

// The two overloads differ in the average flag they pass on: a single path is read as it is, a
// list is merged first, even a list of one.
void LineGraphForm::InitializeGraph(const QString& dataFile) { LoadRows(QStringList{dataFile}, false); }

void LineGraphForm::InitializeGraph(const QStringList& files) { LoadRows(files, true); }

// A missing file gives two messages, first the path that was asked for and then the exception's
// own text. Other errors give one.
void LineGraphForm::ReportLoadFailure(const std::exception& e, const QString& path)
{
    if (const auto* missing = dynamic_cast<const Platform::FileNotFoundError*>(&e)) {
        AppGlobals::ShowErrorMessage(MessageOwner(), QStringLiteral("The data file ") + path + QStringLiteral(" cannot be found"));
        AppGlobals::ShowErrorMessage(MessageOwner(), missing->Message());
        return;
    }
    AppGlobals::ShowErrorMessage(MessageOwner(), AppGlobals::ErrorText(e));
}

// The loop repeats in one case, Back in the stratum dialog; success, Cancel and errors all leave
// it.
void LineGraphForm::LoadRows(const QStringList& files, bool average)
{
    // Back in the stratum dialog goes round again: the variable dialog shows again on the same
    // rows' file. The merged file is written once; it is this window's own.
    for (;;) {
        // Fresh rows and a fresh graph for each pass, so nothing read before a Back mixes with the
        // next choice.
        inputData = std::make_unique<InputDataLine>();
        graphDetails = std::make_unique<GraphData>();
        QString path;
        // Tells the catch block how far the pass got. An error before the rows are complete gives
        // Failed; one after that, such as a stratum without data, gives Read with a null
        // graphDetails.
        bool answered = false;
        try {
            // the merger's text of the file it has just written, read instead of the file
            std::unique_ptr<MergedAverageFile::Written> written;
            if (average) {
                // Empty on the first pass only. After a Back the path is already set, so written
                // stays null and the rows come from the merged file itself.
                if (MergedFilePath().isEmpty()) {
                    written = MergedAverageFile::MergeKept(files, MergedAverageFile::Variant::Line, MergeFolder());
                    SetMergedFilePath(written->path);
                }
                path = AppGlobals::MapPath(MergedFilePath());
            } else {
                path = AppGlobals::MapPath(files.value(0));
            }
            _dataFilePath = path;
            graphDetails->Details().SetTitleOfForm(TitlePrefix() + Platform::Path::GetFileName(path));

            const LoadOutcome read =
                average ? GraphDataFile::ReadAverageFile(graphParameter, files, path, *inputData, m_variableDialog,
                                                         MessageOwner(), written.get())
                        : GraphDataFile::ReadDataFile(graphParameter, path, *inputData, m_variableDialog,
                                                      MessageOwner());
            if (written)
                written->Finish(); // whole before Back reads it again; failing to write it fails the merge
            answered = true;
            // Back, cancelled, or a header refused: the window has no rows to build on
            SetLoadOutcome(read);
            if (read != LoadOutcome::Read)
                return;

            if (graphParameter == Shape::simpleGraph) {
                // The form title sits in the GraphData that is about to be replaced, so it is kept
                // and put into the new one.
                const QString formTitle = graphDetails->Details().TitleOfForm();
                graphDetails = inputData->GetSimpleGraphData(typeComputation);
                graphDetails->AllocateLeftMarg();
                graphDetails->Details().SetTitleOfForm(formTitle);
            } else {
                const int stratum = OpenParmsDlg(graphParameter);
                if (stratum == -1) {
                    // Cancel drops the empty graph made at the top of the pass, while the outcome
                    // stays Read.
                    graphDetails.reset();
                    return;
                }
                if (stratum == 0) {
                    // The variable dialog is asked for a stratified graph again, whatever shape
                    // this pass had.
                    graphParameter = Shape::stratifiedGraph;
                    continue;
                }
            }
            graphDetails->SetShowErrorBars(inputData->HasStdDev());
            Platform::Trace::WriteLine(QStringLiteral("Graph ") + graphDetails->Details().Title() +
                                       QStringLiteral(" created."));
        } catch (const std::exception& e) {
            ReportLoadFailure(e, path);
            graphDetails.reset();
            SetLoadOutcome(answered ? LoadOutcome::Read : LoadOutcome::Failed);
        }
        graphColorsTsItem->clear();
        graphLinePatternsTsItem->clear();
        RefreshMenus();
        RefreshTitle();
        return;
    }
}

// Returns 1 when a new graph is in graphDetails, 0 for Back and -1 when the dialog was closed
// without a choice. graphDetails changes only in the first case, and only after everything that
// can fail has run. The dialog holds a reference to *inputData, so it is made anew for the current
// rows.
int LineGraphForm::OpenParmsDlg(GraphTypeParameter shape)
{
    lipnForm = std::make_unique<LineInputParmsForm>(*inputData, typeComputation, this);
    if (const QWidget* over = MessageOwner(); over != this) {
        // Still loading, so not shown yet: the dialog goes over the window that opened this one.
        const QPoint centre = over ? over->frameGeometry().center() : screen()->availableGeometry().center();
        // Puts the dialog's centre on the other window's centre. For a centre of (500, 400) and a
        // dialog of 354 by 256, rect().center() is (176, 127) and the dialog moves to (324, 273).
        lipnForm->move(centre - lipnForm->rect().center());
    }
    Platform::Dialogs::Instance().Exec(*lipnForm);
    // Plot_ID() has a value only after OK, so it serves as the sign that the other results may be
    // read.
    if (lipnForm->Plot_ID()) {
        const LineInputParmsForm& d = *lipnForm;
        std::unique_ptr<GraphData> graph =
            shape == Shape::stratGraphNOcateg
                ? inputData->GetStratNoCategGraphData(d.ThirdStrat(), *d.Plot_ID(), d.PlotNums(), typeComputation)
                : inputData->GetGraphData(d.ThirdStrat(), *d.Plot_ID(), d.PlotNums(), d.SpeciesList(), typeComputation);
        // The callers catch this: LoadRows() ends without a graph, selectvariablesTsItem_Click()
        // keeps the old one.
        if (!graph)
            throw std::runtime_error("The chosen stratum has no data to draw.");
        const QString formTitle = graphDetails ? graphDetails->Details().TitleOfForm() : QString();
        graph->AllocateLeftMarg();
        graph->SetYrsIntrvls(d.YrsIntrvl());
        graph->Details().SetTitleOfForm(formTitle);
        graph->Details().GraphType = GraphDetails::GraphTypeType::Line;
        graphDetails = std::move(graph);
        return 1;
    }
    if (lipnForm->Back2Flag()) {
        lipnForm.reset();
        return 0;
    }
    return -1;
}

// A simple graph reads its file again to ask for other variables; a stratified one opens the
// stratum dialog on the rows already held.
void LineGraphForm::selectvariablesTsItem_Click()
{
    Platform::Trace::DebugWriteLine(QStringLiteral("Action:SelectVariables called"));
    if (graphParameter == Shape::simpleGraph) {
        OpenParmsDlg2(_dataFilePath);
    } else {
        // Back or Cancel leaves the window as it was; only a new graph replaces it.
        int stratum = -1;
        // If OpenParmsDlg() throws, stratum keeps its -1 and the method returns below with the old
        // graph in place.
        try {
            stratum = OpenParmsDlg(graphParameter);
        } catch (const std::exception& e) {
            AppGlobals::ShowErrorMessage(this, AppGlobals::ErrorText(e));
        }
        if (stratum != 1)
            return;
        graphDetails->SetShowErrorBars(showErrorBars);
    }
    RefreshTitle();
    RefreshMenus();
    update();
}

// Rows and graph are built in locals and moved into the window together at the end. Every early
// return or exception therefore leaves the old pair, which belong together, untouched.
void LineGraphForm::OpenParmsDlg2(const QString& path)
{
    try {
        auto rows = std::make_unique<InputDataLine>();
        // A copy is passed, so the read cannot change the window's own graphParameter.
        GraphTypeParameter shape = graphParameter;
        if (GraphDataFile::ReadDataFile(shape, path, *rows, m_variableDialog, MessageOwner()) != LoadOutcome::Read)
            return;
        // For an average window the path is that of the merged file, read here like a single file,
        // so the averaging has to run before the graph is built.
        if (typeComputation == Computation::Average)
            rows->ComputeSimpleAverage();
        std::unique_ptr<GraphData> graph = rows->GetSimpleGraphData(typeComputation);
        graph->AllocateLeftMarg();
        if (graphDetails)
            graph->Details().SetTitleOfForm(graphDetails->Details().TitleOfForm());
        inputData = std::move(rows);
        graphDetails = std::move(graph);
    } catch (const std::exception& e) {
        AppGlobals::ShowErrorMessage(this, AppGlobals::ErrorText(e));
    }
}

void LineGraphForm::RefreshMenus()
{
    AddColorMenuItemForVariables();
    FillSeriesMenu(graphLinePatternsTsItem, [this](int k) { OnSelectLineStyle(k); });
}

// An index outside Items opens no dialog and just repaints. The item is held by reference while
// the dialog is open, so Items must not change size meanwhile; Cancel leaves its style as it was.
void LineGraphForm::OnSelectLineStyle(int itemIndex)
{
    if (graphDetails && itemIndex >= 0 && itemIndex < graphDetails->Details().Items.size()) {
        LineStyleForm dialog(this);
        GraphItemDetails& item = graphDetails->Details().Items[itemIndex];
        dialog.lblVariableName->setText(item.LabelName);
        dialog.SetLineStyle(item.LineStyle);
        if (Platform::Dialogs::Instance().Exec(dialog) == QDialog::Accepted)
            item.LineStyle = dialog.LineStyle();
    }
    update();
}

void LineGraphForm::GraphForm_Paint(QPainter& g)
{
    if (graphDetails)
        LineGraph(&m_host).DrawGraphic(g, rect(), *graphDetails);
}

// Uses the same renderer as the screen, with the margin box adjusted for printing in place of the
// window's rectangle.
void LineGraphForm::PrintPage(QPainter& g, const QRect& marginBox)
{
    if (graphDetails)
        LineGraph(&m_host).DrawGraphic(g, AdjustRectangleForPrinting(marginBox), *graphDetails);
}

// The dialog's result is not looked at: title and picture are refreshed after OK and Cancel alike.
void LineGraphForm::showErrorBarsToolStripMenuItem_Click()
{
    if (graphDetails) {
        ErrorBarsForm dialog(*graphDetails);
        Platform::Dialogs::Instance().Exec(dialog);
    }
    RefreshTitle();
    update();
}

} // namespace Kelvo
