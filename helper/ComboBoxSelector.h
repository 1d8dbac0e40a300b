#pragma once
#include "HelperExport.h"
#include "MultipleValues.h"
#include "PropertyValuesContainer.h"
#include "SingleValue.h"

#include <memory>

class QComboBox;
class QGroupBox;

namespace Helper {

// One text chosen from a titled drop-down list; the choice is kept in SelectedValue, which
// starts on the first possible value.
class HELPER_EXPORT ComboBoxSelector : public StringPropertyValuesContainer {
    Q_OBJECT
public:
    explicit ComboBoxSelector(QWidget* parent = nullptr);
    ComboBoxSelector(const QString& title, const IValues<QString>& possibleValues, QWidget* parent = nullptr);

    // Writing keeps a new holder of the given values; the drop-down keeps its entries.
    std::shared_ptr<const IValues<QString>> PossibleValues() const override;
    void setPossibleValues(const IValues<QString>& values) override;
    std::shared_ptr<const IValues<QString>> SelectedValues() const override;

    // Writing replaces the holder; the drop-down does not change.
    std::shared_ptr<SingleValue<QString>> SelectedValue() const;
    void setSelectedValue(std::shared_ptr<SingleValue<QString>> holder);

    QGroupBox* groupBox1 = nullptr;
    QComboBox* ItemsValue = nullptr;

private:
    void ItemsValue_SelectedIndexChanged(int index);

    std::shared_ptr<MultipleValues<QString>> possibleValues;
    std::shared_ptr<SingleValue<QString>> selectedValue;
};

} // namespace Helper
