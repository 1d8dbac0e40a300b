/*
 * Checks how SplitLines cuts a text: CR LF, CR and LF each end a line, and an end at the close of
 * the text adds no empty line, so "a\n" gives one line.
 */
#include "TestUtil.h"
#include "TextLines.h"

#include <gtest/gtest.h>

TEST(TextLines, SplitsLikeAStringReader)
{
    struct Case {
        QString text;
        QStringList lines;
    };
    const std::vector<Case> cases = {
        {"", {}},
        {"a", {"a"}},
        {"a\n", {"a"}},
        {"a\r\nb\rc\nd", {"a", "b", "c", "d"}},
        {"\n", {""}},
        {"a\n\nb\n", {"a", "", "b"}},
        {"a\n\n", {"a", ""}},
        {"a\r\r\nb", {"a", "", "b"}},
        {"a\n\r", {"a", ""}},
        {"  \n", {"  "}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Platform::SplitLines(c.text), c.lines) << c.text.toStdString();
}
