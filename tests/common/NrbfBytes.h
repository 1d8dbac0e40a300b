/*
 * Builds a binary stream in memory by appending to one byte array. The methods return the object
 * itself, so a chain of calls reads in the order of the stream. Class and array methods write only
 * the head of their record; the caller appends the member values or elements right after it. Ids,
 * counts and record order are not checked, which also allows deliberately malformed streams.
 */
#pragma once
// Hand-assembles object-graph streams byte by byte, record by record, for tests of the stream
// reader and writer. Knows only the byte layout of each record, nothing of our classes.
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <utility>

class NrbfBytes {
public:
    // Record kinds.
    enum : std::uint8_t {
        Header = 0, ClassWithId = 1, SystemClassWithMembersAndTypes = 4, ClassWithMembersAndTypes = 5,
        ObjectString = 6, BinaryArray = 7, MemberPrimitiveTyped = 8, MemberReference = 9, ObjectNull = 10,
        MessageEnd = 11, BinaryLibrary = 12, NullMultiple256 = 13, NullMultiple = 14,
        ArraySinglePrimitive = 15, ArraySingleObject = 16, ArraySingleString = 17
    };
    // Member types.
    enum : std::uint8_t { TPrimitive = 0, TString = 1, TObject = 2, TSystemClass = 3, TClass = 4, TStringArray = 6, TPrimitiveArray = 7 };
    // Primitive types.
    enum : std::uint8_t { PBool = 1, PDouble = 6, PInt16 = 7, PInt32 = 8, PInt64 = 9 };

    // One member of a class record: name, type and the type's extra information.
    struct Member {
        QString name;
        std::uint8_t type;
        std::uint8_t primitive = 0; // TPrimitive, TPrimitiveArray
        QString className;          // TSystemClass, TClass
        std::int32_t libraryId = 0; // TClass
    };
    // These helpers leave the fields a type doesn't use at zero or empty; classRecord picks the
    // ones to write by the type alone.
    static Member prim(const QString& n, std::uint8_t p) { return {n, TPrimitive, p, {}, 0}; }
    static Member primArray(const QString& n, std::uint8_t p) { return {n, TPrimitiveArray, p, {}, 0}; }
    static Member str(const QString& n) { return {n, TString, 0, {}, 0}; }
    static Member strArray(const QString& n) { return {n, TStringArray, 0, {}, 0}; }
    static Member sysClass(const QString& n, const QString& c) { return {n, TSystemClass, 0, c, 0}; }
    static Member cls(const QString& n, const QString& c, std::int32_t lib) { return {n, TClass, 0, c, lib}; }

    QByteArray bytes;

    NrbfBytes& u8(std::uint8_t v) { bytes.append(char(v)); return *this; }
    NrbfBytes& i16(std::int16_t v) { return little(v); }
    NrbfBytes& i32(std::int32_t v) { return little(v); }
    NrbfBytes& i64(std::int64_t v) { return little(v); }
    NrbfBytes& f64(double v) { return little(v); }
    NrbfBytes& boolean(bool b) { return u8(b ? 1 : 0); }
    // Writes the length in UTF-8 bytes, not characters, then the bytes. The length goes out in
    // groups of 7 bits, lowest first, with the high bit set while more follow: 300 becomes AC 02.
    NrbfBytes& text(const QString& s)
    {
        const QByteArray utf8 = s.toUtf8();
        std::uint32_t n = std::uint32_t(utf8.size());
        // The loop runs at least once, so an empty string still gets its length byte 0.
        do {
            std::uint8_t b = n & 0x7F;
            n >>= 7;
            u8(n ? b | 0x80 : b);
        } while (n);
        bytes.append(utf8);
        return *this;
    }

    NrbfBytes& header(std::int32_t root = 1) { return u8(Header).i32(root).i32(-1).i32(1).i32(0); }
    NrbfBytes& library(std::int32_t id, const QString& name) { return u8(BinaryLibrary).i32(id).text(name); }
    // A libraryId of 0 means "no library": it selects the system record kind and leaves out the
    // trailing id, so 0 can't serve as a real library id.
    NrbfBytes& classRecord(std::int32_t id, const QString& name, std::initializer_list<Member> members,
                           std::int32_t libraryId = 0)
    {
        u8(libraryId ? ClassWithMembersAndTypes : SystemClassWithMembersAndTypes).i32(id).text(name);
        i32(std::int32_t(members.size()));
        // Names, types and extra information form three separate blocks, hence three loops;
        // merging them would change the layout. An Int32 "a" and a string "b" give 01 61 01 62,
        // then 00 01, then 08, as a string has no extra information.
        for (const Member& m : members)
            text(m.name);
        for (const Member& m : members)
            u8(m.type);
        for (const Member& m : members) {
            if (m.type == TPrimitive || m.type == TPrimitiveArray)
                u8(m.primitive);
            else if (m.type == TSystemClass)
                text(m.className);
            else if (m.type == TClass)
                text(m.className).i32(m.libraryId);
        }
        if (libraryId)
            i32(libraryId);
        return *this;
    }
    // Takes names and types from the earlier class record whose id is metadataId, so only the
    // member values follow.
    NrbfBytes& classWithId(std::int32_t id, std::int32_t metadataId) { return u8(ClassWithId).i32(id).i32(metadataId); }
    NrbfBytes& string(std::int32_t id, const QString& s) { return u8(ObjectString).i32(id).text(s); }
    // For example, ref(5) appends 09 05 00 00 00.
    NrbfBytes& ref(std::int32_t id) { return u8(MemberReference).i32(id); }
    NrbfBytes& null() { return u8(ObjectNull); }
    // The count is a single byte, so 255 is the limit; nulls takes a four-byte count.
    NrbfBytes& nulls256(std::uint8_t n) { return u8(NullMultiple256).u8(n); }
    NrbfBytes& nulls(std::int32_t n) { return u8(NullMultiple).i32(n); }
    NrbfBytes& primitiveArray(std::int32_t id, std::int32_t length, std::uint8_t p)
    {
        return u8(ArraySinglePrimitive).i32(id).i32(length).u8(p);
    }
    NrbfBytes& stringArray(std::int32_t id, std::int32_t length) { return u8(ArraySingleString).i32(id).i32(length); }
    // The rank 2 is followed by one length per dimension. The caller then appends rows * columns
    // plain doubles with f64, six of them for a 2 by 3 table.
    NrbfBytes& doubleTable(std::int32_t id, std::int32_t rows, std::int32_t columns)
    {
        return u8(BinaryArray).i32(id).u8(2).i32(2).i32(rows).i32(columns).u8(TPrimitive).u8(PDouble);
    }
    // The elements follow as records of their own, such as ref, null or a class record.
    NrbfBytes& classArray(std::int32_t id, std::int32_t length, const QString& element, std::int32_t lib)
    {
        return u8(BinaryArray).i32(id).u8(0).i32(1).i32(length).u8(TClass).text(element).i32(lib);
    }
    NrbfBytes& end() { return u8(MessageEnd); }

private:
    // The size of T decides how many bytes are written, which is why callers go through the
    // wrappers with their fixed-width parameters.
    template <typename T> NrbfBytes& little(T v)
    {
        char b[sizeof(T)];
        std::memcpy(b, &v, sizeof(T)); // the test machines are little-endian
        // The length is passed explicitly because the bytes may contain zeros, at which a plain C
        // string would end.
        bytes.append(b, sizeof(T));
        return *this;
    }
};
