#include "GraphFile.h"

#include "GraphData.h"
#include "IOError.h"
#include "Nrbf.h"
#include "Paths.h"
#include "SafeFile.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <functional>
#include <optional>
#include <unordered_map>

// A graph file is the document as the platform's object-graph serializer writes it, so that
// files move between this program and the one it replaces. The layout, record by record:
//
//   header (root id 1)
//   library BRANTIX                          the program's classes
//   Kelvo.GraphData, members and types       the root, id 1
//     dataLabels .. graphDetails             primitives in place; texts in place the first
//                                            time; arrays, lists and the details as references
//   string[] dataLabels, double[,] dataItems and deviations,
//   List<int> errorBarsYear, List<double> stdDeviations, int[] numberTypeLine and
//   integerDigitsCountLine                   each after the object that refers to it
//   library System.Drawing                   first needed by the colours of GraphDetails
//   Kelvo.GraphDetails                       the kind and the two colours in place
//   the lists' item arrays, the item array, then each Kelvo.GraphItemDetails (the first with
//   members and types, the others naming the first)
//   end
//
// The platform's list keeps its items in an array that may be longer than the list
// (_items, with the count in _size and a change counter in _version); only the first _size
// items belong to the list. Its colour keeps how the colour was made (name, value, knownColor,
// state), which is why named Black and ARGB 0,0,0 stay apart.
//
// The platform's serializer writes a string once per string object; this writer writes each
// distinct text once and refers to it after, which the platform reads the same way. Lists are
// written with exactly their items and a change counter of 0 (the counter only guards
// enumeration in a running program). A document's arrays that were never allocated (no labels,
// no table) are written as null, as the platform writes an unset array member.
//
// Reading builds nothing that the file names: only the classes below, each with exactly its
// members, are accepted, and the document is checked for the shape that the renderers rely on.

namespace Kelvo {

using namespace Platform::Nrbf;

namespace {

bool isTable(const ArrayObject& a)
{
    return a.shape == ArrayShape::Rectangular && a.Rank() == 2 && a.element.binaryType == BinaryType::Primitive
        && a.element.primitive == PrimitiveType::Double;
}

// Tables of doubles read from a file go straight into the document's tables.
class TableStorage : public ArrayStorage {
public:
    char* Allocate(std::int32_t objectId, const ArrayObject& array, std::size_t) override
    {
        if (!isTable(array))
            return nullptr;
        DoubleTable& t = m_tables[objectId] = DoubleTable::Unfilled(array.lengths[0], array.lengths[1]);
        return reinterpret_cast<char*>(t.Data());
    }
    // The table read for that array, once; nothing the second time.
    std::optional<DoubleTable> Take(std::int32_t objectId)
    {
        const auto it = m_tables.find(objectId);
        if (it == m_tables.end())
            return std::nullopt;
        DoubleTable t = std::move(it->second);
        m_tables.erase(it);
        return t;
    }

private:
    std::unordered_map<std::int32_t, DoubleTable> m_tables;
};

} // namespace

// Fills a document from the root object of a stream; a friend of the document classes.
struct GraphFileAccess {
    static void Fill(GraphData& g, const ClassObject& root, TableStorage* tables);
    static void FillDetails(const ClassObject& c, GraphDetails& d);
};

namespace {

const QString kDrawingLibrary =
    QStringLiteral("System.Drawing, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b03f5f7f11d50a3a");
const QString kCoreLibrary = QStringLiteral("mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089");
const QString kListOfInt = QStringLiteral("System.Collections.Generic.List`1[[System.Int32, %1]]").arg(kCoreLibrary);
const QString kListOfDouble = QStringLiteral("System.Collections.Generic.List`1[[System.Double, %1]]").arg(kCoreLibrary);
const QString kDoubleTable = QStringLiteral("System.Double[,]");

const QString kGraphData = QStringLiteral("Kelvo.GraphData");
const QString kGraphDetails = QStringLiteral("Kelvo.GraphDetails");
const QString kGraphItemDetails = QStringLiteral("Kelvo.GraphItemDetails");
const QString kGraphItemArray = QStringLiteral("Kelvo.GraphItemDetails[]");
const QString kGraphType = QStringLiteral("Kelvo.GraphDetails+GraphTypeType");
const QString kColor = QStringLiteral("System.Drawing.Color");

// Keys under which the reader compares types: the type name, with the library reduced to its
// simple name so that any version matches.
const QString kListOfIntKey = QStringLiteral("List<Int32>");
const QString kListOfDoubleKey = QStringLiteral("List<Double>");

QString simpleLibraryName(const QString& library)
{
    return library.section(QLatin1Char(','), 0, 0).trimmed();
}

// Member types as the writer declares them.
MemberType programClass(const QString& name) { return MemberType::Class(name, GraphFile::ProgramLibraryName()); }
MemberType colorType() { return MemberType::Class(kColor, kDrawingLibrary); }
MemberType prim(PrimitiveType p) { return MemberType::Primitive(p); }

// One class: what the writer declares and what the reader expects.
struct ClassDef {
    std::shared_ptr<ClassInfo> info; // for writing
    ClassSchema schema;              // for reading
};

ClassDef makeClass(const QString& name, const QString& library, bool valueType,
                   const std::vector<std::pair<QString, MemberType>>& members, const ReadPolicy& policy)
{
    ClassDef def;
    def.info = std::make_shared<ClassInfo>();
    def.info->name = name;
    def.info->library = library;
    def.schema.name = name;
    def.schema.valueType = valueType;
    for (const auto& [member, type] : members) {
        def.info->memberNames.push_back(member);
        def.info->memberTypes.push_back(type);
        MemberType expected = type;
        if (type.binaryType == BinaryType::Class || type.binaryType == BinaryType::SystemClass)
            expected.className = policy.TypeKey(type.className, type.library);
        def.schema.members.emplace_back(member, expected);
    }
    return def;
}

class GraphFilePolicy : public ReadPolicy {
public:
    GraphFilePolicy()
    {
        using P = PrimitiveType;
        graphType = makeClass(kGraphType, GraphFile::ProgramLibraryName(), true, {{"value__", prim(P::Int32)}}, *this);
        color = makeClass(kColor, kDrawingLibrary, true,
                          {{"name", MemberType::String()},
                           {"value", prim(P::Int64)},
                           {"knownColor", prim(P::Int16)},
                           {"state", prim(P::Int16)}},
                          *this);
        listOfInt = makeClass(kListOfInt, QString(), false,
                              {{"_items", MemberType::PrimitiveArrayOf(P::Int32)},
                               {"_size", prim(P::Int32)},
                               {"_version", prim(P::Int32)}},
                              *this);
        listOfDouble = makeClass(kListOfDouble, QString(), false,
                                 {{"_items", MemberType::PrimitiveArrayOf(P::Double)},
                                  {"_size", prim(P::Int32)},
                                  {"_version", prim(P::Int32)}},
                                 *this);
        item = makeClass(kGraphItemDetails, GraphFile::ProgramLibraryName(), false,
                         {{"LabelName", MemberType::String()},
                          {"Selected", prim(P::Boolean)},
                          {"AutoScaling", prim(P::Boolean)},
                          {"ScaleMin", prim(P::Double)},
                          {"ScaleMax", prim(P::Double)},
                          {"TraceColor", colorType()},
                          {"LineStyle", prim(P::Int32)}},
                         *this);
        details = makeClass(kGraphDetails, GraphFile::ProgramLibraryName(), false,
                            {{"graphTitle", MemberType::String()},
                             {"graphFormTitle", MemberType::String()},
                             {"factor", prim(P::Double)},
                             {"lineStep", prim(P::Int32)},
                             {"lines", prim(P::Boolean)},
                             {"GraphType", programClass(kGraphType)},
                             {"TicksX", prim(P::Int32)},
                             {"TicksY", prim(P::Int32)},
                             {"Items", programClass(kGraphItemArray)},
                             {"BackgroundColor", colorType()},
                             {"ForeColor", colorType()}},
                            *this);
        data = makeClass(kGraphData, GraphFile::ProgramLibraryName(), false,
                         {{"dataLabels", MemberType::StringArray()},
                          {"dataItems", MemberType::SystemClass(kDoubleTable)},
                          {"deviations", MemberType::SystemClass(kDoubleTable)},
                          {"showErrorBars", prim(P::Boolean)},
                          {"errBarsIntrvls", prim(P::Int32)},
                          {"yrsIntrvls", prim(P::Int32)},
                          {"nbroferrorbar", prim(P::Int32)},
                          {"yearMin", prim(P::Int32)},
                          {"yearMax", prim(P::Int32)},
                          {"errorBarsYear", MemberType::SystemClass(kListOfInt)},
                          {"stdDeviations", MemberType::SystemClass(kListOfDouble)},
                          {"varName", MemberType::String()},
                          {"numberTypeLine", MemberType::PrimitiveArrayOf(P::Int32)},
                          {"integerDigitsCountLine", MemberType::PrimitiveArrayOf(P::Int32)},
                          {"graphDetails", programClass(kGraphDetails)}},
                         *this);
    }

    const ClassSchema* FindClass(const QString& name, const QString& library) const override
    {
        const QString key = TypeKey(name, library);
        for (const ClassDef* def : {&data, &details, &item, &graphType, &color, &listOfInt, &listOfDouble}) {
            if (key == TypeKey(def->info->name, def->info->library) && !key.isEmpty())
                return &def->schema;
        }
        return nullptr;
    }

    QString TypeKey(const QString& name, const QString& library) const override
    {
        const QString lib = simpleLibraryName(library);
        if (lib == QLatin1String("BRANTIX")) {
            if (name == kGraphData || name == kGraphDetails || name == kGraphItemDetails || name == kGraphItemArray
                || name == kGraphType)
                return name;
            return QString();
        }
        if (lib == QLatin1String("System.Drawing"))
            return name == kColor ? name : QString();
        if (!library.isEmpty())
            return QString();
        if (name == kDoubleTable)
            return name;
        // The platform's generic list, of Int32 or Double, from its core library of any version.
        static const QRegularExpression list(QStringLiteral(
            "^System\\.Collections\\.Generic\\.List`1\\[\\[System\\.(Int32|Double), *mscorlib(, *[^\\[\\]]*)?\\]\\]$"));
        const QRegularExpressionMatch m = list.match(name);
        if (m.hasMatch())
            return m.captured(1) == QLatin1String("Int32") ? kListOfIntKey : kListOfDoubleKey;
        return QString();
    }

    const ClassSchema* RootClass() const override { return &data.schema; }

    bool AllowsArrayRecord(RecordType type) const override
    {
        // A graph file's arrays: texts, one-dimensional primitives, the item array and the
        // two tables.
        return type == RecordType::ArraySingleString || type == RecordType::ArraySinglePrimitive
            || type == RecordType::BinaryArray;
    }

    std::int64_t MaxObjectElements() const override { return 1 << 16; }

    ClassDef data, details, item, graphType, color, listOfInt, listOfDouble;
};

const GraphFilePolicy& policy()
{
    static const GraphFilePolicy p;
    return p;
}

// --- writing ---

std::shared_ptr<Object> classObject(const ClassDef& def, std::vector<Value> members)
{
    auto obj = std::make_shared<Object>();
    obj->body = ClassObject{def.info, std::move(members)};
    return obj;
}

std::shared_ptr<Object> arrayObject(ArrayObject a)
{
    auto obj = std::make_shared<Object>();
    obj->body = std::move(a);
    return obj;
}

// Views the caller's values; the object must not outlive them.
template <typename T>
std::shared_ptr<Object> primitiveArray(PrimitiveType type, const T* values, std::size_t count)
{
    ArrayObject a;
    a.lengths = {std::int32_t(count)};
    a.element = MemberType::Primitive(type);
    a.primitiveData = QByteArray::fromRawData(reinterpret_cast<const char*>(values), qsizetype(count * sizeof(T)));
    return arrayObject(std::move(a));
}

// A table never allocated is written as none.
Value table(const DoubleTable& t)
{
    if (t.Rows() == 0 && t.Columns() == 0)
        return Value::Null();
    ArrayObject a;
    a.shape = ArrayShape::Rectangular;
    a.lengths = {t.Rows(), t.Columns()};
    a.element = MemberType::Primitive(PrimitiveType::Double);
    a.primitiveData = QByteArray::fromRawData(reinterpret_cast<const char*>(t.Data()), qsizetype(t.Size() * sizeof(double)));
    return Value::Ref(arrayObject(std::move(a)));
}

template <typename T>
Value list(const ClassDef& def, PrimitiveType type, const QList<T>& values)
{
    return Value::Ref(classObject(def, {Value::Ref(primitiveArray(type, values.constData(), std::size_t(values.size()))),
                                        Value::Int32(std::int32_t(values.size())), Value::Int32(0)}));
}

Value color(const Platform::Color& c)
{
    const GraphFilePolicy& p = policy();
    return Value::InlineObject(classObject(
        p.color, {c.StoredName() ? Value::Str(*c.StoredName()) : Value::Null(), Value::Int64(c.StoredValue()),
                  Value::Int16(c.StoredKnownColor()), Value::Int16(c.StoredState())}));
}

Value text(const QString& s) { return s.isNull() ? Value::Null() : Value::Str(s); }

std::shared_ptr<Object> toObjects(const GraphData& g)
{
    const GraphFilePolicy& p = policy();
    const GraphDetails& d = g.Details();

    ArrayObject items;
    items.lengths = {std::int32_t(d.Items.size())};
    items.element = MemberType::Class(kGraphItemDetails, GraphFile::ProgramLibraryName());
    for (const GraphItemDetails& item : d.Items) {
        items.elements.push_back(Value::Ref(classObject(
            p.item, {Value::Str(item.LabelName), Value::Bool(item.Selected), Value::Bool(item.AutoScaling),
                     Value::Double(item.ScaleMin), Value::Double(item.ScaleMax), color(item.TraceColor),
                     Value::Int32(item.LineStyle)})));
    }
    const Value details = Value::Ref(classObject(
        p.details,
        {Value::Str(d.Title()), d.HasTitleOfForm() ? Value::Str(d.TitleOfForm()) : Value::Null(),
         Value::Double(d.Factor()), Value::Int32(d.LineStep()), Value::Bool(d.Lines()),
         Value::InlineObject(classObject(p.graphType, {Value::Int32(std::int32_t(d.GraphType))})),
         Value::Int32(d.TicksX), Value::Int32(d.TicksY),
         d.Items.isEmpty() ? Value::Null() : Value::Ref(arrayObject(std::move(items))),
         color(d.BackgroundColor), color(d.ForeColor)}));

    ArrayObject labels;
    labels.lengths = {std::int32_t(g.DataLabels().size())};
    labels.element = MemberType::String();
    for (const QString& l : g.DataLabels())
        labels.elements.push_back(text(l));

    return classObject(
        p.data,
        {g.DataLabels().isEmpty() ? Value::Null() : Value::Ref(arrayObject(std::move(labels))),
         table(g.DataItems()), table(g.Deviations()), Value::Bool(g.ShowErrorBars()),
         Value::Int32(g.ErrBarsIntrvls()), Value::Int32(g.YrsIntrvls()), Value::Int32(g.Nbroferrorbar()),
         Value::Int32(g.YearMin()), Value::Int32(g.YearMax()),
         list(p.listOfInt, PrimitiveType::Int32, g.ErrorBarsYear()),
         list(p.listOfDouble, PrimitiveType::Double, g.StdDeviations()), Value::Str(g.VarName()),
         Value::Ref(primitiveArray(PrimitiveType::Int32, g.NumberTypeLine().data(), g.NumberTypeLine().size())),
         Value::Ref(primitiveArray(PrimitiveType::Int32, g.IntegerDigitsCountLine().data(),
                                   g.IntegerDigitsCountLine().size())),
         details});
}

// --- reading ---

[[noreturn]] void refuse(const QString& what) { throw FormatError(what); }

const ClassObject& classOf(const Value& v, const ClassDef& def, const QString& member)
{
    const ClassObject* c = (v.kind == Value::Kind::Reference || v.kind == Value::Kind::Inline) && v.object
        ? v.object->AsClass()
        : nullptr;
    if (!c || c->cls->schema != &def.schema)
        refuse(QStringLiteral("%1 is not a %2.").arg(member, def.schema.name));
    return *c;
}

const ArrayObject* arrayOf(const Value& v, const QString& member)
{
    if (v.IsNull())
        return nullptr;
    const ArrayObject* a = v.kind == Value::Kind::Reference && v.object ? v.object->AsArray() : nullptr;
    if (!a)
        refuse(QStringLiteral("%1 is not an array.").arg(member));
    return a;
}

const ArrayObject* primitives(const Value& v, PrimitiveType type, const QString& member)
{
    const ArrayObject* a = arrayOf(v, member);
    if (a && (a->Rank() != 1 || a->element.binaryType != BinaryType::Primitive || a->element.primitive != type))
        refuse(QStringLiteral("%1 is not an array of the expected numbers.").arg(member));
    return a;
}

QString readText(const Value& v, const QString& member)
{
    if (v.IsNull())
        return QStringLiteral("");
    if (v.kind != Value::Kind::String)
        refuse(QStringLiteral("%1 is not a text.").arg(member));
    return v.text;
}

DoubleTable readTable(const Value& v, const QString& member, TableStorage* storage)
{
    const ArrayObject* a = arrayOf(v, member);
    if (!a)
        return DoubleTable();
    if (!isTable(*a))
        refuse(QStringLiteral("%1 is not a table of numbers.").arg(member));
    if (storage) {
        if (std::optional<DoubleTable> t = storage->Take(v.object->id))
            return std::move(*t);
    }
    // Also when two members share one array: the first one's table (moved, with its buffer,
    // into the document) still holds the values that primitiveData views.
    return DoubleTable(a->lengths[0], a->lengths[1], a->primitiveData.constData());
}

template <typename T>
QList<T> readList(const Value& v, const ClassDef& def, PrimitiveType type, const QString& member)
{
    if (v.IsNull())
        return {};
    const ClassObject& list = classOf(v, def, member);
    const ArrayObject* items = primitives(list.Member(QStringLiteral("_items")), type, member);
    const std::int32_t size = list.Member(QStringLiteral("_size")).AsInt32();
    const std::int64_t capacity = items ? items->ElementCount() : 0;
    if (size < 0 || size > capacity)
        refuse(QStringLiteral("%1 counts %2 items but holds %3.").arg(member).arg(size).arg(capacity));
    QList<T> out(size);
    if (size > 0)
        std::memcpy(out.data(), items->primitiveData.constData(), std::size_t(size) * sizeof(T));
    return out;
}

std::array<int, 6> readSix(const Value& v, const QString& member)
{
    const ArrayObject* a = primitives(v, PrimitiveType::Int32, member);
    if (!a || a->ElementCount() != 6)
        refuse(QStringLiteral("%1 does not hold 6 numbers.").arg(member));
    std::array<int, 6> out{};
    std::memcpy(out.data(), a->primitiveData.constData(), sizeof out);
    return out;
}

Platform::Color readColor(const Value& v, const QString& member)
{
    const ClassObject& c = classOf(v, policy().color, member);
    const Value& name = c.Member(QStringLiteral("name"));
    std::optional<QString> n;
    if (!name.IsNull())
        n = readText(name, member);
    return Platform::Color::FromFields(n, c.Member(QStringLiteral("value")).AsInt64(),
                                       c.Member(QStringLiteral("knownColor")).AsInt16(),
                                       c.Member(QStringLiteral("state")).AsInt16());
}

GraphItemDetails readItem(const Value& v)
{
    const ClassObject& c = classOf(v, policy().item, QStringLiteral("An item of Items"));
    GraphItemDetails item;
    item.LabelName = readText(c.Member(QStringLiteral("LabelName")), QStringLiteral("LabelName"));
    item.Selected = c.Member(QStringLiteral("Selected")).AsBool();
    item.AutoScaling = c.Member(QStringLiteral("AutoScaling")).AsBool();
    item.ScaleMin = c.Member(QStringLiteral("ScaleMin")).AsDouble();
    item.ScaleMax = c.Member(QStringLiteral("ScaleMax")).AsDouble();
    item.TraceColor = readColor(c.Member(QStringLiteral("TraceColor")), QStringLiteral("TraceColor"));
    item.LineStyle = c.Member(QStringLiteral("LineStyle")).AsInt32();
    return item;
}

} // namespace

void GraphFileAccess::FillDetails(const ClassObject& c, GraphDetails& d)
{
    d.graphTitle = readText(c.Member(QStringLiteral("graphTitle")), QStringLiteral("graphTitle"));
    const Value& formTitle = c.Member(QStringLiteral("graphFormTitle"));
    if (formTitle.IsNull())
        d.graphFormTitle.reset();
    else
        d.graphFormTitle = readText(formTitle, QStringLiteral("graphFormTitle"));
    d.factor = c.Member(QStringLiteral("factor")).AsDouble();
    d.lineStep = c.Member(QStringLiteral("lineStep")).AsInt32();
    d.lines = c.Member(QStringLiteral("lines")).AsBool();
    const ClassObject& kind = classOf(c.Member(QStringLiteral("GraphType")), policy().graphType, QStringLiteral("GraphType"));
    const std::int32_t k = kind.Member(QStringLiteral("value__")).AsInt32();
    if (k < 0 || k > 2)
        refuse(QStringLiteral("The graph kind %1 is unknown.").arg(k));
    d.GraphType = GraphDetails::GraphTypeType(k);
    d.TicksX = c.Member(QStringLiteral("TicksX")).AsInt32();
    d.TicksY = c.Member(QStringLiteral("TicksY")).AsInt32();
    d.Items.clear();
    if (const ArrayObject* items = arrayOf(c.Member(QStringLiteral("Items")), QStringLiteral("Items"))) {
        if (items->Rank() != 1 || items->element.binaryType != BinaryType::Class
            || policy().TypeKey(items->element.className, items->element.library) != kGraphItemDetails)
            refuse(QStringLiteral("Items is not an array of column settings."));
        for (const Value& e : items->elements)
            d.Items.push_back(readItem(e));
    }
    d.BackgroundColor = readColor(c.Member(QStringLiteral("BackgroundColor")), QStringLiteral("BackgroundColor"));
    d.ForeColor = readColor(c.Member(QStringLiteral("ForeColor")), QStringLiteral("ForeColor"));
}

namespace {

// The shape that the renderers and dialogs index by.
void checkShape(const GraphData& g)
{
    const qsizetype columns = g.DataLabels().size();
    const GraphDetails& d = g.Details();
    if (d.Items.size() != columns)
        refuse(QStringLiteral("The document has %1 labels but %2 column settings.").arg(columns).arg(d.Items.size()));
    if (columns > 6)
        refuse(QStringLiteral("The document has %1 columns; a graph has at most 6.").arg(columns));
    if (!d.Items.isEmpty() && !d.Items[0].Selected)
        refuse(QStringLiteral("The X column of the document is not selected."));
    for (const GraphItemDetails& item : d.Items) {
        if (item.LineStyle > 4)
            refuse(QStringLiteral("A series has the unknown line pattern %1.").arg(item.LineStyle));
    }
    const DoubleTable& t = g.DataItems();
    // By rows, not values: rows without columns would hold nothing to index.
    if (t.Rows() > 0 && t.Columns() != columns)
        refuse(QStringLiteral("The table has %1 columns for %2 labels.").arg(t.Columns()).arg(columns));
    const DoubleTable& dev = g.Deviations();
    if (dev.Rows() > 0 && dev.Rows() != t.Rows())
        refuse(QStringLiteral("The deviations have %1 rows for a table of %2.").arg(dev.Rows()).arg(t.Rows()));
}

std::unique_ptr<GraphData> fromDocument(const Document& doc, TableStorage* tables)
{
    const GraphFilePolicy& p = policy();
    const ClassObject& root = classOf(Value::Ref(doc.root), p.data, QStringLiteral("The root object"));
    auto g = std::make_unique<GraphData>();
    GraphFileAccess::Fill(*g, root, tables);
    return g;
}

std::unique_ptr<GraphData> readGraph(const std::function<Document(TableStorage*)>& read)
{
    try {
        TableStorage tables;
        const Document doc = read(&tables);
        return fromDocument(doc, &tables);
    } catch (const FormatError& e) {
        throw GraphFileError(QStringLiteral("This is not a valid graph file: %1").arg(e.Message()));
    }
}

} // namespace

void GraphFileAccess::Fill(GraphData& g, const ClassObject& root, TableStorage* tables)
{
    const GraphFilePolicy& p = policy();
    auto m = [&root](const char* name) -> const Value& { return root.Member(QString::fromLatin1(name)); };
    if (const ArrayObject* labels = arrayOf(m("dataLabels"), QStringLiteral("dataLabels"))) {
        if (labels->Rank() != 1 || labels->element.binaryType != BinaryType::String)
            refuse(QStringLiteral("dataLabels is not an array of texts."));
        for (const Value& l : labels->elements)
            g.dataLabels.push_back(l.IsNull() ? QString() : readText(l, QStringLiteral("dataLabels")));
    }
    g.dataItems = readTable(m("dataItems"), QStringLiteral("dataItems"), tables);
    g.deviations = readTable(m("deviations"), QStringLiteral("deviations"), tables);
    g.showErrorBars = m("showErrorBars").AsBool();
    g.errBarsIntrvls = m("errBarsIntrvls").AsInt32();
    g.yrsIntrvls = m("yrsIntrvls").AsInt32();
    g.nbroferrorbar = m("nbroferrorbar").AsInt32();
    g.yearMin = m("yearMin").AsInt32();
    g.yearMax = m("yearMax").AsInt32();
    g.errorBarsYear = readList<int>(m("errorBarsYear"), p.listOfInt, PrimitiveType::Int32, QStringLiteral("errorBarsYear"));
    g.stdDeviations = readList<double>(m("stdDeviations"), p.listOfDouble, PrimitiveType::Double, QStringLiteral("stdDeviations"));
    g.varName = readText(m("varName"), QStringLiteral("varName"));
    g.numberTypeLine = readSix(m("numberTypeLine"), QStringLiteral("numberTypeLine"));
    g.integerDigitsCountLine = readSix(m("integerDigitsCountLine"), QStringLiteral("integerDigitsCountLine"));
    const Value& details = m("graphDetails");
    if (details.IsNull())
        refuse(QStringLiteral("The document has no graph settings."));
    FillDetails(classOf(details, p.details, QStringLiteral("graphDetails")), g.graphDetails);
    checkShape(g);
}

const QString& GraphFile::ProgramLibraryName()
{
    static const QString name = QStringLiteral("BRANTIX, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null");
    return name;
}

GraphDetails::GraphTypeType GraphFile::GetGraphTypeFromFileName(const QString& fileName)
{
    return Platform::Path::GetExtension(fileName).toLower() == QLatin1String(".kelvoline")
        ? GraphDetails::GraphTypeType::Line
        : GraphDetails::GraphTypeType::Histogram;
}

QByteArray GraphFile::ToBytes(const GraphData& graph)
{
    return Write(toObjects(graph));
}

std::unique_ptr<GraphData> GraphFile::FromBytes(const QByteArray& bytes)
{
    return readGraph([&bytes](TableStorage*) { return Read(bytes, policy()); });
}

std::unique_ptr<GraphData> GraphFile::FromDevice(QIODevice& device)
{
    return readGraph([&device](TableStorage* tables) { return Read(device, policy(), tables); });
}

void GraphFile::SaveGraphData(const GraphData& graph, const QString& path)
{
    Platform::SafeFile file(path);
    try {
        Write(file, toObjects(graph));
    } catch (const FormatError& e) {
        throw GraphFileError(QStringLiteral("The file %1 cannot be written: %2").arg(path, e.Message()));
    }
    try {
        file.Commit();
    } catch (const Platform::IOError&) {
        throw GraphFileError(QStringLiteral("The file %1 cannot be written: %2").arg(path, file.Reason()));
    }
}

std::unique_ptr<GraphData> GraphFile::OpenGraphData(const QString& path)
{
    if (!QFileInfo(path).isFile())
        throw GraphFileNotFound(path);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        throw GraphFileError(QStringLiteral("The file %1 cannot be opened: %2").arg(path, file.errorString()));
    // Read as it goes, the tables straight into the document: one pass over the bytes, as a
    // plain read would make. (Not mapped: a mapped file that another program shortens while it
    // is read would crash the program instead of failing the read.)
    std::unique_ptr<GraphData> graph = FromDevice(file);
    return graph;
}

} // namespace Kelvo
