#pragma once
#include "GraphDetails.h"
#include "LoadOutcome.h"
#include "PrintProperties.h"

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QWidget>
#include <memory>

class QTemporaryDir;

class QAction;
#include <functional>

class QMenu;
class QMenuBar;
class QPaintDevice;
class QPainter;
class QPrinter;

namespace Kelvo {

class GraphData;

// The base of the graph windows: one graph document, a menu bar (File, Colors, Action,
// Refresh), graph files, image export, printing, the window title and the load status that a
// new window reports to its opener. Loading, painting and printed pages belong to the window
// kinds.
//
// A window kind for a saved graph file builds its own menu items in its constructor and then
// calls LoadSavedGraph(path), which opens the file and fills the menus and the title.
//
// A graph window never calls the window that opened it. It reports through its own signals:
// loadFinished(outcome) once its loading is over, and closed() when the user closes it (the
// window is still whole then, and is deleted afterwards). The opener connects to them before it
// starts the loading, and gives itself as parent, so that the graph windows go when it goes;
// what the window asks or says while it loads, before it is shown, goes over the opener.
//
// An average window writes its merged file into a folder of its own (MergeFolder()), so that
// no two windows share one; MergedFilePath() is the file it wrote. The folder and the file are
// removed when the window is deleted, whether it was shown or not.
class GraphForm : public QWidget {
    Q_OBJECT
public:
    using GraphTypeParameter = Kelvo::GraphDetails::GraphTypeParameter;
    using GraphTypeComputation = Kelvo::GraphDetails::GraphTypeComputation;

    // Sizes of the window: the client area at creation, and the smallest the window may get.
    static constexpr QSize InitialClientSize{539, 307};
    static constexpr QSize MinimumOuterSize{555, 345};
    // The frame around the client area, as the window sizes above count it.
    static constexpr QSize FrameSize{16, 38};
    static constexpr int MenuBarHeight = 24;

    // A window for a new graph: no graph yet, status 0.
    GraphForm(GraphTypeParameter shape, GraphTypeComputation computation, QWidget* parent = nullptr);
    // A window for a saved graph file; the kind then calls LoadSavedGraph.
    explicit GraphForm(QWidget* parent = nullptr);
    ~GraphForm() override;

    // Reads the window's data and builds its graph, then emits loadFinished (the kinds do the
    // reading; the base has nothing to read).
    virtual void Load() { FinishLoading(); }

    // The window's graph document; nullptr when it holds none.
    GraphData* GraphDetails() const { return graphDetails.get(); }
    void SetGraphDetails(std::unique_ptr<GraphData> graph);
    // What loading gave; NotLoaded for a window on a saved graph file.
    LoadOutcome Outcome() const { return loadOutcome; }
    // The same as the load status number: 1 loaded, -1 go back, -2 cancelled, 0 nothing to show.
    int DataLoadStatus() const { return DataLoadStatusOf(loadOutcome); }
    // The window that this window's messages go over: itself once shown, the opener before.
    QWidget* MessageOwner();

    void HideErrorBarManager();
    // The merged average file this window wrote; "" when it wrote none.
    QString MergedFilePath() const { return m_mergedFilePath; }
    static Kelvo::GraphDetails::GraphTypeType GetGraphTypeFromFileName(const QString& path);

    // Reads a graph file into the window (the failure is shown); then the menus are refreshed.
    void OpenGraphData(const QString& path);
    // Writes the window's graph to a graph file; a failure is shown in the error box.
    void SaveGraphData(const QString& path);
    // The shown graph, below the menu bar, in the format of the export filter's entry
    // (1 BMP, 2 EMF, 3 GIF, 4 JPEG, 5 PNG, 6 TIFF, 7 WMF). False with a message on failure.
    bool SaveGraphImage(const QString& path, int filterIndex, QString* error = nullptr);
    void RefreshTitle();
    void InitializeGraph();
    void InitializePrint();
    void AddColorMenuItemForVariables();
    // Fills `menu` with one item per selected series (its label); an item calls choose(series).
    void FillSeriesMenu(QMenu* menu, const std::function<void(int)>& choose);

    // The part of a window drawn into a bitmap that is kept for export: the client area below
    // the menu bar.
    static QRect ExportCropRectangle(const QPoint& clientOffset, const QSize& clientSize, int menuHeight);
    // The rectangle a printed graph takes in the page's margin box (units of 1/100 inch).
    static QRect AdjustRectangleForPrinting(const QRect& marginBox, const PrintProperties& properties,
                                            const QSize& clientSize);
    QRect AdjustRectangleForPrinting(const QRect& marginBox) const;
    // The margin box handed to a page: on a printer it is moved by the printer's hard margins
    // (left and up); a preview keeps it. The window's page settings are not changed.
    static QRect QueryPrintSettings(const QRect& marginBox, bool toPrinter, const QPoint& hardMargins);

    // Print, preview and page set-up: the dialogs on the window's printer.
    void OnPrint();
    void OnPrintPreview();
    void OnPageSetup();
    void OnPrintOptions();

    PrintProperties& PrintSettings() { return printProperties; }
    // Drawing failures seen in paint events (each is reported once at most).
    int PaintFailures() const { return m_paintFailures; }
    QPrinter* Printer() const { return pageSettings.get(); }
    // Draws one page the way printing and preview do: the margin box from the page settings,
    // moved by the hard margins on a printer, in units of 1/100 inch.
    void PaintPage(QPrinter& printer, bool toPrinter);
    // Draws one page on any page-like surface: the painter in 1/100 inch of the surface's
    // resolution, the graph placed in the margin box.
    void PaintPage(QPaintDevice& page, const QRect& marginBox);
    // The page's margin box in 1/100 inch, from the printer's page layout.
    static QRect MarginBounds(const QPrinter& printer);
    // The printer's hard margins in 1/100 inch: where the painter's origin lies on the paper.
    static QPoint HardMargins(const QPrinter& printer);

    QMenuBar* menuStrip1 = nullptr;
    QMenu* graphFileToolStripMenuItem = nullptr;
    QAction* graphOpenTsItem = nullptr;
    QAction* graphSaveTsItem = nullptr;
    QAction* graphExportToolStripMenuItem = nullptr;
    QMenu* graphPrintTsItem = nullptr;
    QAction* graphPrintOptionsStripMenuItem = nullptr;
    QAction* graphPrintToolStripMenuItem = nullptr;
    QAction* graphPrintPreviewToolStripMenuItem = nullptr;
    QAction* graphPrintPageSetupToolStripMenuItem = nullptr;
    QAction* graphCloseTsItem = nullptr;
    QMenu* graphColorsTsItem = nullptr;
    QMenu* graphActionTsItem = nullptr;
    QAction* graphChangeGraphParametersTsItem = nullptr;
    QMenu* manageErrorBarsToolStripMenuItem = nullptr;
    QAction* showErrorBarsToolStripMenuItem = nullptr;
    QAction* changeErrorbarColorToolStripMenuItem = nullptr;
    QAction* graphUpdateNowTsItem = nullptr;

signals:
    void loadFinished(Kelvo::LoadOutcome outcome);
    void closed();

public slots:
    void graphOpenTsItem_Click();
    void graphSaveTsItem_Click();
    void graphExportToolStripMenuItem_Click();
    void graphCloseTsItem_Click();

protected:
    // The operations of the window kinds.
    virtual void InitializeGraph(const QString& dataFile) = 0;
    virtual int OpenParmsDlg(GraphTypeParameter shape) = 0;
    // The colour dialog for one series (an index into the graph's items).
    virtual void OnSelectLineColor(int itemIndex);
    virtual void RefreshMenus() = 0;
    // Draws one printed page; `marginBox` is in units of 1/100 inch, as is the painter.
    virtual void PrintPage(QPainter& g, const QRect& marginBox) = 0;
    // Registers the base's menu items with Languages, then applies the label table.
    virtual void AddComponentsToLanguageManager();
    virtual void changeGraphParametersTsItem_Click();
    virtual void updateTsItem_Click();
    virtual void GraphForm_Paint(QPainter& g);
    virtual void showErrorBarsToolStripMenuItem_Click() = 0;
    virtual void changeErrorbarColorToolStripMenuItem_Click();

    // For the saved-file window: open the file, fill the menus and the title, print state.
    void LoadSavedGraph(const QString& path);
    void SetLoadOutcome(LoadOutcome outcome) { loadOutcome = outcome; }
    // The end of a kind's loading: reports the outcome through loadFinished.
    void FinishLoading() { emit loadFinished(loadOutcome); }
    // The window's own folder for its merged file, made on first use; throws when it cannot be made.
    QString MergeFolder();
    void SetMergedFilePath(const QString& path) { m_mergedFilePath = path; }
    // A menu's own entry in its parent menu carries the menu's name too.
    static void NameMenuAction(QMenu* menu);

    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

    std::unique_ptr<GraphData> graphDetails;
    LoadOutcome loadOutcome = LoadOutcome::NotLoaded;
    GraphTypeParameter graphParameter = GraphTypeParameter::simpleGraph;
    GraphTypeComputation typeComputation = GraphTypeComputation::Default;
    QString _dataFilePath;
    bool showErrorBars = false;
    PrintProperties printProperties;
    // Paper, orientation, margins and printer of this window's prints; also its print document.
    std::unique_ptr<QPrinter> pageSettings;

private:
    void BuildMenus();
    bool m_centred = false;
    std::unique_ptr<QTemporaryDir> m_mergeFolder;
    QString m_mergedFilePath;
    int m_paintFailures = 0;
};

} // namespace Kelvo
