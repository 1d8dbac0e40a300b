#pragma once
// Writer and reader of the .NET binary object-graph stream (MS-NRBF), written from the public
// description of the format. Generic: records, classes, members and values; what the objects
// mean is the caller's business.
//
// A stream is a sequence of records, each starting with its one-byte kind. All numbers are
// little-endian; texts are UTF-8 with a length in front (7 bits per byte, low bits first).
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <variant>
#include <vector>

class QIODevice;

namespace Platform::Nrbf {

// A stream that cannot be read (or an object graph that cannot be written).
class FormatError : public std::runtime_error {
public:
    explicit FormatError(const QString& message) : std::runtime_error(message.toStdString()) {}
    QString Message() const { return QString::fromUtf8(what()); }
};

enum class RecordType : std::uint8_t {
    SerializedStreamHeader = 0,
    ClassWithId = 1,
    SystemClassWithMembers = 2,
    ClassWithMembers = 3,
    SystemClassWithMembersAndTypes = 4,
    ClassWithMembersAndTypes = 5,
    BinaryObjectString = 6,
    BinaryArray = 7,
    MemberPrimitiveTyped = 8,
    MemberReference = 9,
    ObjectNull = 10,
    MessageEnd = 11,
    BinaryLibrary = 12,
    ObjectNullMultiple256 = 13,
    ObjectNullMultiple = 14,
    ArraySinglePrimitive = 15,
    ArraySingleObject = 16,
    ArraySingleString = 17,
    MethodCall = 21,
    MethodReturn = 22,
};

// How a class record declares a member's type.
enum class BinaryType : std::uint8_t {
    Primitive = 0,
    String = 1,
    Object = 2,
    SystemClass = 3, // a class of the platform's core library, named
    Class = 4,       // a class of another library, named, with the library's id
    ObjectArray = 5,
    StringArray = 6,
    PrimitiveArray = 7,
};

enum class PrimitiveType : std::uint8_t {
    None = 0,
    Boolean = 1,
    Byte = 2,
    Char = 3,
    Decimal = 5,
    Double = 6,
    Int16 = 7,
    Int32 = 8,
    Int64 = 9,
    SByte = 10,
    Single = 11,
    TimeSpan = 12,
    DateTime = 13,
    UInt16 = 14,
    UInt32 = 15,
    UInt64 = 16,
};

enum class ArrayShape : std::uint8_t {
    Single = 0,
    Jagged = 1,
    Rectangular = 2,
    SingleOffset = 3,
    JaggedOffset = 4,
    RectangularOffset = 5,
};

// Bytes of one value of a fixed-size primitive type; 0 for the others (Char, Decimal), which
// this reader and writer do not handle.
int PrimitiveSize(PrimitiveType type);
QString RecordTypeName(std::uint8_t type);

// A member's (or an array element's) declared type.
struct MemberType {
    BinaryType binaryType = BinaryType::Object;
    PrimitiveType primitive = PrimitiveType::None; // Primitive, PrimitiveArray
    QString className;                             // SystemClass, Class
    QString library;                               // Class: the library's full name

    static MemberType Primitive(PrimitiveType p) { return {BinaryType::Primitive, p, {}, {}}; }
    static MemberType PrimitiveArrayOf(PrimitiveType p) { return {BinaryType::PrimitiveArray, p, {}, {}}; }
    static MemberType String() { return {BinaryType::String, PrimitiveType::None, {}, {}}; }
    static MemberType StringArray() { return {BinaryType::StringArray, PrimitiveType::None, {}, {}}; }
    static MemberType SystemClass(const QString& name) { return {BinaryType::SystemClass, PrimitiveType::None, name, {}}; }
    static MemberType Class(const QString& name, const QString& library)
    {
        return {BinaryType::Class, PrimitiveType::None, name, library};
    }
};

struct ClassSchema;

// A class as a class record describes it.
struct ClassInfo {
    QString name;
    QString library; // full library name; empty for the platform's core library
    std::vector<QString> memberNames;
    std::vector<MemberType> memberTypes;
    const ClassSchema* schema = nullptr; // set by the reader: what the policy allowed it as

    int MemberIndex(const QString& member) const;
};

struct Object;

// A member value or an array element.
struct Value {
    enum class Kind : std::uint8_t { Null, Primitive, String, Reference, Inline };

    Kind kind = Kind::Null;
    PrimitiveType primitive = PrimitiveType::None;
    std::uint64_t bits = 0;          // Primitive: the value's bits (a double's as by bit_cast)
    QString text;                    // String
    std::shared_ptr<Object> object;  // Reference: the target; Inline: a class object written in place
    std::int32_t refId = 0;          // the id the stream gave the target

    static Value Null() { return {}; }
    static Value Bool(bool b);
    static Value Int16(std::int16_t v);
    static Value Int32(std::int32_t v);
    static Value Int64(std::int64_t v);
    static Value Double(double v);
    static Value Str(const QString& s);
    static Value Ref(std::shared_ptr<Object> target);
    static Value InlineObject(std::shared_ptr<Object> classObject);

    bool IsNull() const { return kind == Kind::Null; }
    bool AsBool() const { return bits != 0; }
    std::int16_t AsInt16() const { return std::int16_t(std::uint16_t(bits)); }
    std::int32_t AsInt32() const { return std::int32_t(std::uint32_t(bits)); }
    std::int64_t AsInt64() const { return std::int64_t(bits); }
    double AsDouble() const;
};

struct ClassObject {
    std::shared_ptr<const ClassInfo> cls;
    std::vector<Value> members; // in the order of cls->memberNames

    // Throws FormatError when the class has no such member.
    const Value& Member(const QString& name) const;
};

struct StringObject {
    QString text;
};

struct ArrayObject {
    ArrayShape shape = ArrayShape::Single;
    std::vector<std::int32_t> lengths; // one per dimension
    MemberType element;
    // Primitive elements: their bytes, in native byte order, row after row. When read, a view
    // into the stream's bytes (valid while those live); when written, may view the caller's data.
    QByteArray primitiveData;
    std::vector<Value> elements; // other elements

    std::int64_t ElementCount() const;
    int Rank() const { return int(lengths.size()); }
};

struct Object {
    std::int32_t id = 0;
    std::variant<ClassObject, StringObject, ArrayObject> body;

    const ClassObject* AsClass() const { return std::get_if<ClassObject>(&body); }
    const ArrayObject* AsArray() const { return std::get_if<ArrayObject>(&body); }
    const StringObject* AsString() const { return std::get_if<StringObject>(&body); }
};

// ---------------------------------------------------------------------------------------------
// Writing

// Writes one stream whose root is the given class object, the way the platform's serializer
// lays it out:
// - the header (root id 1, header id -1, version 1.0);
// - a library record before the first record that needs the library (a class record names its
//   own library and the libraries of its members' types);
// - the first object of each class as a class record with member names and types, later ones as
//   ClassWithId pointing at it;
// - a string in full the first time, as a reference to that record after;
// - class objects marked Inline (value types) in place, with negative ids;
// - every other object (arrays, class objects) as a reference in place, its record following
//   after the object that holds it, in the order first met;
// - runs of null array elements folded into one record;
// - primitive array elements as one block of bytes.
// The writer keeps every id unique and every reference pointing at a written record.
void Write(QIODevice& out, const std::shared_ptr<Object>& root);
QByteArray Write(const std::shared_ptr<Object>& root);

// ---------------------------------------------------------------------------------------------
// Reading

// What the reader expects of a class, given by the caller: the reader builds nothing else.
struct ClassSchema {
    QString name;     // for messages
    bool valueType;   // written in place (never referenced, never at the top level)
    // The members the class must declare, each once; Class and SystemClass types are compared
    // by the keys that ReadPolicy::TypeKey gives.
    std::vector<std::pair<QString, MemberType>> members;
};

class ReadPolicy {
public:
    virtual ~ReadPolicy() = default;
    // The schema of a class named by a class record, or nullptr when the class is not allowed.
    // library is the library's full name, empty for the platform's core library.
    virtual const ClassSchema* FindClass(const QString& name, const QString& library) const = 0;
    // A key for a type named in a member type or an array element type; "" when not allowed.
    virtual QString TypeKey(const QString& name, const QString& library) const = 0;
    // The class the root object must have.
    virtual const ClassSchema* RootClass() const = 0;
    // Record kinds the stream may hold besides the header, libraries, class records with
    // members and types, ClassWithId, strings, references, nulls and the end.
    virtual bool AllowsArrayRecord(RecordType type) const { (void)type; return true; }
    // Most elements of non-primitive arrays in all (null runs cost memory, not bytes).
    virtual std::int64_t MaxObjectElements() const { return 1 << 20; }
};

// Storage the caller gives for a primitive array, so that its values are read straight to where
// they are kept. Asked once per primitive array, after its length has been checked against the
// rest of the stream; nullptr lets the reader keep the values itself.
class ArrayStorage {
public:
    virtual ~ArrayStorage() = default;
    virtual char* Allocate(std::int32_t objectId, const ArrayObject& array, std::size_t bytes) = 0;
};

// The objects of one stream, linked.
struct Document {
    std::shared_ptr<Object> root;
    QByteArray bytes; // keeps the stream alive for the primitive-array views
};

// Reads exactly one stream: refuses unknown or disallowed record kinds and classes, lengths
// past the end, duplicate ids, dangling and cyclic references, trailing bytes, and a root of
// another class. Throws FormatError.
// From memory: the stream fills `bytes`; primitive arrays not given storage view `bytes`.
Document Read(const QByteArray& bytes, const ReadPolicy& policy, ArrayStorage* storage = nullptr);
// From a file: the stream is the rest of the (random-access) device.
Document Read(QIODevice& device, const ReadPolicy& policy, ArrayStorage* storage = nullptr);

} // namespace Platform::Nrbf
