/*
 * Checks how a project takes its name and contents from a file, and how edits keep simulations and
 * comments in step. Signal spies count what a read announces, and the fixture is copied to a
 * temporary folder so paths can be compared. A simulation is five strings in a flat list, and its
 * comments are one list at the same position.
 */
#include "Project.h"

#include "TestUtil.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using Kelvo::Project;

TEST(ProjectTest, ReadingAFileMakesTheProjectThatFilesAndAFailureChangesNothing)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("trial.pro");
    ASSERT_TRUE(QFile::copy(TestUtil::fixture("project/example.pro"), file));
    Project project;
    QSignalSpy replaced(&project, &Project::replaced);
    QSignalSpy changed(&project, &Project::changed);
    project.read(file);
    EXPECT_EQ(replaced.size(), 1);
    EXPECT_EQ(changed.size(), 1);
    EXPECT_EQ(project.name(), QString("trial.pro"));
    EXPECT_EQ(project.folder(), dir.path());
    EXPECT_EQ(project.savePath(), dir.filePath("trial"));
    EXPECT_EQ(project.resultsFolderName(), QString("trial_results"));
    ASSERT_EQ(project.simulationCount(), 2);
    EXPECT_EQ(project.simulation(1).interventionFiles, QString("t.txt\n"));
    EXPECT_EQ(project.comments().size(), 2);

    // One file exists but holds a table, the other is absent. Both are read after a good project,
    // so a half-done read would show in the name or the count.
    ASSERT_TRUE(TestUtil::writeBytes(dir.filePath("table.pro"), "Year BA\n2000 1\n"));
    for (const QString& bad : {dir.filePath("table.pro"), dir.filePath("missing.pro")}) {
        EXPECT_ANY_THROW(project.read(bad));
        EXPECT_EQ(project.name(), QString("trial.pro"));
        EXPECT_EQ(project.simulationCount(), 2);
    }
    EXPECT_EQ(replaced.size(), 1);
}

TEST(ProjectTest, EditsKeepOneCommentListPerSimulation)
{
    Project project;
    project.startNew("/ws", "stand.north");
    EXPECT_EQ(project.baseName(), QString("stand"));
    EXPECT_EQ(project.resultsFolderName(), QString("stand_results"));
    EXPECT_EQ(project.savePath(), QString("/ws/stand"));

    auto note = std::make_shared<Kelvo::Comment>();
    note->Text = "n";
    project.appendSimulation({"A", "m", "a\n", "", ""}, {});
    project.appendSimulation({"B", "m", "b\n", "", ""}, {note});
    project.setSimulation(0, {"A2", "m", "a\n", "", "o\n"});
    EXPECT_EQ(project.simulation(0).outputNames, QString("o\n"));
    // B moves from position 1 to 0 and must take its comment list along; the check below compares
    // pointers, so it has to be the very same note.
    project.removeSimulation(0);
    EXPECT_EQ(project.simulations(), QStringList({"B", "m", "b\n", "", ""}));
    ASSERT_EQ(project.comments().size(), 1);
    EXPECT_EQ(project.commentsOf(0).value(0), note);
    EXPECT_ANY_THROW(project.removeSimulation(1));
    EXPECT_ANY_THROW(project.simulation(-1));
    // Past the end, commentsOf() gives an empty list, while simulation() and removeSimulation()
    // throw.
    EXPECT_TRUE(project.commentsOf(5).isEmpty());
}
