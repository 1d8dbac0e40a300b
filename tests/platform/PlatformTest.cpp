/*
 * Small platform helpers are held to fixed results: path rules, number formatting, reading and
 * writing text lines, Windows-1252 coding, trace listeners and the choice of a dialog's owner.
 * Number formatting gets its locale as an argument, so the settings of the machine do not count.
 * File tests work in a temporary folder that goes away with the test. The trace listeners outlive
 * a call, so their test removes both handles it was given.
 */
#include "Dialogs.h"
#include "IOError.h"
#include "NumberFormat.h"
#include "Paths.h"
#include "TestUtil.h"
#include "TextFile.h"
#include "Trace.h"

#include <QLabel>
#include <QThread>
#include <QWidget>
#include <gtest/gtest.h>
#include <mutex>

using namespace Platform;

TEST(PathCombine, FollowsTheWindowsRule)
{
    struct Case { const char* a; const char* b; const char* want; };
    // An absolute second part replaces the first, and a drive such as "D:\\" counts as absolute
    // too. A slash is added only where the first part lacks one, and an empty part adds nothing.
    const Case cases[] = {
        {"", "x.txt", "x.txt"},
        {"/ws", "x.txt", "/ws/x.txt"},
        {"/ws/", "x.txt", "/ws/x.txt"},
        {"/ws", "/abs/x.txt", "/abs/x.txt"},
        {"C:\\ws", "D:\\m.exe", "D:\\m.exe"},
        {"/ws", "", "/ws"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Path::Combine(c.a, c.b), QString(c.want)) << c.a << " + " << c.b;
}

TEST(PathParts, ExtensionAndNames)
{
    // The dot belongs to the folder "/a.b", not to the name, so there is no extension. Within a
    // name the last dot decides: "c.d.txt" keeps "c.d".
    EXPECT_EQ(Path::GetExtension("/a.b/c"), QString());
    EXPECT_EQ(Path::GetExtension("/a/c.TXT"), QString(".TXT"));
    EXPECT_EQ(Path::GetFileNameWithoutExtension("/a.b/c.d.txt"), QString("c.d"));
    EXPECT_EQ(Path::ChangeExtension("/a.b/c", ".txt"), QString("/a.b/c.txt"));
    EXPECT_EQ(Path::ChangeExtension("/a/c.csv", ".txt"), QString("/a/c.txt"));
    EXPECT_EQ(Path::GetDirectoryName("/a/b/c.txt"), QString("/a/b"));
    EXPECT_EQ(Path::GetDirectoryName("c.txt"), QString());
}

TEST(PathInside, IsAPathCheckNotASubstring)
{
    EXPECT_TRUE(Path::IsInside("/ws/sub/x.txt", "/ws"));
    EXPECT_FALSE(Path::IsInside("/ws2/x.txt", "/ws"));
    // As text this begins with "/ws/", but ".." leads out to "/etc/x", so a prefix comparison
    // would give the wrong answer.
    EXPECT_FALSE(Path::IsInside("/ws/../etc/x", "/ws"));
    EXPECT_FALSE(Path::IsInside("/other/ws/x", "/ws"));
}

TEST(FileExists, IsAFileNotAFolder)
{
    QTemporaryDir dir;
    EXPECT_FALSE(Path::FileExists(dir.path()));
    EXPECT_TRUE(Path::DirectoryExists(dir.path()));
    TestUtil::writeBytes(dir.filePath("f"), "x");
    EXPECT_TRUE(Path::FileExists(dir.filePath("f")));
}

TEST(NumberFormat, GeneralAndFixed)
{
    const QLocale c(QLocale::C);
    struct Case { double v; int prec; const char* want; };
    // The precision counts significant digits: 0.1 + 0.2 shows as 0.3 at 15. Exponent form begins
    // when the decimal exponent reaches the precision, so 1e15 gives "1E+15" while 123456789012345
    // is written out. At the small end it begins below 0.0001. Negative zero loses its sign.
    const Case general[] = {
        {0.0, 15, "0"}, {-0.0, 15, "0"}, {1.5, 15, "1.5"}, {100, 15, "100"},
        {0.1 + 0.2, 15, "0.3"}, {1e15, 15, "1E+15"}, {123456789012345.0, 15, "123456789012345"},
        {0.0001, 15, "0.0001"}, {0.00001, 15, "1E-05"}, {-2147483648.0, 15, "-2147483648"},
        {1.0f / 3.0f, 7, "0.3333333"}, {12345678.0, 7, "1.234568E+07"},
    };
    for (const Case& t : general)
        EXPECT_EQ(Number::General(t.v, t.prec, c), QString(t.want)) << t.v;

    struct FCase { double v; int dec; const char* want; };
    // Halves go away from zero and follow the decimal digits: 2.675 is stored slightly below that
    // value, yet must give "2.68". A result that rounds to zero drops the minus, as -0.001 does.
    const FCase fixed[] = {
        {2.675, 2, "2.68"}, {0.125, 2, "0.13"}, {-0.125, 2, "-0.13"}, {-0.001, 2, "0.00"},
        {-0.4, 0, "0"}, {0.5, 0, "1"}, {-1.5, 0, "-2"}, {9.995, 2, "10.00"}, {1234.5, 1, "1234.5"},
        {1e20, 1, "100000000000000000000.0"},
    };
    for (const FCase& t : fixed)
        EXPECT_EQ(Number::Fixed(t.v, t.dec, c), QString(t.want)) << t.v;
    EXPECT_EQ(Number::Pattern(3.14159, "0.000", c), QString("3.142"));
}

TEST(NumberFormat, UsesTheLocaleDecimalSeparatorWithoutGroups)
{
    const QLocale fr(QLocale::French, QLocale::France);
    EXPECT_EQ(Number::Fixed(12345.678, 2, fr), QString("12345,68"));
    EXPECT_EQ(Number::General(0.5, 15, fr), QString("0,5"));
}

TEST(TextFile, ReaderSplitsOnEveryLineEndAndHonoursTheBom)
{
    // The literal is split after the mark so that "a" is not taken as another hex digit. "\r\n"
    // counts as one line end, the empty line between two of them is kept, and the last line needs
    // no end.
    TextReader r(QByteArray("\xEF\xBB\xBF" "a\r\nb\nc\rd\r\n\r\ne", -1));
    QStringList got;
    // The loop stops on an empty optional. An empty line is an optional holding "", which is still
    // true.
    while (auto l = r.ReadLine())
        got << *l;
    EXPECT_EQ(got, (QStringList{"a", "b", "c", "d", "", "e"}));

    // The length is given because the bytes hold zeros: two for the mark and two for each letter.
    TextReader utf16(QByteArray("\xFF\xFEh\0i\0", 6));
    EXPECT_EQ(utf16.ReadLine().value(), QString("hi"));
}

TEST(TextFile, WriterWritesUtf8CrLfAndKeepsTheOldFileOnFailure)
{
    QTemporaryDir dir;
    const QString p = dir.filePath("out.txt");
    ASSERT_NO_THROW(WriteAllLines(p, {"é", "", "x"}));
    EXPECT_EQ(TestUtil::readBytes(p), QByteArray("\xC3\xA9\r\n\r\nx\r\n"));

    TextWriter abandoned(p);
    abandoned.WriteLine("new");
    // destroyed without Commit: the old content stays
    {
        // A folder that does not exist must not make the constructor or WriteLine throw, as both
        // stand outside the try. The failure comes out at Commit.
        TextWriter w(dir.filePath("missing/dir/f.txt"));
        w.WriteLine("x");
        try {
            w.Commit();
            ADD_FAILURE() << "no failure";
        } catch (const IOError& e) {
            EXPECT_FALSE(e.Message().isEmpty());
        }
    }
    EXPECT_EQ(TestUtil::readBytes(p), QByteArray("\xC3\xA9\r\n\r\nx\r\n"));
}

TEST(Windows1252, DecodesTheHighRange)
{
    // In Windows-1252 the byte 0x80 is the euro sign, where Latin-1 has a control character.
    EXPECT_EQ(DecodeWindows1252("Fran\xE7" "ais \x80"), QString::fromUtf8("Français €"));
    EXPECT_EQ(EncodeWindows1252(QString::fromUtf8("é€")), QByteArray("\xE9\x80"));
}

TEST(Trace, LinesFromManyThreadsReachEveryListener)
{
    // Four threads write at once and a QStringList takes no concurrent appends, so both listeners
    // lock this mutex.
    std::mutex m;
    QStringList a, b;
    const int ha = Trace::AddListener([&](const QString& l) { std::lock_guard g(m); a << l; });
    const int hb = Trace::AddListener([&](const QString& l) { std::lock_guard g(m); b << l; });
    QList<QThread*> threads;
    for (int t = 0; t < 4; ++t)
        threads << QThread::create([t] {
            for (int i = 0; i < 100; ++i)
                Trace::WriteLine(QStringLiteral("%1:%2").arg(t).arg(i));
        });
    for (auto* t : threads)
        t->start();
    // A QThread must have finished before it is deleted. After these waits nothing else writes, so
    // the lists can be read without the lock.
    for (auto* t : threads) {
        t->wait();
        delete t;
    }
    Trace::DebugWriteLine("debug");
    Trace::RemoveListener(ha);
    Trace::RemoveListener(hb);
    Trace::WriteLine("after");
    // Four threads with 100 lines each, plus "debug", make 401; "after" comes once the listeners
    // are gone.
    EXPECT_EQ(a.size(), 401);
    EXPECT_EQ(b.size(), 401);
    EXPECT_EQ(a.last(), QString("debug"));
    // per-thread order is kept
    for (int t = 0; t < 4; ++t) {
        // Lines of different threads may mix, so order is checked for one thread at a time. "2:17"
        // gives 17 after its two-character prefix, and -1 lets index 0 pass.
        int last = -1;
        for (const QString& l : a)
            if (l.startsWith(QString::number(t) + ":")) {
                const int i = l.mid(2).toInt();
                EXPECT_GT(i, last);
                last = i;
            }
    }
}

TEST(Dialogs, AQuestionGoesOverTheNearestShownWindow)
{
    // A window that is still being built has no place on the screen: what it asks goes over the
    // shown window it belongs to, or over nothing.
    QWidget opener;
    auto* window = new QWidget(&opener, Qt::Window); // a window of the opener's, not shown yet
    auto* dialog = new QWidget(window, Qt::Dialog);  // made by that window, not shown yet
    // The parents run from control over dialog and window to opener. Each show() below brings the
    // answer one step nearer to the control.
    auto* control = new QLabel(dialog);
    EXPECT_EQ(Platform::Dialogs::OwnerOnScreen(nullptr), nullptr);
    EXPECT_EQ(Platform::Dialogs::OwnerOnScreen(window), nullptr);
    opener.show();
    EXPECT_EQ(Platform::Dialogs::OwnerOnScreen(&opener), &opener);
    EXPECT_EQ(Platform::Dialogs::OwnerOnScreen(window), &opener);
    EXPECT_EQ(Platform::Dialogs::OwnerOnScreen(control), &opener);
    window->show();
    EXPECT_EQ(Platform::Dialogs::OwnerOnScreen(window), window);
    EXPECT_EQ(Platform::Dialogs::OwnerOnScreen(control), window);
    dialog->show();
    EXPECT_EQ(Platform::Dialogs::OwnerOnScreen(control), dialog);
}
