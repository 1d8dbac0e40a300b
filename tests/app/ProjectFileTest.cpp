/*
 * Pins down the .pro text format from both sides: the exact bytes written, and what is read back
 * from whole, truncated and foreign files. A project is a flat string list with five entries per
 * simulation (name, model, init lines, Inter lines, output lines), next to a list holding one
 * comment list per simulation. Most inputs are built as lines with CRLF ends and read through a
 * temporary file. Failures arrive as IOError and must leave the caller's lists, or the file
 * already on disk, unchanged.
 */
#include "ProjectFile.h"

#include "IOError.h"
#include "TestUtil.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

using namespace Kelvo;
namespace PF = Kelvo::ProjectFile;

namespace {

// Sets only the two texts, which are all that writing needs. Type, position and simulation name
// are worked out on reading.
CommentPtr comment(const QString& component, const QString& text)
{
    auto c = std::make_shared<Comment>();
    c->Component_Text = component;
    c->Text = text;
    return c;
}

// Every line gets a CRLF, the last one too, so an empty string at the end of the list yields an
// extra empty line in the file.
QByteArray crlfLines(const QStringList& lines)
{
    QByteArray b;
    for (const QString& l : lines)
        b += l.toUtf8() + "\r\n";
    return b;
}

struct Project {
    QStringList sims;
    CommentListList comments;
};

// Reads the bytes through a temporary file, because Read takes a path. An IOError becomes false in
// ok; a caller that passes no ok has to notice the failure from the contents.
Project readBytes(const QByteArray& bytes, bool* ok = nullptr)
{
    QTemporaryDir dir;
    const QString p = dir.filePath("p.pro");
    TestUtil::writeBytes(p, bytes);
    Project r;
    bool done = true;
    try {
        PF::Read(p, r.sims, r.comments);
    } catch (const Platform::IOError&) {
        done = false;
    }
    if (ok)
        *ok = done;
    return r;
}

const QString SIM = PF::SimulationMarker;
const QString INTER = PF::InterMarker;
const QString OUT = PF::OutPutMarker;
const QString COM = PF::CommentsMarker;

} // namespace

TEST(ProjectFile, MarkersAreTwentyCharacters)
{
    for (const QString& m : {SIM, INTER, OUT, COM})
        EXPECT_EQ(m.size(), 20);
}

TEST(ProjectFile, WritesAndReadsTheExampleProjectByteExactly)
{
    const QStringList sims = {"S1", "m.exe", "a.txt\nb.csv\n", "", "out1\n",
                              "S2", "m.exe", "c.txt\n", "t.txt\n", ""};
    // The second simulation has no comments but still needs its empty list, since lists and
    // simulations are matched by index.
    const CommentListList comments = {{comment("b.csv", "check")}, {}};

    QTemporaryDir dir;
    const QString p = dir.filePath("trial.pro");
    ASSERT_NO_THROW(PF::Write(p, sims, comments));
    EXPECT_EQ(TestUtil::readBytes(p), TestUtil::readBytes(TestUtil::fixture("project/example.pro")));

    // The old entry must vanish: Read replaces the contents of the list and does not append to
    // them.
    QStringList readSims = {"old"};
    CommentListList readComments;
    ASSERT_NO_THROW(PF::Read(TestUtil::fixture("project/example.pro"), readSims, readComments));
    EXPECT_EQ(readSims, sims);
    ASSERT_EQ(readComments.size(), 2);
    ASSERT_EQ(readComments[0].size(), 1);
    const Comment& c = *readComments[0][0];
    EXPECT_EQ(c.SimulationName, QString("S1"));
    EXPECT_EQ(c.Component_Text, QString("b.csv"));
    EXPECT_EQ(c.Text, QString("check"));
    EXPECT_EQ(c.ComponentType, PF::InitEntry);
    // Positions count from 0 within the section, so "b.csv", the second line of "a.txt\nb.csv\n",
    // is at 1.
    EXPECT_EQ(c.ComponentPos, 1);
    EXPECT_TRUE(readComments[1].isEmpty());

    // written again from what was read: the same bytes
    ASSERT_NO_THROW(PF::Write(p, readSims, readComments));
    EXPECT_EQ(TestUtil::readBytes(p), TestUtil::readBytes(TestUtil::fixture("project/example.pro")));
}

TEST(ProjectFile, EmptyLinesAreSkippedBlankLinesKept)
{
    QTemporaryDir dir;
    const QString p = dir.filePath("x.pro");
    // "a\n\nb\n" loses its empty middle line, "  \r\nt" keeps the line of two spaces, and "o\r"
    // shows that a lone CR ends a line. Reading gives back LF ends whatever went in.
    ASSERT_NO_THROW(PF::Write(p, {"S", "m", "a\n\nb\n", "  \r\nt", "o\r"}, {}));
    EXPECT_EQ(TestUtil::readBytes(p), crlfLines({SIM, "S", "m", "a", "b", INTER, "  ", "t", OUT, "o"}));
    QStringList sims;
    CommentListList comments;
    ASSERT_NO_THROW(PF::Read(p, sims, comments));
    EXPECT_EQ(sims, QStringList({"S", "m", "a\nb\n", "  \nt\n", "o\n"}));
    EXPECT_EQ(comments.size(), 1);
}

TEST(ProjectFile, CommentsSectionOnlyWhenThereAreCommentLists)
{
    QTemporaryDir dir;
    const QString p = dir.filePath("x.pro");
    const QStringList sims = {"S1", "m", "", "", "", "S2", "m", "", "", ""};
    ASSERT_NO_THROW(PF::Write(p, sims, {{}, {}}));
    // Two empty comment lists still produce the Comments marker and one bare Simulation marker
    // each, which keeps the blocks in step with the simulations.
    EXPECT_EQ(TestUtil::readBytes(p), crlfLines({SIM, "S1", "m", INTER, OUT, SIM, "S2", "m", INTER, OUT, COM, SIM, SIM}));
    QStringList back;
    CommentListList comments;
    ASSERT_NO_THROW(PF::Read(p, back, comments));
    EXPECT_EQ(back, sims);
    EXPECT_EQ(comments.size(), 2);

    ASSERT_NO_THROW(PF::Write(p, sims, {}));
    EXPECT_EQ(TestUtil::readBytes(p), crlfLines({SIM, "S1", "m", INTER, OUT, SIM, "S2", "m", INTER, OUT}));
    ASSERT_NO_THROW(PF::Read(p, back, comments));
    EXPECT_EQ(back, sims);
    // Without a Comments section the reader still supplies one empty list per simulation, so
    // indexing by simulation stays valid.
    ASSERT_EQ(comments.size(), 2);
    EXPECT_TRUE(comments[0].isEmpty() && comments[1].isEmpty());
}

TEST(ProjectFile, ReaderTruncationRules)
{
    struct Case {
        const char* what;
        QByteArray file;
        QStringList sims;
        QList<int> commentCounts;
    };
    // When the file ends inside the init or Inter lines, the line read last is lost: S, m, a, b
    // gives only "a\n". Output lines are all kept, so o1, o2 gives "o1\no2\n". Missing sections
    // become empty strings, so a simulation always has five entries. Comments are read in pairs,
    // and a component without its text is dropped.
    const std::vector<Case> cases = {
        {"empty file", "", {}, {}},
        {"no marker at the start", crlfLines({"hello", SIM, "world"}), {}, {}},
        {"blank lines only", "\r\n  \r\n\t", {}, {}},
        {"lone marker at the end", crlfLines({SIM}), {}, {}},
        {"name only", crlfLines({SIM, "S"}), {"S", "", "", "", ""}, {0}},
        {"ends before Inter: last line dropped", crlfLines({SIM, "S", "m", "a", "b"}), {"S", "m", "a\n", "", ""}, {0}},
        {"ends before OutPut: last line dropped", crlfLines({SIM, "S", "m", "a", INTER, "t", "u"}),
         {"S", "m", "a\n", "t\n", ""}, {0}},
        {"ends with the OutPut marker", crlfLines({SIM, "S", "m", "a", INTER, "t", OUT}), {"S", "m", "a\n", "t\n", ""}, {0}},
        {"last output line kept", crlfLines({SIM, "S", "m", INTER, OUT, "o1", "o2"}), {"S", "m", "", "", "o1\no2\n"}, {0}},
        {"last line ends without line break", "#####Simulation#####\r\nS\r\nm\r\n#######Inter########\r\n"
                                              "#######OutPut#######\r\no1",
         {"S", "m", "", "", "o1\n"}, {0}},
        {"empty last line after an output", crlfLines({SIM, "S", "m", INTER, OUT, "o1", ""}), {"S", "m", "", "", "o1\n\n"}, {0}},
        {"no outputs before the next simulation",
         crlfLines({SIM, "S1", "m", INTER, OUT, SIM, "S2", "m2", INTER, "t", OUT, "o"}),
         {"S1", "m", "", "", "", "S2", "m2", "", "t\n", "o\n"}, {0, 0}},
        {"no outputs before the comments", crlfLines({SIM, "S", "m", INTER, OUT, COM, SIM, "m", "c"}),
         {"S", "m", "", "", ""}, {1}},
        {"LF and lone CR line ends", "#####Simulation#####\nS\rm\n#######Inter########\r#######OutPut#######\no\n",
         {"S", "m", "", "", "o\n"}, {0}},
        {"fewer blocks than simulations",
         crlfLines({SIM, "S1", "m", INTER, OUT, SIM, "S2", "m", INTER, OUT, COM, SIM, "m", "c1", "S1", "c2"}),
         {"S1", "m", "", "", "", "S2", "m", "", "", ""}, {2, 0}},
        {"blocks beyond the last simulation ignored",
         crlfLines({SIM, "S1", "m", INTER, OUT, COM, SIM, SIM, "x", "y", SIM, "z"}), {"S1", "m", "", "", ""}, {0}},
        {"component without its comment at the end dropped", crlfLines({SIM, "S", "m", INTER, OUT, COM, SIM, "m"}),
         {"S", "m", "", "", ""}, {0}},
    };
    for (const Case& c : cases) {
        bool ok = false;
        const Project p = readBytes(c.file, &ok);
        // None of these inputs is an error, not even the empty ones or a marker that comes too
        // late. Only content without any marker line is refused, as a later test shows.
        EXPECT_TRUE(ok) << c.what;
        EXPECT_EQ(p.sims, c.sims) << c.what;
        QList<int> counts;
        for (const CommentList& l : p.comments)
            counts << int(l.size());
        EXPECT_EQ(counts, c.commentCounts) << c.what;
    }
}

TEST(ProjectFile, CommentsFindTheirLineAgain)
{
    const QByteArray file = crlfLines({SIM, "S1", "out1x.exe", "a.txt", "d.txt", "a.txt", INTER, "d.txt", OUT, "out1",
                                       COM, SIM, "out1", "c-out", "d.txt", "c-both", "a.txt", "c-last", "S1", "c-name",
                                       "gone.txt", "c-gone"});
    const Project p = readBytes(file);
    ASSERT_EQ(p.comments.size(), 1);
    const CommentList& l = p.comments[0];
    ASSERT_EQ(l.size(), 5);
    struct Want {
        int type;
        int pos;
    };
    // The expected places follow the order of the comments in the file. "out1" matches the whole
    // output line and not the model "out1x.exe". "d.txt" is both an init and an Inter line, and
    // init wins. "a.txt" stands at init positions 0 and 2, and the last one wins. "gone.txt"
    // matches nothing and gets position -1.
    const Want want[] = {{PF::OutputEntry, 0}, {PF::InitEntry, 1}, {PF::InitEntry, 2}, {PF::NameEntry, 0}, {PF::NameEntry, -1}};
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(l[k]->ComponentType, want[k].type) << k;
        EXPECT_EQ(l[k]->ComponentPos, want[k].pos) << k;
        EXPECT_EQ(l[k]->SimulationName, QString("S1"));
    }

    // a comment shown nowhere is written again
    QTemporaryDir dir;
    const QString out = dir.filePath("again.pro");
    ASSERT_NO_THROW(PF::Write(out, p.sims, p.comments));
    EXPECT_TRUE(TestUtil::readBytes(out).endsWith("gone.txt\r\nc-gone\r\n"));
}

TEST(ProjectFile, AFileWithoutAnyMarkerIsNoProject)
{
    QByteArray binary;
    // 131 is odd, so the 4096 steps go through all 256 byte values 16 times, with NUL, CR and LF
    // among them.
    for (int k = 0; k < 4096; ++k)
        binary += char((k * 131 + 7) % 256);
    const struct {
        const char* what;
        QByteArray file;
    } cases[] = {
        {"text", "hello\r\nworld\r\n"},
        {"a model output table", "Year BA VOL\n2000 1 2\n2001 3 4\n"},
        {"markers inside other lines", " #####Simulation#####\r\n#######Inter######## \r\nx######Comments######\r\n"},
        {"binary", binary},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const QString path = dir.filePath("x.pro");
        ASSERT_TRUE(TestUtil::writeBytes(path, c.file));
        // Filled beforehand, so that clearing or partly filling the lists before the refusal would
        // show in the sizes below.
        QStringList sims = {"S", "m", "", "", ""};
        CommentListList comments = {{comment("m", "keep")}};
        QString err;
        try {
            PF::Read(path, sims, comments);
        } catch (const Platform::IOError& e) {
            err = e.Message();
        }
        EXPECT_TRUE(err.contains("not a project file") && err.contains(path)) << err.toStdString();
        EXPECT_EQ(sims.size(), 5);
        EXPECT_EQ(comments.size(), 1);
    }
}

TEST(ProjectFile, ReadFailureLeavesTheProjectAsItWas)
{
    QStringList sims = {"S", "m", "", "", ""};
    CommentListList comments = {{comment("m", "keep")}};
    QTemporaryDir dir;
    try {
        PF::Read(dir.filePath("missing.pro"), sims, comments);
        // Reached only if Read returns normally, which would mean the missing file went
        // unreported.
        ADD_FAILURE() << "no failure";
    } catch (const Platform::IOError& e) {
        EXPECT_FALSE(e.Message().isEmpty());
    }
    EXPECT_EQ(sims.size(), 5);
    EXPECT_EQ(comments.size(), 1);
}

TEST(ProjectFile, FailedSaveKeepsTheOldFile)
{
    QTemporaryDir dir;
    const QString p = dir.filePath("x.pro");
    ASSERT_TRUE(TestUtil::writeBytes(p, "old"));

    // A file-size limit makes the write fail even for root.
    struct rlimit saved;
    getrlimit(RLIMIT_FSIZE, &saved);
    // Exceeding the limit raises SIGXFSZ, which by default ends the process. With the signal
    // ignored, the write call fails with an error instead.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    // Only the soft limit is lowered, since an unprivileged process could not raise a lowered hard
    // limit again. The three markers of the first simulation alone take 3 * 22 = 66 bytes with
    // their line ends, so 64 is certain to be exceeded.
    small.rlim_cur = 64;
    setrlimit(RLIMIT_FSIZE, &small);
    QStringList sims;
    for (int k = 0; k < 50; ++k)
        sims << QString("Simulation%1").arg(k) << "model" << "init.txt\n" << "" << "out\n";
    QString err;
    bool written = true;
    try {
        PF::Write(p, sims, {});
    } catch (const Platform::IOError& e) {
        written = false;
        err = e.Message();
    }
    // The limit and the signal handler apply to the whole process, so both are restored before any
    // check that could write output.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(written);
    EXPECT_FALSE(err.isEmpty());
    // The previous contents must survive in full, neither truncated nor mixed with the first bytes
    // of the new project.
    EXPECT_EQ(TestUtil::readBytes(p), QByteArray("old"));
}
