#pragma once
#include "DisplayValueItem.h"
#include "ValueSelectorFormCore.h"

#include <QList>
#include <optional>

namespace Helper {

// Picks up to MaxSelection of the given objects by moving them from the "available" list to the
// "selected" one; SelectedValues gives them in the selected list's order.
template <typename T>
class ValueSelectorForm : public ValueSelectorFormCore {
public:
    explicit ValueSelectorForm(QWidget* parent = nullptr) : ValueSelectorFormCore(parent) {}

    // The sequence last given (std::nullopt once nothing was given).
    std::optional<QList<T>> Objects() const { return objects; }
    // All objects become available and none selected; nothing (std::nullopt) keeps the lists.
    void setObjects(std::optional<QList<T>> value)
    {
        objects = std::move(value);
        if (!objects)
            return;
        availableValues.clear();
        selectedValues.clear();
        for (const T& object : *objects)
            availableValues.append(DisplayValueItem<T>(object));
        bind();
    }

    QList<T> SelectedValues() const
    {
        QList<T> result;
        for (const DisplayValueItem<T>& item : selectedValues)
            result.append(item.object);
        return result;
    }

protected:
    int availableCount() const override { return int(availableValues.size()); }
    int selectedCount() const override { return int(selectedValues.size()); }
    void moveToSelected(int index) override
    {
        selectedValues.append(availableValues.takeAt(index));
        bind();
    }
    void moveToAvailable(int index) override
    {
        availableValues.append(selectedValues.takeAt(index));
        bind();
    }

private:
    static Entries entries(const QList<DisplayValueItem<T>>& items)
    {
        Entries result;
        for (const DisplayValueItem<T>& item : items)
            result.append({item.DisplayText(), item.Value()});
        return result;
    }
    void bind() { bindLists(entries(availableValues), entries(selectedValues)); }

    std::optional<QList<T>> objects = QList<T>{};
    QList<DisplayValueItem<T>> availableValues;
    QList<DisplayValueItem<T>> selectedValues;
};

} // namespace Helper
