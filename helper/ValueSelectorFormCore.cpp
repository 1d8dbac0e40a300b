/*
 * Builds a two-list picker and turns its button clicks into moves between the lists. The widgets
 * only mirror the entries, which the derived class owns: a click handler checks the current row
 * and calls moveToSelected() or moveToAvailable(), and the derived class changes its lists and
 * calls bindLists() to refill both widgets. A widget row is used directly as an index into those
 * lists, so the two must keep the same order.
 */
#include "ValueSelectorFormCore.h"

#include "ControlParts.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace Helper {
namespace {

QListWidget* makeList(const QString& name, QWidget* parent)
{
    auto* list = new QListWidget(parent);
    list->setObjectName(name);
    list->setFont(Detail::SizedFont(parent->font(), 9));
    list->setMinimumSize(120, 98);
    return list;
}

QLabel* makeCaption(const QString& name, const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignCenter);
    label->setFixedHeight(25);
    return label;
}

void fill(QListWidget* list, const QList<QPair<QString, int>>& entries)
{
    list->clear();
    for (const auto& [text, value] : entries) {
        // Constructing the item with the list as parent already appends it, and the list owns it
        // from then on.
        auto* item = new QListWidgetItem(text, list);
        item->setData(Qt::UserRole, value);
    }
    // Leaves no current row, so another click on the button does nothing until a row becomes
    // current again.
    list->setCurrentRow(-1);
}

} // namespace

ValueSelectorFormCore::ValueSelectorFormCore(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ValueSelectorForm"));

    // Also gives the form the layout whose size constraint is set below; the grid belongs to
    // SelectorGroup instead.
    SelectorGroup = Detail::FillWithGroupBox(this, QStringLiteral("SelectorGroup"), QString(),
                                       Detail::SizedFont(font(), 11.25));
    // The captions copy the text that Value() gives now; nothing in this class refreshes them
    // later.
    availableLabel = makeCaption(QStringLiteral("availableLabel"), AvailableText().Value(), SelectorGroup);
    MaximumLabel = makeCaption(QStringLiteral("MaximumLabel"), MaximumText().Value(), SelectorGroup);
    selectedLabel = makeCaption(QStringLiteral("selectedLabel"), SelectedText().Value(), SelectorGroup);
    AvailableValuesList = makeList(QStringLiteral("AvailableValuesList"), SelectorGroup);
    SelectedValuesList = makeList(QStringLiteral("SelectedValuesList"), SelectorGroup);
    AddValueButton = new QPushButton(AddText().Value(), SelectorGroup);
    AddValueButton->setObjectName(QStringLiteral("AddValueButton"));
    AddValueButton->setFixedSize(65, 23);
    RemoveValueButton = new QPushButton(RemoveText().Value(), SelectorGroup);
    RemoveValueButton->setObjectName(QStringLiteral("RemoveValueButton"));
    RemoveValueButton->setFixedSize(65, 23);

    // The stretch pushes the add button to the top and the remove button to the bottom of the
    // middle column.
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(AddValueButton);
    buttons->addStretch(1);
    buttons->addWidget(RemoveValueButton);
    auto* grid = new QGridLayout(SelectorGroup);
    grid->addWidget(availableLabel, 0, 0);
    grid->addWidget(MaximumLabel, 0, 1);
    grid->addWidget(selectedLabel, 0, 2);
    grid->addWidget(AvailableValuesList, 1, 0);
    grid->addLayout(buttons, 1, 1);
    grid->addWidget(SelectedValuesList, 1, 2);

    // Never smaller than its contents, whose fonts are known only once it is polished.
    layout()->setSizeConstraint(QLayout::SetMinimumSize);
    setMinimumSize(320, 130);
    resize(353, 146);

    connect(AddValueButton, &QPushButton::clicked, this, &ValueSelectorFormCore::AddValueButton_Click);
    connect(RemoveValueButton, &QPushButton::clicked, this, &ValueSelectorFormCore::RemoveValueButton_Click);
}

void ValueSelectorFormCore::setMaxSelection(int value)
{
    // Lowering the limit removes nothing: with 3 entries selected and a new maximum of 2, adding
    // is blocked until two have been taken back, since 2 >= 2 still stops it.
    maxSelection = value;
    // The number appears in the caption only from the first call on; until then it shows
    // MaximumText() alone.
    MaximumLabel->setText(QStringLiteral("Maximum %1").arg(value));
}

QString ValueSelectorFormCore::DisplayName() const { return SelectorGroup->title(); }

void ValueSelectorFormCore::setDisplayName(const QString& value) { SelectorGroup->setTitle(value); }

const LanguageString& ValueSelectorFormCore::AvailableText()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid; the other text functions work the same way.
    static const LanguageString text(QStringLiteral("Available"), QStringLiteral("Disponible(s)"));
    return text;
}

const LanguageString& ValueSelectorFormCore::SelectedText()
{
    static const LanguageString text(QStringLiteral("Selected"), QStringLiteral("S\u00E9lectionn\u00E9(s)"));
    return text;
}

const LanguageString& ValueSelectorFormCore::MaximumText()
{
    static const LanguageString text(QStringLiteral("Maximum"), QStringLiteral("Maximum"));
    return text;
}

const LanguageString& ValueSelectorFormCore::RemoveText()
{
    static const LanguageString text(QStringLiteral("Remove"), QStringLiteral("Enlever"));
    return text;
}

const LanguageString& ValueSelectorFormCore::AddText()
{
    static const LanguageString text(QStringLiteral(">"), QStringLiteral(">"));
    return text;
}

void ValueSelectorFormCore::AddValueButton_Click()
{
    const int row = AvailableValuesList->currentRow();
    // currentRow() is -1 when nothing is current. The count check guards the index that
    // moveToSelected() takes, and the last test enforces the maximum before anything moves.
    if (row < 0 || row >= availableCount() || selectedCount() >= maxSelection)
        return;
    moveToSelected(row);
}

void ValueSelectorFormCore::RemoveValueButton_Click()
{
    const int row = SelectedValuesList->currentRow();
    // No limit applies in this direction; only the index has to be valid.
    if (row < 0 || row >= selectedCount())
        return;
    moveToAvailable(row);
}

void ValueSelectorFormCore::bindLists(const Entries& available, const Entries& selected)
{
    // Both lists are refilled because a move changes both; this also drops the current row in
    // each.
    fill(AvailableValuesList, available);
    fill(SelectedValuesList, selected);
}

} // namespace Helper
