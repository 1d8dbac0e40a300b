/*
 * Shows an integer range on a slider with labels for its ends and the chosen number, and passes
 * each move on to a shared holder. The slider's valueChanged signal drives
 * trackBar_ValueChanged(), which writes the holder and the label; placingSlider mutes it while the
 * range changes. Set the range before the holder: setPossibleValues() does not move the slider to
 * a holder's value given earlier.
 */
#include "SliderSelector.h"

#include "ControlParts.h"
#include "ValueText.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSlider>
#include <QVBoxLayout>

namespace Helper {

SliderSelector::SliderSelector(QWidget* parent)
    : IntPropertyValuesContainer(parent)
{
    setObjectName(QStringLiteral("SliderSelector"));
    resize(214, 100);
    setMinimumSize(200, 100);

    groupBox = Detail::FillWithGroupBox(this, QStringLiteral("groupBox"), QStringLiteral("Name"),
                                       Detail::SizedFont(font(), 9.75, true));

    minimumLabel = new QLabel(QStringLiteral("Minimum"), groupBox);
    minimumLabel->setObjectName(QStringLiteral("minimumLabel"));
    minimumLabel->setFont(Detail::SizedFont(font(), 8.25));
    chosenLabel = new QLabel(QStringLiteral("Chosen"), groupBox);
    chosenLabel->setObjectName(QStringLiteral("chosenLabel"));
    chosenLabel->setFont(Detail::SizedFont(font(), 11.25));
    chosenLabel->setAlignment(Qt::AlignCenter);
    maximumLabel = new QLabel(QStringLiteral("Maximum"), groupBox);
    maximumLabel->setObjectName(QStringLiteral("maximumLabel"));
    maximumLabel->setFont(Detail::SizedFont(font(), 8.25));
    maximumLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    trackBar = new QSlider(Qt::Horizontal, groupBox);
    trackBar->setObjectName(QStringLiteral("trackBar"));
    trackBar->setRange(0, 0); // no range yet: nothing to move to
    trackBar->setTickPosition(QSlider::TicksBelow);

    auto* labels = new QHBoxLayout;
    labels->addWidget(minimumLabel, 1);
    labels->addWidget(chosenLabel, 1);
    labels->addWidget(maximumLabel, 1);
    auto* inner = new QVBoxLayout(groupBox);
    inner->addLayout(labels);
    inner->addStretch(1);
    inner->addWidget(trackBar);

    connect(trackBar, &QSlider::valueChanged, this, &SliderSelector::trackBar_ValueChanged);
}

SliderSelector::SliderSelector(const QString& title, const RangeValues<int>& range, QWidget* parent)
    : SliderSelector(parent)
{
    // Sets the title stored in the base class, which the setTitle() of this class leaves alone;
    // that one changes only the group box caption.
    IntPropertyValuesContainer::setTitle(title);
    setPossibleValues(range);
    setTitle(title);
}

QString SliderSelector::Title() const { return groupBox->title(); }

void SliderSelector::setTitle(const QString& value) { groupBox->setTitle(value); }

std::shared_ptr<const IValues<int>> SliderSelector::PossibleValues() const { return possibleValues; }

void SliderSelector::setPossibleValues(const IValues<int>& range)
{
    // Copies the ends, so later changes to the caller's object have no effect: values 3, 7, 9 give
    // 3 to 9. An empty holder throws here, before any member or widget has changed.
    possibleValues = std::make_shared<RangeValues<int>>(range);
    // Narrowing the range may move the slider; that is not a choice of the user's.
    placingSlider = true;
    // With the slider and holder at 50, a new range of 0 to 20 moves the slider to 20, while the
    // holder and chosenLabel keep 50.
    trackBar->setRange(possibleValues->Minimum(), possibleValues->Maximum());
    placingSlider = false;
    minimumLabel->setText(Detail::ToText(possibleValues->Minimum()));
    maximumLabel->setText(Detail::ToText(possibleValues->Maximum()));
}

std::shared_ptr<const IValues<int>> SliderSelector::SelectedValues() const { return selectedValue; }

std::shared_ptr<SingleValue<int>> SliderSelector::SelectedValue() const { return selectedValue; }

void SliderSelector::setSelectedValue(std::shared_ptr<SingleValue<int>> holder)
{
    selectedValue = std::move(holder);
    // Without a holder the label and slider stay as they were, and later moves change only the
    // label.
    if (!selectedValue)
        return;
    const int value = selectedValue->Value();
    // Set here because the slot does not run when the slider stays put, either out of range or
    // already at this value.
    chosenLabel->setText(Detail::ToText(value));
    // The slider would clamp an outside value and the slot would write that back: 150 in a range
    // of 0 to 100 would turn the caller's holder into 100.
    if (possibleValues && possibleValues->Minimum() <= value && value <= possibleValues->Maximum())
        trackBar->setValue(value);
}

void SliderSelector::trackBar_ValueChanged(int position)
{
    if (placingSlider)
        return;
    if (selectedValue)
        selectedValue->setValue(position);
    chosenLabel->setText(Detail::ToText(position));
}

} // namespace Helper
