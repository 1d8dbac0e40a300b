/*
 * Gives graph windows their shared frame: the menus, the graph document and the actions on it,
 * which are opening, saving, exporting, printing and editing. The document in graphDetails may be
 * null, and the actions that need one check for it first. Drawing is left to two hooks,
 * GraphForm_Paint for the window and PrintPage for paper, while the code here sets up the painter,
 * the units and the handling of errors around them. Printing keeps its state in printProperties
 * (size and position of the drawing) and pageSettings (the printer), which is created at first use
 * if InitializePrint has not run. Most handlers turn exceptions into messages, so that none
 * travels through Qt's event loop.
 */
#include "GraphForm.h"

#include "AppGlobals.h"
#include "BaseGraph.h"
#include "Dialogs.h"
#include "GraphData.h"
#include "GraphDataFile.h"
#include "GraphDetailsForm.h"
#include "GraphFile.h"
#include "ImageExport.h"
#include "Languages.h"
#include "MenuBuilder.h"
#include "PrintForm.h"
#include "Trace.h"

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPageLayout>
#include <QPainter>
#include <QPixmap>
#include <QPrinter>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace Kelvo {
namespace {

// Drops the fraction (2.9 gives 2, -2.9 gives -2). Converting a double that does not fit an int is
// undefined behaviour, so the value is first held within two thousand million either way, and
// infinities and NaN become 0.
int truncated(double v)
{
    if (!std::isfinite(v))
        return 0;
    return int(std::clamp(std::trunc(v), -2.0e9, 2.0e9));
}

// The order of the entries matters: the dialog answers with an entry's index, and SaveGraphImage
// picks the format by that index.
const QString ExportFilter = QStringLiteral(
    "bitmap (*.bmp)|*.bmp|enhanced metafile (*.emf)|*.emf|Graphics Interchange Format (*.gif)|*.gif|"
    "Joint Photographic Experts Group (*.jpg)|*.jpg|Portable Network Graphics (*.png)|*.png|"
    "Tagged Image File Format (*.tif)|*.tif|Windows metafile (*.wmf)|*.wmf");

} // namespace

// The delegated constructor runs first, so the menus are already built when the shape and
// computation are set; BuildMenus cannot depend on them.
GraphForm::GraphForm(GraphTypeParameter shape, GraphTypeComputation computation, QWidget* parent)
    : GraphForm(parent)
{
    graphParameter = shape;
    typeComputation = computation;
}

GraphForm::GraphForm(QWidget* parent) : QWidget(parent, Qt::Window)
{
    // Closing deletes the window, so it has to be created with new, and pointers to it end with
    // the close.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Graph"));
    resize(InitialClientSize);
    // Qt's minimum size leaves out the window frame, hence the subtraction.
    setMinimumSize(MinimumOuterSize - FrameSize);
    BuildMenus();
}

GraphForm::~GraphForm() = default;

QString GraphForm::MergeFolder()
{
    // The folder is made at the first call and shared by later ones. QTemporaryDir deletes it with
    // its contents when the window is destroyed, so nothing in it may be needed after that.
    if (!m_mergeFolder) {
        auto folder = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/brantix-average-XXXXXX"));
        if (!folder->isValid())
            throw std::runtime_error(("No folder for the merged average file: " + folder->errorString()).toStdString());
        // Stored after the check, so a failed attempt leaves the member empty and the next call
        // tries again.
        m_mergeFolder = std::move(folder);
    }
    return m_mergeFolder->path();
}

void GraphForm::BuildMenus()
{
    menuStrip1 = new QMenuBar(this);
    menuStrip1->setObjectName(QStringLiteral("menuStrip1"));
    // Keeps the bar inside the window on platforms that would move it to the system's own menu
    // bar; SaveGraphImage counts on its height when it cuts the bar off.
    menuStrip1->setNativeMenuBar(false);
    Platform::MenuBuilder m(menuStrip1);
    using F = GraphForm;

    graphFileToolStripMenuItem = m.menu("graphFileToolStripMenuItem", "&File");
    graphOpenTsItem = m.item(graphFileToolStripMenuItem, "graphOpenTsItem", "&Open...", this, &F::graphOpenTsItem_Click);
    graphSaveTsItem = m.item(graphFileToolStripMenuItem, "graphSaveTsItem", "&Save...", this, &F::graphSaveTsItem_Click);
    graphExportToolStripMenuItem = m.item(graphFileToolStripMenuItem, "graphExportToolStripMenuItem", "&Export...",
                                          this, &F::graphExportToolStripMenuItem_Click);
    graphPrintTsItem = m.menu(graphFileToolStripMenuItem, "graphPrintTsItem", "&Print...");
    graphPrintOptionsStripMenuItem =
        m.item(graphPrintTsItem, "graphPrintOptionsStripMenuItem", "Options...", this, &F::OnPrintOptions);
    graphPrintToolStripMenuItem = m.item(graphPrintTsItem, "graphPrintToolStripMenuItem", "Print...", this, &F::OnPrint);
    graphPrintPreviewToolStripMenuItem =
        m.item(graphPrintTsItem, "graphPrintPreviewToolStripMenuItem", "Preview...", this, &F::OnPrintPreview);
    graphPrintPageSetupToolStripMenuItem =
        m.item(graphPrintTsItem, "graphPrintPageSetupToolStripMenuItem", "Page setup...", this, &F::OnPageSetup);
    graphCloseTsItem = m.item(graphFileToolStripMenuItem, "graphCloseTsItem", "&Close", this, &F::graphCloseTsItem_Click);

    // Starts empty; AddColorMenuItemForVariables fills it from the items of the document.
    graphColorsTsItem = m.menu("graphColorsTsItem", "&Colors");

    // The handlers below are the window kinds' own (virtual): called through the window.
    graphActionTsItem = m.menu("graphActionTsItem", "&Action");
    graphChangeGraphParametersTsItem =
        m.item(graphActionTsItem, "graphChangeGraphParametersTsItem", "Change graph &parameters...", this,
               [this] { changeGraphParametersTsItem_Click(); });
    manageErrorBarsToolStripMenuItem =
        m.menu(graphActionTsItem, "manageErrorBarsToolStripMenuItem", "Manage &error bars...");
    showErrorBarsToolStripMenuItem = m.item(manageErrorBarsToolStripMenuItem, "showErrorBarsToolStripMenuItem",
                                            "Show error bars", this, [this] { showErrorBarsToolStripMenuItem_Click(); });
    // This entry and the colour entry below stay hidden until a window that supports them shows
    // them.
    showErrorBarsToolStripMenuItem->setVisible(false);
    changeErrorbarColorToolStripMenuItem =
        m.item(manageErrorBarsToolStripMenuItem, "changeErrorbarColorToolStripMenuItem", "Change color", this,
               [this] { changeErrorbarColorToolStripMenuItem_Click(); });
    changeErrorbarColorToolStripMenuItem->setVisible(false);

    graphUpdateNowTsItem = m.barItem("graphUpdateNowTsItem", "&Refresh", this, [this] { updateTsItem_Click(); });
    graphUpdateNowTsItem->setToolTip(QStringLiteral("Refresh graphic!"));

    for (QMenu* menu : {graphFileToolStripMenuItem, graphPrintTsItem, graphColorsTsItem, graphActionTsItem,
                        manageErrorBarsToolStripMenuItem})
        NameMenuAction(menu);
    // The bar is in no layout, so its geometry is set by hand here and again whenever the window
    // is resized or shown.
    menuStrip1->setGeometry(0, 0, width(), MenuBarHeight);
    menuStrip1->setFixedHeight(MenuBarHeight);
}

// The entry that opens a submenu is a separate QAction without a name of its own; it gets the
// menu's name so that it can be looked up in the same way as the plain items.
void GraphForm::NameMenuAction(QMenu* menu) { menu->menuAction()->setObjectName(menu->objectName()); }

// Takes ownership and destroys the former document, so references into that one are no longer
// valid. Menus and title are not touched; InitializeGraph brings them up to date.
void GraphForm::SetGraphDetails(std::unique_ptr<GraphData> graph) { graphDetails = std::move(graph); }

QWidget* GraphForm::MessageOwner() { return Platform::Dialogs::OwnerOnScreen(this); }

// Hides the entry in the parent menu; hiding the QMenu itself would affect just its popup.
void GraphForm::HideErrorBarManager() { manageErrorBarsToolStripMenuItem->menuAction()->setVisible(false); }

Kelvo::GraphDetails::GraphTypeType GraphForm::GetGraphTypeFromFileName(const QString& path)
{
    return GraphFile::GetGraphTypeFromFileName(path);
}

void GraphForm::AddComponentsToLanguageManager()
{
    const QList<QObject*> items{
        graphFileToolStripMenuItem,        graphOpenTsItem,
        graphSaveTsItem,                   graphExportToolStripMenuItem,
        graphPrintTsItem,                  graphPrintOptionsStripMenuItem,
        graphPrintToolStripMenuItem,       graphPrintPreviewToolStripMenuItem,
        graphPrintPageSetupToolStripMenuItem, graphCloseTsItem,
        graphColorsTsItem,                 graphActionTsItem,
        graphChangeGraphParametersTsItem,  manageErrorBarsToolStripMenuItem,
        showErrorBarsToolStripMenuItem,    graphUpdateNowTsItem,
    };
    for (QObject* o : items)
        Languages::AddComponent(o);
    // Runs after the loop so that the language is applied with all these items registered.
    Languages::ApplyLng();
}

// ---- title and menus ---------------------------------------------------------------------

void GraphForm::RefreshTitle()
{
    if (!graphDetails) {
        setWindowTitle(QStringLiteral("No graph"));
        return;
    }
    // The 13 used below is the length of "_tempfile.txt", the ending that is cut off.
    QString title = graphDetails->Details().TitleOfForm();
    // The merged average file's temporary name is shown as the name of an average:
    // "run1_average_tempfile.txt" reads "run1_average.txt". A title too short for that stays.
    if (title.contains(QStringLiteral("_tempfile")) && title.size() >= 13)
        title = title.left(title.size() - 13) + QStringLiteral(".txt");
    setWindowTitle(title);
}

void GraphForm::AddColorMenuItemForVariables()
{
    FillSeriesMenu(graphColorsTsItem, [this](int k) { OnSelectLineColor(k); });
}

void GraphForm::FillSeriesMenu(QMenu* menu, const std::function<void(int)>& choose)
{
    // Clearing first lets the menu be filled again without doubled entries, and leaves it empty
    // when there is no document.
    menu->clear();
    if (!graphDetails)
        return;
    const QList<GraphItemDetails>& items = graphDetails->Details().Items;
    // Item 0 gets no entry. An entry carries its index in Items, not its place in the menu: with
    // items 1 and 3 selected, the second entry passes 3.
    for (int k = 1; k < items.size(); ++k) {
        if (!items[k].Selected)
            continue;
        QAction* entry = menu->addAction(items[k].LabelName);
        entry->setData(k);
        // The function and the index are captured by value because `choose` is a reference that
        // may not outlive this call, while the entry can be triggered much later.
        connect(entry, &QAction::triggered, this, [choose, k] { choose(k); });
    }
}

void GraphForm::OnSelectLineColor(int itemIndex)
{
    // The index was fixed when the menu was filled, so it is checked against the document held
    // now, which may have fewer items.
    if (graphDetails && itemIndex >= 0 && itemIndex < graphDetails->Details().Items.size()) {
        GraphItemDetails& item = graphDetails->Details().Items[itemIndex];
        // Without a chosen colour the item keeps the one it has.
        if (const auto chosen = Platform::Dialogs::Instance().ChooseColor(this, item.TraceColor.ToQColor()))
            item.TraceColor = Platform::Color::FromQColor(*chosen);
    }
    update();
}

void GraphForm::InitializeGraph()
{
    graphColorsTsItem->clear();
    RefreshMenus();
    RefreshTitle();
}

void GraphForm::InitializePrint()
{
    // Resets to a drawing that fills the margin box from its top left corner: factors of 1.0 for
    // both sides, and position 3. The printer is replaced as well, so an earlier page setup is
    // lost.
    printProperties = PrintProperties{};
    printProperties.Height = 1.0;
    printProperties.Width = 1.0;
    printProperties.Automatic = false;
    printProperties.X = 0.0;
    printProperties.Y = 0.0;
    printProperties.Position = 3;
    pageSettings = std::make_unique<QPrinter>(QPrinter::HighResolution);
    // The painter's origin is the paper's corner, as on a preview.
    pageSettings->setFullPage(true);
}

void GraphForm::LoadSavedGraph(const QString& path)
{
    // OpenGraphData reports its errors itself and does not throw them on, so the two steps below
    // also run after a failed load. If no document was held before, the title then reads "No
    // graph".
    OpenGraphData(path);
    InitializeGraph();
    InitializePrint();
}

// ---- graph files -------------------------------------------------------------------------

void GraphForm::OpenGraphData(const QString& path)
{
    try {
        // When loading throws, the assignment does not take place and the former document stays
        // open.
        graphDetails = GraphDataFile::OpenGraphData(path);
    } catch (const GraphFileNotFound& e) {
        AppGlobals::ShowErrorMessage(this, QStringLiteral("The graphic file ") + path + QStringLiteral(" cannot be found"));
        AppGlobals::ShowErrorMessage(this, e.Message());
    } catch (const std::exception& e) {
        AppGlobals::ShowErrorMessage(this, AppGlobals::ErrorText(e));
    }
    RefreshMenus();
}

void GraphForm::SaveGraphData(const QString& path)
{
    // Without a document nothing is written. A failed save is shown to the user but not returned,
    // so a caller cannot tell it from a successful one.
    if (!graphDetails)
        return;
    try {
        GraphFile::SaveGraphData(*graphDetails, path);
    } catch (const std::exception& e) {
        AppGlobals::ShowErrorMessage(this, AppGlobals::ErrorText(e));
    }
}

void GraphForm::graphOpenTsItem_Click()
{
    Platform::Trace::DebugWriteLine(QStringLiteral("File:Open called"));
    GraphFileDialog dialog = GraphDataFile::CreateOpenFileDialog(Kelvo::GraphDetails::GraphTypeType::Unknown, QStringLiteral("#"));
    if (dialog.ShowDialog(this)) {
        OpenGraphData(dialog.FileName);
        update();
    }
}

void GraphForm::graphSaveTsItem_Click()
{
    if (graphDetails) {
        GraphFileDialog dialog = GraphDataFile::CreateSaveFileDialog(graphDetails->Details().GraphType);
        if (dialog.ShowDialog(this))
            SaveGraphData(dialog.FileName);
    }
    Platform::Trace::DebugWriteLine(QStringLiteral("File:Save called"));
}

void GraphForm::graphCloseTsItem_Click() { close(); }

// ---- image export ------------------------------------------------------------------------

QRect GraphForm::ExportCropRectangle(const QPoint& clientOffset, const QSize& clientSize, int menuHeight)
{
    // Cuts the menu bar off the top: a client area of 800 x 600 at (0, 0) with a bar 24 high gives
    // (0, 24) and 800 x 576.
    return QRect(clientOffset.x(), clientOffset.y() + menuHeight, clientSize.width(), clientSize.height() - menuHeight);
}

bool GraphForm::SaveGraphImage(const QString& path, int filterIndex, QString* error)
{
    // The filter entry alone decides the format; the extension of the path is not looked at here.
    const std::optional<Platform::ImageFormat> format = Platform::ImageExport::FormatFromFilterIndex(filterIndex);
    if (!format) {
        if (error)
            *error = QStringLiteral("Unknown image format (filter entry %1)").arg(filterIndex);
        return false;
    }
    // The window draws itself into a bitmap; Qt draws the client area, so the client lies at
    // the bitmap's corner.
    const QPixmap shot = grab();
    const qreal ratio = shot.devicePixelRatio();
    const QRect crop = ExportCropRectangle(QPoint(0, 0), size(), menuStrip1->height());
    // Reached when the window is no taller than its menu bar, which leaves no picture to cut out.
    if (crop.width() <= 0 || crop.height() <= 0) {
        if (error)
            *error = QStringLiteral("The window shows no graph to save");
        return false;
    }
    // The crop is in Qt's logical units but the grabbed pixmap is in device pixels. At a ratio of
    // 2, (0, 24) and 800 x 576 become (0, 48) and 1600 x 1152; without the scaling a part of the
    // graph would be lost.
    const QRect pixels(QPointF(crop.topLeft()).toPoint() * ratio, crop.size() * ratio);
    QImage picture = shot.copy(pixels).toImage();
    // From here on the picture counts as plain pixels, so its size is no longer divided by the
    // screen's ratio.
    picture.setDevicePixelRatio(1.0);
    return Platform::ImageExport::Write(picture, path, *format, error);
}

void GraphForm::graphExportToolStripMenuItem_Click()
{
    Platform::Dialogs::FileRequest request;
    request.title = QStringLiteral("Save image...");
    request.defaultExtension = QStringLiteral("bmp");
    request.filter = ExportFilter;
    // Filter entries count from 1, so this is the bitmap entry, in line with the default
    // extension.
    request.filterIndex = 1;
    const Platform::Dialogs::FileAnswer answer = Platform::Dialogs::Instance().SaveFile(this, request);
    // No file name means that the dialog was cancelled, which is not reported as an error.
    if (answer.files.isEmpty() || answer.files.first().isEmpty())
        return;
    QString error;
    if (!SaveGraphImage(answer.files.first(), answer.filterIndex, &error)) {
        Platform::Trace::DebugWriteLine(error);
        Platform::Dialogs::Instance().MessageBox(this, error);
    }
}

// ---- other actions -----------------------------------------------------------------------

void GraphForm::changeGraphParametersTsItem_Click()
{
    Platform::Trace::DebugWriteLine(QStringLiteral("Action:ChangeParameters called"));
    if (graphDetails) {
        // The dialog edits the document itself and writes to it on OK. Title and picture are
        // refreshed below whatever the answer, which after a Cancel costs no more than a repaint.
        GraphDetailsForm dialog(*graphDetails, this);
        Platform::Dialogs::Instance().Exec(dialog);
    }
    RefreshTitle();
    update();
}

void GraphForm::updateTsItem_Click()
{
    Platform::Trace::DebugWriteLine(QStringLiteral("Action:Update called"));
    update();
}

// Draws nothing by itself. Drawing code put here may throw: paintEvent catches it and reports the
// failure.
void GraphForm::GraphForm_Paint(QPainter&) {}

void GraphForm::changeErrorbarColorToolStripMenuItem_Click()
{
    // Hidden in the base; a window that shows the item overrides this.
}

void GraphForm::paintEvent(QPaintEvent*)
{
    // Declared outside the block so that the text outlives the painter, which has to end before
    // the paint event returns.
    QString failure;
    {
        QPainter g(this);
        try {
            GraphForm_Paint(g);
        } catch (const std::exception& e) {
            failure = AppGlobals::ErrorText(e);
        } catch (...) {
            failure = QStringLiteral("The graph could not be drawn.");
        }
    }
    // The counter goes up on failures alone, because the second test is skipped when the text is
    // empty. The first failure is reported and later ones are silent; otherwise each repaint of a
    // broken graph would bring up another message.
    if (failure.isEmpty() || m_paintFailures++ > 0)
        return;
    // A message box inside a paint event would paint again beneath it: the report waits for
    // the event loop.
    QTimer::singleShot(0, this, [this, failure] { AppGlobals::ReportError(this, failure); });
}

void GraphForm::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    // The base class decides first: a close that was refused must not be announced, since the
    // window stays open.
    if (event->isAccepted())
        emit closed();
}

void GraphForm::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    menuStrip1->setGeometry(0, 0, width(), MenuBarHeight);
}

void GraphForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    menuStrip1->setGeometry(0, 0, width(), MenuBarHeight);
    // Centres at the first show and not again, so a window that was moved, hidden and shown keeps
    // its place. A widget embedded in another one is left where its parent put it.
    if (!m_centred && isWindow()) {
        m_centred = true;
        if (const QScreen* screen = this->screen()) {
            // The frame with its title bar is what gets centred, and move() places a window by
            // that same frame. The available area leaves out space taken by task bars.
            QRect frame = frameGeometry();
            frame.moveCenter(screen->availableGeometry().center());
            move(frame.topLeft());
        }
    }
}

// ---- printing ----------------------------------------------------------------------------

QRect GraphForm::AdjustRectangleForPrinting(const QRect& M, const PrintProperties& P, const QSize& clientSize)
{
    // Sizes and positions are in the units of M, 1/100 inch when printing. Automatic takes the
    // window's size as it is, so 800 x 600 prints as 8 x 6 inches; otherwise the factors apply to
    // the box, and 0.5 of 650 x 900 gives 325 x 450. Nothing keeps the result inside the box if a
    // factor is above 1.
    int width, height;
    if (P.Automatic) {
        width = clientSize.width();
        height = clientSize.height();
    } else {
        width = truncated(double(M.width()) * P.Width);
        height = truncated(double(M.height()) * P.Height);
    }
    // Added up by hand because QRect::right() and bottom() give x + width - 1 and y + height - 1,
    // one unit short of the edge.
    const int right = M.x() + M.width(), bottom = M.y() + M.height();
    int left = M.x(), top = M.y();
    // For a 325 x 450 drawing in a box at (100, 100) of 650 x 900: position 2 centres it at (263,
    // 325), 4 puts it top right at (425, 100), 5 bottom left at (100, 550) and 6 bottom right at
    // (425, 550). Position 1 moves it by X and Y from the box's corner.
    switch (P.Position) {
    case 1:
        left = truncated(M.x() + P.X);
        top = truncated(M.y() + P.Y);
        break;
    case 2:
        left = M.x() + M.width() / 2 - width / 2;
        top = M.y() + M.height() / 2 - height / 2;
        break;
    case 4:
        left = right - width;
        break;
    case 5:
        top = bottom - height;
        break;
    case 6:
        left = right - width;
        top = bottom - height;
        break;
    default: // 3 top left, and any other value
        break;
    }
    return QRect(left, top, width, height);
}

QRect GraphForm::AdjustRectangleForPrinting(const QRect& marginBox) const
{
    return AdjustRectangleForPrinting(marginBox, printProperties, size());
}

QRect GraphForm::QueryPrintSettings(const QRect& marginBox, bool toPrinter, const QPoint& hardMargins)
{
    // A printer's painter may start at the printable area instead of the paper's corner, so the
    // box is moved back by that distance: with hard margins of 25, a left edge of 100 becomes 75.
    // With full page on, the distance is 0 and the box stays as it is.
    if (!toPrinter)
        return marginBox;
    return marginBox.translated(-hardMargins.x(), -hardMargins.y());
}

QRect GraphForm::MarginBounds(const QPrinter& printer)
{
    const QPageLayout layout = printer.pageLayout();
    const QRectF full = layout.fullRect(QPageLayout::Inch);
    const QMarginsF m = layout.margins(QPageLayout::Inch);
    // The edges are rounded and the size is taken from them, so the box ends exactly on the
    // rounded right and bottom margins. A page of 8.5 x 11 inches with margins of 1 inch gives
    // (100, 100) and 650 x 900.
    const int left = qRound(m.left() * 100), top = qRound(m.top() * 100);
    const int right = qRound((full.width() - m.right()) * 100), bottom = qRound((full.height() - m.bottom()) * 100);
    return QRect(left, top, right - left, bottom - top);
}

QPoint GraphForm::HardMargins(const QPrinter& printer)
{
    // Where the painter's origin lies on the paper, in whole units of 1/100 inch.
    const QRectF paper = printer.paperRect(QPrinter::Inch);
    const QRectF page = printer.pageRect(QPrinter::Inch);
    if (printer.fullPage())
        return QPoint(0, 0);
    return QPoint(truncated((page.left() - paper.left()) * 100), truncated((page.top() - paper.top()) * 100));
}

void GraphForm::PaintPage(QPrinter& printer, bool toPrinter)
{
    // Has to come before HardMargins, which reads this mode, and before the painter begins in the
    // overload below.
    printer.setFullPage(true);
    PaintPage(printer, QueryPrintSettings(MarginBounds(printer), toPrinter, HardMargins(printer)));
}

void GraphForm::PaintPage(QPaintDevice& page, const QRect& marginBox)
{
    QPainter g;
    if (!g.begin(&page))
        throw std::runtime_error("The printer could not start the page.");
    // Sets the painter to the unit of the margin box, so PrintPage can use the box's numbers as
    // coordinates whatever the resolution of the device.
    BaseGraph::UseHundredthsOfInch(g);
    PrintPage(g, marginBox);
    g.end();
}

void GraphForm::OnPrint()
{
    if (!graphDetails)
        return;
    try {
        // The printer is kept between calls, so choices made in the page setup or an earlier print
        // carry over to this one.
        if (!pageSettings)
            InitializePrint();
        pageSettings->setDocName(graphDetails->Details().Title());
        if (Platform::Dialogs::Instance().Print(this, *pageSettings))
            PaintPage(*pageSettings, true);
    } catch (const std::exception& e) {
        AppGlobals::ReportError(this, AppGlobals::ErrorText(e));
    }
}

void GraphForm::OnPrintPreview()
{
    if (!graphDetails)
        return;
    try {
        if (!pageSettings)
            InitializePrint();
        pageSettings->setDocName(graphDetails->Details().Title());
        QString failure;
        Platform::Dialogs::Instance().PrintPreview(this, *pageSettings, [this, &failure](QPrinter* printer) {
            // Caught inside the callback, because it is called from the preview's own code, which
            // is not written to pass exceptions on. The text is kept and shown once the preview
            // has returned; if several passes fail, the last one's text remains.
            try {
                PaintPage(*printer, false);
            } catch (const std::exception& e) {
                failure = AppGlobals::ErrorText(e);
            }
        });
        if (!failure.isEmpty()) {
            Platform::Trace::DebugWriteLine(failure);
            Platform::Dialogs::Instance().MessageBox(this, failure);
        }
    } catch (const std::exception& e) {
        AppGlobals::ReportError(this, AppGlobals::ErrorText(e));
    }
}

void GraphForm::OnPageSetup()
{
    try {
        // Needs no document: the page can be set up before a graph is opened, and the printer made
        // here is the one printing uses later.
        if (!pageSettings)
            InitializePrint();
        Platform::Dialogs::Instance().PageSetup(nullptr, *pageSettings);
    } catch (const std::exception& e) {
        AppGlobals::ReportError(this, AppGlobals::ErrorText(e));
    }
}

void GraphForm::OnPrintOptions()
{
    PrintForm dialog(printProperties);
    // The dialog is given no parent to be placed over, so its middle is moved to the middle of
    // this window.
    dialog.move(frameGeometry().center() - dialog.rect().center());
    Platform::Dialogs::Instance().Exec(dialog);
}

} // namespace Kelvo
