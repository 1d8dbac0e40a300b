/*
 * Loads diameter-distribution data and shows it as a scrolling grid of cell pictures. Load() goes
 * through one of two InitializeGraph overloads, which put up a provisional document, read the
 * data, let the user choose values and end in BuildHistogramGraph. RefreshHistogramControl then
 * turns the document into cells and copies the pen and error-bar settings they are drawn with.
 * From then on the canvas asks CellPicture for what is in view, which comes from a bounded list of
 * kept pictures or is drawn again. Menu actions change a setting first and then call
 * RedrawAfterAction, since kept pictures still show the old one.
 */
#include "HistogramGraphForm.h"

#include "AppGlobals.h"
#include "BarGraphParametersForm.h"
#include "DataUtilities.h"
#include "Dialogs.h"
#include "HistogramGraph.h"
#include "LanguageHelper.h"
#include "Languages.h"
#include "MenuBuilder.h"
#include "MultipleSliderForm.h"
#include "RangeValues.h"
#include "SingleValue.h"
#include "SliderSelector.h"
#include "MergedAverageFile.h"
#include "Paths.h"
#include "Trace.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollArea>

namespace Kelvo {

// The panel's content: paints the pictures of the cells that the paint asks for.
class HistogramCanvas : public QWidget {
public:
    explicit HistogramCanvas(HistogramGraphForm* form) : form(form) {}

protected:
    // Cells outside the exposed area are skipped before CellPicture is called, so scrolling draws
    // just the cells that come into view. A null picture leaves its cell blank.
    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(this);
        for (const auto& entry : form->cells) {
            const QRect r = form->CellRect(entry.first);
            if (!r.intersects(event->rect()))
                continue;
            const QImage picture = form->CellPicture(entry.first);
            if (!picture.isNull())
                painter.drawImage(r.topLeft(), picture);
        }
    }

private:
    // Not owned. The canvas ends up inside the scroll area, which is a child of this form, so the
    // pointer stays valid for the canvas's whole life.
    HistogramGraphForm* form;
};

namespace {

// One asker shared by all histogram windows, made on first use. While it is empty,
// changeGraphSizeItem_Click falls back to the slider dialog.
HistogramGraphForm::SizeAsker& sizeAsker()
{
    static HistogramGraphForm::SizeAsker asker;
    return asker;
}

QString filled(const Helper::LanguageString& text, const QString& value)
{
    return text.Value().replace(QStringLiteral("{0}"), value);
}

} // namespace


HistogramGraphForm::HistogramGraphForm(GraphTypeParameter shape, const QString& dataFile, int,
                                       GraphTypeComputation computation, const QStringList&, QWidget* parent)
    : GraphForm(shape, computation, parent)
{
    // Only the path is noted here. Reading waits for Load(), so that the opener can connect to
    // loadFinished first.
    inputFiles = QStringList{dataFile};
    BuildHistogramItems();
    AddComponentsToLanguageManager();
}

HistogramGraphForm::HistogramGraphForm(GraphTypeParameter shape, const QStringList& files, int,
                                       GraphTypeComputation computation, const QStringList&, QWidget* parent)
    : GraphForm(shape, computation, parent)
{
    // value(0) gives an empty string for an empty list, where an index would be out of range. The
    // path is replaced by the merged file's once loading has written it.
    _dataFilePath = files.value(0);
    inputFiles = files;
    isAverage = true;
    BuildHistogramItems();
    AddComponentsToLanguageManager();
}

HistogramGraphForm::HistogramGraphForm(const QString& graphFile, QWidget* parent) : GraphForm(parent)
{
    // No part of the program writes histogram graph files, and a histogram is drawn only from
    // histogram data: the file is refused before anything is shown.
    throw std::runtime_error(
        Helper::LanguageHelper::FrenchIfFrancais(
            QStringLiteral("The graph file %1 cannot be shown: only line graph files (.kelvoline) can be opened. "
                           "Open histograms from their data files with Graphs > Histogram."),
            QStringLiteral("Le fichier graphique %1 ne peut pas être affiché : seuls les fichiers de graphes linéaires "
                           "(.kelvoline) s'ouvrent. Ouvrez les histogrammes depuis leurs fichiers de données par "
                           "Graphiques > Histogramme."))
            .arg(graphFile)
            .toStdString());
}

HistogramGraphForm::~HistogramGraphForm() = default;

void HistogramGraphForm::Load()
{
    if (isAverage)
        InitializeGraph(inputFiles);
    else
        InitializeGraph(inputFiles.value(0));
    // Printing is set up only after a successful load; a cancelled, failed or empty one skips it.
    if (graphDetails && loadOutcome == LoadOutcome::Read)
        InitializePrint();
    // Reached on cancel and on a reported failure too, so the opener gets its signal however the
    // loading ended.
    FinishLoading();
}

void HistogramGraphForm::BuildHistogramItems()
{
    Platform::MenuBuilder m(menuStrip1);
    using F = HistogramGraphForm;
    changeGraphSizeItem =
        m.item(graphActionTsItem, "changeGraphSizeItem", "Change graph size...", this, &F::changeGraphSizeItem_Click);
    graphChangebarParametersTsItem = m.item(graphActionTsItem, "graphChangebarParametersTsItem",
                                            "Change &bar parameters...", this, &F::graphChangebarParametersTsItem_Click);
    // Hidden until RefreshMenus shows it.
    graphChangebarParametersTsItem->setVisible(false);

    // The base's two error-bar items stay hidden; these take their place.
    histogramShowErrorBarsItem = m.item(manageErrorBarsToolStripMenuItem, "showErrorBarsToolStripMenuItem",
                                        "Show error bars", this, &F::histogramShowErrorBars_Click);
    histogramChangeErrorBarColorItem = m.item(manageErrorBarsToolStripMenuItem, "changeErrorbarColorToolStripMenuItem",
                                              "Change color", this, &F::histogramChangeErrorBarColor_Click);
    histogramChangeErrorBarColorItem->setVisible(false);

    histogramControl = new QScrollArea(this);
    histogramControl->setObjectName(QStringLiteral("histogramControl"));
    histogramControl->setFrameShape(QFrame::NoFrame);
    // Made without a parent: setWidget below hands it to the scroll area, which then deletes it.
    canvas = new HistogramCanvas(this);
    canvas->resize(0, 0);
    histogramControl->setWidget(canvas);
    // The canvas must keep the size that RefreshHistogramControl gives it. If the scroll area
    // resized it to the viewport, there would be nothing to scroll.
    histogramControl->setWidgetResizable(false);

    // 300 by 300 less the 16 by 38 frame asks for a client area of 284 by 262. The panel's
    // geometry below is read back from the window afterwards, so a minimum size in force is taken
    // into account.
    resize(QSize(300, 300) - FrameSize);
    setWindowTitle(QStringLiteral("HistogramGraphForm"));
    histogramControl->setGeometry(0, MenuBarHeight, width(), height() - MenuBarHeight);
    histogramControl->raise();
    menuStrip1->raise();

    graphOpenTsItem->setEnabled(false);
    graphSaveTsItem->setEnabled(false);
    graphExportToolStripMenuItem->setEnabled(false);
    graphPrintTsItem->menuAction()->setEnabled(false);
    graphPrintTsItem->setEnabled(false);
    graphChangeGraphParametersTsItem->setEnabled(false);
}

void HistogramGraphForm::AddComponentsToLanguageManager()
{
    Languages::AddComponent(graphChangebarParametersTsItem);
    Languages::AddComponent(changeGraphSizeItem);
    // The base applies the label table at the end of its own registration, so this window's items
    // have to be registered before the call.
    GraphForm::AddComponentsToLanguageManager();
}

void HistogramGraphForm::resizeEvent(QResizeEvent* event)
{
    GraphForm::resizeEvent(event);
    // The panel is null until BuildHistogramItems makes it. The height is held at 0 or more: a
    // window 20 high would otherwise give -4 under the 24-high menu bar.
    if (histogramControl)
        histogramControl->setGeometry(0, MenuBarHeight, width(), std::max(height() - MenuBarHeight, 0));
}

// ---- loading -----------------------------------------------------------------------------

void HistogramGraphForm::StartProvisionalGraph(const QString& fileName)
{
    // A plain GraphData, not a HistogramDisplayData, so a redraw on it finds no adapter and does
    // nothing. It gives the window a title while the data is read and the user chooses.
    auto provisional = std::make_unique<GraphData>();
    provisional->Details().SetTitleOfForm(InitFileText.Value() + fileName);
    graphDetails = std::move(provisional);
}

void HistogramGraphForm::GetHistogramData(const QString& path)
{
    // Cleared first, so that a read that throws leaves no data from an earlier call. The member is
    // filled only after the choice is made, and stays empty when the user cancels.
    histogramData.reset();
    std::optional<Histogram::HistogramData> data = Histogram::DataUtilities::ReadDataHist(path);
    Histogram::DataUtilities::ChooseValues(MessageOwner(), data);
    histogramData = std::move(data);
}

void HistogramGraphForm::InitializeGraph(const QString& dataFile)
{
    try {
        _dataFilePath = AppGlobals::MapPath(dataFile);
        StartProvisionalGraph(Platform::Path::GetFileName(_dataFilePath));
        GetHistogramData(_dataFilePath);
        if (!histogramData)
            return; // cancelled: status 0, the provisional document stays
        BuildHistogramGraph();
    } catch (const std::exception& e) {
        ShowLoadFailure(e);
        return;
    }
    // The qualified name is needed: the overloads declared in this class hide the base's version
    // without parameters. The no-data case ends here with its outcome already set.
    if (loadOutcome == LoadOutcome::Read)
        GraphForm::InitializeGraph();
}

void HistogramGraphForm::InitializeGraph(const QStringList& files)
{
    isAverage = true;
    StartProvisionalGraph(QString());
    try {
        // A folder of the window's own: no other window shares the merged file.
        const QString merged = MergedAverageFile::NeoFileMergerhistGraph(files, MergeFolder());
        // Recorded before the merged file is read, so MergedFilePath() names it even if reading or
        // choosing then stops.
        SetMergedFilePath(merged);
        _dataFilePath = AppGlobals::MapPath(merged);
        StartProvisionalGraph(Platform::Path::GetFileName(_dataFilePath));
        GetHistogramData(_dataFilePath);
        if (!histogramData)
            return;
        // The average is computed on the values the user chose, and before the display document is
        // built from the data.
        histogramData->ComputeAverage();
        BuildHistogramGraph();
    } catch (const std::exception& e) {
        ShowLoadFailure(e);
    }
    GraphForm::InitializeGraph();
}

void HistogramGraphForm::BuildHistogramGraph()
{
    graphDetails = std::make_unique<HistogramDisplayData>(*histogramData);
    // False means there was no cell at all. Cells that merely fail to draw are reported one by one
    // and the load still counts as read.
    if (!RefreshHistogramControl()) {
        SetLoadOutcome(LoadOutcome::NoData);
        graphDetails.reset();
        AppGlobals::ShowErrorMessage(MessageOwner(), NoValuesText.Value());
        return;
    }
    SetLoadOutcome(LoadOutcome::Read);
    Platform::Trace::WriteLine(QStringLiteral("Graph ") + graphDetails->Details().Title() + QStringLiteral(" created."));
}

void HistogramGraphForm::ShowLoadFailure(const std::exception& e)
{
    // The document, cells and pictures go first, so that a repaint while a message box is open
    // finds nothing to draw. The outcome is not set here: a failure before BuildHistogramGraph
    // sets one leaves it at NotLoaded, status 0.
    graphDetails.reset();
    cells.clear();
    kept.clear();
    Platform::Trace::DebugWriteLine(AppGlobals::ErrorText(e));
    // The specific error types are tested before the general text. Casting the address gives null
    // on a mismatch instead of throwing.
    if (const auto* invalid = dynamic_cast<const Histogram::HistogramFileLoadError*>(&e)) {
        AppGlobals::ShowErrorMessage(MessageOwner(), filled(FileLoadErrorText, invalid->FileName()));
    } else if (const auto* missing = dynamic_cast<const Platform::FileNotFoundError*>(&e)) {
        // The missing file itself: the data file, or a chosen file while merging.
        AppGlobals::ShowErrorMessage(MessageOwner(), filled(FindFileErrorText, missing->Path()));
        AppGlobals::ShowErrorMessage(MessageOwner(), missing->Message());
    } else {
        AppGlobals::ShowErrorMessage(MessageOwner(), AppGlobals::ErrorText(e));
    }
}

// ---- the grid ----------------------------------------------------------------------------

QRect HistogramGraphForm::CellRect(const HistogramDisplayData::GridPosition& p) const
{
    // With cells of 620 by 300, position (1, 2) starts at x 620, y 600.
    return QRect(p.X * histogramWidth, p.Y * histogramHeight, histogramWidth, histogramHeight);
}

QImage HistogramGraphForm::DrawCell(const HistogramDisplayData& cell) const
{
    QImage picture(histogramWidth, histogramHeight, QImage::Format_RGB32);
    // A new QImage has undefined pixels, so the background must be filled before drawing.
    picture.fill(Qt::white);
    QPainter g(&picture);
    HistogramGraph renderer;
    // The settings copied at the last refresh are used, not the current ones, so a cell drawn
    // later while scrolling matches its neighbours.
    renderer.setPen(drawnPen);
    renderer.setShowErrorBar(drawnErrorBars);
    renderer.DrawGraphic(g, QRect(0, 0, histogramWidth, histogramHeight), cell);
    return picture;
}

void HistogramGraphForm::Keep(const HistogramDisplayData::GridPosition& p, QImage picture)
{
    kept.emplace_front(p, std::move(picture));
    // Four bytes a pixel, as in the RGB32 format of DrawCell. At 620 by 300 a picture takes
    // 744,000 bytes, so 45 fit in the 32 MiB limit. A picture larger than the limit still gives 1,
    // which keeps the one just added.
    const qsizetype each = qsizetype(histogramWidth) * histogramHeight * 4;
    const size_t most = size_t(std::max<qsizetype>(PictureCacheBytes / std::max<qsizetype>(each, 1), 1));
    while (kept.size() > most)
        kept.pop_back();
}

QImage HistogramGraphForm::CellPicture(const HistogramDisplayData::GridPosition& p)
{
    // A cell that failed once is not tried again at each repaint; the next refresh clears the set.
    if (failed.contains({p.X, p.Y}))
        return QImage();
    for (auto it = kept.begin(); it != kept.end(); ++it)
        if (it->first == p) {
            // Moves the entry to the front without copying it, so the least recently used pictures
            // are the ones Keep drops from the back.
            kept.splice(kept.begin(), kept, it);
            return kept.front().second;
        }
    const auto cell = cells.find(p);
    if (cell == cells.end())
        return QImage();
    try {
        QImage picture = DrawCell(*cell->second);
        Keep(p, picture);
        return picture;
    } catch (const std::exception& e) {
        // Shown when the grid was drawn; a later failure leaves the cell empty.
        failed.insert({p.X, p.Y});
        Platform::Trace::DebugWriteLine(AppGlobals::ErrorText(e));
        return QImage();
    }
}

bool HistogramGraphForm::RefreshHistogramControl()
{
    // Null when there is no document or only the provisional one, as after a cancelled choice.
    auto* adapter = dynamic_cast<HistogramDisplayData*>(graphDetails.get());
    if (!adapter)
        return false;
    adapter->isAverage = isAverage;
    HistogramDisplayData::Grid grid = adapter->GetHistogramDetails();
    // Returning before anything is replaced leaves the previous grid on view.
    if (grid.empty())
        return false;

    cells = std::move(grid);
    // Old pictures may have another size, pen or content. The settings must be copied before the
    // drawing loop below, because DrawCell reads them.
    kept.clear();
    failed.clear();
    drawnPen = pencil;
    drawnErrorBars = showErrorBars;
    int columns = 0, rows = 0;
    for (const auto& entry : cells) {
        // Positions count from 0, so a highest X of 2 means 3 columns and, at 620 each, a canvas
        // 1860 wide.
        columns = std::max(columns, entry.first.X + 1);
        rows = std::max(rows, entry.first.Y + 1);
    }
    canvas->resize(columns * histogramWidth, rows * histogramHeight);
    histogramControl->setGeometry(0, MenuBarHeight, width(), std::max(height() - MenuBarHeight, 0));
    histogramControl->raise();
    menuStrip1->raise();

    // Every cell is drawn once, so that a failure is told now; the first ones are kept.
    const qsizetype each = qsizetype(histogramWidth) * histogramHeight * 4;
    const size_t most = size_t(std::max<qsizetype>(PictureCacheBytes / std::max<qsizetype>(each, 1), 1));
    for (const auto& [position, cell] : cells) {
        try {
            QImage picture = DrawCell(*cell);
            // Added at the back and never beyond the limit, so the first cells stay kept. Going
            // through Keep would push them out in favour of the last.
            if (kept.size() < most)
                kept.emplace_back(position, std::move(picture));
        } catch (const std::exception& e) {
            failed.insert({position.X, position.Y});
            AppGlobals::ReportError(this, AppGlobals::ErrorText(e));
        }
    }
    canvas->update();
    return true;
}

void HistogramGraphForm::RedrawAfterAction()
{
    // The result is dropped: with no cells to show, the panel stays as it was.
    AppGlobals::Guard(this, [this] { RefreshHistogramControl(); });
}

// ---- menus and actions ---------------------------------------------------------------------

void HistogramGraphForm::RefreshMenus()
{
    AddColorMenuItemForVariables();
    graphChangebarParametersTsItem->setVisible(true);
}

void HistogramGraphForm::OnSelectLineColor(int itemIndex)
{
    GraphForm::OnSelectLineColor(itemIndex);
    // Kept pictures still hold the old colour, so they are rebuilt after the base has dealt with
    // the choice.
    RedrawAfterAction();
}

void HistogramGraphForm::updateTsItem_Click()
{
    GraphForm::updateTsItem_Click();
    RedrawAfterAction();
}

void HistogramGraphForm::SetSizeAsker(SizeAsker asker) { sizeAsker() = std::move(asker); }

HistogramGraphForm::SizeRequest HistogramGraphForm::GraphSizeRequest() const
{
    SizeRequest r;
    r.title = GraphSizeText.Value();
    r.widthTitle = WidthText.Value();
    r.heightTitle = HeightText.Value();
    r.minWidth = MIN_HISTOGRAM_WIDTH;
    // The upper limits are the window's client size at the moment of asking.
    r.maxWidth = width();
    r.width = histogramWidth;
    r.minHeight = MIN_HISTOGRAM_HEIGHT;
    r.maxHeight = height();
    r.height = histogramHeight;
    return r;
}

void HistogramGraphForm::SetGraphSize(int width, int height)
{
    // Sizes of 0 or less become 1, so that a picture can be created. The minimum constants bound
    // only the sliders, not a direct call.
    histogramHeight = std::max(height, 1);
    histogramWidth = std::max(width, 1);
    RedrawAfterAction();
}

std::optional<QSize> HistogramGraphForm::AskSizeWithSliders(QWidget* owner, const SizeRequest& r)
{
    // Each value is shared with its slider: it sets the starting position and is read back after
    // OK. On Cancel it is ignored.
    auto width = std::make_shared<Helper::SingleValue<int>>(r.width);
    auto height = std::make_shared<Helper::SingleValue<int>>(r.height);
    auto* widthSlider = new Helper::SliderSelector(r.widthTitle, Helper::RangeValues<int>(r.minWidth, r.maxWidth));
    widthSlider->setSelectedValue(width);
    auto* heightSlider = new Helper::SliderSelector(r.heightTitle, Helper::RangeValues<int>(r.minHeight, r.maxHeight));
    heightSlider->setSelectedValue(height);
    Helper::MultipleSliderForm dialog({widthSlider, heightSlider}, owner);
    dialog.setWindowTitle(r.title);
    if (Platform::Dialogs::Instance().Exec(dialog) != QDialog::Accepted)
        return std::nullopt;
    return QSize(width->Value(), height->Value());
}

void HistogramGraphForm::changeGraphSizeItem_Click()
{
    const SizeRequest request = GraphSizeRequest();
    const std::optional<QSize> chosen = sizeAsker() ? sizeAsker()(this, request) : AskSizeWithSliders(this, request);
    if (chosen)
        SetGraphSize(chosen->width(), chosen->height());
}

void HistogramGraphForm::graphChangebarParametersTsItem_Click()
{
    // There is no document after a failed load or one without data.
    if (!graphDetails)
        return;
    BarGraphParametersForm dialog(*graphDetails, this);
    if (Platform::Dialogs::Instance().Exec(dialog) == QDialog::Accepted) {
        update();
        RedrawAfterAction();
    }
}

void HistogramGraphForm::histogramShowErrorBars_Click()
{
    showErrorBars = !showErrorBars;
    // These texts are English in every language.
    histogramShowErrorBarsItem->setText(showErrorBars ? QStringLiteral("Hide error bar...")
                                                      : QStringLiteral("Show error bar..."));
    histogramChangeErrorBarColorItem->setVisible(showErrorBars);
    RedrawAfterAction();
}

void HistogramGraphForm::histogramChangeErrorBarColor_Click()
{
    // Cancel keeps the current pen. A new one reaches the pictures only through the redraw, which
    // copies it into drawnPen.
    if (const std::optional<QColor> chosen = Platform::Dialogs::Instance().ChooseColor(this, QColor(Qt::black)))
        pencil = QPen(*chosen, 1);
    update();
    RedrawAfterAction();
}

} // namespace Kelvo
