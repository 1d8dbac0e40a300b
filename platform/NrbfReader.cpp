/*
 * Turns the bytes of one binary object-graph stream into a linked Document, or throws FormatError.
 * Both Read functions build a one-shot StreamReader whose read() takes the header, then one
 * top-level record after another, filling shared tables of libraries, classes and objects.
 * References are only noted while reading, because a target may come later in the stream. At the
 * end record, finish() checks the root, looks for dangling and cyclic references, and only then
 * replaces ids by pointers. Ids, lengths and a memory budget are checked along the way, so a
 * record must pass its checks before later code relies on it.
 */
#include "Nrbf.h"

#include <QHash>
#include <QIODevice>
#include <bit>
#include <algorithm>
#include <cstring>
#include <limits>
#include <unordered_map>
#include <unordered_set>

namespace Platform::Nrbf {
namespace {

// A top-level record is read at depth 0 and its members at depth 1, so 32 levels of in-place
// objects pass and the next one fails. This bounds the recursion of readClassRecord and readValue,
// and of link and linkBody afterwards.
constexpr int kMaxDepth = 32;        // objects written in place inside objects written in place
constexpr int kMaxMembers = 4096;    // members of one class
constexpr int kMaxRank = 32;

// The enumerators run from 0 to 7 without a gap, so one comparison is enough. It must come before
// the cast to BinaryType.
bool validBinaryType(std::uint8_t b) { return b <= std::uint8_t(BinaryType::PrimitiveArray); }

bool validPrimitive(std::uint8_t p)
{
    // The enumeration runs from 1 to 16 with no 4, and None (0) is not a type a stream may name.
    // Char and Decimal pass here and are refused later, where PrimitiveSize gives 0 for them.
    return p >= 1 && p <= 16 && p != 4;
}

// Holds the state of reading a single stream and never resets it, so each instance serves one call
// of read(). Memory and device input share all the parsing code: with memory the window is the
// whole stream and m_deviceLeft stays 0, with a device the window is refilled by need().
class StreamReader {
public:
    // All of the stream in memory: primitive arrays are views into it.
    StreamReader(const QByteArray& bytes, const ReadPolicy& policy, ArrayStorage* storage)
        : m_bytes(bytes), m_begin(bytes.constData()), m_p(m_begin), m_end(m_begin + bytes.size()),
          m_policy(policy), m_storage(storage), m_budget(budgetFor(std::uint64_t(bytes.size())))
    {
    }
    // The stream is the rest of a random-access device, read a window at a time; primitive
    // arrays are read straight into their own storage.
    StreamReader(QIODevice& device, const ReadPolicy& policy, ArrayStorage* storage)
        : m_bytes(m_window), m_begin(nullptr), m_p(nullptr), m_end(nullptr), m_policy(policy),
          m_storage(storage), m_device(&device)
    {
        // Every length check compares with the bytes still to come, which needs a device that
        // knows its size and position.
        if (device.isSequential())
            throw FormatError(QStringLiteral("The stream must be read from a file."));
        // Counts from the current position, not from the start of the file. A position past the
        // end gives 0, not a negative number turned into a huge unsigned one.
        m_deviceLeft = std::uint64_t(std::max<qint64>(device.size() - device.pos(), 0));
        m_budget = budgetFor(m_deviceLeft);
    }

    // Each pass takes one top-level record; the loop is left by the end record or by an exception.
    // Nulls and references are refused here because they make sense only as values inside an
    // object or array.
    Document read()
    {
        readHeader();
        for (;;) {
            if (left() == 0)
                fail(QStringLiteral("The stream ends before its end record."));
            // Taken before the kind byte, so that the message points at the start of the refused
            // record.
            const std::size_t at = offset();
            const std::uint8_t t = u8();
            switch (RecordType(t)) {
            case RecordType::MessageEnd:
                if (left() != 0)
                    fail(QStringLiteral("%1 bytes follow the end record.").arg(qulonglong(left())));
                return finish();
            case RecordType::BinaryLibrary:
                readLibrary();
                break;
            case RecordType::ClassWithId:
            case RecordType::ClassWithMembersAndTypes:
            case RecordType::SystemClassWithMembersAndTypes:
                readClassRecord(RecordType(t), 0, false);
                break;
            case RecordType::BinaryObjectString:
                readString(true);
                break;
            case RecordType::BinaryArray:
            case RecordType::ArraySinglePrimitive:
            case RecordType::ArraySingleString:
            case RecordType::ArraySingleObject:
                // The policy need be asked only here, since readValue accepts no array record
                // inside another object.
                if (!m_policy.AllowsArrayRecord(RecordType(t)))
                    failAt(at, QStringLiteral("A record of kind %1 is not allowed here.").arg(RecordTypeName(t)));
                readArray(RecordType(t));
                break;
            default:
                failAt(at, QStringLiteral("A record of kind %1 is not allowed here.").arg(RecordTypeName(t)));
            }
        }
    }

private:
    // --- what the stream makes the reader hold ---
    // A graph file's memory is mostly its tables, about as large as the file; a stream of many
    // tiny records (or long runs of nulls) would make the reader hold far more than its size.
    static std::uint64_t budgetFor(std::uint64_t streamSize) { return 16 * streamSize + (std::uint64_t(4) << 20); }
    // Adds to a total that never goes down and fails once it passes the budget. A stream of 1 MiB
    // may hold 16 + 4 = 20 MiB; the fixed 4 MiB lets very small streams through. New code that
    // builds something whose size the stream controls should call this first.
    void hold(std::uint64_t bytes)
    {
        m_held += bytes;
        if (m_held > m_budget)
            fail(QStringLiteral("The stream holds more objects than a file of its size can (%1 bytes for %2).")
                     .arg(qulonglong(m_held))
                     .arg(qulonglong(m_budget)));
    }
    // Charged once for each claimed id, so for strings and in-place objects as well as top-level
    // ones.
    static constexpr std::uint64_t ObjectCost = sizeof(Object) + 128; // with its places in the tables

    // --- errors and bytes ---
    std::size_t offset() const { return m_windowOffset + std::size_t(m_p - m_begin); }
    // Takes the offset from the caller, for errors found after more of the record has been read;
    // fail() reports the current position instead.
    [[noreturn]] void failAt(std::size_t at, const QString& what) const
    {
        throw FormatError(QStringLiteral("%1 (at byte %2)").arg(what).arg(qulonglong(at)));
    }
    [[noreturn]] void fail(const QString& what) const { failAt(offset(), what); }
    std::size_t inWindow() const { return std::size_t(m_end - m_p); }
    // Bytes not yet taken, in the window and on the device together. Lengths from the stream are
    // compared with this before memory is set aside for them.
    std::size_t left() const { return inWindow() + std::size_t(m_deviceLeft); }
    // Makes the next n bytes readable in one piece at m_p. It may replace the window, so a pointer
    // into the old one must not be kept across a call. For memory input left() equals inWindow(),
    // so a shortage fails here and refill() is never reached without a device.
    void need(std::size_t n)
    {
        if (n <= inWindow())
            return;
        if (n > left())
            fail(QStringLiteral("The stream ends in the middle of a record."));
        refill(n);
    }
    // Keeps the unread bytes and reads at least up to n from the device.
    void refill(std::size_t n)
    {
        const std::size_t keep = inWindow();
        // At least 64 KiB at a time, more if one item needs it, but never past the end of the
        // stream. Since need() has checked n against left(), the result is at least n.
        const std::size_t want = std::min<std::size_t>(std::max<std::size_t>(n, 1 << 16), left());
        // The new window starts at the first unread byte, so the offset moves on by the bytes
        // already taken. This must happen before m_begin and m_p are changed.
        m_windowOffset += std::size_t(m_p - m_begin);
        QByteArray next(qsizetype(want), Qt::Uninitialized);
        // On the first call the window pointers are still null and there is nothing to keep.
        if (keep)
            std::memcpy(next.data(), m_p, keep);
        fromDevice(next.data() + keep, want - keep);
        // The old window is released here, after its unread tail has been copied out.
        m_window = next;
        m_begin = m_p = m_window.constData();
        m_end = m_begin + want;
    }
    // Reads exactly n bytes, looping because a device may return fewer than asked. Callers have
    // checked n against left(), so getting nothing means a read error or a file that has shrunk
    // since its size was taken. It leaves the window and its offset to the caller.
    void fromDevice(char* to, std::size_t n)
    {
        while (n > 0) {
            const qint64 got = m_device->read(to, qint64(n));
            if (got <= 0)
                fail(m_device->errorString().isEmpty() ? QStringLiteral("The file is shorter than it was.")
                                                       : QStringLiteral("The file cannot be read: %1").arg(m_device->errorString()));
            to += got;
            n -= std::size_t(got);
            m_deviceLeft -= std::uint64_t(got);
        }
    }
    template <typename T> T little()
    {
        need(sizeof(T));
        T v;
        // Copied instead of read through a cast pointer, because values in the stream are not
        // aligned.
        std::memcpy(&v, m_p, sizeof(T));
        m_p += sizeof(T);
        if constexpr (std::endian::native == std::endian::big) {
            T out;
            auto* s = reinterpret_cast<const unsigned char*>(&v);
            auto* d = reinterpret_cast<unsigned char*>(&out);
            for (std::size_t i = 0; i < sizeof(T); ++i)
                d[i] = s[sizeof(T) - 1 - i];
            v = out;
        }
        return v;
    }
    std::uint8_t u8() { return little<std::uint8_t>(); }
    std::int32_t i32() { return std::int32_t(little<std::uint32_t>()); }
    // Reads a signed 32-bit count and refuses negatives, so callers can convert it to an unsigned
    // size without it becoming huge.
    std::int32_t count(const char* what)
    {
        const std::int32_t n = i32();
        if (n < 0)
            fail(QStringLiteral("A negative %1 (%2).").arg(QLatin1String(what)).arg(n));
        return n;
    }
    // Reads a length-prefixed UTF-8 text. Length 300 is stored as the bytes 0xAC 0x02: the first
    // gives 44 with its high bit saying more follows, the second gives 2 << 7 = 256, and 44 + 256
    // = 300.
    QString text()
    {
        // Length in 7-bit groups, low group first, at most five bytes.
        std::uint32_t length = 0;
        for (int shift = 0;; shift += 7) {
            if (shift > 28)
                fail(QStringLiteral("A text length is too long."));
            const std::uint8_t b = u8();
            // Four groups give 28 bits, so the fifth byte may add just three more, which keeps the
            // length within a positive 32-bit integer. The mask also covers the continuation bit,
            // so no sixth byte is accepted.
            if (shift == 28 && (b & 0xF8) != 0)
                fail(QStringLiteral("A text length is too large."));
            length |= std::uint32_t(b & 0x7F) << shift;
            if ((b & 0x80) == 0)
                break;
        }
        need(length);
        // UTF-8 never decodes to more UTF-16 units than it has bytes, so two bytes for each input
        // byte is an upper bound.
        hold(2 * std::uint64_t(length));
        const QString s = QString::fromUtf8(m_p, qsizetype(length));
        m_p += length;
        return s;
    }
    // Returns the raw bits, zero-extended to 64. An Int16 of -1 becomes 0xFFFF, and Value::AsInt16
    // restores the sign by narrowing.
    std::uint64_t primitiveBits(PrimitiveType type)
    {
        switch (PrimitiveSize(type)) {
        case 1: return u8();
        case 2: return little<std::uint16_t>();
        case 4: return little<std::uint32_t>();
        case 8: return little<std::uint64_t>();
        default: fail(QStringLiteral("Values of primitive type %1 are not supported.").arg(int(type)));
        }
    }

    // --- ids ---
    void claimObjectId(std::int32_t id, bool inPlace)
    {
        // Objects written in place may have negative ids, while strings, arrays and top-level
        // class objects must have positive ones.
        if (id == 0 || (!inPlace && id < 0))
            fail(QStringLiteral("An object has the id %1.").arg(id));
        // In-place and referable objects share this one set, so an id cannot be used once for
        // each. The tables keyed by object id rely on that.
        if (!m_allIds.insert(id).second)
            fail(QStringLiteral("Two objects have the id %1.").arg(id));
        // The root comes first (the platform's serializer and ours both write it first): a
        // stream that begins with another object is refused before it is read any further.
        if (m_allIds.size() == 1 && id != m_rootId)
            fail(QStringLiteral("The stream begins with object %1, not with its root object %2.").arg(id).arg(m_rootId));
        hold(ObjectCost);
    }
    // Makes an object a possible target of references. The id was claimed earlier, so emplace
    // never meets an existing entry. std::move is only a cast here: the pointer is taken inside
    // emplace, while obj->id still refers to a living object.
    void addTopLevel(std::shared_ptr<Object> obj)
    {
        m_objects.emplace(obj->id, std::move(obj));
    }

    // --- header and libraries ---
    void readHeader()
    {
        if (left() == 0)
            fail(QStringLiteral("The file is empty."));
        if (u8() != std::uint8_t(RecordType::SerializedStreamHeader))
            fail(QStringLiteral("The stream does not begin with a serialization header."));
        m_rootId = i32();
        i32(); // header id
        const std::int32_t major = i32();
        const std::int32_t minor = i32();
        if (major != 1 || minor != 0)
            fail(QStringLiteral("The stream has version %1.%2, not 1.0.").arg(major).arg(minor));
        if (m_rootId <= 0)
            fail(QStringLiteral("The stream names no root object."));
    }
    // Library ids have a table of their own, apart from object ids, so a library and an object may
    // carry the same number. The record must come before the first one that names the library.
    void readLibrary()
    {
        const std::int32_t id = i32();
        const QString name = text();
        if (id <= 0)
            fail(QStringLiteral("A library has the id %1.").arg(id));
        if (m_libraries.contains(id))
            fail(QStringLiteral("Two libraries have the id %1.").arg(id));
        m_libraries.insert(id, name);
    }
    QString libraryName(std::int32_t id) const
    {
        const auto it = m_libraries.constFind(id);
        if (it == m_libraries.constEnd())
            fail(QStringLiteral("A class names library %1, which no earlier record defines.").arg(id));
        return *it;
    }

    // --- types ---
    void readAdditionalInfo(MemberType& t)
    {
        switch (t.binaryType) {
        case BinaryType::Primitive:
        case BinaryType::PrimitiveArray: {
            const std::uint8_t p = u8();
            if (!validPrimitive(p))
                fail(QStringLiteral("Unknown primitive type %1.").arg(p));
            t.primitive = PrimitiveType(p);
            if (PrimitiveSize(t.primitive) == 0)
                fail(QStringLiteral("Values of primitive type %1 are not supported.").arg(p));
            break;
        }
        case BinaryType::SystemClass: t.className = text(); break;
        case BinaryType::Class:
            t.className = text();
            t.library = libraryName(i32());
            break;
        default: break;
        }
    }
    QString typeKey(const MemberType& t) const { return m_policy.TypeKey(t.className, t.library); }
    bool sameType(const MemberType& declared, const MemberType& expected) const
    {
        if (declared.binaryType != expected.binaryType)
            return false;
        switch (declared.binaryType) {
        case BinaryType::Primitive:
        case BinaryType::PrimitiveArray: return declared.primitive == expected.primitive;
        case BinaryType::SystemClass:
        case BinaryType::Class: {
            const QString key = typeKey(declared);
            // The schema's className holds a policy key, not the name found in the stream. An
            // empty key means the type is not allowed, so it must not match even an expected type
            // whose name is empty.
            return !key.isEmpty() && key == expected.className;
        }
        default: return true;
        }
    }

    // --- class records ---
    std::shared_ptr<const ClassInfo> readClassInfo(RecordType t, std::int32_t id)
    {
        auto cls = std::make_shared<ClassInfo>();
        cls->name = text();
        const std::int32_t n = count("member count");
        // Each member takes at least one byte, so a count above the remaining bytes cannot be
        // true. Checked before the vectors are sized by it.
        if (n > kMaxMembers || std::size_t(n) > left())
            fail(QStringLiteral("The class %1 declares %2 members.").arg(cls->name).arg(n));
        cls->memberNames.reserve(std::size_t(n));
        for (std::int32_t i = 0; i < n; ++i)
            cls->memberNames.push_back(text());
        cls->memberTypes.resize(std::size_t(n));
        for (MemberType& mt : cls->memberTypes) {
            const std::uint8_t b = u8();
            if (!validBinaryType(b))
                fail(QStringLiteral("Unknown member type %1 in class %2.").arg(b).arg(cls->name));
            mt.binaryType = BinaryType(b);
        }
        for (MemberType& mt : cls->memberTypes)
            readAdditionalInfo(mt);
        // The class's own library id comes last, after the types of all members. System classes
        // carry none, and their library stays empty.
        if (t == RecordType::ClassWithMembersAndTypes)
            cls->library = libraryName(i32());

        const ClassSchema* schema = m_policy.FindClass(cls->name, cls->library);
        if (!schema) {
            fail(cls->library.isEmpty()
                     ? QStringLiteral("The stream holds an object of class %1, which is not allowed.").arg(cls->name)
                     : QStringLiteral("The stream holds an object of class %1 from library %2, which is not allowed.")
                           .arg(cls->name, cls->library));
        }
        // Equal counts, no name twice and every name known together mean that the class declares
        // exactly the schema's members. Their order may differ from the schema's; values are read
        // in the declared order.
        if (schema->members.size() != std::size_t(n))
            fail(QStringLiteral("The class %1 declares %2 members instead of %3.").arg(cls->name).arg(n).arg(schema->members.size()));
        for (std::size_t i = 0; i < std::size_t(n); ++i) {
            const QString& name = cls->memberNames[i];
            if (cls->MemberIndex(name) != int(i))
                fail(QStringLiteral("The class %1 declares member %2 twice.").arg(cls->name, name));
            const MemberType* expected = nullptr;
            for (const auto& [mname, mtype] : schema->members) {
                if (mname == name)
                    expected = &mtype;
            }
            if (!expected)
                fail(QStringLiteral("The class %1 declares an unknown member %2.").arg(cls->name, name));
            if (!sameType(cls->memberTypes[i], *expected))
                fail(QStringLiteral("The member %1 of class %2 has an unexpected type.").arg(name, cls->name));
        }
        // Points at the policy's own schema, so the policy must live as long as this pointer is
        // used. It is never null for a stored class.
        cls->schema = schema;
        // Stored before the member values are read, so an object nested in this one can already
        // refer to its class record.
        m_classes.emplace(id, cls);
        return cls;
    }

    // Reads a class object after its kind byte, either at the top level or in place as a member or
    // element. The object claims its id first, then finds or reads its class, then reads one value
    // per declared member, which may bring it back here one level deeper.
    std::shared_ptr<Object> readClassRecord(RecordType t, int depth, bool inPlace)
    {
        if (depth > kMaxDepth)
            fail(QStringLiteral("Objects are nested too deeply."));
        // The caller has just taken the kind byte, so the record starts one byte back.
        const std::size_t at = offset() - 1;
        const std::int32_t id = i32();
        claimObjectId(id, inPlace);
        std::shared_ptr<const ClassInfo> cls;
        if (t == RecordType::ClassWithId) {
            const std::int32_t metadataId = i32();
            const auto it = m_classes.find(metadataId);
            if (it == m_classes.end())
                failAt(at, QStringLiteral("An object refers to class record %1, which does not come before it.").arg(metadataId));
            cls = it->second;
        } else {
            cls = readClassInfo(t, id);
        }
        // Value types must stand in place and other classes at the top level. For a ClassWithId
        // record this is the first point where that can be checked, as the class is known only
        // through the earlier record.
        if (cls->schema->valueType != inPlace) {
            failAt(at, inPlace ? QStringLiteral("An object of class %1 stands where only a value belongs.").arg(cls->name)
                               : QStringLiteral("A value of class %1 stands outside an object.").arg(cls->name));
        }
        auto obj = std::make_shared<Object>();
        obj->id = id;
        ClassObject body;
        body.cls = cls;
        hold(cls->memberTypes.size() * sizeof(Value));
        body.members.reserve(cls->memberTypes.size());
        // An in-place object leaves m_current alone, so the references inside it count as
        // references of the top-level object that holds it. The cycle check works on those
        // holders.
        if (!inPlace)
            m_current = id;
        for (const MemberType& mt : cls->memberTypes)
            body.members.push_back(readValue(mt, depth + 1));
        obj->body = std::move(body);
        if (!inPlace)
            addTopLevel(obj);
        return obj;
    }

    // --- values ---
    Value readString(bool topLevel)
    {
        const std::int32_t id = i32();
        claimObjectId(id, false);
        auto obj = std::make_shared<Object>();
        obj->id = id;
        obj->body = StringObject{text()};
        Value v = Value::Str(std::get<StringObject>(obj->body).text);
        if (topLevel)
            m_current = id;
        addTopLevel(std::move(obj));
        return v;
    }

    // Reads one member or array element. A primitive is stored bare, without a kind byte, so the
    // declared type must decide before a byte is taken. Everything else is a record, whose kind is
    // checked against the declared type for texts and in-place objects.
    Value readValue(const MemberType& mt, int depth)
    {
        if (mt.binaryType == BinaryType::Primitive) {
            Value v;
            v.kind = Value::Kind::Primitive;
            v.primitive = mt.primitive;
            v.bits = primitiveBits(mt.primitive);
            return v;
        }
        for (;;) {
            const std::size_t at = offset();
            const std::uint8_t t = u8();
            switch (RecordType(t)) {
            // A library record may stand just before the value that needs it. It yields no value
            // itself, so the loop goes on to the next record.
            case RecordType::BinaryLibrary:
                readLibrary();
                continue;
            case RecordType::ObjectNull:
                return Value::Null();
            case RecordType::MemberReference: {
                const std::int32_t id = i32();
                if (id <= 0)
                    failAt(at, QStringLiteral("A reference to the id %1.").arg(id));
                // The target may not have been read yet, so the value keeps the id and the edge is
                // noted for checkReferences. Each Reference value needs its edge here, because
                // link() looks the target up without testing again.
                m_edges.push_back({m_current, id});
                Value v;
                v.kind = Value::Kind::Reference;
                v.refId = id;
                return v;
            }
            case RecordType::BinaryObjectString:
                if (mt.binaryType != BinaryType::String && mt.binaryType != BinaryType::Object)
                    failAt(at, QStringLiteral("A text stands where another type belongs."));
                return readString(false);
            case RecordType::ClassWithId:
            case RecordType::ClassWithMembersAndTypes:
            case RecordType::SystemClassWithMembersAndTypes: {
                if (mt.binaryType != BinaryType::Class && mt.binaryType != BinaryType::SystemClass
                    && mt.binaryType != BinaryType::Object)
                    failAt(at, QStringLiteral("An object stands where another type belongs."));
                std::shared_ptr<Object> obj = readClassRecord(RecordType(t), depth, true);
                // A member declared as Object takes any class the policy allows. Otherwise both
                // names are turned into policy keys and compared, and an empty key matches
                // nothing.
                if (mt.binaryType != BinaryType::Object) {
                    const ClassInfo& cls = *obj->AsClass()->cls;
                    const QString key = typeKey(mt);
                    if (key.isEmpty() || key != m_policy.TypeKey(cls.name, cls.library))
                        failAt(at, QStringLiteral("A value of class %1 stands where %2 belongs.").arg(cls.name, mt.className));
                }
                return Value::InlineObject(std::move(obj));
            }
            default:
                failAt(at, QStringLiteral("A record of kind %1 is not allowed here.").arg(RecordTypeName(t)));
            }
        }
    }

    // --- arrays ---
    void readElements(ArrayObject& a, std::int64_t n)
    {
        // The sum over all such arrays of the stream, not the length of this one, so many small
        // arrays meet the same limit as one large array.
        m_objectElements += n;
        if (m_objectElements > m_policy.MaxObjectElements())
            fail(QStringLiteral("The stream holds too many array elements."));
        hold(std::uint64_t(n) * sizeof(Value));
        // Reserves at most 1024 places up front; the vector grows beyond that only as elements
        // really arrive.
        a.elements.reserve(std::size_t(std::min<std::int64_t>(n, 1024)));
        std::int64_t filled = 0;
        while (filled < n) {
            need(1);
            // The two null-run kinds belong to arrays only and are handled here. Other kinds are
            // left unread, because readValue takes the kind byte itself.
            const std::uint8_t t = std::uint8_t(*m_p); // looked at, not taken
            std::int64_t nulls = 0;
            if (t == std::uint8_t(RecordType::ObjectNullMultiple256)) {
                ++m_p;
                nulls = u8();
            } else if (t == std::uint8_t(RecordType::ObjectNullMultiple)) {
                ++m_p;
                nulls = i32();
            } else {
                a.elements.push_back(readValue(a.element, 1));
                ++filled;
                continue;
            }
            // A run must add at least one element and stay inside the array. With 5 elements of
            // which 2 are filled, a run of 3 fits and 4 fails. A negative count from the wider
            // form is refused here too.
            if (nulls < 1 || nulls > n - filled)
                fail(QStringLiteral("A run of %1 nulls does not fit its array.").arg(nulls));
            a.elements.resize(a.elements.size() + std::size_t(nulls));
            filled += nulls;
        }
    }
    // Places the element bytes in one of three ways: in storage given by the caller, as a view
    // into the memory stream, or in an array of their own. The view is used just for memory input
    // on little-endian machines, since a device window is replaced later and big-endian values
    // must be reversed.
    void readPrimitiveElements(ArrayObject& a, std::int32_t id, std::int64_t n)
    {
        const int size = PrimitiveSize(a.element.primitive);
        if (size == 0)
            fail(QStringLiteral("Arrays of primitive type %1 are not supported.").arg(int(a.element.primitive)));
        // Checked before anything is allocated for it.
        if (n > std::int64_t(left() / std::size_t(size)))
            fail(QStringLiteral("An array of %1 values is longer than the rest of the stream.").arg(n));
        const std::size_t bytes = std::size_t(n) * std::size_t(size);
        hold(bytes);
        char* to = m_storage ? m_storage->Allocate(id, a, bytes) : nullptr;
        if (!to && !m_device && std::endian::native == std::endian::little) {
            a.primitiveData = QByteArray::fromRawData(m_p, qsizetype(bytes));
            m_p += bytes;
            return;
        }
        if (to) {
            // This view does not own the caller's storage, which must outlive its use through the
            // array.
            a.primitiveData = QByteArray::fromRawData(to, qsizetype(bytes));
        } else {
            a.primitiveData = QByteArray(qsizetype(bytes), Qt::Uninitialized);
            to = a.primitiveData.data();
        }
        // Part of the data may already be in the window. For 100000 bytes with 30000 there, those
        // are copied and 70000 come from the device; the offset grows by 30000 through m_p and
        // 70000 through m_windowOffset. Memory input has all of it in the window.
        const std::size_t here = std::min(bytes, inWindow());
        if (here)
            std::memcpy(to, m_p, here);
        m_p += here;
        if (bytes > here) {
            // Straight from the device, past the window: the stream offset moves on with it.
            fromDevice(to + here, bytes - here);
            m_windowOffset += bytes - here;
        }
        if constexpr (std::endian::native == std::endian::big) {
            for (std::size_t i = 0; i < bytes; i += std::size_t(size))
                std::reverse(to + i, to + i + size);
        }
    }
    // Reads an array record of any accepted kind into lengths and an element type, then hands over
    // to one of the two element readers. The three single kinds imply their shape, and BinaryArray
    // spells out shape, rank, lengths and element type.
    void readArray(RecordType t)
    {
        const std::size_t at = offset() - 1;
        const std::int32_t id = i32();
        claimObjectId(id, false);
        // Set before the elements are read, so that their references are noted as coming from this
        // array.
        m_current = id;
        auto obj = std::make_shared<Object>();
        obj->id = id;
        ArrayObject a;
        switch (t) {
        case RecordType::ArraySinglePrimitive: {
            a.lengths = {count("array length")};
            const std::uint8_t p = u8();
            if (!validPrimitive(p))
                fail(QStringLiteral("Unknown primitive type %1.").arg(p));
            a.element = MemberType::Primitive(PrimitiveType(p));
            break;
        }
        case RecordType::ArraySingleString:
            a.lengths = {count("array length")};
            a.element = MemberType::String();
            break;
        case RecordType::ArraySingleObject:
            a.lengths = {count("array length")};
            // The default MemberType is Object, so elements may be texts, references, nulls or
            // allowed in-place objects.
            a.element = MemberType{};
            break;
        default: {
            const std::uint8_t shape = u8();
            if (shape != std::uint8_t(ArrayShape::Single) && shape != std::uint8_t(ArrayShape::Rectangular))
                failAt(at, QStringLiteral("Arrays of kind %1 are not supported.").arg(shape));
            a.shape = ArrayShape(shape);
            const std::int32_t rank = i32();
            if (rank < 1 || rank > kMaxRank || (a.shape == ArrayShape::Single && rank != 1))
                failAt(at, QStringLiteral("An array has rank %1.").arg(rank));
            std::int64_t total = 1;
            for (std::int32_t r = 0; r < rank; ++r) {
                const std::int32_t l = count("array length");
                a.lengths.push_back(l);
                total *= l;
                // Checked after each factor: both factors are below 2^31, so the 64-bit product
                // cannot overflow. Lengths 65536 by 65536 give 2^32 and are refused.
                if (total > std::numeric_limits<std::int32_t>::max())
                    failAt(at, QStringLiteral("An array has too many elements."));
            }
            const std::uint8_t b = u8();
            if (!validBinaryType(b))
                fail(QStringLiteral("Unknown array element type %1.").arg(b));
            a.element.binaryType = BinaryType(b);
            readAdditionalInfo(a.element);
            if ((a.element.binaryType == BinaryType::Class || a.element.binaryType == BinaryType::SystemClass)
                && typeKey(a.element).isEmpty())
                failAt(at, QStringLiteral("An array of class %1 is not allowed.").arg(a.element.className));
            break;
        }
        }
        const std::int64_t n = a.ElementCount();
        if (a.element.binaryType == BinaryType::Primitive)
            readPrimitiveElements(a, id, n);
        else
            readElements(a, n);
        obj->body = std::move(a);
        addTopLevel(std::move(obj));
    }

    // --- linking ---
    void checkReferences()
    {
        std::unordered_map<std::int32_t, std::vector<std::int32_t>> out;
        // In-place objects are not in m_objects, so a reference to one fails here like a reference
        // to a missing id.
        for (const auto& [from, to] : m_edges) {
            if (!m_objects.count(to))
                fail(QStringLiteral("A reference to object %1, which the stream does not hold.").arg(to));
            out[from].push_back(to);
        }
        // Depth-first over every object, without recursion: a reference back to an object still
        // on the path is a cycle. Unreached objects are checked too, since linking them would
        // otherwise tie them into a loop.
        enum : std::uint8_t { Open = 1, Done = 2 };
        std::unordered_map<std::int32_t, std::uint8_t> state;
        struct Frame { std::int32_t id; std::size_t next; };
        std::vector<Frame> stack;
        // Starting from objects with outgoing references is enough, as an object without any
        // cannot be part of a cycle. State 0, which the map gives for a new id, means not visited
        // yet.
        for (const auto& [start, edges] : out) {
            if (state[start] != 0)
                continue;
            state[start] = Open;
            stack.push_back({start, 0});
            while (!stack.empty()) {
                Frame& f = stack.back();
                const auto it = out.find(f.id);
                if (it == out.end() || f.next >= it->second.size()) {
                    state[f.id] = Done;
                    stack.pop_back();
                    continue;
                }
                // Advances the frame before a push, since push_back may move the stack and leave f
                // dangling; f must not be used after that.
                const std::int32_t to = it->second[f.next++];
                std::uint8_t& s = state[to];
                // With 1 to 2 and 2 to 1, object 1 is still Open when 2 leads back to it, which is
                // a cycle. An object reached by two separate paths is Done at the second meeting
                // and passes.
                if (s == Open)
                    fail(QStringLiteral("The objects refer to each other in a cycle (object %1).").arg(to));
                if (s == 0) {
                    s = Open;
                    stack.push_back({to, 0});
                }
            }
        }
    }
    // Replaces a noted id by its target. A reference to a string becomes a String value with the
    // text, so callers see no difference between a first and a repeated text. Other references
    // keep their kind and get the object pointer. Targets are not entered from here, because
    // finish() links each top-level object once.
    void link(Value& v)
    {
        if (v.kind == Value::Kind::Reference) {
            std::shared_ptr<Object> target = m_objects.at(v.refId);
            if (const StringObject* s = target->AsString()) {
                v.kind = Value::Kind::String;
                v.text = s->text;
            } else {
                v.object = std::move(target);
            }
        } else if (v.kind == Value::Kind::Inline) {
            linkBody(*v.object);
        }
    }
    // Strings hold no values, and a primitive array has no entries in elements, so neither needs
    // any work.
    void linkBody(Object& obj)
    {
        if (auto* c = std::get_if<ClassObject>(&obj.body)) {
            for (Value& v : c->members)
                link(v);
        } else if (auto* a = std::get_if<ArrayObject>(&obj.body)) {
            for (Value& v : a->elements)
                link(v);
        }
    }
    // Runs at the end record, in a fixed order: root, references, linking. The root's class is
    // compared by schema pointer, so the policy must return the same ClassSchema object from
    // FindClass and RootClass.
    Document finish()
    {
        const auto root = m_objects.find(m_rootId);
        if (root == m_objects.end())
            fail(QStringLiteral("The stream does not hold its root object %1.").arg(m_rootId));
        const ClassObject* rootClass = root->second->AsClass();
        if (!rootClass || rootClass->cls->schema != m_policy.RootClass())
            fail(QStringLiteral("The root object is not a %1.").arg(m_policy.RootClass() ? m_policy.RootClass()->name : QString()));
        checkReferences();
        for (auto& [id, obj] : m_objects)
            linkBody(*obj);
        Document doc;
        doc.root = root->second;
        // Shares the stream's bytes with the document, because primitive arrays may be views into
        // them. Device input needs none of this: its arrays have their own bytes or the caller's
        // storage.
        if (!m_device)
            doc.bytes = m_bytes;
        return doc;
    }

    QByteArray m_window; // device: the bytes read but not yet taken, and some taken before
    // For memory input this is the caller's array, which must outlive the reader; for a device it
    // refers to this object's own m_window, so a StreamReader must not be copied or moved.
    const QByteArray& m_bytes;
    const char* m_begin;
    const char* m_p;
    const char* m_end;
    std::size_t m_windowOffset = 0; // stream offset of m_begin
    const ReadPolicy& m_policy;
    ArrayStorage* m_storage = nullptr;
    QIODevice* m_device = nullptr;
    std::uint64_t m_deviceLeft = 0;
    std::int32_t m_rootId = 0;
    std::int32_t m_current = 0; // the top-level object whose record is being read
    std::int64_t m_objectElements = 0;
    std::uint64_t m_budget = 0;
    std::uint64_t m_held = 0;
    QHash<std::int32_t, QString> m_libraries;
    std::unordered_map<std::int32_t, std::shared_ptr<const ClassInfo>> m_classes;
    // Holds top-level objects and all strings, wherever they were written. Objects unreachable
    // from the root are dropped with the reader.
    std::unordered_map<std::int32_t, std::shared_ptr<Object>> m_objects; // referable objects
    std::unordered_set<std::int32_t> m_allIds;
    // Pairs of holder and target, both by id, where the holder is m_current at the time of
    // reading.
    std::vector<std::pair<std::int32_t, std::int32_t>> m_edges;
};

} // namespace

// The reader is a temporary that ends with this call; the result keeps its own share of the bytes.
Document Read(const QByteArray& bytes, const ReadPolicy& policy, ArrayStorage* storage)
{
    return StreamReader(bytes, policy, storage).read();
}

// Begins at the device's current position and takes everything up to its end, so bytes after the
// end record make the call fail.
Document Read(QIODevice& device, const ReadPolicy& policy, ArrayStorage* storage)
{
    return StreamReader(device, policy, storage).read();
}

} // namespace Platform::Nrbf
