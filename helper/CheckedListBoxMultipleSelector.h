#pragma once
#include "DiscreteFrequency.h"
#include "DisplayValueItem.h"
#include "HelperExport.h"
#include "MultipleValues.h"
#include "PropertyValuesContainer.h"

#include <QList>
#include <memory>

class QComboBox;
class QGroupBox;
class QListWidget;
class QListWidgetItem;

namespace Helper {

// Several numbers ticked in a titled list, by hand or k out of every n from the drop-down beside
// it. SelectedValues holds the ticked values in the order they were ticked.
class HELPER_EXPORT CheckedListBoxMultipleSelector : public FloatPropertyValuesContainer {
    Q_OBJECT
public:
    explicit CheckedListBoxMultipleSelector(QWidget* parent = nullptr);
    // Keeps that very holder of possible values; one unticked entry per value.
    CheckedListBoxMultipleSelector(const QString& title, std::shared_ptr<MultipleValues<float>> possibleValues,
                                   QWidget* parent = nullptr);

    // Writing keeps a new holder of the given values; the entries are not changed.
    std::shared_ptr<const IValues<float>> PossibleValues() const override;
    void setPossibleValues(const IValues<float>& values) override;
    std::shared_ptr<const IValues<float>> SelectedValues() const override;

    QGroupBox* groupBox1 = nullptr;
    QListWidget* ItemsListBox = nullptr;
    QComboBox* FrequencyComboBox = nullptr;

private:
    void FrequencyComboBox_SelectedIndexChanged(int index);
    void ItemsListBox_ItemCheck(QListWidgetItem* item);

    std::shared_ptr<MultipleValues<float>> possibleValues;
    std::shared_ptr<MultipleValues<float>> selectedValues;
    QList<DisplayValueItem<DiscreteFrequency>> frequencies;
    QList<float> entryValues;
    QList<bool> entryTicked; // as last seen, so that re-setting a state changes nothing
};

} // namespace Helper
