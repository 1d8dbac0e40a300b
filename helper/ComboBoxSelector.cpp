/*
 * Shows texts in a titled drop-down and copies the chosen one into the selectedValue holder. The
 * first constructor connects the index signal while the drop-down is still empty, so when the
 * second one fills it, the first text is stored through the same slot as a later choice by the
 * user.
 */
#include "ComboBoxSelector.h"

#include "ControlParts.h"

#include <QComboBox>
#include <QGroupBox>
#include <QVBoxLayout>

namespace Helper {

ComboBoxSelector::ComboBoxSelector(QWidget* parent)
    : StringPropertyValuesContainer(parent)
    , selectedValue(std::make_shared<SingleValue<QString>>())
{
    setObjectName(QStringLiteral("ComboBoxSelector"));
    resize(130, 70);
    setMinimumSize(130, 70);

    groupBox1 = Detail::FillWithGroupBox(this, QStringLiteral("groupBox1"), QStringLiteral("Name"),
                                       Detail::SizedFont(font(), 9.75, true));
    ItemsValue = new QComboBox(groupBox1);
    ItemsValue->setObjectName(QStringLiteral("ItemsValue"));
    ItemsValue->setFont(Detail::SizedFont(font(), 11.25));

    auto* inner = new QVBoxLayout(groupBox1);
    inner->addStretch(1);
    inner->addWidget(ItemsValue);

    connect(ItemsValue, &QComboBox::currentIndexChanged, this, &ComboBoxSelector::ItemsValue_SelectedIndexChanged);
}

ComboBoxSelector::ComboBoxSelector(const QString& title, const IValues<QString>& values, QWidget* parent)
    : ComboBoxSelector(parent)
{
    setTitle(title);
    possibleValues = std::make_shared<MultipleValues<QString>>(&values);
    groupBox1->setTitle(title);
    for (const QString& value : possibleValues->Values())
        ItemsValue->addItem(value);
    // With no values the index stays at -1 and the holder is left as it was created.
    if (ItemsValue->count() > 0)
        ItemsValue->setCurrentIndex(0);
}

std::shared_ptr<const IValues<QString>> ComboBoxSelector::PossibleValues() const { return possibleValues; }

void ComboBoxSelector::setPossibleValues(const IValues<QString>& values)
{
    possibleValues = std::make_shared<MultipleValues<QString>>(&values);
}

std::shared_ptr<const IValues<QString>> ComboBoxSelector::SelectedValues() const { return selectedValue; }

std::shared_ptr<SingleValue<QString>> ComboBoxSelector::SelectedValue() const { return selectedValue; }

// The new holder is not filled here; it receives a text at the next change of index. The previous
// holder keeps its last text and is no longer updated.
void ComboBoxSelector::setSelectedValue(std::shared_ptr<SingleValue<QString>> holder) { selectedValue = std::move(holder); }

void ComboBoxSelector::ItemsValue_SelectedIndexChanged(int index)
{
    // The index is -1 when no entry is current, and the holder is null if setSelectedValue was
    // given a null pointer.
    if (index < 0 || !selectedValue)
        return;
    selectedValue->setValue(ItemsValue->itemText(index));
}

} // namespace Helper
