/*
 * Builds histogram windows from small text files in a temporary directory and checks loading, grid
 * layout, menus, dialogs and the pictures kept per cell. A test usually writes its data, makes a
 * window through a fixture helper that also calls Load, and then reads the window's status, cells
 * and menu items. User answers are set up before the step that needs them: hooks stand in for the
 * value choice and the size question, and queued lambdas act inside other dialogs. Hooks and the
 * language are shared by the whole process, so what a test changes there has to be put back before
 * the next one runs.
 */
#include "BarGraphParametersForm.h"
#include "DataUtilities.h"
#include "HistogramGraphForm.h"
#include "LanguageHelper.h"
#include "Languages.h"
#include "ScriptedDialogs.h"
#include "SliderSelector.h"
#include "TestUtil.h"
#include "Trace.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QSlider>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Kelvo;
using Histogram::DataUtilities;
using Histogram::HistogramData;
using Shape = GraphDetails::GraphTypeParameter;
using Computation = GraphDetails::GraphTypeComputation;

namespace {

// Holds the scripted dialogs, the temporary directory and the collected trace lines. Windows are
// locals of the test bodies, so they are destroyed before these members and can use them for their
// whole life.
class HistogramGraphFormTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The listener captures this fixture, so TearDown has to remove it by its handle. Left
        // registered, it would write into a destroyed trace list during the next test.
        handle = Platform::Trace::AddListener([this](const QString& line) { trace << line; });
        // Everything chosen, unless a test answers otherwise.
        DataUtilities::SetChooseValuesHook([](QWidget*, HistogramData&) { return true; });
        // An empty asker leaves the size question to the window's own dialog, which the slider
        // test relies on.
        HistogramGraphForm::SetSizeAsker({});
    }
    void TearDown() override
    {
        Platform::Trace::RemoveListener(handle);
        // Hooks set by a test may capture its locals by reference, which are gone by now, so both
        // are replaced with empty ones.
        DataUtilities::SetChooseValuesHook({});
        HistogramGraphForm::SetSizeAsker({});
    }

    std::unique_ptr<HistogramGraphForm> single(const QString& path)
    {
        // Construction and loading are separate steps: the constructor only receives the path, and
        // the value hook has to be in place before Load runs.
        auto w = std::make_unique<HistogramGraphForm>(Shape::density, path, 0, Computation::Default);
        w->Load();
        return w;
    }
    std::unique_ptr<HistogramGraphForm> average(const QStringList& files)
    {
        auto w = std::make_unique<HistogramGraphForm>(Shape::density, files, 0, Computation::Average);
        w->Load();
        return w;
    }
    QString write(const QString& name, const QByteArray& text)
    {
        const QString path = dir.filePath(name);
        // EXPECT rather than ASSERT, because a fatal assertion returns without a value and this
        // helper has to return the path.
        EXPECT_TRUE(TestUtil::writeBytes(path, text));
        return path;
    }

    ScriptedDialogs dialogs;
    QTemporaryDir dir;
    QStringList trace;
    int handle = 0;
};

// Each row is a year, a species and one value for each of the two classes. A has year 1 only, B
// and C have years 1 and 2, which gives five filled cells in a grid of three columns and two rows.
const QByteArray threeSpecies = "Year Species& 0@10 10@20 Histogram=DBH Units=Trees/ha\n"
                                "1 A 1 2\n1 B 3 4\n2 B 5 6\n1 C 7 8\n2 C 9 10\n";

// Reduces the recorded messages to their texts, in the order shown, so that a whole sequence can
// be compared with one list.
QStringList texts(const std::vector<ScriptedDialogs::Message>& messages)
{
    QStringList out;
    for (const auto& m : messages)
        out << m.text;
    return out;
}

} // namespace

TEST_F(HistogramGraphFormTest, ALoadedWindowShowsItsGridAndNamesItsGraph)
{
    const auto w = single(write("h.txt", threeSpecies));
    EXPECT_EQ(w->DataLoadStatus(), 1);
    ASSERT_NE(dynamic_cast<HistogramDisplayData*>(w->GraphDetails()), nullptr);
    EXPECT_EQ(w->windowTitle(), "Species Histogram");
    EXPECT_TRUE(trace.contains("Graph Species Histogram created.")) << trace.join('|').toStdString();
    EXPECT_TRUE(dialogs.messages.empty());

    // 620 x 300 cells, B and C with two times each.
    EXPECT_EQ(w->Cells().size(), 5u);
    // The first index is the species column and the second the time row: {2, 1} starts at x = 2 *
    // 620 = 1240 and y = 1 * 300. The control is sized for the full grid, including the empty
    // place under A.
    EXPECT_EQ(w->CellRect({2, 1}), QRect(1240, 300, 620, 300));
    EXPECT_EQ(w->HistogramControl()->widget()->size(), QSize(3 * 620, 2 * 300));
    EXPECT_EQ(w->CellPicture({1, 1}).size(), QSize(620, 300));
    EXPECT_TRUE(w->CellPicture({0, 1}).isNull()); // A has one time only

    QStringList colors;
    for (QAction* a : w->graphColorsTsItem->actions())
        colors << a->text();
    EXPECT_EQ(colors, (QStringList{"A", "B", "C"}));
    EXPECT_TRUE(w->graphChangebarParametersTsItem->isVisible());
    // These entries are present but disabled in a histogram window. The object name is added to
    // the message because the loop would otherwise not tell which entry failed.
    for (QAction* off : {w->graphOpenTsItem, w->graphSaveTsItem, w->graphExportToolStripMenuItem,
                         w->graphPrintTsItem->menuAction(), w->graphChangeGraphParametersTsItem})
        EXPECT_FALSE(off->isEnabled()) << off->objectName().toStdString();
    for (QAction* on : {w->graphCloseTsItem, w->changeGraphSizeItem, w->graphUpdateNowTsItem})
        EXPECT_TRUE(on->isEnabled());

    // Larger cells move the cells; redraws leave the status as it was.
    w->SetGraphSize(700, 400);
    // The same cell now starts at 2 * 700 and 1 * 400, and the grid grows to 3 * 700 by 2 * 400.
    EXPECT_EQ(w->CellRect({2, 1}), QRect(1400, 400, 700, 400));
    EXPECT_EQ(w->HistogramControl()->widget()->size(), QSize(2100, 800));
    w->graphUpdateNowTsItem->trigger();
    EXPECT_EQ(w->DataLoadStatus(), 1);
}

TEST_F(HistogramGraphFormTest, LoadOutcomes)
{
    const QString good = write("good.txt", threeSpecies);
    const QString bad = write("bad.txt", "Year Species& 0@10 Histogram=DBH Units=u\n1 A\n");
    const QString missing = dir.filePath("none.txt");
    // One load and what it leaves behind. The status and the graph are separate columns because
    // they do not follow each other: a cancelled choice ends with status 0 and still has a
    // document, while a missing file ends with status 0 and has none.
    struct Case {
        const char* name;
        QStringList files;
        bool average;
        std::function<bool(QWidget*, HistogramData&)> choice;
        int status;
        bool graph;
        QStringList messages;
    };
    // Accepts the dialog with no time selected. This differs from cancel: returning true lets the
    // load go on until it finds no data, which gives status -1 and a message, while returning
    // false ends it silently with status 0.
    const auto nothing = [](QWidget*, HistogramData& d) {
        d.SetSelectedTimeValues({});
        return true;
    };
    const auto cancel = [](QWidget*, HistogramData&) { return false; };
    const auto all = [](QWidget*, HistogramData&) { return true; };
    const QString noData = "There is no data corresponding to the given variable values.";
    const QString notFound = QStringLiteral("Could not find file '%1'.");
    const Case cases[] = {
        {"cancelled choice", {good}, false, cancel, 0, true, {}},
        {"choice without data", {good}, false, nothing, -1, false, {noData}},
        {"average choice without data", {good, good}, true, nothing, -1, false, {noData}},
        {"missing file", {missing}, false, all, 0, false,
         {"The data file " + missing + " cannot be found.", notFound.arg(missing)}},
        // The missing file is named also when the merge meets it.
        {"missing file in an average", {good, missing}, true, all, 0, false,
         {"The data file " + missing + " cannot be found.", notFound.arg(missing)}},
        {"invalid file", {bad}, false, all, 0, false, {"The file " + bad + " is not in a valid file format."}},
        {"average", {good, good}, true, all, 1, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The recorders belong to the fixture and collect across cases, so both are emptied to
        // keep one case's messages and trace lines out of the next comparison.
        dialogs.messages.clear();
        trace.clear();
        // Has to come before the window is made, since both helpers call Load straight away and
        // the choice is asked for during it.
        DataUtilities::SetChooseValuesHook(c.choice);
        const auto w = c.average ? average(c.files) : single(c.files.first());
        EXPECT_EQ(w->DataLoadStatus(), c.status);
        EXPECT_EQ(w->GraphDetails() != nullptr, c.graph);
        EXPECT_EQ(texts(dialogs.messages), c.messages);
        for (const auto& m : dialogs.messages)
            EXPECT_EQ(m.caption, "Error");
        // The creation line is tied to status 1. The cancelled case has a document too, but must
        // not announce a graph.
        EXPECT_EQ(trace.contains("Graph Species Histogram created."), c.status == 1);
    }
    // A cancelled choice keeps the provisional document.
    DataUtilities::SetChooseValuesHook(cancel);
    // The temporary window lives until the end of the comparison, so reading the title through its
    // document is valid here. A pointer kept past this statement would dangle.
    EXPECT_EQ(single(good)->GraphDetails()->Details().TitleOfForm(), "Input File : good.txt");
    // The reason of an invalid file, with its line, reaches the log.
    DataUtilities::SetChooseValuesHook(all);
    trace.clear();
    // The window is dropped at once; only the trace lines written during its load matter.
    single(bad);
    EXPECT_TRUE(trace.join('\n').contains("line 2")) << trace.join('|').toStdString();
}

TEST_F(HistogramGraphFormTest, AnAverageWindowAveragesAndSwitchesItsErrorBars)
{
    // The two files differ in a single value, 2 against 4. The mean is 3 and each value lies 1
    // away from it, so the expected deviation is 1 and not the sample standard deviation of about
    // 1.41.
    const QString a = write("a.txt", "Year Species& 0@10 Histogram=DBH Units=u\n1 A 2\n");
    const QString b = write("b.txt", "Year Species& 0@10 Histogram=DBH Units=u\n1 A 4\n");
    const auto w = average({a, b});
    ASSERT_EQ(w->DataLoadStatus(), 1);
    EXPECT_TRUE(w->IsAverage());
    EXPECT_TRUE(QFile::exists(w->MergedFilePath()));
    const auto& cell = *w->Cells().at({0, 0});
    // The mean is read from column 1 of the data items but its deviation from column 0: the
    // deviations are shifted one column to the left of the values they belong to.
    EXPECT_DOUBLE_EQ(cell.DataItems()(0, 1), 3.0);
    EXPECT_DOUBLE_EQ(cell.Deviations()(0, 0), 1.0);

    // Before the first click only the switch itself is offered. The colour item appears and
    // disappears with the bars, and the similarly named showErrorBarsToolStripMenuItem stays
    // hidden in this window.
    EXPECT_TRUE(w->histogramShowErrorBarsItem->isVisible());
    EXPECT_EQ(w->histogramShowErrorBarsItem->text(), "Show error bars");
    EXPECT_FALSE(w->histogramChangeErrorBarColorItem->isVisible());
    EXPECT_FALSE(w->showErrorBarsToolStripMenuItem->isVisible());
    w->histogramShowErrorBarsItem->trigger();
    EXPECT_TRUE(w->ErrorBarsShown());
    EXPECT_EQ(w->histogramShowErrorBarsItem->text(), "Hide error bar...");
    EXPECT_TRUE(w->histogramChangeErrorBarColorItem->isVisible());

    // A colour chosen becomes the pen; a cancelled choice keeps it and still redraws.
    dialogs.colorAnswers.push_back(QColor(0, 200, 0));
    w->histogramChangeErrorBarColorItem->trigger();
    EXPECT_EQ(w->pen().color(), QColor(0, 200, 0));
    // Taken with the bars shown in the chosen colour. It serves twice: the cancelled choice must
    // reproduce it exactly, and hiding the bars must give a different picture.
    const QImage before = w->CellPicture({0, 0});
    w->histogramChangeErrorBarColorItem->trigger();
    EXPECT_EQ(w->pen().color(), QColor(0, 200, 0));
    EXPECT_EQ(w->CellPicture({0, 0}), before);

    w->histogramShowErrorBarsItem->trigger();
    EXPECT_FALSE(w->ErrorBarsShown());
    EXPECT_EQ(w->histogramShowErrorBarsItem->text(), "Show error bar...");
    EXPECT_FALSE(w->histogramChangeErrorBarColorItem->isVisible());
    EXPECT_NE(w->CellPicture({0, 0}), before);
}

// Follows a setting through two places: the document, which the dialog writes while a slider
// moves, and the copy each cell was drawn with, which changes only on a redraw.
TEST_F(HistogramGraphFormTest, BarParametersChangeTheDocumentAtOnceAndThePicturesAfterOk)
{
    const auto w = single(write("h.txt", threeSpecies));
    auto& doc = *w->GraphDetails();
    // The lambda runs inside the trigger below, while the dialog is open, which is how it can see
    // the document change before the dialog closes. Its return value becomes the dialog's result.
    dialogs.execAnswers.push_back([&](QDialog& d) {
        auto& form = dynamic_cast<BarGraphParametersForm&>(d);
        // The slider counts in thousandths of the bar width factor: 600 stands for 0.6, and moving
        // it to 250 must give 0.25. The line step slider is taken as it is, so 9 means 9.
        EXPECT_EQ(form.trackBar1->value(), 600);
        EXPECT_EQ(form.trackBar2->value(), 4);
        EXPECT_FALSE(form.barparamLineschkbx->isChecked());
        // The line step can only be moved while lines are switched on; ticking the box enables its
        // slider at once.
        EXPECT_FALSE(form.trackBar2->isEnabled());
        form.trackBar1->setValue(250);
        EXPECT_DOUBLE_EQ(doc.Details().Factor(), 0.25);
        form.barparamLineschkbx->setChecked(true);
        EXPECT_TRUE(doc.Details().Lines());
        EXPECT_TRUE(form.trackBar2->isEnabled());
        form.trackBar2->setValue(9);
        EXPECT_EQ(doc.Details().LineStep(), 9);
        return int(QDialog::Rejected); // the close box
    });
    w->graphChangebarParametersTsItem->trigger();
    // Closed without OK: the settings stay, the pictures wait for the next redraw.
    EXPECT_DOUBLE_EQ(doc.Details().Factor(), 0.25);
    // The cell still holds the factor it was drawn with, while the document already has 0.25.
    EXPECT_DOUBLE_EQ(w->Cells().at({0, 0})->Details().Factor(), 0.6);
    w->graphUpdateNowTsItem->trigger();
    EXPECT_DOUBLE_EQ(w->Cells().at({0, 0})->Details().Factor(), 0.25);
    EXPECT_EQ(w->Cells().at({0, 0})->Details().LineStep(), 9);

    dialogs.execAnswers.push_back([](QDialog& d) {
        auto& form = dynamic_cast<BarGraphParametersForm&>(d);
        // The dialog starts from the document's value, so the setting left by the closed dialog
        // shows up again as 250.
        EXPECT_EQ(form.trackBar1->value(), 250);
        form.trackBar1->setValue(1000);
        // Clicking OK closes the dialog with a result, which is then handed on. No refresh follows
        // below: accepting has to redraw the cells by itself, with 1000 giving a factor of 1.0.
        form.barparamBtnOK->click();
        return int(d.result());
    });
    w->graphChangebarParametersTsItem->trigger();
    EXPECT_DOUBLE_EQ(w->Cells().at({0, 0})->Details().Factor(), 1.0);
}

TEST_F(HistogramGraphFormTest, TheSizeDialogOffersTheClientAreaAndCancelChangesNothing)
{
    const auto w = single(write("h.txt", threeSpecies));
    const HistogramGraphForm::SizeRequest r = w->GraphSizeRequest();
    EXPECT_EQ(r.title, "Graph Size");
    EXPECT_EQ(r.widthTitle, "Width");
    EXPECT_EQ(r.heightTitle, "Height");
    // The lower limits are fixed and the upper ones are the window's current client size. The
    // current width is passed on unclamped: 620 lies above the maximum of 539.
    EXPECT_EQ(r.minWidth, 500);
    EXPECT_EQ(r.maxWidth, w->width());
    EXPECT_EQ(r.width, 620);
    EXPECT_EQ(r.minHeight, 200);
    EXPECT_EQ(r.maxHeight, w->height());
    EXPECT_EQ(r.height, 300);
    // The window opens at its minimum size: 539 x 307 of client area.
    EXPECT_EQ(w->size(), QSize(539, 307));
    // A language other than English and French has no texts for them.
    const QString language = Helper::LanguageHelper::Language();
    Helper::LanguageHelper::setLanguage("Deutsch");
    const HistogramGraphForm::SizeRequest other = w->GraphSizeRequest();
    EXPECT_TRUE(other.title.isEmpty() && other.widthTitle.isEmpty() && other.heightTitle.isEmpty());
    EXPECT_TRUE(HistogramGraphForm::NoValuesText.Value().isEmpty());
    Helper::LanguageHelper::setLanguage(language);

    std::optional<QSize> answer;
    // The asker reads answer by reference at each click, so one hook serves both: empty means
    // cancelled, and the value assigned later means OK with 620 x 250.
    HistogramGraphForm::SetSizeAsker([&](QWidget*, const HistogramGraphForm::SizeRequest&) { return answer; });
    w->changeGraphSizeItem->trigger();
    EXPECT_EQ(w->HistogramWidth(), 620);
    answer = QSize(620, 250);
    w->changeGraphSizeItem->trigger();
    EXPECT_EQ(w->HistogramHeight(), 250);
    // The new height has to reach the pictures as well as the stored size, so accepting the
    // question must redraw the cells.
    EXPECT_EQ(w->CellPicture({1, 1}).size(), QSize(620, 250));
}

// Twenty species with fifty years each make 1000 cells, enough to check that the number of kept
// pictures follows a memory limit and not the size of the grid.
TEST_F(HistogramGraphFormTest, AManyCellGridKeepsABoundedNumberOfPictures)
{
    QByteArray text = "Year Species& 0@10 10@20 20@30 Histogram=DBH Units=u\n";
    for (int s = 0; s < 20; ++s)
        for (int t = 0; t < 50; ++t)
            text += QByteArray::number(2000 + t) + " S" + QByteArray::number(s) + " 1 2 3\n";
    const auto w = single(write("grid.txt", text));
    ASSERT_EQ(w->Cells().size(), 1000u);
    // A picture takes 620 * 300 * 4 = 744000 bytes at four bytes a pixel. The integer division
    // rounds down, so the bound counts whole pictures that fit in the cache.
    const int most = int(HistogramGraphForm::PictureCacheBytes / (620 * 300 * 4));
    EXPECT_LE(w->KeptPictureCount(), most);
    // A cell that is not kept is drawn when it is asked for; the oldest kept one then goes.
    EXPECT_EQ(w->CellPicture({19, 49}).size(), QSize(620, 300));
    EXPECT_LE(w->KeptPictureCount(), most);
    // Asking twice must give equal images, whether a picture was kept or had to be drawn again.
    EXPECT_EQ(w->CellPicture({0, 0}), w->CellPicture({0, 0}));
}

TEST_F(HistogramGraphFormTest, ASavedGraphFileIsRefused)
{
    // A try block instead of EXPECT_THROW, because the text is checked too: it has to name the
    // refused file and the menu path for making the graph anew. The failure line is reached only
    // if the constructor returns.
    try {
        HistogramGraphForm w(QStringLiteral("/data/old.kelvohist"));
        ADD_FAILURE() << "a window was made";
    } catch (const std::runtime_error& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains("/data/old.kelvohist"));
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains("Graphs > Histogram"));
    }
}

TEST_F(HistogramGraphFormTest, ItsTextsComeFromTheLabelFileInEachLanguage)
{
    // The resources directory is the current one for the whole test, since the label file is
    // loaded by language name and without a path.
    TestUtil::ScopedCurrentDir here(QStringLiteral(BRANTIX_SOURCE_DIR "/resources"));
    const auto w = single(write("h.txt", threeSpecies));
    GraphData doc;
    // The dialog is never executed; it only has to exist, like the window, before the labels are
    // applied. It works on a document declared before it, which therefore outlives it.
    BarGraphParametersForm bar(doc, nullptr);
    const struct {
        const char* language;
        QString size, barItem, barTitle, width, lines, step;
    } expected[] = {
        {"English", "Change graph size...", "Change &bar parameters...", "Bar Parameters", "Bar width:", "Lines",
         "Line step:"},
        {"Fran\u00E7ais", "Changer la taille des graphiques...", "Changer les param\u00E8tres des &barres...",
         "Param\u00E8tres des barres", "Largeur des barres :", "Lignes", "Pas des lignes :"},
    };
    for (const auto& e : expected) {
        SCOPED_TRACE(e.language);
        // Loading fills the label table and applying writes it to the existing widgets, so the
        // order matters. The language name is held as UTF-8 bytes and has to be decoded for its
        // accented letter.
        Languages::LoadLabelsByLanguage(QString::fromUtf8(e.language));
        Languages::ApplyLng();
        EXPECT_EQ(w->changeGraphSizeItem->text(), e.size);
        EXPECT_EQ(w->graphChangebarParametersTsItem->text(), e.barItem);
        EXPECT_EQ(bar.windowTitle(), e.barTitle);
        EXPECT_EQ(bar.barparamBarwlbl->text(), e.width);
        EXPECT_EQ(bar.barparamLineschkbx->text(), e.lines);
        EXPECT_EQ(bar.barparamLineStplbl->text(), e.step);
        EXPECT_EQ(bar.barparamBtnOK->text(), "Ok");
    }
    // The error-bar items are not in the label table: their texts stay English.
    EXPECT_EQ(w->histogramShowErrorBarsItem->text(), "Show error bars");
    EXPECT_TRUE(dialogs.messages.empty());
    // The label table outlasts this test, so the English one is loaded back for those that follow.
    Languages::LoadLabelsByLanguage(QStringLiteral("English"));
}

// Drives the window's own size dialog, with no asker set, and checks how far its sliders reach and
// what each way of closing it does.
TEST_F(HistogramGraphFormTest, TheSliderDialogSetsTheSizeAndCancelKeepsIt)
{
    const auto w = single(write("h.txt", threeSpecies));
    struct Case {
        const char* name;
        // An empty value leaves that slider alone, which is different from moving it to the place
        // where it already stands.
        std::optional<int> moveWidthTo, moveHeightTo;
        bool ok;
        QSize size;
    };
    // The window's client area is 539 x 307: the starting width 620 lies above the width range.
    const Case cases[] = {
        {"OK without moving keeps a start outside the range", {}, {}, true, QSize(620, 300)},
        {"moved, then Cancel", 510, 250, false, QSize(620, 300)},
        {"moved, then OK", 510, 250, true, QSize(510, 250)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs.execAnswers.push_back([&](QDialog& d) {
            EXPECT_EQ(d.windowTitle(), "Graph Size");
            // The sliders are told apart by title: the one called Width is the width, and
            // whichever remains is taken as the height.
            const QList<Helper::SliderSelector*> sliders = d.findChildren<Helper::SliderSelector*>();
            EXPECT_EQ(sliders.size(), 2);
            Helper::SliderSelector* width = nullptr;
            Helper::SliderSelector* height = nullptr;
            for (Helper::SliderSelector* s : sliders)
                (s->Title() == "Width" ? width : height) = s;
            // A failed EXPECT does not stop the lambda, and ASSERT cannot be used in a function
            // that returns int. This return keeps the lines below from following a null pointer.
            if (!width || !height)
                return int(QDialog::Rejected);
            EXPECT_LT(d.layout()->indexOf(height), d.layout()->indexOf(width)); // height above width
            // The ranges come from the size request: 500 to the client width 539, and 200 to the
            // client height 307.
            EXPECT_EQ(width->trackBar->minimum(), 500);
            EXPECT_EQ(width->trackBar->maximum(), 539);
            EXPECT_EQ(height->trackBar->minimum(), 200);
            EXPECT_EQ(height->trackBar->maximum(), 307);
            if (c.moveWidthTo)
                width->trackBar->setValue(*c.moveWidthTo);
            if (c.moveHeightTo)
                height->trackBar->setValue(*c.moveHeightTo);
            d.done(c.ok ? QDialog::Accepted : QDialog::Rejected);
            return d.result();
        });
        w->changeGraphSizeItem->trigger();
        EXPECT_EQ(QSize(w->HistogramWidth(), w->HistogramHeight()), c.size);
        // All cases share one window, so the size goes back to 620 x 300; the next case expects to
        // start from there.
        w->SetGraphSize(620, 300);
    }
}
