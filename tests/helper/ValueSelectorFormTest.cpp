/*
 * Drives ValueSelectorForm through its own lists and buttons and compares what the lists show with
 * what SelectedValues and Objects report. Entries move between the available and the selected
 * list, so a row number counts in the list as the earlier moves left it. The maximum is set before
 * entries are added, because a new form allows none. Captions follow the process-wide language,
 * which the fixture sets back to English after each test.
 */
#include "LanguageHelper.h"
#include "ValueSelectorForm.h"

#include "TestUtil.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace Helper;

namespace {
const QString A = QStringLiteral("A"), B = QStringLiteral("B"), C = QStringLiteral("C");

// Restores the process-wide language after each test.
class PickerFixture : public ::testing::Test {
protected:
    void TearDown() override { LanguageHelper::setLanguage(QStringLiteral("English")); }
};

QStringList texts(const QListWidget* list)
{
    QStringList result;
    for (int i = 0; i < list->count(); ++i)
        result << list->item(i)->text();
    return result;
}

// Highlights a row and clicks, as a user would. On an empty list there is no row to highlight, so
// the click moves nothing; the test of the maximum relies on this when it adds more often than
// there are entries.
void add(ValueSelectorForm<QString>& form, int row)
{
    form.AvailableValuesList->setCurrentRow(row);
    form.AddValueButton->click();
}

void remove(ValueSelectorForm<QString>& form, int row)
{
    form.SelectedValuesList->setCurrentRow(row);
    form.RemoveValueButton->click();
}

// An object with a text form and a hash code of its own.
struct Plot {
    int number;
    QString ToString() const { return QStringLiteral("Plot %1").arg(number); }
    // Differs from the number itself, so a test can tell the stored hash from the plain number: 12
    // gives 84.
    int GetHashCode() const { return number * 7; }
};
} // namespace

TEST_F(PickerFixture, MovesUpToTheMaximumAndRemovedEntriesGoLast)
{
    ValueSelectorForm<QString> form;
    form.setMaxSelection(2);
    form.setObjects(QList<QString>{A, B, C});
    add(form, 0); // A
    // With A gone the available list is B, C, so row 1 is C.
    add(form, 1); // C
    EXPECT_EQ(form.SelectedValues(), (QList<QString>{A, C}));
    add(form, 0); // B: refused, two are selected
    EXPECT_EQ(texts(form.AvailableValuesList), QStringList{B});
    EXPECT_EQ(form.SelectedValues(), (QList<QString>{A, C}));

    remove(form, 0); // A goes after B
    EXPECT_EQ(texts(form.AvailableValuesList), (QStringList{B, A}));
    EXPECT_EQ(form.SelectedValues(), QList<QString>{C});
    // The available list is now B, A, so row 1 is A, which lands after C in the selected list.
    add(form, 1); // room again
    EXPECT_EQ(form.SelectedValues(), (QList<QString>{C, A}));
}

TEST_F(PickerFixture, TheMaximumBoundsHowManyCanBeSelected)
{
    struct Case {
        int maximum;
        qsizetype expected;
    };
    // Four adds are tried on three entries, so a maximum of 10 still ends at 3. A negative maximum
    // acts like 0.
    const Case cases[] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {10, 3}, {-1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.maximum);
        ValueSelectorForm<QString> form;
        if (c.maximum != 0) // 0 is where a new picker starts
            form.setMaxSelection(c.maximum);
        form.setObjects(QList<QString>{A, B, C});
        for (int i = 0; i < 4; ++i)
            add(form, 0);
        EXPECT_EQ(form.SelectedValues().size(), c.expected);
        // A refused add must neither lose an entry nor show it twice, so the two lists together
        // still hold all three.
        EXPECT_EQ(form.AvailableValuesList->count() + form.SelectedValuesList->count(), 3);
    }
}

TEST_F(PickerFixture, NothingHighlightedOrNothingGivenMovesNothing)
{
    ValueSelectorForm<QString> form;
    form.setMaxSelection(3);
    form.AddValueButton->click();
    form.RemoveValueButton->click();
    EXPECT_TRUE(form.SelectedValues().isEmpty());
    // Before any objects are given the form reports an empty list, which is not the same as the
    // nullopt a caller can set.
    ASSERT_TRUE(form.Objects().has_value());
    EXPECT_TRUE(form.Objects()->isEmpty());

    form.setObjects(QList<QString>{A, B});
    form.AddValueButton->click(); // nothing highlighted
    EXPECT_TRUE(form.SelectedValues().isEmpty());
    add(form, 1);
    form.AddValueButton->click(); // the moved entry left no highlight behind
    EXPECT_EQ(form.SelectedValues(), QList<QString>{B});
    // The moved entry is not highlighted in its new list either, so the remove button has nothing
    // to act on and B stays.
    form.RemoveValueButton->click();
    EXPECT_EQ(form.SelectedValues(), QList<QString>{B});
}

TEST_F(PickerFixture, NewObjectsStartAllAvailableAndNoneKeepsTheLists)
{
    ValueSelectorForm<QString> form;
    form.setMaxSelection(3);
    form.setObjects(QList<QString>{A, B});
    add(form, 0);
    // Giving nullopt changes only what Objects returns: A stays selected and B available.
    form.setObjects(std::nullopt);
    EXPECT_FALSE(form.Objects().has_value());
    EXPECT_EQ(form.SelectedValues(), QList<QString>{A});
    EXPECT_EQ(texts(form.AvailableValuesList), QStringList{B});

    // A real list refills both sides. A was selected before and is given again, yet it starts out
    // available.
    form.setObjects(QList<QString>{C, A});
    EXPECT_TRUE(form.SelectedValues().isEmpty());
    EXPECT_EQ(texts(form.AvailableValuesList), (QStringList{C, A}));
    EXPECT_EQ(form.Objects(), (QList<QString>{C, A}));
}

TEST_F(PickerFixture, EntriesShowTheObjectsTextAndCarryTheirHash)
{
    ValueSelectorForm<Plot> form;
    form.setMaxSelection(1);
    form.setObjects(QList<Plot>{{3}, {12}});
    EXPECT_EQ(texts(form.AvailableValuesList), (QStringList{QStringLiteral("Plot 3"), QStringLiteral("Plot 12")}));
    EXPECT_EQ(form.AvailableValuesList->item(1)->data(Qt::UserRole).toInt(), 84);
    form.AvailableValuesList->setCurrentRow(1);
    // The second entry shows Plot 12, and the object with number 12 must come back, not just its
    // text or hash.
    form.AddValueButton->click();
    ASSERT_EQ(form.SelectedValues().size(), 1);
    EXPECT_EQ(form.SelectedValues().first().number, 12);
}

TEST_F(PickerFixture, CaptionsInTheCurrentLanguageAndTheMaximumInEnglish)
{
    struct Case {
        QString language;
        QString available;
        QString selected;
        QString remove;
    };
    const Case cases[] = {
        {QStringLiteral("English"), QStringLiteral("Available"), QStringLiteral("Selected"), QStringLiteral("Remove")},
        {QStringLiteral("Fran\u00E7ais"), QStringLiteral("Disponible(s)"), QStringLiteral("S\u00E9lectionn\u00E9(s)"),
         QStringLiteral("Enlever")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language.toStdString());
        LanguageHelper::setLanguage(c.language);
        // Built after the language is set, and anew for each case, so the captions are those a
        // form gets on construction.
        ValueSelectorForm<QString> form;
        EXPECT_EQ(form.availableLabel->text(), c.available);
        EXPECT_EQ(form.selectedLabel->text(), c.selected);
        EXPECT_EQ(form.RemoveValueButton->text(), c.remove);
        // The arrow and the word Maximum are the same for both languages, so they are compared
        // with fixed texts and have no column in the cases.
        EXPECT_EQ(form.AddValueButton->text(), QStringLiteral(">"));
        EXPECT_EQ(form.MaximumLabel->text(), QStringLiteral("Maximum"));
        EXPECT_EQ(form.MaxSelection(), 0);
        // The number joins the caption once a maximum is set: Maximum at the initial 0, then
        // Maximum 2.
        form.setMaxSelection(2);
        EXPECT_EQ(form.MaximumLabel->text(), QStringLiteral("Maximum 2"));
        form.setDisplayName(QStringLiteral("Plots"));
        EXPECT_EQ(form.SelectorGroup->title(), QStringLiteral("Plots"));
        EXPECT_EQ(form.DisplayName(), QStringLiteral("Plots"));
    }
}

TEST_F(PickerFixture, GrowsToShowBothListsWhole)
{
    ValueSelectorForm<QString> form;
    // Captions larger than drawn for, as on a screen of more dots per inch.
    QFont large = form.SelectorGroup->font();
    large.setPointSizeF(large.pointSizeF() * 2);
    form.SelectorGroup->setFont(large);
    form.setObjects(QList<QString>{A, B, C});
    form.show();
    // Lets the pending show and layout events run; the sizes and positions read below could
    // otherwise be those from before the layout.
    QCoreApplication::processEvents();
    for (const QWidget* part : {static_cast<QWidget*>(form.AvailableValuesList), static_cast<QWidget*>(form.SelectedValuesList),
                                static_cast<QWidget*>(form.RemoveValueButton)}) {
        SCOPED_TRACE(part->objectName().toStdString());
        // The part's corner is mapped into the form's coordinates, since its own position counts
        // from its direct parent. Containment then means that no edge is cut off.
        EXPECT_TRUE(form.rect().contains(QRect(part->mapTo(&form, QPoint(0, 0)), part->size())));
        EXPECT_GE(part->height(), part->minimumHeight());
    }
    EXPECT_GE(form.width(), 320);
    EXPECT_GE(form.height(), 130);
}
