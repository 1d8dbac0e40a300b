/*
 * Checks that a graph document can be turned into a binary stream and read back without loss, and
 * that damaged or odd streams end in a GraphFileError. Two sources feed the tests: fullDocument
 * fills a GraphData in memory, while platformStream writes a stream record by record, altered
 * where a Variant says so. The bytes reach the reader from memory, through a device or by way of a
 * file on disk. Object ids tie the hand-made streams together, so a changed id, member list or
 * count must be carried through to the references and values that rely on it. Later tests save
 * under a file size limit and compare fixture files with the streams built here.
 */
#include "GraphData.h"
#include "GraphDataFile.h"
#include "GraphFile.h"
#include "Nrbf.h"
#include "TestUtil.h"

#include <QBuffer>
#include <QDir>
#include <csignal>
#include <sys/resource.h>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>

using namespace Kelvo;
using Platform::Color;

namespace {

// A document with every member away from its default.
GraphData fullDocument()
{
    GraphData g;
    g.AllocateDataLabels(4);
    // The third label is a null string, not an empty one, so that the round trip has to keep the
    // two apart.
    g.DataLabels() = {"Year", "Volume", QString(), "Basal area"};
    auto& items = g.Details().Items;
    for (int i = 0; i < 4; ++i) {
        items[i].LabelName = g.DataLabels()[i];
        items[i].Selected = i != 2;
        // Gives the styles -1, 0, 1 and 2, the same four that platformStream uses; the reader is
        // expected to refuse 5.
        items[i].LineStyle = i - 1;
    }
    items[1].AutoScaling = false;
    items[1].ScaleMin = -2.5;
    items[1].ScaleMax = 1e300;
    items[1].TraceColor = Color::FromArgb(255, 12, 34, 56);
    items[3].TraceColor = Color::FromKnownColor(Color::Black + 2); // Blue, by name
    // A NaN has to survive as well. It is unequal to itself, which is why expectSame compares the
    // scale limits by their bits.
    items[3].ScaleMin = std::nan("");
    g.AllocateDataItems(11, 4);
    for (int r = 0; r < 11; ++r) {
        g.DataItems()[r][0] = 2000 + r;
        // The thirds have no exact binary form, so a value that lost digits on its way through the
        // file would fail the exact comparison. The first column holds the years 2000 to 2010, in
        // line with YearMin and YearMax below.
        for (int c = 1; c < 4; ++c)
            g.DataItems()[r][c] = r * 10.25 + c / 3.0;
    }
    // Has as many rows as the table but one column less, three against four.
    DoubleTable dev(11, 3);
    for (int r = 0; r < 11; ++r)
        for (int c = 0; c < 3; ++c)
            dev[r][c] = std::sqrt(double(r + c));
    g.SetDeviations(dev);
    g.SetShowErrorBars(true);
    g.SetYrsIntrvls(5);
    g.SetYearMin(2000);
    g.SetYearMax(2010);
    // Deliberately out of order: a reader or writer that sorted the years would be noticed.
    g.SetErrorBarsYear({2005, 2010, 2000});
    g.SetVarName("DBH");
    g.NumberTypeLine() = {2, 0, 3, 1, 2, 0};
    g.AllocateLeftMarg();
    GraphDetails& d = g.Details();
    d.SetTitle(" Volume per year ");
    d.SetTitleOfForm("Input file : run1_average_tempfile.txt");
    d.SetFactor(0.35);
    d.SetLineStep(7);
    d.SetLines(true);
    d.TicksX = 4;
    d.TicksY = 12;
    d.BackgroundColor = Color::FromKnownColor(Color::White);
    d.ForeColor = Color::FromArgb(128, 1, 2, 3);
    return g;
}

// Compares two documents through their accessors. A new member of GraphData, GraphDetails or
// GraphItemDetails needs a line here, or the round trip tests will not notice when it is lost.
void expectSame(const GraphData& a, const GraphData& b)
{
    EXPECT_EQ(a.DataLabels(), b.DataLabels());
    // QString treats a null and an empty string as equal, so the comparison above cannot tell them
    // apart; isNull can.
    for (qsizetype i = 0; i < a.DataLabels().size(); ++i)
        EXPECT_EQ(a.DataLabels()[i].isNull(), b.DataLabels()[i].isNull()) << i;
    EXPECT_EQ(a.DataItems(), b.DataItems());
    EXPECT_EQ(a.Deviations(), b.Deviations());
    EXPECT_EQ(a.ShowErrorBars(), b.ShowErrorBars());
    EXPECT_EQ(a.ErrBarsIntrvls(), b.ErrBarsIntrvls());
    EXPECT_EQ(a.YrsIntrvls(), b.YrsIntrvls());
    EXPECT_EQ(a.Nbroferrorbar(), b.Nbroferrorbar());
    EXPECT_EQ(a.YearMin(), b.YearMin());
    EXPECT_EQ(a.YearMax(), b.YearMax());
    EXPECT_EQ(a.ErrorBarsYear(), b.ErrorBarsYear());
    EXPECT_EQ(a.StdDeviations(), b.StdDeviations());
    EXPECT_EQ(a.VarName(), b.VarName());
    EXPECT_EQ(a.NumberTypeLine(), b.NumberTypeLine());
    EXPECT_EQ(a.IntegerDigitsCountLine(), b.IntegerDigitsCountLine());
    const GraphDetails& x = a.Details();
    const GraphDetails& y = b.Details();
    EXPECT_EQ(x.Title(), y.Title());
    EXPECT_EQ(x.HasTitleOfForm(), y.HasTitleOfForm());
    EXPECT_EQ(x.TitleOfForm(), y.TitleOfForm());
    EXPECT_EQ(x.Factor(), y.Factor());
    EXPECT_EQ(x.LineStep(), y.LineStep());
    EXPECT_EQ(x.Lines(), y.Lines());
    EXPECT_EQ(x.GraphType, y.GraphType);
    EXPECT_EQ(x.TicksX, y.TicksX);
    EXPECT_EQ(x.TicksY, y.TicksY);
    EXPECT_EQ(x.BackgroundColor, y.BackgroundColor);
    EXPECT_EQ(x.ForeColor, y.ForeColor);
    // The loop below indexes both lists by the size of the first, so a difference in size must
    // stop here. ASSERT_EQ leaves this helper only; the calling test goes on.
    ASSERT_EQ(x.Items.size(), y.Items.size());
    for (qsizetype i = 0; i < x.Items.size(); ++i) {
        const GraphItemDetails& p = x.Items[i];
        const GraphItemDetails& q = y.Items[i];
        EXPECT_EQ(p.LabelName, q.LabelName) << i;
        EXPECT_EQ(p.Selected, q.Selected) << i;
        EXPECT_EQ(p.AutoScaling, q.AutoScaling) << i;
        // Compared as bit patterns: two NaNs with the same bits count as equal, and 0.0 and -0.0
        // as different.
        EXPECT_EQ(std::bit_cast<quint64>(p.ScaleMin), std::bit_cast<quint64>(q.ScaleMin)) << i;
        EXPECT_EQ(std::bit_cast<quint64>(p.ScaleMax), std::bit_cast<quint64>(q.ScaleMax)) << i;
        EXPECT_EQ(p.TraceColor, q.TraceColor) << i;
        EXPECT_EQ(p.LineStyle, q.LineStyle) << i;
    }
}

} // namespace

// Goes through a real file, saved by GraphFile and opened by GraphDataFile. The colour checks
// after expectSame look at the values themselves: a colour given by its parts must yield those
// parts, and a named one must still know its name.
TEST(GraphFileRoundTrip, EveryMemberComesBack)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("g.kelvoline");
    const GraphData g = fullDocument();
    GraphFile::SaveGraphData(g, path);
    const std::unique_ptr<GraphData> back = GraphDataFile::OpenGraphData(path);
    ASSERT_TRUE(back);
    expectSame(g, *back);
    EXPECT_EQ(back->Details().Items[1].TraceColor.ToQColor(), QColor(12, 34, 56));
    EXPECT_TRUE(back->Details().Items[3].TraceColor.IsKnownColor());
    EXPECT_EQ(back->Details().Items[3].TraceColor.Name(), QString("Blue"));
    EXPECT_TRUE(back->Details().Items[0].TraceColor.IsKnownColor());
}

// The other extreme from fullDocument: nothing is set, so the empty lists and tables and the
// absent form title have to be written and read too. No file is involved.
TEST(GraphFileRoundTrip, NewDocumentComesBack)
{
    const GraphData g;
    const std::unique_ptr<GraphData> back = GraphFile::FromBytes(GraphFile::ToBytes(g));
    expectSame(g, *back);
    EXPECT_FALSE(back->Details().HasTitleOfForm());
}

// ---------------------------------------------------------------------------------------------
// Streams assembled by hand in the layout of the platform's serializer.

#include "NrbfBytes.h"

namespace {

using B = NrbfBytes;
// Text of library record 2, to which the program's own classes refer.
// AnyVersionOfTheProgramLibrary searches the finished stream for exactly these bytes.
const QString kLib = "BRANTIX, Version=1.0.6884.24866, Culture=neutral, PublicKeyToken=null";
const QString kDrawing = "System.Drawing, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b03f5f7f11d50a3a";
// Serves twice: as the declared type of the member errorBarsYear and as the class name of the list
// record itself. The two must agree.
const QString kListInt = "System.Collections.Generic.List`1[[System.Int32, mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089]]";
const QString kListDouble = "System.Collections.Generic.List`1[[System.Double, mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089]]";

// What a hostile or odd variant changes in the stream below.
struct Variant {
    // The defaults of this struct give a stream that is read without complaint, so a test that
    // changes one field knows what caused the refusal. The document object itself keeps the id 1
    // whatever is set here; only the header changes.
    std::int32_t rootId = 1;
    bool longNullRun = false;           // ObjectNullMultiple instead of ObjectNullMultiple256
    bool itemMembersReordered = false;
    QString detailsClass = "Kelvo.GraphDetails";
    bool labelsAsObjectArray = false;   // a record kind a graph file does not hold
    // Changes the declared count only. Three rows of values are written in any case, so a larger
    // number claims bytes that belong to later records or lie past the end.
    std::int32_t tableRows = 3;         // rows of dataItems as declared
    std::int32_t itemsRef = 19;         // what GraphDetails.Items refers to
    std::int32_t firstItemRef = 22;     // first element of the item array
    // The last item refers to string 13 whatever is set here. With 12 the string takes the id that
    // "Year" already has.
    std::int32_t volId = 13;            // id of the string "Vol"
    std::uint8_t ticksXType = B::PInt32;
    // The array behind the list has 4 places, so sizes from 0 to 4 can be met.
    std::int32_t listSize = 2;
    std::int32_t labelCount = 4;        // places in dataLabels
    std::int32_t lineStyle = 2;         // of the last item
    bool colorByReference = false;      // the background colour as a reference instead of in place
};

// Writes one item record. The first call must come first and use the id 22: it carries the class
// name and member list, and later calls point back to 22 instead of repeating them. The colour
// likewise borrows the member list of record -20, which platformStream has to write before it gets
// here.
void item(B& b, bool first, std::int32_t id, std::int32_t labelRef, bool selected, std::int32_t colorId,
          bool namedBlack, std::int32_t lineStyle, bool reordered)
{
    if (first) {
        if (reordered) {
            // The same seven members in reverse. A reader that went by position instead of by name
            // would put the values in the wrong places.
            b.classRecord(id, "Kelvo.GraphItemDetails",
                          {B::prim("LineStyle", B::PInt32), B::cls("TraceColor", "System.Drawing.Color", 16),
                           B::prim("ScaleMax", B::PDouble), B::prim("ScaleMin", B::PDouble),
                           B::prim("AutoScaling", B::PBool), B::prim("Selected", B::PBool), B::str("LabelName")},
                          2);
        } else {
            b.classRecord(id, "Kelvo.GraphItemDetails",
                          {B::str("LabelName"), B::prim("Selected", B::PBool), B::prim("AutoScaling", B::PBool),
                           B::prim("ScaleMin", B::PDouble), B::prim("ScaleMax", B::PDouble),
                           B::cls("TraceColor", "System.Drawing.Color", 16), B::prim("LineStyle", B::PInt32)},
                          2);
        }
    } else {
        b.classWithId(id, 22);
    }
    auto color = [&] {
        // Member order is name, value, knownColor, state. A named colour leaves the value 0 and
        // has state 1 with its number; one given by parts has state 2 with the parts in the value,
        // so 0xFF102030 is alpha 255 and red, green, blue 0x10, 0x20, 0x30.
        b.classWithId(colorId, -20).null();
        if (namedBlack)
            b.i64(0).i16(35).i16(1);
        else
            b.i64(0xFF102030).i16(0).i16(2);
    };
    // The stream has no names beside the values, so they must follow the order declared in the
    // record of the first item, for the later items too.
    if (reordered) {
        b.i32(lineStyle);
        color();
        b.f64(GraphItemDetails::NullScaleMax).f64(GraphItemDetails::NullScaleMin).boolean(true).boolean(selected).ref(labelRef);
    } else {
        b.ref(labelRef).boolean(selected).boolean(true).f64(GraphItemDetails::NullScaleMin).f64(GraphItemDetails::NullScaleMax);
        color();
        b.i32(lineStyle);
    }
}

// A document of 4 columns (Year, two empty labels, Vol), 3 rows, in the platform's layout.
QByteArray platformStream(const Variant& v = Variant())
{
    // Objects are referred to by id before they are written: the root lists 3, 4, 5, 6, 7, 9, 10
    // and 11, and their records follow. The enum and the colours are written in place, inside the
    // object that holds them, and have negative ids.
    B b;
    b.header(v.rootId).library(2, kLib);
    // The order of this member list fixes the order of the values written right after it; a member
    // added here needs its value there.
    b.classRecord(1, "Kelvo.GraphData",
                  {B::strArray("dataLabels"), B::sysClass("dataItems", "System.Double[,]"),
                   B::sysClass("deviations", "System.Double[,]"), B::prim("showErrorBars", B::PBool),
                   B::prim("errBarsIntrvls", B::PInt32), B::prim("yrsIntrvls", B::PInt32),
                   B::prim("nbroferrorbar", B::PInt32), B::prim("yearMin", B::PInt32), B::prim("yearMax", B::PInt32),
                   B::sysClass("errorBarsYear", kListInt), B::sysClass("stdDeviations", kListDouble),
                   B::str("varName"), B::primArray("numberTypeLine", B::PInt32),
                   B::primArray("integerDigitsCountLine", B::PInt32), B::cls("graphDetails", "Kelvo.GraphDetails", 2)},
                  2);
    // String 8, the empty variable name, is written in place here; the second and third items
    // later use it as their label by reference.
    b.ref(3).ref(4).ref(5).boolean(true).i32(0).i32(1).i32(0).i32(2000).i32(2002).ref(6).ref(7).string(8, "").ref(9).ref(10).ref(11);
    // dataLabels: "Year", two nulls, "Vol"
    if (v.labelsAsObjectArray)
        b.u8(B::ArraySingleObject).i32(3).i32(v.labelCount);
    else
        b.stringArray(3, v.labelCount);
    b.string(12, "Year");
    // Two records for the same thing, a run of two nulls. With "Year" before and "Vol" after, the
    // run fills the array: 1 + 2 + 1 = 4 places.
    if (v.longNullRun)
        b.nulls(2);
    else
        b.nulls256(2);
    b.string(v.volId, "Vol");
    // dataItems 3 x 4, deviations 3 x 3
    b.doubleTable(4, v.tableRows, 4);
    // Row 2, for instance, is 2002, 2.5, -2, 200; PlatformLayoutIsRead checks its first and last
    // value.
    for (int r = 0; r < 3; ++r)
        b.f64(2000 + r).f64(r + 0.5).f64(-r).f64(r * 100.0);
    b.doubleTable(5, 3, 3);
    // Runs from 0 to 8 / 8 = 1.0, the value expected at row 2, column 2.
    for (int i = 0; i < 9; ++i)
        b.f64(i / 8.0);
    // the two lists; the first keeps more places than items
    b.classRecord(6, kListInt, {B::primArray("_items", B::PInt32), B::prim("_size", B::PInt32), B::prim("_version", B::PInt32)});
    // Array 14 holds the elements, _size says how many of its places count, and _version is a
    // counter that the list keeps for itself.
    b.ref(14).i32(v.listSize).i32(2);
    b.classRecord(7, kListDouble, {B::primArray("_items", B::PDouble), B::prim("_size", B::PInt32), B::prim("_version", B::PInt32)});
    b.ref(15).i32(0).i32(0);
    b.primitiveArray(9, 6, B::PInt32).i32(1).i32(2).i32(3).i32(0).i32(1).i32(2);
    b.primitiveArray(10, 6, B::PInt32).i32(4).i32(1).i32(2).i32(3).i32(1).i32(1);
    // the details, with the kind and the colours in place
    b.library(16, kDrawing);
    // The colour members below name library 16, so its record has to stand before this one.
    b.classRecord(11, v.detailsClass,
                  {B::str("graphTitle"), B::str("graphFormTitle"), B::prim("factor", B::PDouble),
                   B::prim("lineStep", B::PInt32), B::prim("lines", B::PBool),
                   B::cls("GraphType", "Kelvo.GraphDetails+GraphTypeType", 2), B::prim("TicksX", v.ticksXType),
                   B::prim("TicksY", B::PInt32), B::cls("Items", "Kelvo.GraphItemDetails[]", 2),
                   B::cls("BackgroundColor", "System.Drawing.Color", 16), B::cls("ForeColor", "System.Drawing.Color", 16)},
                  2);
    // The null is the form title, which is why the document read from here reports HasTitleOfForm
    // as false.
    b.string(17, "Title").null().f64(0.6).i32(4).boolean(false);
    // An enum is stored as a class with the single member value__; the 1 reads back as
    // GraphTypeType::Line.
    b.classRecord(-18, "Kelvo.GraphDetails+GraphTypeType", {B::prim("value__", B::PInt32)}, 2).i32(1);
    // The value takes the width that was declared, 8 bytes or 4. Everything after it therefore
    // stays in step, and the type alone gives cause for a refusal.
    if (v.ticksXType == B::PInt64)
        b.i64(10);
    else
        b.i32(10);
    b.i32(10).ref(v.itemsRef);
    // In this variant the background points to object 11, the details themselves, instead of
    // holding a colour. Record -20 is then defined by the foreground colour, since the items still
    // need it for their member list.
    if (v.colorByReference) {
        b.ref(11);
        b.classRecord(-20, "System.Drawing.Color",
                      {B::str("name"), B::prim("value", B::PInt64), B::prim("knownColor", B::PInt16), B::prim("state", B::PInt16)}, 16);
        b.null().i64(0).i16(35).i16(1);
    } else {
        b.classRecord(-20, "System.Drawing.Color",
                      {B::str("name"), B::prim("value", B::PInt64), B::prim("knownColor", B::PInt16), B::prim("state", B::PInt16)}, 16);
        // The background is white given by its parts, alpha 255 and three times 255, not by name;
        // the foreground after it is black by name.
        b.null().i64(0xFFFFFFFF).i16(0).i16(2);
        b.classWithId(-21, -20).null().i64(0).i16(35).i16(1);
    }
    // Four places of which two are in use: a _size of 2 gives 2001 and 2002, and the zeros behind
    // them must not appear as years.
    b.primitiveArray(14, 4, B::PInt32).i32(2001).i32(2002).i32(0).i32(0);
    b.primitiveArray(15, 0, B::PDouble);
    // Set to 19, the first reference makes the array an element of itself.
    b.classArray(19, 4, "Kelvo.GraphItemDetails", 2).ref(v.firstItemRef).ref(23).ref(24).ref(25);
    // Item 22 must be written first, as the other three take their member list from it. Labels are
    // strings 12, 8, 8 and 13, that is "Year", empty, empty, "Vol"; the third item is the one not
    // selected.
    item(b, true, 22, 12, true, -26, true, -1, v.itemMembersReordered);
    item(b, false, 23, 8, true, -27, false, 0, v.itemMembersReordered);
    item(b, false, 24, 8, false, -28, true, 1, v.itemMembersReordered);
    item(b, false, 25, 13, true, -29, false, v.lineStyle, v.itemMembersReordered);
    b.end();
    return b.bytes;
}

} // namespace

// Reads the hand-made stream in its four forms, with the short or long null record and with item
// members in either order. The form must not show in the document, so the expectations are the
// same throughout.
TEST(GraphFileReading, PlatformLayoutIsRead)
{
    for (bool longRun : {false, true}) {
        for (bool reordered : {false, true}) {
            Variant v;
            v.longNullRun = longRun;
            v.itemMembersReordered = reordered;
            const std::unique_ptr<GraphData> g = GraphFile::FromBytes(platformStream(v));
            ASSERT_TRUE(g);
            ASSERT_EQ(g->DataLabels().size(), 4);
            EXPECT_EQ(g->DataLabels()[0], QString("Year"));
            EXPECT_TRUE(g->DataLabels()[1].isNull());
            EXPECT_TRUE(g->DataLabels()[2].isNull());
            EXPECT_EQ(g->DataLabels()[3], QString("Vol"));
            ASSERT_EQ(g->GetDataRowCount(), 3);
            EXPECT_EQ(g->DataItems()[2][0], 2002.0);
            EXPECT_EQ(g->DataItems()[2][3], 200.0);
            EXPECT_EQ(g->Deviations()[2][2], 1.0);
            EXPECT_TRUE(g->ShowErrorBars());
            EXPECT_EQ(g->YrsIntrvls(), 1);
            EXPECT_EQ(g->YearMin(), 2000);
            EXPECT_EQ(g->YearMax(), 2002);
            EXPECT_EQ(g->ErrorBarsYear(), (QList<int>{2001, 2002})); // only _size of the 4 places
            EXPECT_TRUE(g->StdDeviations().isEmpty());
            EXPECT_EQ(g->NumberTypeLine(), (std::array<int, 6>{1, 2, 3, 0, 1, 2}));
            EXPECT_EQ(g->IntegerDigitsCountLine(), (std::array<int, 6>{4, 1, 2, 3, 1, 1}));
            const GraphDetails& d = g->Details();
            EXPECT_EQ(d.Title(), QString("Title"));
            EXPECT_FALSE(d.HasTitleOfForm());
            EXPECT_EQ(d.GraphType, GraphDetails::GraphTypeType::Line);
            EXPECT_EQ(d.BackgroundColor, Color::FromArgb(255, 255, 255, 255));
            EXPECT_EQ(d.ForeColor, Color::FromKnownColor(Color::Black));
            ASSERT_EQ(d.Items.size(), 4);
            EXPECT_EQ(d.Items[0].LabelName, QString("Year"));   // a reference to an earlier string
            EXPECT_EQ(d.Items[1].LabelName, QString(""));
            EXPECT_EQ(d.Items[3].LabelName, QString("Vol"));
            EXPECT_EQ(d.Items[3].TraceColor, Color::FromArgb(0xFF102030u));
            EXPECT_EQ(d.Items[2].TraceColor, Color::FromKnownColor(Color::Black));
            EXPECT_FALSE(d.Items[2].Selected);
            EXPECT_EQ(d.Items[3].LineStyle, 2);
            // The file has no flag for an unset limit; the constant NullScaleMin stands in the
            // stream as an ordinary double and is recognised by its value.
            EXPECT_TRUE(d.Items[3].IsNullScaleMin());
            // Four items less the one written as not selected.
            EXPECT_EQ(d.GetSelectedItemCount(), 3);
        }
    }
}

// Starts from the readable stream and changes one field per case. The expected fragment of the
// message shows that the stream was refused for the intended reason; an empty fragment fits any
// message and asks only for a GraphFileError.
TEST(GraphFileReading, HostileStreamsAreRefused)
{
    struct Case { const char* name; Variant v; const char* message; };
    auto with = [](auto change) { Variant v; change(v); return v; };
    // The table case declares 5000000 x 4 doubles, 160 million bytes, in a stream that holds 12 of
    // them. The two root cases differ: object 11 exists but does not come first, while no object
    // has the id 500.
    const Case cases[] = {
        {"unknown class", with([](Variant& v) { v.detailsClass = "Kelvo.EvilDetails"; }), "not allowed"},
        {"class of another library", with([](Variant& v) { v.detailsClass = "System.Windows.Forms.Form"; }), "not allowed"},
        {"record kind not allowed", with([](Variant& v) { v.labelsAsObjectArray = true; }), "ArraySingleObject"},
        {"table past the end", with([](Variant& v) { v.tableRows = 5000000; }), "longer than the rest"},
        {"dangling reference", with([](Variant& v) { v.itemsRef = 99; }), "does not hold"},
        {"cycle through the details", with([](Variant& v) { v.itemsRef = 11; }), "cycle"},
        {"array holding itself", with([](Variant& v) { v.firstItemRef = 19; }), "cycle"},
        {"wrong root", with([](Variant& v) { v.rootId = 11; }), "not with its root object 11"},
        {"missing root", with([](Variant& v) { v.rootId = 500; }), "root object"},
        {"duplicate id", with([](Variant& v) { v.volId = 12; }), "Two objects have the id 12"},
        {"member of another type", with([](Variant& v) { v.ticksXType = B::PInt64; }), "unexpected type"},
        {"list longer than its items", with([](Variant& v) { v.listSize = 5; }), "counts 5 items"},
        {"negative list size", with([](Variant& v) { v.listSize = -1; }), "counts -1 items"},
        {"labels without settings", with([](Variant& v) { v.labelCount = 5; }), ""},
        {"unknown line pattern", with([](Variant& v) { v.lineStyle = 5; }), "line pattern 5"},
        {"colour by reference", with([](Variant& v) { v.colorByReference = true; }), ""},
    };
    for (const Case& c : cases) {
        try {
            GraphFile::FromBytes(platformStream(c.v));
            // Reached when nothing was thrown. The failure does not end the test, so the remaining
            // cases still run.
            ADD_FAILURE() << c.name << ": accepted";
        } catch (const GraphFileError& e) {
            EXPECT_TRUE(e.Message().contains(c.message)) << c.name << ": " << e.what();
        }
    }
}

TEST(GraphFileReading, TablesWithRowsButNoColumnsAreRefused)
{
    // Rows without columns hold no values: a table of rows must have a column per label, and
    // deviations with rows must have the table's rows.
    GraphData rowsOnly;
    rowsOnly.AllocateDataLabels(2);
    // Two labels stand against a table of three rows and no columns, so there is no value that the
    // selected item could show.
    rowsOnly.Details().Items[1].Selected = true;
    rowsOnly.AllocateDataItems(3, 0);
    EXPECT_THROW(GraphFile::FromBytes(GraphFile::ToBytes(rowsOnly)), GraphFileError);

    GraphData deviationRows;
    deviationRows.AllocateDataLabels(2);
    deviationRows.AllocateDataItems(3, 2);
    // Five rows against the table's three. With no columns there are no values to compare, only
    // the declared row counts.
    deviationRows.SetDeviations(DoubleTable(5, 0));
    EXPECT_THROW(GraphFile::FromBytes(GraphFile::ToBytes(deviationRows)), GraphFileError);

    // No rows at all is a table not yet filled.
    GraphData noRows;
    noRows.AllocateDataLabels(2);
    // Five columns for two labels is accepted here, because without rows the column count
    // describes nothing. The same goes for the deviations below.
    noRows.AllocateDataItems(0, 5);
    noRows.SetDeviations(DoubleTable(0, 1));
    EXPECT_NO_THROW(GraphFile::FromBytes(GraphFile::ToBytes(noRows)));
}

// Cuts both kinds of stream at each length from 0 to one byte short of the whole, through both
// entry points. A cut may fall inside a number, a string or between two records, and must end in a
// GraphFileError, not in another exception or a partly filled document.
TEST(GraphFileReading, EveryTruncationIsRefused)
{
    for (const QByteArray& full : {platformStream(), GraphFile::ToBytes(fullDocument())}) {
        for (qsizetype n = 0; n < full.size(); ++n) {
            EXPECT_THROW(GraphFile::FromBytes(full.left(n)), GraphFileError) << n;
            // QBuffer works on the array it is given and does not copy it, so the prefix needs a
            // name and must outlive the device.
            QByteArray prefix = full.left(n);
            QBuffer device(&prefix);
            device.open(QIODevice::ReadOnly);
            EXPECT_THROW(GraphFile::FromDevice(device), GraphFileError) << n;
        }
        // One byte too many is refused as well: the stream has to stop at its end record.
        EXPECT_THROW(GraphFile::FromBytes(full + QByteArray(1, '\0')), GraphFileError);
    }
}

// Repeats two of the cases through OpenGraphData, so that the refusal is also seen to come out of
// the path that takes a file name.
TEST(GraphFileReading, HostileStreamsInFilesAreRefused)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("bad.kelvoline");
    Variant v;
    v.itemsRef = 11; // a cycle
    ASSERT_TRUE(TestUtil::writeBytes(path, platformStream(v)));
    EXPECT_THROW(GraphDataFile::OpenGraphData(path), GraphFileError);
    // Back to the defaults first, or the cycle would remain and hide the effect of the row count.
    // The table now claims 100000 x 4 x 8 = 3200000 bytes.
    v = Variant();
    v.tableRows = 100000; // far past the end of the file
    ASSERT_TRUE(TestUtil::writeBytes(path, platformStream(v)));
    EXPECT_THROW(GraphDataFile::OpenGraphData(path), GraphFileError);
}

namespace {

// A saved document without its end record, so that records can follow it.
QByteArray withoutItsEnd()
{
    QByteArray bytes = GraphFile::ToBytes(GraphData());
    // The end record is a single byte. Callers add their records and then have to append
    // B::MessageEnd again.
    bytes.chop(1);
    return bytes;
}

// Reads the stream as a file is read (from a device) and from memory; the refusal's text.
QStringList refusals(const QByteArray& bytes)
{
    // Returns two texts, first for the read from memory and then for the read from the device. A
    // stream that is accepted gives "(read)", which holds none of the expected fragments and so
    // fails the caller's check.
    QStringList why;
    QByteArray copy = bytes;
    QBuffer device(&copy);
    device.open(QIODevice::ReadOnly);
    for (int fromDevice = 0; fromDevice < 2; ++fromDevice) {
        try {
            if (fromDevice)
                GraphFile::FromDevice(device);
            else
                GraphFile::FromBytes(bytes);
            why << "(read)";
        } catch (const GraphFileError& e) {
            why << e.Message();
        }
    }
    return why;
}

} // namespace

TEST(GraphFileReading, WhatAStreamMakesTheReaderHoldIsBoundByItsSize)
{
    // Many tiny records after a good document: each costs a few bytes of the file and far more
    // in memory.
    B tiny;
    // A string record of this kind takes 7 bytes: 1 for the kind, 4 for the id, 1 for the length
    // and 1 for the "x". The ids start at 1000 to keep clear of those in the saved document, as a
    // duplicate would be refused for a different reason.
    for (int id = 1000; id < 1000 + 400000; ++id)
        tiny.string(id, "x");
    const QByteArray bytes = withoutItsEnd() + tiny.bytes + char(B::MessageEnd);
    for (const QString& why : refusals(bytes)) {
        EXPECT_TRUE(why.contains("more objects than a file of its size")) << why.toStdString();
        // refused on the way, not at the end
        const qsizetype at = why.section("at byte ", 1).chopped(1).toLongLong();
        EXPECT_GT(at, 0);
        EXPECT_LT(at, bytes.size() * 3 / 4) << why.toStdString();
    }
}

TEST(GraphFileReading, AStreamThatDoesNotBeginWithItsRootIsRefusedAtOnce)
{
    // A large array first, of an object that is not the root: refused before it is read.
    B b;
    // The header takes 17 bytes, the array's kind 1 and its id 4, which makes the 22 in the
    // expected message: the reader must stop once it knows the id. The array is complete, 1048576
    // doubles in 8 MiB, so missing bytes cannot be the cause.
    b.header(1).primitiveArray(2, 1 << 20, B::PDouble);
    const QByteArray bytes = b.bytes + QByteArray(8 << 20, '\0') + char(B::MessageEnd);
    for (const QString& why : refusals(bytes))
        EXPECT_TRUE(why.contains("begins with object 2, not with its root object 1. (at byte 22)")) << why.toStdString();
}

TEST(GraphFileReading, TheRefusalNamesTheRightByteAlsoAfterALargeArray)
{
    B array;
    array.primitiveArray(900, 20000, B::PDouble);
    // The array's values fill exactly 20000 x 8 = 160000 bytes, so the size of this part is the
    // position of the bad byte that follows. A reader that skips or buffers large arrays without
    // counting their bytes would name another place.
    const QByteArray before = withoutItsEnd() + array.bytes + QByteArray(20000 * 8, '\x01');
    const QByteArray bytes = before + char(0x7F) + char(B::MessageEnd); // no record has kind 127
    const QString at = QStringLiteral("(at byte %1)").arg(before.size());
    for (const QString& why : refusals(bytes))
        EXPECT_TRUE(why.contains(at)) << why.toStdString() << " instead of " << at.toStdString();
}

TEST(GraphFileReading, AnyVersionOfTheProgramLibrary)
{
    QByteArray stream = platformStream();
    const QByteArray from = kLib.toUtf8();
    // Shorter than the text it replaces, so the resize below pads it with spaces; the reader has
    // to accept these after the name.
    QByteArray to = QByteArray("BRANTIX, Version=2.7.1.0, Culture=neutral, PublicKeyToken=null");
    to.resize(from.size(), ' '); // same length keeps the length prefix valid
    stream.replace(from, to);
    EXPECT_NO_THROW(GraphFile::FromBytes(stream));

    QByteArray other = platformStream();
    QByteArray evil = QByteArray("BRANTIXX, Version=1.0.6884.24866, Culture=neutral, PublicKeyToken=null");
    // This name is one character longer than the text it replaces, so here the resize cuts instead
    // of padding. The length prefix fits again.
    evil.resize(from.size(), ' ');
    other.replace(from, evil);
    EXPECT_THROW(GraphFile::FromBytes(other), GraphFileError);
}

// Compares the writer's output byte by byte with a stream put together by hand. Ids are given out
// in the order in which things are first mentioned, and objects are written in the order of their
// ids: the root's members 3 to 10, then 12, 13 and 17, which those mention, then the items 20 and
// 21. A writer that visits objects in another order changes the ids from there on.
TEST(GraphFileWriting, LayoutOfASmallDocument)
{
    GraphData g;
    g.AllocateDataLabels(2);
    g.DataLabels() = {"Year", "Year"};
    g.Details().Items[1].LabelName = "Year";
    g.Details().Items[1].Selected = true;
    g.Details().Items[1].TraceColor = Color::FromArgb(255, 1, 2, 3);
    g.AllocateDataItems(1, 2);
    g.DataItems()[0][0] = 2000;
    g.DataItems()[0][1] = 2.5;
    g.SetErrorBarsYear({2000});
    g.Details().SetTitle("T");

    B b;
    b.header(1).library(2, GraphFile::ProgramLibraryName());
    b.classRecord(1, "Kelvo.GraphData",
                  {B::strArray("dataLabels"), B::sysClass("dataItems", "System.Double[,]"),
                   B::sysClass("deviations", "System.Double[,]"), B::prim("showErrorBars", B::PBool),
                   B::prim("errBarsIntrvls", B::PInt32), B::prim("yrsIntrvls", B::PInt32),
                   B::prim("nbroferrorbar", B::PInt32), B::prim("yearMin", B::PInt32), B::prim("yearMax", B::PInt32),
                   B::sysClass("errorBarsYear", kListInt), B::sysClass("stdDeviations", kListDouble),
                   B::str("varName"), B::primArray("numberTypeLine", B::PInt32),
                   B::primArray("integerDigitsCountLine", B::PInt32), B::cls("graphDetails", "Kelvo.GraphDetails", 2)},
                  2);
    // no deviations: a null in place
    b.ref(3).ref(4).null().boolean(false).i32(0).i32(0).i32(0).i32(0).i32(0).ref(5).ref(6).string(7, "").ref(8).ref(9).ref(10);
    // Equal texts are stored once. The second "Year" is a reference to string 11, as is the label
    // of the second item, though the test sets them separately.
    b.stringArray(3, 2).string(11, "Year").ref(11);
    b.doubleTable(4, 1, 2).f64(2000).f64(2.5);
    b.classRecord(5, kListInt, {B::primArray("_items", B::PInt32), B::prim("_size", B::PInt32), B::prim("_version", B::PInt32)});
    // Unlike the list in platformStream, the array behind this one has no spare places: one year,
    // one place, size 1.
    b.ref(12).i32(1).i32(0);
    b.classRecord(6, kListDouble, {B::primArray("_items", B::PDouble), B::prim("_size", B::PInt32), B::prim("_version", B::PInt32)});
    b.ref(13).i32(0).i32(0);
    b.primitiveArray(8, 6, B::PInt32).i32(0).i32(1).i32(1).i32(1).i32(1).i32(1);
    b.primitiveArray(9, 6, B::PInt32).i32(1).i32(1).i32(1).i32(1).i32(1).i32(1);
    b.library(14, kDrawing);
    b.classRecord(10, "Kelvo.GraphDetails",
                  {B::str("graphTitle"), B::str("graphFormTitle"), B::prim("factor", B::PDouble),
                   B::prim("lineStep", B::PInt32), B::prim("lines", B::PBool),
                   B::cls("GraphType", "Kelvo.GraphDetails+GraphTypeType", 2), B::prim("TicksX", B::PInt32),
                   B::prim("TicksY", B::PInt32), B::cls("Items", "Kelvo.GraphItemDetails[]", 2),
                   B::cls("BackgroundColor", "System.Drawing.Color", 14), B::cls("ForeColor", "System.Drawing.Color", 14)},
                  2);
    b.string(15, "T").null().f64(0.6).i32(4).boolean(false);
    b.classRecord(-16, "Kelvo.GraphDetails+GraphTypeType", {B::prim("value__", B::PInt32)}, 2).i32(1);
    b.i32(10).i32(10).ref(17);
    // The first colour to be written carries the member list; the foreground and both item colours
    // refer back to -18.
    b.classRecord(-18, "System.Drawing.Color",
                  {B::str("name"), B::prim("value", B::PInt64), B::prim("knownColor", B::PInt16), B::prim("state", B::PInt16)}, 14);
    b.null().i64(0xFFFFFFFF).i16(0).i16(2);
    b.classWithId(-19, -18).null().i64(0).i16(35).i16(1);
    b.primitiveArray(12, 1, B::PInt32).i32(2000);
    b.primitiveArray(13, 0, B::PDouble);
    b.classArray(17, 2, "Kelvo.GraphItemDetails", 2).ref(20).ref(21);
    b.classRecord(20, "Kelvo.GraphItemDetails",
                  {B::str("LabelName"), B::prim("Selected", B::PBool), B::prim("AutoScaling", B::PBool),
                   B::prim("ScaleMin", B::PDouble), B::prim("ScaleMax", B::PDouble),
                   B::cls("TraceColor", "System.Drawing.Color", 14), B::prim("LineStyle", B::PInt32)},
                  2);
    // The first item has kept its default label, which is empty and therefore shares string 7 with
    // the variable name.
    b.ref(7).boolean(true).boolean(true).f64(GraphItemDetails::NullScaleMin).f64(GraphItemDetails::NullScaleMax);
    b.classWithId(-22, -18).null().i64(0).i16(35).i16(1).i32(-1);
    b.classWithId(21, 20).ref(11).boolean(true).boolean(true).f64(GraphItemDetails::NullScaleMin).f64(GraphItemDetails::NullScaleMax);
    // Alpha 255 and the parts 1, 2, 3 pack into 0xFF010203.
    b.classWithId(-23, -18).null().i64(0xFF010203).i16(0).i16(2).i32(-1);
    b.end();

    // The 22 bytes compared first are the header of 17 and the kind and id of the library record,
    // 1 + 4. They are spelled out as hex, so this check does not depend on the helper that builds
    // the expected stream.
    const QByteArray written = GraphFile::ToBytes(g);
    // The first bytes: header with root 1, then the program's library.
    EXPECT_EQ(written.left(22).toHex(), QByteArray("0001000000ffffffff01000000000000000c02000000"));
    EXPECT_EQ(written.toHex(), b.bytes.toHex());
}

TEST(GraphFileFiles, MissingFileIsNotFound)
{
    QTemporaryDir dir;
    EXPECT_THROW(GraphDataFile::OpenGraphData(dir.filePath("none.kelvoline")), GraphFileNotFound);
    EXPECT_THROW(GraphDataFile::OpenGraphData(dir.path()), GraphFileNotFound); // a folder is no file
    const QString empty = dir.filePath("empty.kelvoline");
    ASSERT_TRUE(TestUtil::writeBytes(empty, QByteArray()));
    // Three outcomes are told apart: no exception, the exception for a missing file, and the
    // general one with a word about emptiness. The missing-file handler stands first because
    // handlers are tried in order.
    try {
        GraphDataFile::OpenGraphData(empty);
        ADD_FAILURE();
    } catch (const GraphFileNotFound&) {
        ADD_FAILURE() << "an empty file exists";
    } catch (const GraphFileError& e) {
        EXPECT_TRUE(e.Message().contains("empty")) << e.what();
    }
}

TEST(GraphFileFiles, FailedSaveLeavesTheOldFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("keep.kelvoline");
    GraphFile::SaveGraphData(fullDocument(), path);
    const QByteArray old = TestUtil::readBytes(path);
    ASSERT_FALSE(old.isEmpty());

    // The values alone take 5000 x 4 x 8 = 160000 bytes, well past the limit of 65536 set below.
    GraphData big;
    big.AllocateDataLabels(4);
    big.AllocateDataItems(5000, 4);
    // Writes past 64 KiB fail in this process: the save breaks off in the middle of the table.
    struct rlimit saved {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // By default SIGXFSZ ends the process when a write passes the limit. Ignored, it lets the
    // write return an error, which the save can report.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    // Lowers the soft limit and leaves the hard one alone, so that the process may raise it again
    // afterwards.
    small.rlim_cur = 64 * 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    EXPECT_THROW(GraphFile::SaveGraphData(big, path), GraphFileError);
    // Must come before the save further down, which writes more than 64 KiB and has to succeed.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_EQ(TestUtil::readBytes(path), old);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"keep.kelvoline"}); // no leftovers

    // Saving over the file replaces it whole.
    GraphFile::SaveGraphData(big, path);
    EXPECT_EQ(GraphDataFile::OpenGraphData(path)->GetDataRowCount(), 5000);
}

TEST(GraphFileFiles, ASmallFileSavedOnAFullDiskFailsAndKeepsTheOldFile)
{
    // A graph file smaller than the platform's write buffer: its only write comes at the end.
    QTemporaryDir dir;
    const QString path = dir.filePath("keep.kelvoline");
    ASSERT_TRUE(TestUtil::writeBytes(path, "the old graph"));
    const GraphData doc = fullDocument();
    const qsizetype size = GraphFile::ToBytes(doc).size();
    // The case rests on the document being small enough to sit in a buffer until the end; if
    // fullDocument grows past 16 KiB, this stops the test.
    ASSERT_LT(size, 16 * 1024);
    // No room at all, room for half, and room for all but the last byte. The last shows that even
    // a single missing byte must count as a failed save.
    for (const rlim_t limit : {rlim_t(0), rlim_t(size / 2), rlim_t(size - 1)}) {
        SCOPED_TRACE(limit);
        // Declared inside the loop, so it is gone after each pass and does not touch the checks
        // that follow the loop.
        TestUtil::FileSizeLimit full(limit);
        EXPECT_THROW(GraphFile::SaveGraphData(doc, path), GraphFileError);
    }
    EXPECT_EQ(TestUtil::readBytes(path), QByteArray("the old graph"));
    EXPECT_EQ(TestUtil::filesIn(dir.path()), QStringList{"keep.kelvoline"});
}

TEST(GraphFileFiles, SaveIntoAMissingFolderFails)
{
    QTemporaryDir dir;
    EXPECT_THROW(GraphFile::SaveGraphData(GraphData(), dir.filePath("no/such/g.kelvoline")), GraphFileError);
}

TEST(GraphFileFiles, ASaveWhereNoFileCanBeMadeGivesTheSystemsReason)
{
    // The folder is a plain file: no file can be made in it, whatever the rights.
    QTemporaryDir dir;
    ASSERT_TRUE(TestUtil::writeBytes(dir.filePath("plain"), "x"));
    const QString path = dir.filePath("plain/g.kelvoline");
    // Tries the same path directly to learn how the system words the failure. The text varies
    // between systems, so the expected message is built from it and not written out.
    QFile probe(path);
    ASSERT_FALSE(probe.open(QIODevice::WriteOnly));
    try {
        GraphFile::SaveGraphData(fullDocument(), path);
        ADD_FAILURE() << "saved";
    } catch (const GraphFileError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("The file %1 cannot be written: %2").arg(path, probe.errorString()));
    }
}

// ---------------------------------------------------------------------------------------------
// The fixture files (also the fuzzer's seeds) are the streams above. To write them again after a
// deliberate change, run this test with BRANTIX_WRITE_FIXTURES=1.

namespace {
struct Fixture { const char* name; QByteArray bytes; };
std::vector<Fixture> fixtures()
{
    Variant longRun;
    longRun.longNullRun = true;
    // Both alternatives go into one file, so two fixtures cover the short and long null record and
    // the two member orders.
    longRun.itemMembersReordered = true;
    return {{"platform-layout.kelvoline", platformStream()},
            {"platform-layout-reordered.kelvoline", platformStream(longRun)},
            {"saved-full.kelvoline", GraphFile::ToBytes(fullDocument())},
            {"saved-new.kelvoline", GraphFile::ToBytes(GraphData())}};
}
} // namespace

// The expected bytes are computed afresh on each run, so a change to fullDocument, platformStream
// or the writer shows up here as a difference from the stored files.
TEST(GraphFileFixtures, FilesOpenAndMatchTheStreams)
{
    // A saved file of this version must keep its bytes: earlier files have to be read again.
    for (const Fixture& f : fixtures()) {
        const QString path = TestUtil::fixture(QString("graphfiles/") + f.name);
        // Writing comes before comparing, so a run with the variable set compares the files with
        // what it has just written; it takes a run without the variable to test anything about the
        // stored bytes.
        if (qEnvironmentVariableIsSet("BRANTIX_WRITE_FIXTURES")) {
            ASSERT_TRUE(TestUtil::writeBytes(path, f.bytes));
        }
        EXPECT_EQ(TestUtil::readBytes(path).toHex(), f.bytes.toHex()) << f.name;
        EXPECT_NO_THROW(GraphDataFile::OpenGraphData(path)) << f.name;
    }
}
