#pragma once
#include <QHash>
#include <QList>
#include <utility>

namespace Kelvo {

// A map enumerated in the order in which its keys were first added.
template <typename Key, typename Value>
class OrderedMap {
public:
    using Item = std::pair<Key, Value>;

    bool contains(const Key& key) const { return m_index.contains(key); }
    qsizetype size() const { return m_items.size(); }
    bool isEmpty() const { return m_items.isEmpty(); }

    // Adds the key at the end; does nothing when it is there already. Returns the stored value.
    Value& insertIfAbsent(const Key& key, const Value& value)
    {
        auto it = m_index.constFind(key);
        if (it != m_index.constEnd())
            return m_items[*it].second;
        m_index.insert(key, m_items.size());
        m_items.append(Item(key, value));
        return m_items.back().second;
    }

    const Value* find(const Key& key) const
    {
        auto it = m_index.constFind(key);
        return it == m_index.constEnd() ? nullptr : &m_items[*it].second;
    }

    QList<Key> keys() const
    {
        QList<Key> k;
        k.reserve(m_items.size());
        for (const Item& item : m_items)
            k.append(item.first);
        return k;
    }

    const QList<Item>& items() const { return m_items; }
    typename QList<Item>::const_iterator begin() const { return m_items.cbegin(); }
    typename QList<Item>::const_iterator end() const { return m_items.cend(); }

private:
    QList<Item> m_items;
    QHash<Key, qsizetype> m_index;
};

} // namespace Kelvo
