/*
 * Checks the value holders by what Values returns and what ToString writes. The cases set null
 * apart from zero and from empty text, a shared list apart from values read once, and a range
 * built from one value apart from one built from a list.
 */
#include "MultipleValues.h"
#include "RangeValues.h"
#include "SingleValue.h"

#include "TestUtil.h"

#include <gtest/gtest.h>

using namespace Helper;

TEST(Values, SingleValueOfNullAndOfZero)
{
    const SingleValue<QString> nullText;
    EXPECT_TRUE(nullText.Values().isEmpty());
    EXPECT_EQ(nullText.ToString(), QString());

    const SingleValue<int> zero(0);
    ASSERT_EQ(zero.Values().size(), 1);
    EXPECT_EQ(zero.Values().first(), 0);
    EXPECT_EQ(zero.ToString(), QStringLiteral("0"));
    // An int has no null, so a holder built without a value still holds one entry, 0, unlike the
    // null text above.
    EXPECT_EQ(SingleValue<int>().Values(), QList<int>{0});
    EXPECT_EQ(SingleValue<int>(5000).ToString(), QStringLiteral("5000")); // no group separator
    EXPECT_EQ(SingleValue<int>(-3).ToString(), QStringLiteral("-3"));

    const SingleValue<QString> empty{QString(QLatin1String(""))};
    EXPECT_EQ(empty.Values().size(), 1); // empty is not null
}

TEST(Values, MultipleValuesTextSkipsNulls)
{
    auto texts = std::make_shared<QList<QString>>(QList<QString>{QStringLiteral("a"), QString(), QStringLiteral("b")});
    EXPECT_EQ(MultipleValues<QString>(texts).ToString(), QStringLiteral("a, b"));
    EXPECT_EQ(MultipleValues<QString>().ToString(), QString());
    // With every entry skipped no separator may remain, so the text is empty and not a lone comma.
    auto nulls = std::make_shared<QList<QString>>(QList<QString>{QString(), QString()});
    EXPECT_EQ(MultipleValues<QString>(nulls).ToString(), QString());
}

TEST(Values, MultipleValuesSharesItsSequence)
{
    auto list = std::make_shared<QList<int>>(QList<int>{1, 2});
    MultipleValues<int> holder(list);
    list->append(3);
    EXPECT_EQ(holder.Values(), (QList<int>{1, 2, 3}));
    EXPECT_EQ(holder.ToString(), QStringLiteral("1, 2, 3"));

    // Built from another multiple holder: the same shared sequence.
    MultipleValues<int> copy(&holder);
    list->append(4);
    EXPECT_EQ(copy.Values().size(), 4);

    // Built from a single holder: its values as read then.
    SingleValue<int> single(7);
    MultipleValues<int> fromSingle(&single);
    single.setValue(8);
    EXPECT_EQ(fromSingle.Values(), QList<int>{7});

    // The cast gives the null pointer the type of a holder, so the constructor that takes another
    // holder is the one tested; it yields no values.
    EXPECT_TRUE(MultipleValues<int>(static_cast<const IValues<int>*>(nullptr)).Values().isEmpty());
}

TEST(Values, RangeValues)
{
    const RangeValues<int> fromSingle{SingleValue<int>(7)};
    EXPECT_EQ(fromSingle.Minimum(), 7);
    EXPECT_EQ(fromSingle.Maximum(), 7);

    auto list = std::make_shared<QList<int>>(QList<int>{9, 4, 2});
    const RangeValues<int> fromList{MultipleValues<int>(list)};
    // The ends are the first and last entries, not the smallest and largest: 9, 4, 2 gives 9 and
    // 2, so the minimum may lie above the maximum.
    EXPECT_EQ(fromList.Values(), (QList<int>{9, 2})); // no order enforced

    // An empty list has no first or last entry to take, so construction throws.
    EXPECT_THROW(RangeValues<int>{MultipleValues<int>()}, std::logic_error);
}

TEST(Values, FloatTextsAreTheShortestThatReadBack)
{
    struct Case {
        float value;
        const char* text;
    };
    // The text has to be made at float precision: widened to double, 0.1f would read
    // 0.10000000149. The last case would come out as 123457 if cut to six digits.
    const Case cases[] = {{0.1f, "0.1"}, {2.5f, "2.5"}, {3.0f, "3"}, {-0.4f, "-0.4"}, {123456.7f, "123456.7"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(SingleValue<float>(c.value).ToString(), QString::fromLatin1(c.text));
    }
    auto list = std::make_shared<QList<float>>(QList<float>{0.1f, 0.2f});
    EXPECT_EQ(MultipleValues<float>(list).ToString(), QStringLiteral("0.1, 0.2"));
}
