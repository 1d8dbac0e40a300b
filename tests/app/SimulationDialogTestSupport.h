#pragma once
#include "Comment.h"
#include "Languages.h"
#include "Project.h"
#include "ScriptedDialogs.h"
#include "TestUtil.h"

#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

// A project folder with a few files, a project of simulations and comments, and the dialog seam
// answered by a script; the interface in English unless a test says otherwise.
class ProjectEditingTest : public ::testing::Test {
protected:
    QTemporaryDir root;
    QString folder; // the project's folder, inside root
    ScriptedDialogs dialogs;
    // The project edited, and its simulations and comments as they were last changed: a test
    // writes these two, hands them to the project (handOver), and reads the project's changes
    // back in them.
    Kelvo::Project project;
    QStringList sims;
    Kelvo::CommentListList comments;
    QString savedLanguage = Languages::getInitLng();

    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        folder = root.filePath("ws");
        ASSERT_TRUE(QDir().mkpath(folder + "/sub"));
        for (const char* name : {"m.exe", "a.txt", "b.csv", "c.txt", "t.txt", "u.txt", "sub/d.txt"})
            touch(name);
        ASSERT_TRUE(TestUtil::writeBytes(root.filePath("outside.txt"), "x"));
        Languages::setInitLng(QStringLiteral("English"));
        QObject::connect(&project, &Kelvo::Project::changed, [this] {
            sims = project.simulations();
            comments = project.comments();
        });
    }
    // The project becomes the one in `sims` and `comments`, saved in the folder as trial.pro.
    void handOver() { project.replace(folder, "trial.pro", sims, comments); }
    void TearDown() override { Languages::setInitLng(savedLanguage); }

    void touch(const QString& name) { ASSERT_TRUE(TestUtil::writeBytes(folder + "/" + name, "x")); }

    static Kelvo::CommentPtr comment(const QString& sim, int type, int pos, const QString& line, const QString& text)
    {
        auto c = std::make_shared<Kelvo::Comment>();
        c->SimulationName = sim;
        c->ComponentType = type;
        c->ComponentPos = pos;
        c->Component_Text = line;
        c->Text = text;
        return c;
    }
    // (type, position, line, text) of each comment of one list, for comparisons.
    static QStringList describe(const Kelvo::CommentList& list)
    {
        QStringList out;
        for (const auto& c : list)
            out << QStringLiteral("%1 %2 %3 %4 %5").arg(c->SimulationName).arg(c->ComponentType).arg(c->ComponentPos).arg(c->Component_Text, c->Text);
        return out;
    }
    QStringList messageTexts() const
    {
        QStringList out;
        for (const auto& m : dialogs.messages)
            out << m.text;
        return out;
    }
};
