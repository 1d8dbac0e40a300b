/*
 * Feeds raw byte chunks to ConsoleReader::feed() and checks the lines that come back through the
 * callback given to its constructor. The tests vary the chunk sizes and the point at which start()
 * is called. The callback can run while the test's own thread goes on, so lines are collected
 * under a mutex or counted in atomics. finish() is used in two ways: without an argument it
 * returns once the last line is delivered, with a callback it returns at once and reports the end
 * later.
 */
#include "ConsoleReader.h"
#include "TestUtil.h"

#include <QStringList>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

using Kelvo::ConsoleReader;

TEST(ConsoleReader, SplitsLinesOfEachStreamInOrder)
{
    struct Case {
        const char* what;
        // The int is the channel, 0 or 1, and the pairs are fed in this order. With "out-",
        // "err\n" and "line\n", channel 1 ends its line first, so "err" comes before "out-line".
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

TEST(ConsoleReader, ALineThatDoesNotEndComesInPiecesAsItArrives)
{
    QStringList got;
    std::mutex m;
    std::condition_variable arrived;
    ConsoleReader reader([&](const QString& l) {
        std::lock_guard<std::mutex> lock(m);
        got << l;
        arrived.notify_all();
    });
    reader.start();
    // Two-byte characters, cut anywhere by the pipe's pieces.
    const QByteArray text = QByteArray("\xC3\xA9").repeated(3 * ConsoleReader::MaxLineBytes);
    // 4093 is odd, so the first piece ends after 2046 characters and one byte of the next.
    for (qsizetype at = 0; at < text.size(); at += 4093)
        reader.feed(0, text.mid(at, 4093));
    {
        // Handed over before the model ends: the log shows it while it comes.
        std::unique_lock<std::mutex> lock(m);
        // The line end is fed further down, so two pieces here show that an overlong line is
        // handed over in parts before it ends.
        ASSERT_TRUE(arrived.wait_for(lock, std::chrono::seconds(30), [&] { return got.size() >= 2; }));
    }
    reader.feed(0, "\xC3\xA9 end\nnext\n");
    reader.finish();
    ASSERT_GE(got.size(), 4);
    EXPECT_EQ(got.back(), QString("next"));
    got.removeLast();
    QString joined;
    for (const QString& piece : got) {
        EXPECT_LE(piece.toUtf8().size(), ConsoleReader::MaxLineBytes);
        EXPECT_FALSE(piece.contains(QChar::ReplacementCharacter)); // no character cut in two
        joined += piece;
    }
    EXPECT_EQ(joined, QString::fromUtf8(text + "\xC3\xA9 end"));
}

TEST(ConsoleReader, FinishingNeverWaitsForABusyReader)
{
    std::atomic<bool> released{false}, timedOut{false}, done{false};
    std::atomic<int> lines{0};
    auto reader = std::make_unique<ConsoleReader>([&](const QString&) {
        if (lines++ == 0) {
            for (int k = 0; k < 1000 && !released; ++k)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            // If finish() below waited for this callback, released would stay false for the full
            // 1000 * 10 ms and timedOut would be set.
            timedOut = !released;
        }
    });
    reader->start();
    reader->feed(0, "first\nsecond\nthird");
    reader->finish([&] { done = true; }); // returns while the reader is busy with "first"
    released = true;
    for (int k = 0; k < 3000 && !done; ++k)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(done);
    EXPECT_FALSE(timedOut);
    EXPECT_EQ(lines, 3);

    // Destroyed while busy: neither waits nor calls back.
    released = false;
    lines = 0;
    done = false;
    reader = std::make_unique<ConsoleReader>([&](const QString&) {
        ++lines;
        for (int k = 0; k < 1000 && !released; ++k)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    });
    reader->start();
    reader->feed(0, "a\nb\n");
    reader->finish([&] { done = true; });
    // lines is raised before the callback sleeps, so once it is 1 the reader is busy when reset()
    // destroys it.
    for (int k = 0; k < 3000 && lines == 0; ++k)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    reader.reset();
    // Callbacks still run after reset(), so the variables they capture have to outlive the reader
    // object.
    released = true;
    for (int k = 0; k < 300 && lines < 2; ++k)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(lines, 2); // what was fed is still handed over
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(done);
}
