#include "ConsoleReader.h"
#include "TestUtil.h"

#include <QStringList>
#include <gtest/gtest.h>

#include <mutex>

using Kelvo::ConsoleReader;

TEST(ConsoleReader, SplitsLinesOfEachStreamInOrder)
{
    struct Case {
        const char* what;
        std::vector<std::pair<int, QByteArray>> chunks;
        QStringList lines;
    };
    const std::vector<Case> cases = {
        {"CR LF, LF and lone CR", {{0, "a\r\nb\nc\rd\r\n"}}, {"a", "b", "c", "d"}},
        {"CR LF split between reads", {{0, "a\r"}, {0, "\nb\r"}, {0, "\n"}}, {"a", "b"}},
        {"line split between reads", {{0, "hel"}, {0, "lo\nwor"}, {0, "ld\n"}}, {"hello", "world"}},
        {"last line without a line end", {{0, "a\nlast"}}, {"a", "last"}},
        {"lone CR at the very end", {{0, "a\r"}}, {"a"}},
        {"empty lines kept", {{0, "\n\r\n"}}, {"", ""}},
        {"streams keep their own partial lines", {{0, "out-"}, {1, "err\n"}, {0, "line\n"}}, {"err", "out-line"}},
        {"nothing written", {}, {}},
    };
    for (const Case& c : cases) {
        QStringList got;
        std::mutex m;
        {
            ConsoleReader reader([&](const QString& l) {
                std::lock_guard<std::mutex> lock(m);
                got << l;
            });
            for (const auto& [channel, bytes] : c.chunks)
                reader.feed(channel, bytes);
            reader.start();
            reader.finish();
            EXPECT_EQ(got, c.lines) << c.what;
        }
    }
}

TEST(ConsoleReader, OutputBeforeStartWaitsAndFinishDeliversEverything)
{
    QStringList got;
    std::mutex m;
    ConsoleReader reader([&](const QString& l) {
        std::lock_guard<std::mutex> lock(m);
        got << l;
    });
    QByteArray many;
    for (int k = 0; k < 50000; ++k)
        many += "line " + QByteArray::number(k) + "\n";
    reader.feed(0, many.left(1000));
    {
        std::lock_guard<std::mutex> lock(m);
        EXPECT_TRUE(got.isEmpty());
    }
    reader.start();
    reader.feed(0, many.mid(1000));
    reader.finish();
    ASSERT_EQ(got.size(), 50000);
    for (int k = 0; k < 50000; ++k)
        ASSERT_EQ(got[k], QString("line %1").arg(k));
    reader.feed(0, "after the end\n"); // ignored
    EXPECT_EQ(got.size(), 50000);
}
