/*
 * Builds a list of tickable numbers beside a frequency drop-down and keeps the ticked numbers in
 * selectedValues. Both ways of ticking end in ItemsListBox_ItemCheck: a click changes one item, a
 * frequency choice goes through all the items, and the itemChanged signal brings each change to
 * that slot. entryValues and entryTicked run parallel to the rows and give the slot a row's number
 * and its last known state.
 */
#include "CheckedListBoxMultipleSelector.h"

#include "ControlParts.h"
#include "ValueText.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QVBoxLayout>

namespace Helper {

CheckedListBoxMultipleSelector::CheckedListBoxMultipleSelector(QWidget* parent)
    : FloatPropertyValuesContainer(parent)
    , selectedValues(std::make_shared<MultipleValues<float>>())
{
    setObjectName(QStringLiteral("CheckedListBoxMultipleSelector"));
    setMinimumSize(370, 140);
    setContentsMargins(10, 10, 10, 10);

    groupBox1 = Detail::FillWithGroupBox(this, QStringLiteral("groupBox1"), QStringLiteral("Name"),
                                       Detail::SizedFont(font(), 9.75, true));
    ItemsListBox = new QListWidget(groupBox1);
    ItemsListBox->setObjectName(QStringLiteral("ItemsListBox"));
    ItemsListBox->setFont(Detail::SizedFont(font(), 9));
    ItemsListBox->setFixedWidth(153);
    ItemsListBox->setMinimumHeight(75);
    FrequencyComboBox = new QComboBox(groupBox1);
    FrequencyComboBox->setObjectName(QStringLiteral("FrequencyComboBox"));
    FrequencyComboBox->setFont(Detail::SizedFont(font(), 9));
    FrequencyComboBox->setFixedWidth(160);

    auto* inner = new QHBoxLayout(groupBox1);
    inner->addWidget(ItemsListBox);
    inner->addWidget(FrequencyComboBox, 0, Qt::AlignVCenter);
    inner->addStretch(1);

    // Each pair is how many, out of how many: {0, 1} unticks everything, {1, 1} ticks everything
    // and {1, 3} ticks every third entry.
    const std::pair<std::uint16_t, std::uint16_t> choices[] = {{0, 1}, {1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 5}};
    for (const auto& [howMany, outOf] : choices) {
        frequencies.append(DisplayValueItem<DiscreteFrequency>(DiscreteFrequency(howMany, outOf)));
        FrequencyComboBox->addItem(frequencies.last().DisplayText(), frequencies.last().Value());
    }
    // Chosen before the signals are connected, so no ticking runs while the control is being
    // built. The entry for 0 out of 1 also agrees with the unticked items that the other
    // constructor adds.
    FrequencyComboBox->setCurrentIndex(0);

    connect(FrequencyComboBox, &QComboBox::currentIndexChanged, this,
            &CheckedListBoxMultipleSelector::FrequencyComboBox_SelectedIndexChanged);
    connect(ItemsListBox, &QListWidget::itemChanged, this, &CheckedListBoxMultipleSelector::ItemsListBox_ItemCheck);
}

CheckedListBoxMultipleSelector::CheckedListBoxMultipleSelector(const QString& title,
                                                               std::shared_ptr<MultipleValues<float>> values,
                                                               QWidget* parent)
    : CheckedListBoxMultipleSelector(parent)
{
    setTitle(title);
    // A null holder is replaced by a new one, because the loop below and later readers use
    // possibleValues.
    possibleValues = values ? std::move(values) : std::make_shared<MultipleValues<float>>();
    for (float value : possibleValues->Values()) {
        // Recorded first: adding the item reports a change of it.
        entryValues.append(value);
        entryTicked.append(false);
        auto* item = new QListWidgetItem(Detail::ToText(value));
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
        ItemsListBox->addItem(item);
    }
    groupBox1->setTitle(title);
}

std::shared_ptr<const IValues<float>> CheckedListBoxMultipleSelector::PossibleValues() const { return possibleValues; }

void CheckedListBoxMultipleSelector::setPossibleValues(const IValues<float>& values)
{
    possibleValues = std::make_shared<MultipleValues<float>>(&values);
}

std::shared_ptr<const IValues<float>> CheckedListBoxMultipleSelector::SelectedValues() const { return selectedValues; }

void CheckedListBoxMultipleSelector::FrequencyComboBox_SelectedIndexChanged(int index)
{
    if (index < 0 || index >= frequencies.size())
        return;
    // For 1 out of 3 and 7 entries, rows 0, 3 and 6 are ticked: the counters start again each time
    // left reaches 0. A last block that is cut short still begins with its ticks, as row 6 does
    // here.
    const DiscreteFrequency& frequency = frequencies[index].object;
    // The first HowMany of every block of OutOf entries are ticked, the rest unticked.
    int left = frequency.OutOf;
    int toTick = frequency.HowMany;
    for (int i = 0; i < ItemsListBox->count(); ++i) {
        if (left == 0) {
            left = frequency.OutOf;
            toTick = frequency.HowMany;
        }
        if (toTick != 0) {
            // A state that really changes emits itemChanged, which runs ItemsListBox_ItemCheck
            // before the loop goes on. Newly ticked values are therefore appended in row order,
            // behind those that were ticked before and stay ticked.
            ItemsListBox->item(i)->setCheckState(Qt::Checked);
            --toTick;
        } else {
            ItemsListBox->item(i)->setCheckState(Qt::Unchecked);
        }
        --left;
    }
}

void CheckedListBoxMultipleSelector::ItemsListBox_ItemCheck(QListWidgetItem* item)
{
    const int row = ItemsListBox->row(item);
    if (row < 0 || row >= entryValues.size())
        return;
    const bool ticked = item->checkState() == Qt::Checked;
    // itemChanged also reports changes other than the tick, such as a new text. Without this test
    // such a report on a ticked row would append its value a second time.
    if (ticked == entryTicked[row])
        return;
    entryTicked[row] = ticked;
    // A new list each time: whoever holds the previous sequence keeps what it saw.
    auto values = std::make_shared<QList<float>>(selectedValues->Values());
    // Removal goes by value and takes the first match. If two entries hold 2.5 and both are
    // ticked, unticking either one leaves a single 2.5 in the list.
    if (ticked)
        values->append(entryValues[row]);
    else
        values->removeOne(entryValues[row]);
    selectedValues->setValues(values);
}

} // namespace Helper
