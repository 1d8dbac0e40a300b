/*
 * Writes a graph of class, array and string objects as a stream of binary records, and holds the
 * factories and lookups of the value types. Write() makes a StreamWriter, which gives the root the
 * first id and then empties a queue of objects. A reference writes only the target's id and queues
 * the target when it is first met, so shared objects and cycles end. Ids, classes, libraries and
 * strings are remembered for the whole stream, so the order in which things are written decides
 * the ids.
 */
#include "Nrbf.h"

#include <QBuffer>
#include <QHash>
#include <QIODevice>
#include <bit>
#include <cstring>
#include <deque>
#include <unordered_map>

namespace Platform::Nrbf {

namespace {
template <typename T> T swapBytes(T v)
{
    T out;
    auto* src = reinterpret_cast<const unsigned char*>(&v);
    auto* dst = reinterpret_cast<unsigned char*>(&out);
    for (std::size_t i = 0; i < sizeof(T); ++i)
        dst[i] = src[sizeof(T) - 1 - i];
    return out;
}
} // namespace

int PrimitiveSize(PrimitiveType type)
{
    switch (type) {
    case PrimitiveType::Boolean:
    case PrimitiveType::Byte:
    case PrimitiveType::SByte:
        return 1;
    case PrimitiveType::Int16:
    case PrimitiveType::UInt16:
        return 2;
    case PrimitiveType::Int32:
    case PrimitiveType::UInt32:
    case PrimitiveType::Single:
        return 4;
    case PrimitiveType::Double:
    case PrimitiveType::Int64:
    case PrimitiveType::UInt64:
    case PrimitiveType::TimeSpan:
    case PrimitiveType::DateTime:
        return 8;
    // Zero marks a type without a fixed width here. primitive() and primitiveBlock() turn it into
    // a FormatError instead of writing such a value.
    default:
        return 0;
    }
}

QString RecordTypeName(std::uint8_t type)
{
    static const char* const names[] = {
        "SerializedStreamHeader", "ClassWithId", "SystemClassWithMembers", "ClassWithMembers",
        "SystemClassWithMembersAndTypes", "ClassWithMembersAndTypes", "BinaryObjectString", "BinaryArray",
        "MemberPrimitiveTyped", "MemberReference", "ObjectNull", "MessageEnd", "BinaryLibrary",
        "ObjectNullMultiple256", "ObjectNullMultiple", "ArraySinglePrimitive", "ArraySingleObject",
        "ArraySingleString"};
    if (type < std::size(names))
        return QString::fromLatin1(names[type]);
    if (type == 21)
        return QStringLiteral("MethodCall");
    if (type == 22)
        return QStringLiteral("MethodReturn");
    return QStringLiteral("unknown record kind %1").arg(type);
}

int ClassInfo::MemberIndex(const QString& member) const
{
    for (std::size_t i = 0; i < memberNames.size(); ++i) {
        if (memberNames[i] == member)
            return int(i);
    }
    return -1;
}

const Value& ClassObject::Member(const QString& name) const
{
    const int i = cls ? cls->MemberIndex(name) : -1;
    if (i < 0 || std::size_t(i) >= members.size())
        throw FormatError(QStringLiteral("The class %1 has no member %2.").arg(cls ? cls->name : QString(), name));
    return members[std::size_t(i)];
}

std::int64_t ArrayObject::ElementCount() const
{
    // Lengths {2, 3} give 6. An array without lengths counts 0 elements, where the bare product
    // would give 1; the writer checks the data against this count.
    std::int64_t n = lengths.empty() ? 0 : 1;
    for (std::int32_t l : lengths)
        n *= l;
    return n;
}

namespace {
Value primitiveValue(PrimitiveType type, std::uint64_t bits)
{
    Value v;
    v.kind = Value::Kind::Primitive;
    v.primitive = type;
    v.bits = bits;
    return v;
}
} // namespace

Value Value::Bool(bool b) { return primitiveValue(PrimitiveType::Boolean, b ? 1 : 0); }
// Going through the unsigned type of the same width keeps the upper bits zero: -1 is stored as
// 0xFFFF.
Value Value::Int16(std::int16_t i) { return primitiveValue(PrimitiveType::Int16, std::uint16_t(i)); }
Value Value::Int32(std::int32_t i) { return primitiveValue(PrimitiveType::Int32, std::uint32_t(i)); }
Value Value::Int64(std::int64_t i) { return primitiveValue(PrimitiveType::Int64, std::uint64_t(i)); }
Value Value::Double(double d) { return primitiveValue(PrimitiveType::Double, std::bit_cast<std::uint64_t>(d)); }

double Value::AsDouble() const { return std::bit_cast<double>(bits); }

Value Value::Str(const QString& s)
{
    Value v;
    v.kind = Kind::String;
    v.text = s;
    return v;
}

Value Value::Ref(std::shared_ptr<Object> target)
{
    Value v;
    if (!target)
        return v;
    v.kind = Kind::Reference;
    v.object = std::move(target);
    return v;
}

Value Value::InlineObject(std::shared_ptr<Object> classObject)
{
    Value v;
    if (!classObject)
        return v;
    v.kind = Kind::Inline;
    v.object = std::move(classObject);
    return v;
}

// ---------------------------------------------------------------------------------------------
// Writer

namespace {

// Holds the state of one stream. m_ids and m_queue keep raw pointers, so the caller's root has to
// keep the graph alive and unchanged until writeStream() returns.
class StreamWriter {
public:
    explicit StreamWriter(QIODevice& out) : m_out(out) { m_buf.reserve(kChunk); }

    void writeStream(const std::shared_ptr<Object>& root)
    {
        if (!root || !root->AsClass())
            throw FormatError(QStringLiteral("The root of a stream must be a class object."));
        // The platform's serializer gives the root id 1 and writes -1 as the header id.
        const std::int32_t rootId = assignId(root.get());
        byte(RecordType::SerializedStreamHeader);
        i32(rootId);
        i32(-1);
        i32(1);
        i32(0);
        // Writing an object can append further objects, so this runs until no new ones turn up.
        // Objects already written stay in m_ids, and a reference back to the root queues nothing.
        while (!m_queue.empty()) {
            const Object* obj = m_queue.front();
            m_queue.pop_front();
            writeTopLevel(*obj);
        }
        byte(RecordType::MessageEnd);
        // Without this the last records would stay in m_buf, as destroying the writer does not
        // write them.
        flush();
    }

private:
    static constexpr std::size_t kChunk = 1 << 16;

    // --- bytes ---
    void raw(const void* data, std::size_t n)
    {
        // A block of 64 KiB or more skips the buffer, after a flush that keeps the bytes in order.
        // Smaller pieces are gathered, and the buffer is emptied before one would take it past
        // kChunk.
        if (n >= kChunk) {
            flush();
            put(static_cast<const char*>(data), n);
            return;
        }
        if (m_buf.size() + n > kChunk)
            flush();
        m_buf.append(static_cast<const char*>(data), qsizetype(n));
    }
    void put(const char* data, std::size_t n)
    {
        // A device may take fewer bytes than offered, so the rest is offered again. Zero counts as
        // a failure too, or the loop might not end.
        while (n > 0) {
            const qint64 w = m_out.write(data, qint64(n));
            if (w <= 0)
                throw FormatError(m_out.errorString().isEmpty() ? QStringLiteral("The stream cannot be written.")
                                                                : m_out.errorString());
            data += w;
            n -= std::size_t(w);
        }
    }
    void flush()
    {
        if (!m_buf.isEmpty()) {
            put(m_buf.constData(), std::size_t(m_buf.size()));
            m_buf.clear();
        }
    }
    template <typename T> void little(T v)
    {
        if constexpr (std::endian::native == std::endian::big)
            v = swapBytes(v);
        raw(&v, sizeof v);
    }
    void byte(std::uint8_t b) { raw(&b, 1); }
    void byte(RecordType t) { byte(std::uint8_t(t)); }
    void byte(BinaryType t) { byte(std::uint8_t(t)); }
    void byte(PrimitiveType t) { byte(std::uint8_t(t)); }
    void i32(std::int32_t v) { little(std::uint32_t(v)); }
    void text(const QString& s)
    {
        const QByteArray utf8 = s.toUtf8();
        std::uint32_t n = std::uint32_t(utf8.size());
        // The length counts UTF-8 bytes, not characters, and goes out seven bits at a time from
        // the low end, with the top bit set while more follow. A length of 300 is 2 * 128 + 0x2C
        // and becomes 0xAC 0x02. Testing at the end makes an empty string write its one zero byte.
        do {
            std::uint8_t b = n & 0x7F;
            n >>= 7;
            if (n)
                b |= 0x80;
            byte(b);
        } while (n);
        raw(utf8.constData(), std::size_t(utf8.size()));
    }
    void primitive(PrimitiveType type, std::uint64_t bits)
    {
        switch (PrimitiveSize(type)) {
        case 1: byte(std::uint8_t(bits)); break;
        case 2: little(std::uint16_t(bits)); break;
        case 4: little(std::uint32_t(bits)); break;
        case 8: little(bits); break;
        default: throw FormatError(QStringLiteral("Primitive type %1 cannot be written.").arg(int(type)));
        }
    }
    void primitiveBlock(PrimitiveType type, const QByteArray& data, std::int64_t count)
    {
        const int size = PrimitiveSize(type);
        // The lengths are already written at this point, and a reader takes the data size from
        // them: 3 Int32 elements need exactly 12 bytes, or all that follows is misread.
        if (size == 0 || data.size() != count * size)
            throw FormatError(QStringLiteral("A primitive array does not hold as many bytes as its lengths say."));
        if constexpr (std::endian::native == std::endian::little) {
            raw(data.constData(), std::size_t(data.size()));
        } else {
            for (std::int64_t i = 0; i < count; ++i) {
                std::uint64_t bits = 0;
                std::memcpy(&bits, data.constData() + i * size, std::size_t(size));
                primitive(type, bits);
            }
        }
    }

    // --- ids ---
    // One counter for everything, as the platform's serializer does: objects and libraries
    // take the next id, objects written in place take the next id negated.
    std::int32_t next() { return m_nextId++; }
    std::int32_t assignId(const Object* obj)
    {
        // An object gets its id and its place in the queue together, so it is queued once however
        // many references it has. Objects are told apart by address: two equal ones are written
        // separately.
        auto it = m_ids.find(obj);
        if (it != m_ids.end())
            return it->second;
        const std::int32_t id = next();
        m_ids.emplace(obj, id);
        m_queue.push_back(obj);
        return id;
    }
    void library(const QString& name)
    {
        if (name.isEmpty() || m_libraries.contains(name))
            return;
        const std::int32_t id = next();
        m_libraries.insert(name, id);
        byte(RecordType::BinaryLibrary);
        i32(id);
        text(name);
    }
    std::int32_t libraryId(const QString& name) const { return m_libraries.value(name, 0); }

    // --- records ---
    void memberTypeInfo(const std::vector<MemberType>& types)
    {
        // The type bytes of all members come first, then the extra data in the same order. For
        // members Int32, String and Class that is three type bytes, the primitive type, nothing
        // for the string, then the class name and library id.
        for (const MemberType& t : types)
            byte(t.binaryType);
        for (const MemberType& t : types)
            additionalInfo(t);
    }
    void additionalInfo(const MemberType& t)
    {
        switch (t.binaryType) {
        case BinaryType::Primitive:
        case BinaryType::PrimitiveArray: byte(t.primitive); break;
        case BinaryType::SystemClass: text(t.className); break;
        case BinaryType::Class:
            text(t.className);
            i32(libraryId(t.library));
            break;
        default: break;
        }
    }
    // The libraries a class record names, written before it.
    void librariesOf(const ClassInfo& cls)
    {
        library(cls.library);
        for (const MemberType& t : cls.memberTypes) {
            if (t.binaryType == BinaryType::Class)
                library(t.library);
        }
    }
    void classRecord(const ClassInfo& cls, std::int32_t objectId)
    {
        if (cls.memberNames.size() != cls.memberTypes.size())
            throw FormatError(QStringLiteral("The class %1 has not as many member types as members.").arg(cls.name));
        // The newline keeps name and library apart. A class met again is written as ClassWithId
        // with the object id of its first record and takes its layout from there, so two ClassInfo
        // with the same name and library need the same members in the same order.
        const QString key = cls.name + QLatin1Char('\n') + cls.library;
        const auto known = m_classes.constFind(key);
        if (known != m_classes.constEnd()) {
            byte(RecordType::ClassWithId);
            i32(objectId);
            i32(*known);
            return;
        }
        // Library records have to be complete before the class record starts, because it quotes
        // their ids. The object has its id by now: with the root at 1, the root's library takes 2.
        librariesOf(cls);
        // Entered before the member values are written, so that an in-place member of the same
        // class can already point to this record.
        m_classes.insert(key, objectId);
        byte(cls.library.isEmpty() ? RecordType::SystemClassWithMembersAndTypes : RecordType::ClassWithMembersAndTypes);
        i32(objectId);
        text(cls.name);
        i32(std::int32_t(cls.memberNames.size()));
        for (const QString& m : cls.memberNames)
            text(m);
        memberTypeInfo(cls.memberTypes);
        if (!cls.library.isEmpty())
            i32(libraryId(cls.library));
    }
    void classObject(const ClassObject& obj, std::int32_t id)
    {
        if (!obj.cls || obj.members.size() != obj.cls->memberNames.size())
            throw FormatError(QStringLiteral("A class object does not hold one value per member."));
        classRecord(*obj.cls, id);
        for (std::size_t i = 0; i < obj.members.size(); ++i)
            value(obj.cls->memberTypes[i], obj.members[i]);
    }
    void string(const QString& s)
    {
        // Strings are shared by content: the first use writes the text under a new id, a repeat
        // only a reference. The text of a StringObject is not entered here.
        const auto known = m_strings.constFind(s);
        if (known != m_strings.constEnd()) {
            byte(RecordType::MemberReference);
            i32(*known);
            return;
        }
        const std::int32_t id = next();
        m_strings.insert(s, id);
        byte(RecordType::BinaryObjectString);
        i32(id);
        text(s);
    }
    void value(const MemberType& type, const Value& v)
    {
        if (type.binaryType == BinaryType::Primitive) {
            // A primitive member is written as bare bytes with no record type in front, so a
            // reader knows its width only from the declared type. A Double in an Int32 member
            // would shift everything after it.
            if (v.kind != Value::Kind::Primitive || v.primitive != type.primitive)
                throw FormatError(QStringLiteral("A primitive member holds a value of another type."));
            primitive(type.primitive, v.bits);
            return;
        }
        switch (v.kind) {
        case Value::Kind::Null: byte(RecordType::ObjectNull); break;
        case Value::Kind::String: string(v.text); break;
        case Value::Kind::Reference:
            byte(RecordType::MemberReference);
            i32(assignId(v.object.get()));
            break;
        case Value::Kind::Inline: {
            const ClassObject* obj = v.object->AsClass();
            if (!obj)
                throw FormatError(QStringLiteral("Only class objects can be written in place."));
            // The object is written here, within its owner's record, and is not entered in m_ids.
            // A Reference to the same object would write it again under an id of its own.
            classObject(*obj, -next());
            break;
        }
        case Value::Kind::Primitive:
            throw FormatError(QStringLiteral("A primitive value stands where an object belongs."));
        }
    }
    void nulls(std::int32_t& run)
    {
        // Picks the shortest record: one byte for a single null, two for 2 to 255, five from 256
        // on. A run of 0 writes nothing, so callers need no check.
        if (run == 1) {
            byte(RecordType::ObjectNull);
        } else if (run > 1 && run < 256) {
            byte(RecordType::ObjectNullMultiple256);
            byte(std::uint8_t(run));
        } else if (run >= 256) {
            byte(RecordType::ObjectNullMultiple);
            i32(run);
        }
        run = 0;
    }
    void array(const ArrayObject& a, std::int32_t id)
    {
        const std::int64_t count = a.ElementCount();
        // The three short records carry one length and no shape. Other element types and
        // rectangular arrays need BinaryArray, which spells out shape, number of dimensions,
        // lengths and element type.
        const bool single = a.shape == ArrayShape::Single && a.lengths.size() == 1;
        if (single && a.element.binaryType == BinaryType::Primitive) {
            byte(RecordType::ArraySinglePrimitive);
            i32(id);
            i32(a.lengths[0]);
            byte(a.element.primitive);
        } else if (single && a.element.binaryType == BinaryType::String) {
            byte(RecordType::ArraySingleString);
            i32(id);
            i32(a.lengths[0]);
        } else if (single && a.element.binaryType == BinaryType::Object) {
            byte(RecordType::ArraySingleObject);
            i32(id);
            i32(a.lengths[0]);
        } else {
            if (a.shape != ArrayShape::Single && a.shape != ArrayShape::Rectangular)
                throw FormatError(QStringLiteral("Only single and rectangular arrays can be written."));
            // Has to precede the BinaryArray byte: additionalInfo() quotes the library's id, and
            // libraryId() gives 0 for a library not yet written.
            if (a.element.binaryType == BinaryType::Class)
                library(a.element.library);
            byte(RecordType::BinaryArray);
            i32(id);
            byte(std::uint8_t(a.shape));
            i32(std::int32_t(a.lengths.size()));
            for (std::int32_t l : a.lengths)
                i32(l);
            byte(a.element.binaryType);
            additionalInfo(a.element);
        }
        if (a.element.binaryType == BinaryType::Primitive) {
            primitiveBlock(a.element.primitive, a.primitiveData, count);
            return;
        }
        if (std::int64_t(a.elements.size()) != count)
            throw FormatError(QStringLiteral("An array does not hold as many elements as its lengths say."));
        // Nulls are counted until another element or the end comes: A, null, null, null, B gives
        // A, one record for 3 nulls, then B. The call after the loop writes the nulls at the end.
        std::int32_t run = 0;
        for (const Value& e : a.elements) {
            if (e.IsNull()) {
                ++run;
                continue;
            }
            nulls(run);
            value(a.element, e);
        }
        nulls(run);
    }
    void writeTopLevel(const Object& obj)
    {
        const std::int32_t id = m_ids.at(&obj);
        if (const ClassObject* c = obj.AsClass()) {
            classObject(*c, id);
        } else if (const ArrayObject* a = obj.AsArray()) {
            array(*a, id);
        } else if (const StringObject* s = obj.AsString()) {
            byte(RecordType::BinaryObjectString);
            i32(id);
            text(s->text);
        }
    }

    QIODevice& m_out;
    QByteArray m_buf;
    std::int32_t m_nextId = 1;
    std::unordered_map<const Object*, std::int32_t> m_ids;
    std::deque<const Object*> m_queue;
    QHash<QString, std::int32_t> m_libraries;
    QHash<QString, std::int32_t> m_classes; // first record of each class: its object id
    QHash<QString, std::int32_t> m_strings;
};

} // namespace

void Write(QIODevice& out, const std::shared_ptr<Object>& root)
{
    // An exception can come after part of the stream has reached `out`, so the caller has to
    // discard that output.
    StreamWriter(out).writeStream(root);
}

QByteArray Write(const std::shared_ptr<Object>& root)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    Write(buffer, root);
    return bytes;
}

} // namespace Platform::Nrbf
