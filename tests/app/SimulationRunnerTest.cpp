/*
 * Drives SimulationRunner with child processes: a test copies the fake model program into a
 * temporary workspace, lists simulations as groups of five strings, starts the run and checks what
 * came of it. The evidence comes from the record file the models append to, the trace lines
 * gathered in log, and the message boxes caught by ScriptedDialogs. A run that starts a model goes
 * on after run() returns, so tests turn the event loop with qWaitFor until isRunning() is false
 * before they judge the result. The closing test at the end uses no fixture: it starts this same
 * test program again as a child, told by an environment variable to play the program that closes.
 */
#include "SimulationRunner.h"

#include "Project.h"
#include "ScriptedDialogs.h"
#include "TestUtil.h"
#include "Trace.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <memory>

using namespace Kelvo;

namespace {

// One block of the record file, as one model run wrote it. A killed model leaves no block, so the
// number of records also tells how many models got to their end.
struct Record {
    int argc = 0;
    QString cwd;
    QByteArray input;
};

// Reads the blocks the fake model appended to its record file.
std::vector<Record> readRecords(const QString& path)
{
    std::vector<Record> out;
    const QByteArray all = TestUtil::readBytes(path);
    qsizetype pos = 0;
    // Returns the text up to the next line end and moves pos past it. Without a further line end
    // it takes the rest and puts pos at the end of the data, which is what ends the loops below.
    auto line = [&]() {
        const qsizetype nl = all.indexOf('\n', pos);
        const QByteArray l = all.mid(pos, nl < 0 ? -1 : nl - pos);
        pos = nl < 0 ? all.size() : nl + 1;
        return l;
    };
    while (pos < all.size()) {
        Record r;
        // A block ends at an empty line or at the end of the data, where line() returns an empty
        // array too.
        for (QByteArray l = line(); !l.isEmpty(); l = line()) {
            if (l.startsWith("ARGC "))
                r.argc = l.mid(5).toInt();
            else if (l.startsWith("CWD "))
                r.cwd = QString::fromLocal8Bit(l.mid(4));
            else if (l.startsWith("STDIN ")) {
                // The input holds line ends of its own, so it is cut out by its byte count. For
                // the text "######\r\n" the count is 8: eight bytes are taken and pos moves on by
                // 9, over the line end that follows them.
                const int n = l.mid(6).toInt();
                r.input = all.mid(pos, n);
                pos += n + 1;
                line(); // END
                break;
            }
        }
        out.push_back(r);
    }
    return out;
}

// Resolves symbolic links, so that a temporary folder reached through a link still equals the path
// the model reports as its current folder.
QString canonical(const QString& p) { return QFileInfo(p).canonicalFilePath(); }

// Gives each test its own workspace, project and runner. The runner is built on the project and so
// is declared after it; this also destroys the runner first.
class RunnerTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString ws;
    QString record;
    QStringList sims; // the project's simulations, handed to it at each run
    Kelvo::Project project;
    QAction newProject{"New"}, openProject{"Open"}, editProject{"Edit"}, runItem{"Run"}, stopItem{"Stop"};
    SimulationRunner runner{project};
    QStringList log; // console lines come from the model's reader thread
    // The listener holds this for each line it appends, since lines arrive from another thread
    // than the one the tests run in.
    QMutex logMutex;
    int listener = 0;
    ScriptedDialogs dialogs;

    void SetUp() override
    {
        ws = dir.filePath("ws");
        record = dir.filePath("record.txt");
        ASSERT_TRUE(QDir().mkpath(ws + "/proj_results"));
        // Model processes inherit this variable and learn from it where to append their blocks.
        // TearDown unsets it, so that it does not reach later tests in the same process.
        qputenv("FAKE_MODEL_RECORD", QFile::encodeName(record));
        // The workspace is a function, not a value: it reads ws when called, so a test can still
        // change ws after SetUp, as the one without a workspace does.
        runner.setWorkspace([this] { return ws; });
        project.startNew(ws, "proj"); // its results folder: proj_results
        runner.setMenus({&newProject, &openProject, &editProject, &runItem, &stopItem});
        // With the other items enabled, this is the idle state that idleMenus() looks for.
        stopItem.setEnabled(false);
        listener = Platform::Trace::AddListener([this](const QString& l) {
            QMutexLocker lock(&logMutex);
            log << l;
        });
    }
    void TearDown() override
    {
        // The listener captured this fixture, so it has to go before the fixture does.
        Platform::Trace::RemoveListener(listener);
        qunsetenv("FAKE_MODEL_RECORD");
    }

    // Puts a copy of the fake model into the workspace under `name`, with optional settings.
    void addModel(const QString& name, const QStringList& settings = {})
    {
        const QString target = ws + "/" + name;
        ASSERT_TRUE(QFile::copy(TestUtil::fakeProgram("fake_model"), target));
        QFile::setPermissions(target, QFile::permissions(target) | QFile::ExeOwner);
        // Settings lie in a file beside the copy and named after it, so two models of one test can
        // behave differently. An environment variable would reach both alike.
        if (!settings.isEmpty()) {
            ASSERT_TRUE(TestUtil::writeBytes(target + ".cfg", settings.join('\n').toUtf8() + "\n"));
        }
    }

    void addSimulation(const QString& model, const QString& init, const QString& inter, const QString& out)
    {
        // A simulation is five strings in a row: name, model, initialization files, intervention
        // files, output files. The name follows from the count so far: with 10 strings in the list
        // the next one is 10 / 5 + 1, "S3".
        sims << QString("S%1").arg(sims.size() / 5 + 1) << model << init << inter << out;
    }

    void run()
    {
        project.setSimulations(sims);
        runner.run();
    }
    bool runToEnd()
    {
        // qWaitFor handles events while it waits, which the runner needs to hear of a model's end
        // and start the next. False means the run was still going after 30 seconds.
        run();
        return QTest::qWaitFor([&] { return !runner.isRunning(); }, 30000);
    }

    bool idleMenus() const
    {
        return newProject.isEnabled() && openProject.isEnabled() && editProject.isEnabled() && runItem.isEnabled() &&
               !stopItem.isEnabled();
    }
};

} // namespace

// Input names lose their extension and get the workspace path and ".txt": "e.dat" becomes
// ws/e.txt. Output names only have ".txt" added, so "res.txt" becomes "res.txt.txt" and the empty
// line between two line ends becomes ".txt". The text after the last line end counts as no name.
TEST_F(RunnerTest, WritesTheInputLinesAndRunsInTheResultsFolder)
{
    addModel("model", {"FAKE_MODEL_LINES=10"});
    for (const char* n : {"c.csv", "d.CSV"})
        ASSERT_TRUE(TestUtil::writeBytes(ws + "/" + n, "h\n1,,2\n"));
    addSimulation("model", "a.txt\nb.TXT\nc.csv\nd.CSV\ne.dat\nf\n", "", "out1\nres.txt\n\n");
    ASSERT_TRUE(runToEnd());

    const auto records = readRecords(record);
    ASSERT_EQ(records.size(), 1u);
    // The program name alone: the model gets its file names through standard input, not as
    // arguments.
    EXPECT_EQ(records[0].argc, 1);
    EXPECT_EQ(canonical(records[0].cwd), canonical(ws + "/proj_results"));
    const QByteArray w = QFile::encodeName(ws);
    EXPECT_EQ(records[0].input, w + "/a.txt\r\n" + w + "/b.txt\r\n" + w + "/c.txt\r\n" + w + "/d.txt\r\n" + w +
                                    "/e.txt\r\n" + w + "/f.txt\r\nout1.txt\r\nres.txt.txt\r\n.txt\r\n######\r\n");
    // The CSV "h\n1,,2\n" is converted on the way: the heading line is dropped and the empty field
    // leaves nothing behind, which gives "1 2". Names with other extensions are only rewritten, so
    // no file appears for them.
    EXPECT_EQ(TestUtil::readBytes(ws + "/c.txt"), QByteArray("1 2"));
    EXPECT_EQ(TestUtil::readBytes(ws + "/d.txt"), QByteArray("1 2"));
    EXPECT_FALSE(QFile::exists(ws + "/e.txt"));
    EXPECT_FALSE(QFile::exists(ws + "/f.txt"));
    EXPECT_TRUE(dialogs.messages.empty());
}

// Intervention files come after the output files, and the ###### line is then left out. A relative
// name is placed in the workspace, while an absolute one goes to the model unchanged.
TEST_F(RunnerTest, InterventionFilesReplaceTheEndMark)
{
    addModel("model", {"FAKE_MODEL_LINES=4"});
    const QString absolute = dir.filePath("elsewhere/t2.txt");
    addSimulation("model", "a.txt\n", "t1.txt\n" + absolute + "\n", "o\n");
    ASSERT_TRUE(runToEnd());
    const auto records = readRecords(record);
    ASSERT_EQ(records.size(), 1u);
    const QByteArray w = QFile::encodeName(ws);
    EXPECT_EQ(records[0].input, w + "/a.txt\r\no.txt\r\n" + w + "/t1.txt\r\n" + QFile::encodeName(absolute) + "\r\n");
}

// The extension is compared with its case: "model.bat" runs in the workspace itself, "model.BAT"
// in the results folder like any other model.
TEST_F(RunnerTest, WorkingFolderDependsOnABatchExtension)
{
    struct Case {
        QString model;
        QString folder;
    };
    addModel("model.bat");
    addModel("model.BAT");
    addModel("model.exe");
    const QString fullPath = TestUtil::fakeProgram("fake_model");
    const std::vector<Case> cases = {{"model.bat", ws},
                                     {"model.BAT", ws + "/proj_results"},
                                     {"model.exe", ws + "/proj_results"},
                                     {fullPath, ws + "/proj_results"}};
    for (const Case& c : cases)
        addSimulation(c.model, "", "", "");
    ASSERT_TRUE(runToEnd());
    const auto records = readRecords(record);
    ASSERT_EQ(records.size(), cases.size());
    // Models run one after another and append their blocks in that order, so record k belongs to
    // case k.
    for (size_t k = 0; k < cases.size(); ++k) {
        EXPECT_EQ(canonical(records[k].cwd), canonical(cases[k].folder)) << cases[k].model.toStdString();
        EXPECT_EQ(records[k].input, QByteArray("######\r\n"));
    }
}

TEST_F(RunnerTest, LogsEachSimulationThenTheCompletion)
{
    addModel("model");
    for (int k = 0; k < 3; ++k)
        addSimulation("model", "", "", "");
    // Not runToEnd(): the menus have to be looked at while the first model is still under way,
    // before any event is handled.
    run();
    EXPECT_FALSE(newProject.isEnabled());
    EXPECT_FALSE(openProject.isEnabled());
    EXPECT_FALSE(editProject.isEnabled());
    EXPECT_FALSE(runItem.isEnabled());
    EXPECT_TRUE(stopItem.isEnabled());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !runner.isRunning(); }, 30000));

    const QRegularExpression startLine("^model ---->Start on \\S.*\\d$");
    const QRegularExpression finishLine("^model ---->finished on \\S.*\\d$");
    ASSERT_FALSE(log.isEmpty());
    EXPECT_EQ(log.front(), QString(""));
    // Entry 0 is the empty line that opens a run. From here i walks over one group per simulation:
    // start line, waiting line, console lines, finish line, empty line.
    qsizetype i = 1;
    for (int sim = 0; sim < 3; ++sim) {
        ASSERT_LT(i + 1, log.size());
        EXPECT_TRUE(startLine.match(log[i]).hasMatch()) << log[i].toStdString();
        EXPECT_EQ(log[i + 1], QString("-Waiting for initialization or outputs files ..."));
        i += 2;
        QStringList console;
        while (i < log.size() && !finishLine.match(log[i]).hasMatch())
            console << log[i++];
        // Sorted, so that the check does not depend on the order in which the console lines
        // reached the log.
        console.sort();
        EXPECT_EQ(console, QStringList({"fake: done", "fake: got ######", "fake: started"}));
        ASSERT_LT(i + 1, log.size());
        EXPECT_EQ(log[i + 1], QString(""));
        i += 2;
    }
    // The completion line must be the last entry, with nothing logged after it.
    ASSERT_EQ(i + 1, log.size());
    EXPECT_EQ(log[i], QString("-All simulations are completed\n"));
    EXPECT_TRUE(idleMenus());
}

TEST_F(RunnerTest, EmptyProjectCompletesAtOnce)
{
    // Disabled beforehand, so the final check shows that completing a run enables the menus even
    // when no model was started.
    newProject.setEnabled(false);
    ASSERT_TRUE(runToEnd());
    EXPECT_EQ(log, QStringList({"", "-All simulations are completed\n"}));
    EXPECT_TRUE(idleMenus());
}

TEST_F(RunnerTest, StopDuringTheSecondOfThreeSimulations)
{
    addModel("quick");
    addModel("slow", {"FAKE_MODEL_SLEEP_MS=30000"});
    addSimulation("quick", "", "", "");
    addSimulation("slow", "", "", "");
    addSimulation("quick", "", "", "");
    run();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return runner.currentProcess() && runner.currentProcess()->program().endsWith("slow"); }, 30000));
    EXPECT_TRUE(stopItem.isEnabled());
    runner.stop();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !runner.isRunning(); }, 30000));

    // The stopped model still gets its finish line and empty line, and the run its completion
    // line; the third simulation leaves no start line.
    ASSERT_GE(log.size(), 3);
    EXPECT_TRUE(log[log.size() - 3].startsWith("slow ---->finished on ")) << log[log.size() - 3].toStdString();
    EXPECT_EQ(log[log.size() - 2], QString(""));
    EXPECT_EQ(log.back(), QString("-All simulations are completed\n"));
    EXPECT_EQ(log.filter("---->Start on").size(), 2);
    EXPECT_EQ(readRecords(record).size(), 1u); // the slow model was killed, the third never ran
    EXPECT_TRUE(idleMenus());
}

// A simulation whose input fails costs only itself: it is reported, still gets its start and
// finish lines, and the next one follows. A model that cannot be started, by contrast, ends the
// whole run.
TEST_F(RunnerTest, InputFailureKillsTheModelAndTheRunGoesOn)
{
    addModel("deaf", {"FAKE_MODEL_EXIT=closein"});
    addModel("model");
    // The names alone make 3000 * 6 = 18,000 characters, and each grows by the workspace path and
    // a carriage return before it is sent.
    addSimulation("deaf", QString("a.txt\n").repeated(3000), "", ""); // more than a pipe holds
    addSimulation("model", "", "", "");
    addSimulation("model", "missing.csv\n", "", "");
    addSimulation("model", "", "", "");
    run();
    // the failure is shown (once the model refuses its input), the model killed, and no second
    // run can start meanwhile
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialogs.messages.empty(); }, 30000));
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_TRUE(dialogs.messages[0].text.contains("standard input")) << dialogs.messages[0].text.toStdString();
    EXPECT_FALSE(runItem.isEnabled());
    EXPECT_FALSE(newProject.isEnabled());
    EXPECT_FALSE(openProject.isEnabled());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !runner.isRunning(); }, 30000));

    ASSERT_EQ(dialogs.messages.size(), 2u);
    EXPECT_TRUE(dialogs.messages[1].text.contains("missing.csv")) << dialogs.messages[1].text.toStdString();
    EXPECT_EQ(log.filter("---->Start on").size(), 4);
    EXPECT_EQ(log.filter("---->finished on").size(), 4);
    EXPECT_EQ(log.back(), QString("-All simulations are completed\n"));
    EXPECT_EQ(readRecords(record).size(), 2u); // the deaf and the missing-CSV models were killed
    EXPECT_TRUE(idleMenus());
}

TEST_F(RunnerTest, ModelThatCannotStartEndsTheRun)
{
    addSimulation("missing", "", "", "");
    addSimulation("missing", "", "", "");
    run();
    // No waiting here: the failed start must have ended the run by the time run() returns.
    EXPECT_FALSE(runner.isRunning());
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_TRUE(dialogs.messages[0].text.contains("missing"));
    EXPECT_TRUE(newProject.isEnabled());
    EXPECT_TRUE(openProject.isEnabled());
    EXPECT_TRUE(runItem.isEnabled());
    EXPECT_FALSE(editProject.isEnabled());
    EXPECT_FALSE(stopItem.isEnabled());
    EXPECT_EQ(log.filter("completed").size(), 0);
    // The five strings of the first simulation are used up and the position stands at the second,
    // which was not tried: there is one message, not two.
    EXPECT_EQ(runner.runPosition(), 5);
}

TEST_F(RunnerTest, NoWorkspaceIsReportedAndMenusStay)
{
    ws.clear();
    addSimulation("model", "", "", "");
    run();
    EXPECT_FALSE(runner.isRunning());
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_TRUE(dialogs.messages[0].text.contains("workspace"));
    EXPECT_TRUE(idleMenus());
    // Not even the opening empty line is logged, so the run was turned down before it began.
    EXPECT_FALSE(log.contains(""));
}

TEST_F(RunnerTest, ListEndingInsideASimulationIsReported)
{
    // Three strings where a simulation needs five.
    sims << "S1" << "model" << "";
    run();
    EXPECT_FALSE(runner.isRunning());
    EXPECT_EQ(dialogs.messages.size(), 1u);
    EXPECT_TRUE(runItem.isEnabled());
}

TEST_F(RunnerTest, AModelThatReadsNoInputHoldsUpNeitherTheWindowNorStop)
{
    // More input than a pipe holds, to a model that never reads it.
    addModel("deaf", {"FAKE_MODEL_EXIT=deaf", "FAKE_MODEL_SLEEP_MS=30000"});
    // 43 characters times 20,000 lines is 860,000, even before the workspace path is put in front
    // of each name.
    addSimulation("deaf", QString("a-rather-long-initialization-file-name.txt\n").repeated(20000), "", "");
    run();
    // Getting here at all shows that run() did not wait for the model to take its input. Input
    // left unsent when the model is stopped must not be reported as a failure either.
    ASSERT_TRUE(runner.currentProcess());
    EXPECT_EQ(runner.currentProcess()->state(), QProcess::Running);
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_TRUE(stopItem.isEnabled());
    runner.stop();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !runner.isRunning(); }, 30000));
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_EQ(log.filter("---->finished on").size(), 1);
    EXPECT_EQ(log.back(), QString("-All simulations are completed\n"));
}

TEST_F(RunnerTest, TheEndOfAModelWaitsForItsConsoleWithoutHoldingUpTheWindow)
{
    // The log takes its time with the model's lines; the window must go on turning meanwhile.
    std::atomic<bool> released{false}, timedOut{false};
    // Holds the thread that delivers the console lines at the first one until released is set. It
    // gives up after 1000 * 10 ms, so a blocked window makes the test fail instead of hang.
    const int slowLog = Platform::Trace::AddListener([&](const QString& l) {
        if (l != "line 0")
            return;
        for (int k = 0; k < 1000 && !released; ++k)
            QThread::msleep(10);
        timedOut = !released;
    });
    addModel("model", {"FAKE_MODEL_SPAM=2000"});
    addSimulation("model", "", "", "");
    run();
    // The process is gone but its lines are still held back. If the runner blocked the event loop
    // while waiting for them, the timer below could not fire and timedOut would become true.
    ASSERT_TRUE(QTest::qWaitFor([&] { return runner.currentProcess()->state() == QProcess::NotRunning; }, 30000));
    // Only a window that turns fires the timer that lets the log go on.
    QTimer::singleShot(50, [&] { released = true; });
    EXPECT_TRUE(QTest::qWaitFor([&] { return !runner.isRunning(); }, 30000));
    Platform::Trace::RemoveListener(slowLog);
    EXPECT_FALSE(timedOut);
    QMutexLocker lock(&logMutex);
    // On a string list, indexOf matches the expression against the entire entry, hence the closing
    // ".*". The filter below accepts a match anywhere in an entry and so needs ^ and $.
    const qsizetype finished = log.indexOf(QRegularExpression("model ---->finished on .*"));
    ASSERT_GE(finished, 0);
    // every console line before the finish line
    EXPECT_EQ(log.filter(QRegularExpression("^line \\d+$")).size(), 2000);
    EXPECT_LT(log.lastIndexOf("line 1999"), finished);
    EXPECT_LT(log.lastIndexOf("fake: done"), finished);
}

TEST_F(RunnerTest, AModelThatCannotStartIsNamedWithWhatToCheck)
{
    // This file exists but is no program and has no run permission, so its start fails for another
    // reason than that of the missing file, and the advice must differ.
    ASSERT_TRUE(TestUtil::writeBytes(ws + "/notaprogram", "just text"));
    const struct {
        const char* model;
        const char* check;
    } cases[] = {{"missing.exe", "model's name in the project"}, {"notaprogram", "run permission"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.model);
        sims.clear();
        dialogs.messages.clear();
        sims << "Thinning trial" << c.model << "" << "" << "";
        run();
        ASSERT_EQ(dialogs.messages.size(), 1u);
        const QString text = dialogs.messages[0].text;
        EXPECT_TRUE(text.contains("\"Thinning trial\"")) << text.toStdString();
        EXPECT_TRUE(text.contains(ws + "/" + c.model)) << text.toStdString();
        EXPECT_TRUE(text.contains(c.check)) << text.toStdString();
        // The name of the system call must not show through in the message.
        EXPECT_FALSE(text.contains("execvp")) << text.toStdString();
        EXPECT_FALSE(runner.isRunning());
    }
}

TEST_F(RunnerTest, AFailedOrCrashedModelGetsALineAfterItsFinishLine)
{
    addModel("good");
    addModel("failing", {"FAKE_MODEL_CODE=3"});
    addModel("crashing", {"FAKE_MODEL_CODE=crash"});
    addModel("slow", {"FAKE_MODEL_SLEEP_MS=30000"});
    addSimulation("good", "", "", "");
    addSimulation("failing", "", "", "");
    addSimulation("crashing", "", "", "");
    addSimulation("slow", "", "", "");
    run();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return runner.currentProcess() && runner.currentProcess()->program().endsWith("slow"); }, 30000));
    runner.stop(); // killed on purpose: no news
    ASSERT_TRUE(QTest::qWaitFor([&] { return !runner.isRunning(); }, 30000));

    QMutexLocker lock(&logMutex);
    // The entry after a model's finish line: the usual empty line, or the news of a failure. The
    // substitute text equals none of the expected values, so a missing finish line shows up in the
    // comparison.
    const auto after = [&](const char* model) {
        const qsizetype at = log.indexOf(QRegularExpression(QString("%1 ---->finished on .*").arg(model)));
        return at >= 0 && at + 1 < log.size() ? log[at + 1] : QString("(no finish line)");
    };
    EXPECT_EQ(after("good"), QString(""));
    EXPECT_EQ(after("failing"), QString("-Simulation \"S2\": the model failing ended with exit code 3"));
    EXPECT_EQ(after("crashing"), QString("-Simulation \"S3\": the model crashing crashed"));
    // Qt reports a killed process as crashed, so the runner has to tell its own stop from a real
    // crash.
    EXPECT_EQ(after("slow"), QString(""));
    EXPECT_EQ(log.filter("---->finished on").size(), 4);
    EXPECT_EQ(log.back(), QString("-All simulations are completed\n"));
}

// The program closing while its model still writes to the console: run in a child process of
// this test program, which starts the model and ends; the model must finish its work.
TEST(RunnerClosing, AModelStillWritingWhenTheProgramClosesGoesOn)
{
    // The variable does two jobs: its presence makes this process the child, and its value is the
    // workspace prepared by the parent.
    const QString childDir = qEnvironmentVariable("BRANTIX_RUNNER_CLOSING");
    if (!childDir.isEmpty()) {
        Kelvo::Project project;
        project.replace(childDir, "proj.pro", {"S1", "talker", "", "", ""}, {});
        // Held by pointer so that it can be destroyed at a chosen moment, while the model is still
        // writing.
        auto runner = std::make_unique<SimulationRunner>(project);
        runner->setWorkspace([&] { return childDir; });
        std::atomic<bool> talking{false};
        const int l = Platform::Trace::AddListener([&](const QString& line) {
            if (line.startsWith("talk "))
                talking = true;
        });
        runner->run();
        const bool started = QTest::qWaitFor([&] { return bool(talking); }, 10000);
        runner.reset(); // the main window goes
        Platform::Trace::RemoveListener(l);
        // Leaves at once, without running the destructors of locals or statics. Code 3 tells the
        // parent that the model wrote nothing in time, so a later missing record is not blamed on
        // the closing.
        std::_Exit(started ? 0 : 3); // and the program ends
    }
    QTemporaryDir dir;
    const QString ws = dir.filePath("ws");
    ASSERT_TRUE(QDir().mkpath(ws + "/proj_results"));
    const QString model = ws + "/talker";
    ASSERT_TRUE(QFile::copy(TestUtil::fakeProgram("fake_model"), model));
    const QString record = dir.filePath("record.txt");
    ASSERT_TRUE(TestUtil::writeBytes(model + ".cfg", "FAKE_MODEL_TALK_MS=1500\nFAKE_MODEL_RECORD=" +
                                                         QFile::encodeName(record) + "\n"));
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("BRANTIX_RUNNER_CLOSING", ws);
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // The filter has to follow any renaming of this test, or the child would not reach the branch
    // above.
    child.start(QCoreApplication::applicationFilePath(),
                {"--gtest_filter=RunnerClosing.AModelStillWritingWhenTheProgramClosesGoesOn"});
    ASSERT_TRUE(child.waitForFinished(30000));
    ASSERT_EQ(child.exitCode(), 0) << "the model did not start talking";
    // The model writes its record as its last act.
    EXPECT_TRUE(QTest::qWaitFor([&] { return TestUtil::readBytes(record).contains("END"); }, 15000));
}
