#pragma once
#include "HelperExport.h"
#include "PropertyValuesContainer.h"
#include "RangeValues.h"
#include "SingleValue.h"

#include <memory>
#include <optional>

class QGroupBox;
class QLabel;
class QSlider;

namespace Helper {

// One integer in a range, chosen on a titled horizontal slider. Give it the caller's own holder
// with setSelectedValue: every move of the slider writes into that holder at once.
class HELPER_EXPORT SliderSelector : public IntPropertyValuesContainer {
    Q_OBJECT
public:
    explicit SliderSelector(QWidget* parent = nullptr);
    SliderSelector(const QString& title, const RangeValues<int>& range, QWidget* parent = nullptr);

    // The group box's caption (as a PropertyValuesContainer the control answers its first title).
    QString Title() const;
    void setTitle(const QString& value);

    // A copy of the range: minimum = first value, maximum = last; nullptr before any range.
    std::shared_ptr<const IValues<int>> PossibleValues() const override;
    // Throws std::logic_error for a holder without values.
    void setPossibleValues(const IValues<int>& range) override;
    std::shared_ptr<const IValues<int>> SelectedValues() const override;

    // The holder is kept, not copied. Its value is shown; the slider moves to it only when it lies
    // within the range.
    std::shared_ptr<SingleValue<int>> SelectedValue() const;
    void setSelectedValue(std::shared_ptr<SingleValue<int>> holder);

    QGroupBox* groupBox = nullptr;
    QLabel* minimumLabel = nullptr;
    QLabel* chosenLabel = nullptr;
    QLabel* maximumLabel = nullptr;
    QSlider* trackBar = nullptr;

private:
    void trackBar_ValueChanged(int position);

    std::shared_ptr<RangeValues<int>> possibleValues;
    std::shared_ptr<SingleValue<int>> selectedValue;
    bool placingSlider = false;
};

} // namespace Helper
