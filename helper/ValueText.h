/*
 * Gives the value holders one shared meaning of null, text and hash, chosen per type at compile
 * time. A type without a text form stops the build as soon as ToText() is instantiated for it.
 */
#pragma once
#include <QHash>
#include <QString>
#include <charconv>
#include <concepts>
#include <memory>
#include <optional>
#include <type_traits>

namespace Helper::Detail {

// What "null", "text form" and "hash code" mean for the element types the holders carry.

template <typename T> struct IsOptional : std::false_type {};
template <typename T> struct IsOptional<std::optional<T>> : std::true_type {};

// Only pointers, optionals and QString can be null. 0, false and an empty but non-null QString
// count as values.
template <typename T>
bool IsNull(const T& v)
{
    if constexpr (std::is_pointer_v<T>)
        return v == nullptr;
    else if constexpr (IsOptional<T>::value)
        return !v.has_value();
    else if constexpr (std::is_same_v<T, QString>)
        return v.isNull();
    else
        return false;
}

// Pointers and optionals are unwrapped recursively: an optional holding 5 gives "5", an empty one
// a null QString. bool is tested before the integers because it is an integral type too and would
// otherwise print as a number.
template <typename T>
QString ToText(const T& v)
{
    if constexpr (std::is_same_v<T, QString>)
        return v;
    else if constexpr (IsOptional<T>::value)
        return v ? ToText(*v) : QString();
    else if constexpr (std::is_pointer_v<T>)
        return v ? ToText(*v) : QString();
    else if constexpr (std::is_same_v<T, bool>)
        return v ? QStringLiteral("True") : QStringLiteral("False");
    else if constexpr (std::is_integral_v<T>)
        return QString::number(v); // plain digits and '-', no grouping
    else if constexpr (std::is_same_v<T, float>) {
        // The shortest text that reads back as the same float: 0.1f is "0.1", not 0.100000001490116.
        char buffer[32];
        // to_chars() writes no terminating zero, so the length is taken from the end pointer.
        const auto end = std::to_chars(buffer, buffer + sizeof buffer, v).ptr;
        return QString::fromLatin1(buffer, end - buffer);
    } else if constexpr (std::is_floating_point_v<T>)
        return QString::number(v, 'g', 15);
    else if constexpr (requires { { v.ToString() } -> std::convertible_to<QString>; })
        return v.ToString();
    else
        static_assert(sizeof(T) == 0, "no text form for this type");
}

// A type's own GetHashCode() wins. Integers no wider than int hash to themselves, so -5 gives -5;
// everything else takes qHash() cut down to int.
template <typename T>
int HashCode(const T& v)
{
    if constexpr (requires { { v.GetHashCode() } -> std::convertible_to<int>; })
        return v.GetHashCode();
    else if constexpr (std::is_integral_v<T> && sizeof(T) <= sizeof(int))
        return static_cast<int>(v);
    else
        return static_cast<int>(qHash(v));
}

} // namespace Helper::Detail
