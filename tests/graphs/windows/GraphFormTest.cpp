/*
 * Drives the common graph window through its menu actions: title, colors, image export, graph
 * files, printing, parameters and translated texts. ScriptedDialogs stands in for the user. A test
 * queues answers before it triggers an action, then reads the recorded requests and message boxes,
 * and an empty queue acts as a cancelled dialog. TestGraphWindow adds counters and the last print
 * rectangles, so results can be checked without a printer. The fixture owns the window, the trace
 * listener and a temporary directory.
 */
#include "GraphDetailsForm.h"
#include "GraphFile.h"
#include "ImageExport.h"
#include "Languages.h"
#include "PrintForm.h"
#include "ScriptedDialogs.h"
#include "TestGraphWindow.h"
#include "TestUtil.h"
#include "Trace.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Kelvo;

namespace {

// QPointer turns null when the window is destroyed, so the delete in TearDown does no harm if the
// window has already gone.
class GraphFormTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        // The listener is added before the window is built, so lines traced during construction
        // are caught as well.
        traceHandle = Platform::Trace::AddListener([this](const QString& line) { trace << line; });
        window = new TestGraphWindow(GraphForm::GraphTypeParameter::simpleGraph,
                                     GraphForm::GraphTypeComputation::Average);
        window->RegisterTexts();
    }
    void TearDown() override
    {
        // The window goes before the listener and while the fixture's members still exist, as it
        // may use the scripted dialogs until its end. The listener captures this and must be
        // removed before the fixture itself dies.
        delete window.data();
        Platform::Trace::RemoveListener(traceHandle);
        QLocale::setDefault(QLocale::system());
    }

    ScriptedDialogs dialogs;
    QPointer<TestGraphWindow> window;
    QStringList trace;
    int traceHandle = 0;
    QTemporaryDir dir;
};

// Hidden actions are listed as well, since QWidget::actions does not filter by visibility.
QStringList actionTexts(QMenu* menu)
{
    QStringList out;
    for (QAction* a : menu->actions())
        out << a->text();
    return out;
}

} // namespace

TEST_F(GraphFormTest, MenuBarOfTheBaseWindow)
{
    EXPECT_EQ(window->windowTitle(), QString("Graph"));
    EXPECT_EQ(window->size(), QSize(539, 307));
    EXPECT_EQ(window->minimumSize(), QSize(539, 307));
    EXPECT_EQ(window->DataLoadStatus(), 0);
    EXPECT_EQ(window->GraphDetails(), nullptr);
    EXPECT_EQ(window->menuStrip1->height(), 24);
    QStringList bar;
    for (QAction* a : window->menuStrip1->actions())
        bar << a->text();
    EXPECT_EQ(bar, (QStringList{"&File", "&Colors", "&Action", "&Refresh"}));
    EXPECT_EQ(actionTexts(window->graphFileToolStripMenuItem),
              (QStringList{"&Open...", "&Save...", "&Export...", "&Print...", "&Close"}));
    EXPECT_EQ(actionTexts(window->graphPrintTsItem),
              (QStringList{"Options...", "Print...", "Preview...", "Page setup..."}));
    EXPECT_EQ(actionTexts(window->graphActionTsItem),
              (QStringList{"Change graph &parameters...", "Manage &error bars..."}));
    EXPECT_EQ(window->graphUpdateNowTsItem->toolTip(), QString("Refresh graphic!"));
    EXPECT_FALSE(window->showErrorBarsToolStripMenuItem->isVisible());
    EXPECT_FALSE(window->changeErrorbarColorToolStripMenuItem->isVisible());
    EXPECT_TRUE(window->manageErrorBarsToolStripMenuItem->menuAction()->isVisible());
    for (QAction* a : window->findChildren<QAction*>())
        if (a->isVisible()) {
            EXPECT_TRUE(a->isEnabled()) << a->objectName().toStdString();
        }
    // The error bar menu starts visible in the base window and is hidden by an explicit call. Its
    // visibility belongs to the menu's action, not to the QMenu widget, which is visible just
    // while it is popped up.
    window->HideErrorBarManager();
    EXPECT_FALSE(window->manageErrorBarsToolStripMenuItem->menuAction()->isVisible());
}

// A title containing "_tempfile" loses its last 13 characters, the length of "_tempfile.txt", and
// gets ".txt" instead. "ab_tempfile.x" has exactly 13, so nothing but ".txt" is left, while
// "x_tempfile.t" has 12 and stays as it is. Without a graph the title is "No graph".
TEST_F(GraphFormTest, TitleRules)
{
    window->RefreshTitle();
    EXPECT_EQ(window->windowTitle(), QString("No graph"));
    struct Case { const char* form; const char* want; };
    const Case cases[] = {
        {"Input file : run1_average_tempfile.txt", "Input file : run1_average.txt"},
        {"Input file : run1.txt", "Input file : run1.txt"},
        {"Fichier d'initialisation : a_tempfile.txt", "Fichier d'initialisation : a.txt"},
        {"_tempfile", "_tempfile"},       // too short to lose 13 characters
        {"x_tempfile.t", "x_tempfile.t"},
        {"ab_tempfile.x", ".txt"},
    };
    for (const Case& c : cases) {
        auto g = twoSeriesGraph(3);
        g->Details().SetTitleOfForm(c.form);
        // Show takes over the graph and leaves g null, so each case needs a new one.
        window->Show(std::move(g));
        EXPECT_EQ(window->windowTitle(), QString(c.want)) << c.form;
    }
}

TEST_F(GraphFormTest, ColorsMenuListsTheShownSeries)
{
    auto g = twoSeriesGraph(3);
    g->AllocateDataLabels(4);
    g->Details().Items[1].LabelName = "A";
    g->Details().Items[1].Selected = true;
    g->Details().Items[2].LabelName = "hidden";
    g->Details().Items[3].LabelName = "B";
    g->Details().Items[3].Selected = true;
    window->Show(std::move(g));
    EXPECT_EQ(actionTexts(window->graphColorsTsItem), (QStringList{"A", "B"}));

    dialogs.colorAnswers.push_back(QColor(1, 2, 3));
    // The second menu entry belongs to item 3, because the unselected item 2 has no entry. Using
    // the menu position as the item index would color the wrong series.
    window->graphColorsTsItem->actions()[1]->trigger();
    EXPECT_EQ(window->GraphDetails()->Details().Items[3].TraceColor.ToQColor(), QColor(1, 2, 3));
    // An empty optional is a cancelled color dialog, and the earlier color must survive it.
    dialogs.colorAnswers.push_back(std::nullopt);
    window->graphColorsTsItem->actions()[1]->trigger();
    EXPECT_EQ(window->GraphDetails()->Details().Items[3].TraceColor.ToQColor(), QColor(1, 2, 3));
}

TEST_F(GraphFormTest, ExportKeepsTheClientAreaBelowTheMenu)
{
    auto g = twoSeriesGraph();
    // A distinctive background lets a single pixel show later that the picture starts below the
    // menu bar.
    g->Details().BackgroundColor = Platform::Color::FromArgb(250, 250, 210);
    window->Show(std::move(g));
    // This is QWidget's show, which puts the window on screen; Show above hands it the graph.
    window->show();
    const QString path = dir.filePath("graph.png");
    dialogs.saveAnswers.push_back(ScriptedDialogs::Files({path}, 4));
    window->graphExportToolStripMenuItem->trigger();
    ASSERT_EQ(dialogs.saveRequests.size(), 1u);
    const auto& request = dialogs.saveRequests[0];
    EXPECT_EQ(request.title, QString("Save image..."));
    EXPECT_EQ(request.defaultExtension, QString("bmp"));
    EXPECT_EQ(request.filterIndex, 1);
    EXPECT_TRUE(request.initialDirectory.isEmpty());
    // The filter alternates description and pattern, so 14 parts are 7 formats.
    EXPECT_EQ(request.filter.split('|').size(), 14);
    EXPECT_TRUE(request.filter.startsWith("bitmap (*.bmp)|*.bmp|enhanced metafile (*.emf)|*.emf|"));
    EXPECT_TRUE(request.filter.endsWith("|Windows metafile (*.wmf)|*.wmf"));
    EXPECT_TRUE(dialogs.messages.empty());

    // entry 4 writes JPEG whatever the name says
    const QByteArray bytes = TestUtil::readBytes(path);
    EXPECT_TRUE(bytes.startsWith("\xFF\xD8\xFF"));
    QImage picture;
    ASSERT_TRUE(picture.loadFromData(bytes));
    // The window is 539 x 307 and its menu bar 24 high, which leaves 283 rows.
    EXPECT_EQ(picture.size(), QSize(539, 283));
    // no menu in it: the top row is the graph's background
    const QColor corner = picture.pixelColor(2, 2);
    // JPEG is lossy, hence a tolerance instead of an exact color.
    EXPECT_NEAR(corner.red(), 250, 6);
    EXPECT_NEAR(corner.blue(), 210, 6);
    // The crop starts below the menu, at 31 + 24 = 55, and is 24 shorter than the window: 307 - 24
    // = 283.
    EXPECT_EQ(GraphForm::ExportCropRectangle(QPoint(8, 31), QSize(539, 307), 24), QRect(8, 55, 539, 283));
}

TEST_F(GraphFormTest, ExportWritesEachFormatOfTheFilter)
{
    window->Show(twoSeriesGraph());
    // Index 0 belongs to filter entry 1. The second signature contains zero bytes and needs its
    // explicit length, since a plain literal would end at the first of them. The empty sixth is a
    // placeholder, because entry 6 has two valid beginnings.
    const QByteArray magic[] = {"BM", QByteArray("\x01\0\0\0", 4), "GIF8", "\xFF\xD8\xFF", "\x89PNG", QByteArray(),
                                "\xD7\xCD\xC6\x9A"};
    for (int entry = 1; entry <= 7; ++entry) {
        // The extension names no format, so the filter entry alone has to decide what is written.
        const QString path = dir.filePath(QString("export%1.img").arg(entry));
        QString error;
        ASSERT_TRUE(window->SaveGraphImage(path, entry, &error)) << error.toStdString();
        const QByteArray bytes = TestUtil::readBytes(path);
        if (entry == 6)
            EXPECT_TRUE(bytes.startsWith("II*") || bytes.startsWith("MM")) << entry;
        else
            EXPECT_TRUE(bytes.startsWith(magic[entry - 1])) << entry;
        QImage decoded;
        // Entries 2 and 7 are the metafiles; for these the test stops at the signature and does
        // not decode them with QImage.
        if (entry != 2 && entry != 7) {
            ASSERT_TRUE(decoded.loadFromData(bytes)) << entry;
            EXPECT_EQ(decoded.size(), QSize(539, 283)) << entry;
        }
    }
}

// The target folder does not exist, so writing fails. The user gets one box naming the path, and
// the same text goes to the trace.
TEST_F(GraphFormTest, FailedExportIsReportedAndLeavesNoFile)
{
    window->Show(twoSeriesGraph());
    const QString path = dir.filePath("no-such-folder/graph.bmp");
    dialogs.saveAnswers.push_back(ScriptedDialogs::Files({path}, 1));
    window->graphExportToolStripMenuItem->trigger();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_TRUE(dialogs.messages[0].text.contains(path));
    EXPECT_TRUE(dialogs.messages[0].caption.isEmpty());
    EXPECT_TRUE(trace.contains(dialogs.messages[0].text));
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
    // a cancelled dialog does nothing
    window->graphExportToolStripMenuItem->trigger();
    // No save answer was queued for this second trigger, so the dialog counts as cancelled and the
    // number of boxes stays at 1.
    EXPECT_EQ(dialogs.messages.size(), 1u);
}

TEST_F(GraphFormTest, GraphFilesSavedAndOpenedFromTheWindow)
{
    window->Show(twoSeriesGraph());
    const QString path = dir.filePath("stand.kelvoline");
    dialogs.saveAnswers.push_back(ScriptedDialogs::Files({path}));
    window->graphSaveTsItem->trigger();
    ASSERT_EQ(dialogs.saveRequests.size(), 1u);
    EXPECT_EQ(dialogs.saveRequests[0].title, QString("Save Kelvo file..."));
    EXPECT_TRUE(trace.contains("File:Save called"));
    ASSERT_TRUE(QFile::exists(path));

    // a saved-file window shows the file's graph
    QPointer<TestGraphWindow> saved = TestGraphWindow::ForSavedFile(path);
    ASSERT_TRUE(saved->GraphDetails());
    EXPECT_EQ(saved->windowTitle(), QString("Input file : run1_average.txt"));
    EXPECT_EQ(saved->DataLoadStatus(), 0);
    EXPECT_EQ(actionTexts(saved->graphColorsTsItem), (QStringList{"Height", "Diameter"}));
    // Comparing the data items of both windows checks the whole round trip through the file, not
    // just its header texts.
    EXPECT_EQ(saved->GraphDetails()->DataItems(), window->GraphDetails()->DataItems());
    delete saved.data();

    // File > Open into this window keeps its title
    auto other = twoSeriesGraph(5);
    // The file carries a form title of its own. Opening it into an existing window must take over
    // the graph but not this title.
    other->Details().SetTitleOfForm("Another");
    other->Details().SetTitle("Other graph");
    const QString otherPath = dir.filePath("other.kelvoline");
    GraphFile::SaveGraphData(*other, otherPath);
    // The count is taken just before opening, so the check below sees exactly one menu refresh
    // caused by the open.
    const int refreshes = window->menuRefreshes;
    dialogs.openAnswers.push_back(ScriptedDialogs::Files({otherPath}));
    window->graphOpenTsItem->trigger();
    EXPECT_TRUE(trace.contains("File:Open called"));
    ASSERT_EQ(dialogs.openRequests.size(), 1u);
    EXPECT_EQ(dialogs.openRequests[0].title, QString("Open Kelvo file..."));
    EXPECT_EQ(window->GraphDetails()->Details().Title(), QString("Other graph"));
    EXPECT_EQ(window->windowTitle(), QString("Input file : run1_average.txt"));
    EXPECT_EQ(window->menuRefreshes, refreshes + 1);
}

// A failed open must not touch the graph already shown. The missing file gives one box that names
// it and a second one with another text.
TEST_F(GraphFormTest, OpeningAMissingFileShowsTwoBoxesAndKeepsTheGraph)
{
    window->Show(twoSeriesGraph());
    const QString missing = dir.filePath("missing.kelvoline");
    dialogs.openAnswers.push_back(ScriptedDialogs::Files({missing}));
    window->graphOpenTsItem->trigger();
    ASSERT_EQ(dialogs.messages.size(), 2u);
    EXPECT_EQ(dialogs.messages[0].text, "The graphic file " + missing + " cannot be found");
    EXPECT_EQ(dialogs.messages[0].caption, QString("Error"));
    EXPECT_EQ(dialogs.messages[1].caption, QString("Error"));
    EXPECT_FALSE(dialogs.messages[1].text.isEmpty());
    ASSERT_TRUE(window->GraphDetails());
    EXPECT_EQ(window->GraphDetails()->Details().Title(), QString("Stand growth"));
    EXPECT_EQ(window->windowTitle(), QString("Input file : run1_average.txt"));

    // a file that is no graph file: one box
    const QString junk = dir.filePath("junk.kelvoline");
    ASSERT_TRUE(TestUtil::writeBytes(junk, "not a graph"));
    dialogs.openAnswers.push_back(ScriptedDialogs::Files({junk}));
    window->graphOpenTsItem->trigger();
    // The messages add up over the test: two from the missing file and one from this one.
    EXPECT_EQ(dialogs.messages.size(), 3u);
    EXPECT_TRUE(window->GraphDetails());
}

// A window built for a missing file still comes up, with the same two boxes, an empty colors menu
// and no graph. Its actions then have to return before they ask for a file, a printer or a dialog,
// because each of them would otherwise reach for the absent graph.
TEST_F(GraphFormTest, AWindowWithoutGraphStaysUsable)
{
    QPointer<TestGraphWindow> empty = TestGraphWindow::ForSavedFile(dir.filePath("gone.kelvoline"));
    EXPECT_EQ(empty->GraphDetails(), nullptr);
    EXPECT_EQ(empty->windowTitle(), QString("No graph"));
    EXPECT_EQ(empty->DataLoadStatus(), 0);
    EXPECT_EQ(dialogs.messages.size(), 2u);
    EXPECT_TRUE(empty->graphColorsTsItem->actions().isEmpty());
    empty->graphSaveTsItem->trigger();
    empty->graphPrintToolStripMenuItem->trigger();
    empty->graphPrintPreviewToolStripMenuItem->trigger();
    empty->graphChangeGraphParametersTsItem->trigger();
    empty->graphUpdateNowTsItem->trigger();
    EXPECT_TRUE(dialogs.saveRequests.empty());
    EXPECT_EQ(dialogs.previews, 0);
    EXPECT_TRUE(dialogs.execDialogs.isEmpty());
    EXPECT_EQ(empty->windowTitle(), QString("No graph"));
    // Update is traced even though there is no graph to redraw.
    EXPECT_TRUE(trace.contains("Action:Update called"));
    delete empty.data();
}

TEST_F(GraphFormTest, PrintingToPdfDrawsThePageInTheMarginBox)
{
    window->Show(twoSeriesGraph());
    QPrinter* printer = window->Printer();
    ASSERT_TRUE(printer);
    const QString pdf = dir.filePath("page.pdf");
    // PDF output needs no installed printer and leaves a file whose content can be checked.
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(pdf);
    // The order is left, top, right, bottom.
    printer->setPageMargins(QMarginsF(0.5, 0.75, 1.0, 1.25), QPageLayout::Inch);
    dialogs.printAnswers.push_back(true);
    window->graphPrintToolStripMenuItem->trigger();
    EXPECT_EQ(window->pagesPrinted, 1);
    EXPECT_EQ(printer->docName(), QString("Stand growth"));
    const QRect box = GraphForm::MarginBounds(*printer);
    const QRectF paper = printer->paperRect(QPrinter::Inch);
    // The box is in hundredths of an inch. Left 0.5 and top 0.75 give the corner (50, 75), left
    // plus right takes 150 off the width, and top plus bottom takes 200 off the height. On 8.5 x
    // 11 inch paper that is 700 x 900. Using the printer's own paper size keeps the check valid
    // for other default papers.
    EXPECT_EQ(box, QRect(50, 75, qRound(paper.width() * 100) - 150, qRound(paper.height() * 100) - 200));
    EXPECT_EQ(window->lastMarginBox, box);
    EXPECT_EQ(window->lastPrintRect, box); // the defaults: whole box, top left
    const QByteArray bytes = TestUtil::readBytes(pdf);
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    // The size limit tells a page with a drawing from an empty one.
    EXPECT_GT(bytes.size(), 2000);
    EXPECT_TRUE(bytes.contains("/Type /Page") || bytes.contains("/Type/Page"));

    // the placement applies to the next print; a cancelled print dialog prints nothing
    window->PrintSettings().Height = 0.5;
    window->PrintSettings().Width = 0.5;
    // Position 2 centers the graph in the margin box; halving and whole units can shift the center
    // by one, which the tolerance below allows.
    window->PrintSettings().Position = 2;
    dialogs.printAnswers.push_back(true);
    window->OnPrint();
    EXPECT_NEAR(window->lastPrintRect.center().x(), box.center().x(), 1);
    // The scaled width is cut to a whole number, not rounded.
    EXPECT_EQ(window->lastPrintRect.width(), int(box.width() * 0.5));
    window->OnPrint();
    // The first OnPrint used up the queued answer, so the second was cancelled and added no page.
    EXPECT_EQ(window->pagesPrinted, 2);
}

TEST_F(GraphFormTest, PreviewAndPageSetupGoThroughTheDialogs)
{
    window->Show(twoSeriesGraph());
    window->Printer()->setOutputFormat(QPrinter::PdfFormat);
    window->Printer()->setOutputFileName(dir.filePath("preview.pdf"));
    window->graphPrintPreviewToolStripMenuItem->trigger();
    EXPECT_EQ(dialogs.previews, 1);
    // The preview paints through the same page routine as printing, so it counts as one page and
    // uses the same margin box.
    EXPECT_EQ(window->pagesPrinted, 1);
    EXPECT_EQ(window->lastMarginBox, GraphForm::MarginBounds(*window->Printer()));
    dialogs.pageSetupAnswers.push_back(true);
    window->graphPrintPageSetupToolStripMenuItem->trigger();
    // An emptied queue proves that the page setup dialog was really asked for.
    EXPECT_TRUE(dialogs.pageSetupAnswers.empty());
    window->graphPrintOptionsStripMenuItem->trigger();
    EXPECT_EQ(dialogs.execDialogs, QStringList{"PrintForm"});
}

TEST_F(GraphFormTest, PrintedGraphLiesInsideItsRectangle)
{
    window->Show(twoSeriesGraph());
    window->PrintSettings().Height = 0.6;
    window->PrintSettings().Width = 0.7;
    window->PrintSettings().Position = 6;
    // A page of 8.5 x 11 inches at 200 dots per inch: one unit of 1/100 inch is two dots.
    QImage page(1700, 2200, QImage::Format_RGB32);
    // 7874 dots per meter are 200 dots per inch, as 7874 * 0.0254 is about 200.
    page.setDotsPerMeterX(7874);
    page.setDotsPerMeterY(7874);
    // Gray marks paper that was never painted. The scan below can then tell it from the white
    // graph background and count the remaining pixels as drawing.
    page.fill(Qt::gray);
    const QRect box(100, 100, 650, 900);
    window->PaintPage(page, box);
    const QRect placed = window->lastPrintRect;
    // Position 6 is the bottom right corner. The box ends at 100 + 650 = 750 and 100 + 900 = 1000,
    // so the graph starts at (296, 460). In floating point the width falls just short of 455 and
    // is cut to 454.
    EXPECT_EQ(placed, QRect(750 - 454, 1000 - 540, 454, 540)); // 650 x 0.7 is just below 455
    const QRect dots(placed.topLeft() * 2, placed.size() * 2);
    int inked = 0;
    QRect inkBox;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x) {
            const QRgb c = page.pixel(x, y);
            if (c == qRgb(255, 255, 255) || c == QColor(Qt::gray).rgb())
                continue;
            ++inked;
            // The union with a null rectangle gives the other one, so inkBox needs no special
            // first case.
            inkBox |= QRect(x, y, 1, 1);
            // Two dots, one print unit, are allowed beyond the right and bottom edges. ASSERT ends
            // the test at the first stray pixel instead of logging every one.
            ASSERT_TRUE(dots.adjusted(0, 0, 2, 2).contains(x, y)) << x << "," << y;
        }
    EXPECT_GT(inked, 1000);
    // the drawing fills its rectangle: the frame and labels reach near its edges
    EXPECT_LT(inkBox.left() - dots.left(), 60);
    // 60 dots are 0.3 inch at this resolution. The earlier check that nothing leaves the rectangle
    // would also pass for a tiny drawing, and this one rules that out.
    EXPECT_LT(dots.right() - inkBox.right(), 60);
}

TEST_F(GraphFormTest, ChangeGraphParametersEditsTheGraphThenRefreshes)
{
    window->Show(twoSeriesGraph());
    // The answer runs in place of the modal loop and gets the live dialog. Casting to a reference
    // throws if another dialog was opened, so a wrong form cannot pass unnoticed.
    dialogs.execAnswers.push_back([](QDialog& d) {
        auto& form = dynamic_cast<GraphDetailsForm&>(d);
        form.tbTitle->setText("New title");
        form.graphdetBtnOK->click();
        return form.result();
    });
    window->graphChangeGraphParametersTsItem->trigger();
    EXPECT_EQ(dialogs.execDialogs, QStringList{"GraphDetailsForm"});
    EXPECT_TRUE(trace.contains("Action:ChangeParameters called"));
    EXPECT_EQ(window->GraphDetails()->Details().Title(), QString("New title"));
    // The caption comes from the form title and not from the graph title, so the edit leaves it
    // alone.
    EXPECT_EQ(window->windowTitle(), QString("Input file : run1_average.txt"));
}

// The match ignores case, and a name without a known extension falls back to the histogram kind.
TEST_F(GraphFormTest, GraphFileKindFromTheName)
{
    EXPECT_EQ(GraphForm::GetGraphTypeFromFileName("a/run.KELVOLINE"), GraphDetails::GraphTypeType::Line);
    EXPECT_EQ(GraphForm::GetGraphTypeFromFileName("run.kelvohist"), GraphDetails::GraphTypeType::Histogram);
    EXPECT_EQ(GraphForm::GetGraphTypeFromFileName("run"), GraphDetails::GraphTypeType::Histogram);
}

namespace {

// Loads the program's label files in a language for the lifetime of the object.
struct LabelLanguage {
    // The directory change ends with the constructor, while the loaded labels stay until the
    // destructor loads English, again from the resources directory.
    explicit LabelLanguage(const QString& language)
    {
        TestUtil::ScopedCurrentDir here(QStringLiteral(BRANTIX_SOURCE_DIR "/resources"));
        Languages::LoadLabelsByLanguage(language);
    }
    ~LabelLanguage()
    {
        TestUtil::ScopedCurrentDir here(QStringLiteral(BRANTIX_SOURCE_DIR "/resources"));
        Languages::LoadLabelsByLanguage(QStringLiteral("English"));
    }
};

} // namespace

TEST_F(GraphFormTest, EveryRegisteredControlHasItsLabelsInBothLanguages)
{
    PrintProperties p;
    GraphData d;
    d.AllocateDataLabels(2);
    PrintForm print(p);
    GraphDetailsForm details(d);
    QStringList keys;
    // The list type is spelled out because a QPointer and two unrelated form pointers share no
    // type that could be deduced.
    for (QWidget* w : std::initializer_list<QWidget*>{window, &print, &details}) {
        for (QObject* o : w->findChildren<QObject*>())
            if (!o->objectName().isEmpty())
                keys << o->objectName();
        // findChildren leaves out the widget it is called on, yet the names of both forms are
        // among the expected keys.
        keys << w->objectName();
    }
    // Each key must pass two checks: some object in the three windows bears the name, and the
    // label file has a text for it. A renamed control fails the first, a forgotten label the
    // second.
    const QStringList registered{
        "graphFileToolStripMenuItem", "graphOpenTsItem", "graphSaveTsItem", "graphExportToolStripMenuItem",
        "graphPrintTsItem", "graphPrintOptionsStripMenuItem", "graphPrintToolStripMenuItem",
        "graphPrintPreviewToolStripMenuItem", "graphPrintPageSetupToolStripMenuItem", "graphCloseTsItem",
        "graphColorsTsItem", "graphActionTsItem", "graphChangeGraphParametersTsItem",
        "manageErrorBarsToolStripMenuItem", "showErrorBarsToolStripMenuItem", "graphUpdateNowTsItem",
        "GraphDetailsForm", "graphdetTitlelbl", "graphdetAxislbl", "graphdetScalMetlbl", "graphdetSignDiglbl",
        "graphdetIntervalslbl", "graphdetXAxislbl", "graphdetYAxislbl", "graphdetBtnOK", "graphdetBtnCancel",
        "PrintForm", "printformSizegrp", "printformAutochkbx", "printformHeightlbl", "printformWidthlbl",
        "printformPosgrp", "printformManualrdb", "printformCenteredrdb", "printformTopLrdb", "printformTopRrdb",
        "printformBotLrdb", "printformBotRrdb", "printformBtnOK", "printformBtnCancel"};
    for (const char* language : {"English", "Français"}) {
        LabelLanguage lng(QString::fromUtf8(language));
        for (const QString& key : registered) {
            EXPECT_TRUE(keys.contains(key)) << key.toStdString();
            EXPECT_TRUE(Languages::Text(key).has_value()) << language << " " << key.toStdString();
        }
    }
}

TEST_F(GraphFormTest, FrenchRetitlesTheRegisteredControlsOnly)
{
    // The labels must be loaded before the windows below are built. Being declared first, this
    // object is also destroyed last, so English returns after those windows are gone.
    LabelLanguage lng(QStringLiteral("Français"));
    TestGraphWindow french(GraphForm::GraphTypeParameter::simpleGraph, GraphForm::GraphTypeComputation::Default);
    // The window lives on the stack, so Qt must not delete it when it is closed.
    french.setAttribute(Qt::WA_DeleteOnClose, false);
    french.RegisterTexts();
    EXPECT_EQ(french.graphFileToolStripMenuItem->title(), QString("&Fichier"));
    EXPECT_EQ(french.graphPrintPreviewToolStripMenuItem->text(), QString::fromUtf8("Aperçu..."));
    // This action and the tooltip below have no registered text and keep their English wording
    // under French labels.
    EXPECT_EQ(french.changeErrorbarColorToolStripMenuItem->text(), QString("Change color"));
    EXPECT_EQ(french.graphUpdateNowTsItem->toolTip(), QString("Refresh graphic!"));

    GraphData d;
    d.AllocateDataLabels(2);
    GraphDetailsForm form(d);
    EXPECT_EQ(form.windowTitle(), QString::fromUtf8("Paramètres du graphique"));
    EXPECT_EQ(form.graphdetBtnCancel->text(), QString("Annuler"));
    // The column heads label3 and label5 and the axis name Y1 are not registered either, so they
    // read the same in both languages.
    EXPECT_EQ(form.findChild<QLabel*>("label3")->text(), QString("Minimum"));
    EXPECT_EQ(form.findChild<QLabel*>("label5")->text(), QString("Auto"));
    EXPECT_EQ(form.Rows()[1].labelAxisName->text(), QString("Y1"));
}
