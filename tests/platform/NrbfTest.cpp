/*
 * Tests the NRBF writer and reader with object graphs and with streams put together byte by byte.
 * The graph helpers feed Write, whose output goes back through Read under TestPolicy; NrbfBytes
 * composes further streams record by record, both valid and broken. The policy decides which
 * classes may appear and how many elements are accepted, and a refused stream must throw
 * FormatError. Reading is tried from a byte array and from a QIODevice, since the device is read
 * through windows whose edges may cut a value.
 */
#include "Nrbf.h"
#include "NrbfBytes.h"
#include "TestUtil.h"

#include <QBuffer>
#include <gtest/gtest.h>

using namespace Platform::Nrbf;
using B = NrbfBytes;

namespace {

const QString kLib = "Lib, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";

// Two classes: a value type T.Point (x, y) and a holder that may refer to another holder.
struct TestPolicy : ReadPolicy {
    ClassSchema point{"T.Point", true, {{"x", MemberType::Primitive(PrimitiveType::Int32)},
                                        {"y", MemberType::Primitive(PrimitiveType::Int32)}}};
    ClassSchema holder{"T.Holder", false, {{"name", MemberType::String()},
                                           {"p", MemberType::Class("T.Point", {})},
                                           {"next", MemberType::Class("T.Holder", {})},
                                           {"names", MemberType::StringArray()}}};
    // 1,048,576 elements, far above what the valid streams here need and far below the counts that
    // the oversized cases claim.
    std::int64_t maxElements = 1 << 20;

    const ClassSchema* FindClass(const QString& name, const QString& library) const override
    {
        // A class is known only by name and library together, so T.Holder from another library is
        // refused like an unknown class.
        if (library != kLib)
            return nullptr;
        return name == "T.Point" ? &point : name == "T.Holder" ? &holder : nullptr;
    }
    QString TypeKey(const QString& name, const QString& library) const override
    {
        return library == kLib && (name == "T.Point" || name == "T.Holder") ? name : QString();
    }
    const ClassSchema* RootClass() const override { return &holder; }
    std::int64_t MaxObjectElements() const override { return maxElements; }
};

std::shared_ptr<ClassInfo> info(const QString& name, std::vector<QString> members, std::vector<MemberType> types)
{
    // Names and types are parallel lists: entry i of one belongs to entry i of the other, and the
    // values passed to object() follow the same order.
    auto c = std::make_shared<ClassInfo>();
    c->name = name;
    c->library = kLib;
    c->memberNames = std::move(members);
    c->memberTypes = std::move(types);
    return c;
}

// Has to stay below kLib. Both are set up during static initialisation, which follows the order of
// definition within a source file, and info() copies kLib.
const auto kPoint = info("T.Point", {"x", "y"}, {MemberType::Primitive(PrimitiveType::Int32), MemberType::Primitive(PrimitiveType::Int32)});
const auto kHolder = info("T.Holder", {"name", "p", "next", "names"},
                          {MemberType::String(), MemberType::Class("T.Point", kLib), MemberType::Class("T.Holder", kLib),
                           MemberType::StringArray()});

std::shared_ptr<Object> object(const std::shared_ptr<ClassInfo>& cls, std::vector<Value> members)
{
    auto o = std::make_shared<Object>();
    o->body = ClassObject{cls, std::move(members)};
    return o;
}
// The point is held inline, as a value type, while holders and arrays are linked with Value::Ref.
Value point(int x, int y) { return Value::InlineObject(object(kPoint, {Value::Int32(x), Value::Int32(y)})); }

// The holder members in the order of the class: name, p, next, names.
B& holderClass(B& b, std::int32_t id)
{
    // Writes the class record only. The caller has to append the four member values next, in this
    // order, or the reader takes the following bytes for the wrong member.
    return b.classRecord(id, "T.Holder",
                         {B::str("name"), B::cls("p", "T.Point", 2), B::cls("next", "T.Holder", 2), B::strArray("names")}, 2);
}
B& pointClass(B& b, std::int32_t id, int x, int y)
{
    // Unlike holderClass this also writes the values, so the point is complete. Callers give it a
    // negative id when it stands in place inside a holder.
    return b.classRecord(id, "T.Point", {B::prim("x", B::PInt32), B::prim("y", B::PInt32)}, 2).i32(x).i32(y);
}

} // namespace

TEST(Nrbf, WritesClassesOnceStringsOnceAndNullRunsFolded)
{
    ArrayObject names;
    // Gives a single null, a pair of nulls and, with the loop below, a run of 300, so that runs of
    // different lengths are written.
    const QStringList texts = {"a", QString(), "b", QString(), QString(), "a"};
    for (const QString& t : texts)
        names.elements.push_back(t.isNull() ? Value::Null() : Value::Str(t));
    for (int i = 0; i < 300; ++i)
        names.elements.push_back(Value::Null());
    names.elements.push_back(Value::Str("hello"));
    names.lengths = {std::int32_t(names.elements.size())};
    names.element = MemberType::String();
    auto arr = std::make_shared<Object>();
    arr->body = names;

    auto second = object(kHolder, {Value::Str("hello"), point(3, 4), Value::Null(), Value::Null()});
    auto root = object(kHolder, {Value::Str("hello"), point(1, 2), Value::Ref(second), Value::Ref(arr)});
    const QByteArray bytes = Write(root);

    // The text occurs three times in the graph, as the name of both holders and as the last array
    // element, so the later uses must be references.
    EXPECT_EQ(bytes.count("hello"), 1);
    // Each class name once as a record and once as a member type: the second holder and the
    // second point name the first's class record.
    EXPECT_EQ(bytes.count("T.Holder"), 2);
    EXPECT_EQ(bytes.count("T.Point"), 2);
    EXPECT_TRUE(bytes.contains(QByteArray::fromHex("0d02")));       // two nulls
    // 300 is too large for a one-byte count, so the run carries four bytes: 0x12C, lowest byte
    // first, is 2c 01 00 00.
    EXPECT_TRUE(bytes.contains(QByteArray::fromHex("0e2c010000"))); // 300 nulls
    EXPECT_TRUE(bytes.endsWith('\x0b'));

    TestPolicy policy;
    const Document doc = Read(bytes, policy);
    const ClassObject* r = doc.root->AsClass();
    ASSERT_TRUE(r);
    EXPECT_EQ(r->Member("name").text, QString("hello"));
    EXPECT_EQ(r->Member("p").object->AsClass()->Member("y").AsInt32(), 2);
    const ClassObject* next = r->Member("next").object->AsClass();
    ASSERT_TRUE(next);
    EXPECT_EQ(next->Member("name").text, QString("hello"));
    EXPECT_EQ(next->Member("p").object->AsClass()->Member("x").AsInt32(), 3);
    const ArrayObject* a = r->Member("names").object->AsArray();
    ASSERT_TRUE(a);
    // Asserted rather than expected, because the loop indexes both lists by the same i.
    ASSERT_EQ(a->elements.size(), names.elements.size());
    for (std::size_t i = 0; i < a->elements.size(); ++i) {
        EXPECT_EQ(a->elements[i].IsNull(), names.elements[i].IsNull()) << i;
        EXPECT_EQ(a->elements[i].text, names.elements[i].text) << i;
    }
}

namespace {
// A valid stream: root holder 1 whose next is holder 4; both share class record 1.
B validStream()
{
    B b;
    b.header(1).library(2, kLib);
    // The values after the class record fill name, p, next and names in turn: string 3, the point
    // (1, 2), a reference to object 4 and null.
    holderClass(b, 1).string(3, "x");
    pointClass(b, -5, 1, 2);
    // Object 4 hasn't appeared yet, so the reader must keep this reference open and resolve it
    // later.
    b.ref(4).null();
    // Object 4 borrows the member layout of object 1, and its point borrows that of point -5, so
    // only values follow: name refers to string 3, the point is (7, 8), and next and names are
    // null.
    b.classWithId(4, 1).ref(3).classWithId(-6, -5).i32(7).i32(8).null().null();
    b.end();
    return b;
}
} // namespace

TEST(Nrbf, ReadsForwardReferencesAndClassReuse)
{
    TestPolicy policy;
    const Document doc = Read(validStream().bytes, policy);
    const ClassObject* next = doc.root->AsClass()->Member("next").object->AsClass();
    ASSERT_TRUE(next);
    EXPECT_EQ(next->Member("name").text, QString("x")); // a reference to a string record
    EXPECT_EQ(next->Member("p").object->AsClass()->Member("y").AsInt32(), 8);
}

TEST(Nrbf, HostileStreamsAreRefused)
{
    struct Case { const char* name; QByteArray bytes; const char* message; };
    std::vector<Case> cases;
    // Copies the bytes, so the builder of each case can go out of scope at once. The message is a
    // part of the expected error text.
    auto add = [&](const char* name, const B& b, const char* message) { cases.push_back({name, b.bytes, message}); };

    add("empty", B(), "empty");
    { B b; b.u8(B::BinaryLibrary); add("no header", b, "header"); }
    { B b; b.u8(0).i32(1).i32(-1).i32(2).i32(0).end(); add("version 2.0", b, "version 2.0"); }
    { B b = validStream(); b.u8(0); add("trailing byte", b, "follow the end"); }
    { B b; b.header(1).library(2, kLib); holderClass(b, 1).null(); pointClass(b, -5, 1, 2); b.ref(1).null().end();
      add("holder referring to itself", b, "cycle"); }
    { B b; b.header(1).library(2, kLib); holderClass(b, 1).null(); pointClass(b, -5, 1, 2); b.ref(4).null();
      // Holder 1 points to 4 and 4 points back to 1, so the cycle shows only after both have been
      // read.
      b.classWithId(4, 1).null().classWithId(-6, -5).i32(0).i32(0).ref(1).null().end();
      add("two holders in a cycle", b, "cycle"); }
    { B b; b.header(1).library(2, kLib); holderClass(b, 1).null(); pointClass(b, -5, 1, 2); b.ref(9).null().end();
      add("dangling reference", b, "does not hold"); }
    { B b; b.header(1).library(2, kLib).library(2, kLib); add("duplicate library", b, "Two libraries"); }
    { B b; b.header(1).library(2, kLib).classWithId(1, 7); add("class id before its class", b, "does not come before"); }
    { B b; b.header(1).library(2, kLib); holderClass(b, 1).null(); pointClass(b, -5, 1, 2); b.null().ref(3).end();
      // Drops the closing record that end() has just added, so that array 3 can still follow; only
      // then comes the empty run.
      b.bytes.chop(1); b.stringArray(3, 2).nulls256(0).end(); add("null run of 0", b, "run of 0 nulls"); }
    { B b; b.header(1).library(2, kLib); holderClass(b, 1).null(); pointClass(b, -5, 1, 2); b.null().ref(3);
      b.stringArray(3, 2).nulls256(3).end(); add("null run past its array", b, "does not fit"); }
    { B b; b.header(1).library(2, kLib); holderClass(b, 1).null(); pointClass(b, -5, 1, 2); b.null().ref(3);
      // A few bytes claim 1,073,741,824 elements, which is over the policy's limit of 1,048,576.
      b.stringArray(3, 1 << 30).nulls(1 << 30).end(); add("a billion nulls", b, "too many"); }
    { B b; b.header(1).library(2, kLib); holderClass(b, 1).u8(B::MemberPrimitiveTyped).u8(B::PInt32).i32(5);
      add("boxed primitive", b, "MemberPrimitiveTyped"); }
    { B b; b.header(1).u8(42); add("unknown record", b, "unknown record kind 42"); }
    { B b; b.header(1).u8(B::BinaryLibrary).i32(2).u8(0xFF).u8(0xFF).u8(0xFF).u8(0xFF).u8(0x7F);
      // The length is stored in groups of 7 bits, with the high bit of a byte meaning that more
      // follow. These five bytes carry 35 set bits, more than a 32-bit length can hold.
      add("text length too large", b, "too large"); }
    { B b; b.header(1).u8(B::BinaryLibrary).i32(2).u8(100).bytes.append("short"); add("text past the end", b, "ends in the middle"); }
    { B b; b.header(1).library(2, "Other, Version=1.0.0.0");
      b.classRecord(1, "T.Holder", {B::str("name")}, 2); add("class from another library", b, "not allowed"); }
    { B b; b.header(1).library(2, kLib); b.classRecord(1, "T.Holder", {B::str("name")}, 2);
      add("members missing", b, "declares 1 members instead of 4"); }
    { B b; b.header(1).library(2, kLib);
      b.classRecord(1, "T.Holder", {B::str("name"), B::str("name"), B::cls("next", "T.Holder", 2), B::strArray("names")}, 2);
      add("member twice", b, "twice"); }
    { B b; b.header(5).library(2, kLib); pointClass(b, 5, 1, 2); add("value type at the top level", b, "outside an object"); }
    { B b; b.header(1).library(2, kLib); holderClass(b, 1).null(); holderClass(b, -3);
      add("reference type in place", b, "only a value belongs"); }
    { B b; b.header(1).library(2, kLib); holderClass(b, 1).null();
      b.classRecord(-5, "T.Holder", {B::str("name")}, 2); add("class of another type in place", b, ""); }
    { B b; b.header(3).library(2, kLib); pointClass(b.u8(B::ObjectString).i32(3).text("s"), -5, 0, 0); b.end();
      add("root is a string", b, ""); }
    { B b; b.header(1).library(2, kLib); holderClass(b, 1).null(); pointClass(b, -5, 1, 2); b.null().ref(3);
      b.u8(B::BinaryArray).i32(3).u8(1).i32(1).i32(1).u8(B::TString).end(); add("jagged array", b, "not supported"); }
    { B b; b.header(1).library(2, kLib); holderClass(b, 1).null(); pointClass(b, -5, 1, 2); b.null().ref(3);
      b.u8(B::BinaryArray).i32(3).u8(2).i32(3).i32(65536).i32(65536).i32(65536).u8(B::TPrimitive).u8(B::PInt32).end();
      // 65536 cubed is 2^48, which wraps to 0 in 32 bits, so a narrow product would make this
      // array look empty.
      add("array element count overflow", b, "too many elements"); }

    TestPolicy policy;
    for (const Case& c : cases) {
        try {
            Read(c.bytes, policy);
            ADD_FAILURE() << c.name << ": accepted";
        } catch (const FormatError& e) {
            // The text is compared too, so a stream that is refused for some other reason than the
            // intended one still fails the test.
            EXPECT_TRUE(e.Message().contains(c.message)) << c.name << ": " << e.what();
        }
    }
}

TEST(Nrbf, EveryPrefixOfAValidStreamIsRefused)
{
    TestPolicy policy;
    const QByteArray full = validStream().bytes;
    // The whole stream has to be accepted first; otherwise the refusals below would say nothing
    // about the cut.
    ASSERT_NO_THROW(Read(full, policy));
    for (qsizetype n = 0; n < full.size(); ++n)
        EXPECT_THROW(Read(full.left(n), policy), FormatError) << n;
}

namespace {
Document readThroughDevice(const QByteArray& bytes, const ReadPolicy& policy)
{
    // QBuffer wants a pointer to a modifiable array and doesn't copy it, so the copy is declared
    // first and outlives the device.
    QByteArray copy = bytes;
    QBuffer device(&copy);
    device.open(QIODevice::ReadOnly);
    return Read(device, policy);
}
} // namespace

TEST(Nrbf, ReadingFromADeviceCrossesItsWindows)
{
    // Far more than one read window: texts and a table of numbers straddle its edges.
    ArrayObject names;
    // Every seventh element is null and the others end in 0 to 12 extra letters, so record lengths
    // vary and window edges fall at different places within them.
    for (int i = 0; i < 20000; ++i)
        names.elements.push_back(i % 7 == 0 ? Value::Null() : Value::Str(QString("name %1 %2").arg(i).arg(QString(i % 13, 'x'))));
    names.lengths = {std::int32_t(names.elements.size())};
    names.element = MemberType::String();
    auto arr = std::make_shared<Object>();
    arr->body = names;
    auto root = object(kHolder, {Value::Str("root"), point(1, 2), Value::Null(), Value::Ref(arr)});
    const QByteArray bytes = Write(root);
    // 3 << 16 is 196,608 bytes. The check guards the test itself: a shorter stream might be read
    // without crossing an edge.
    ASSERT_GT(bytes.size(), 3 << 16);

    TestPolicy policy;
    const Document fromDevice = readThroughDevice(bytes, policy);
    // Points into objects owned by the document, so fromDevice has to stay alive while the
    // elements are compared.
    const ArrayObject* a = fromDevice.root->AsClass()->Member("names").object->AsArray();
    ASSERT_TRUE(a);
    ASSERT_EQ(a->elements.size(), names.elements.size());
    for (std::size_t i = 0; i < a->elements.size(); ++i)
        ASSERT_EQ(a->elements[i].text, names.elements[i].text) << i;
}

TEST(Nrbf, EveryPrefixReadFromADeviceIsRefused)
{
    TestPolicy policy;
    const QByteArray full = validStream().bytes;
    ASSERT_NO_THROW(readThroughDevice(full, policy));
    for (qsizetype n = 0; n < full.size(); ++n)
        EXPECT_THROW(readThroughDevice(full.left(n), policy), FormatError) << n;
    // A byte after the end has to be noticed on a device as well, where the reader must look
    // beyond the last record.
    EXPECT_THROW(readThroughDevice(full + "x", policy), FormatError);
}
