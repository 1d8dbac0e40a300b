/*
 * Drives the project name dialog through its click handlers, without a running event loop. A click
 * on OK ends in one of four ways: empty name, project already present, accepted, or dialog still
 * open with a message because the name cannot be a file name. The caller reads the flags after the
 * dialog has closed and can have a refusal text shown, which also resets the flag.
 */
#include "Languages.h"
#include "NameProject.h"
#include "TestUtil.h"

#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Kelvo;

TEST(NameProject, OkSetsOneOutcome)
{
    QTemporaryDir dir;
    ASSERT_TRUE(TestUtil::writeBytes(dir.filePath("trial.pro"), ""));
    ASSERT_TRUE(TestUtil::writeBytes(dir.filePath("stand.pro"), ""));
    struct Case {
        QString name;
        bool wrongName, wrongName2, ok, stayOpen;
    };
    // Each row has exactly one true column, so a name that set two outcomes would fail. "fresh.v2"
    // is accepted because the workspace holds only trial.pro and stand.pro.
    const std::vector<Case> cases = {
        {"", true, false, false, false},
        {"   ", true, false, false, false},
        {"trial", false, true, false, false},
        {"stand.north", false, true, false, false}, // would be saved as stand.pro
        {"fresh", false, false, true, false},
        {"fresh.v2", false, false, true, false},
        {"a/b", false, false, false, true},
        {"a\\b", false, false, false, true},
        {"..", false, false, false, true},
        {".", false, false, false, true},
        {"x:y", false, false, false, true},
        {"tab\there", false, false, false, true},
    };
    for (const Case& c : cases) {
        NameProject d;
        d.setWorkspace(dir.path());
        d.show();
        d.textBox1->setText(c.name);
        d.nameProjButtonOk_Click();
        const std::string what = c.name.toStdString();
        EXPECT_EQ(d.WrongName(), c.wrongName) << what;
        EXPECT_EQ(d.WrongName2(), c.wrongName2) << what;
        EXPECT_EQ(d.OK(), c.ok) << what;
        EXPECT_EQ(d.isVisible(), c.stayOpen) << what;
        // Once the dialog has closed, the name comes back exactly as typed, so the three blanks of
        // the second row are not trimmed.
        if (c.stayOpen)
            EXPECT_EQ(d.label3->text(), QString("This is not a valid file name")) << what;
        else
            EXPECT_EQ(d.SelectedNameProject(), c.name);
    }
}

TEST(NameProject, MessagesClearTheirFlags)
{
    NameProject d;
    // The text box is still empty here, which raises WrongName and gives the next call a flag to
    // clear.
    d.nameProjButtonOk_Click();
    ASSERT_TRUE(d.WrongName());
    d.SetWrongNameMessage();
    EXPECT_FALSE(d.WrongName());
    EXPECT_EQ(d.label3->text(), QString("Oops, veillez selectionner un dossier qui existe et un nom de projet"));
    d.SetWrongNameMessage2();
    EXPECT_EQ(d.label3->text(), QString::fromUtf8("Oops, ce projet existe déjà"));

    NameProject cancelled;
    cancelled.textBox1->setText("x");
    cancelled.nameProjButtonCancel_Click();
    EXPECT_FALSE(cancelled.OK());
}

TEST(NameProject, RefusalMessagesAreShownWhole)
{
    NameProject d;
    d.show();
    // Measures the text at the label's real width with 1000 pixels of height to spare, so wrapped
    // lines show their full need. The label must also end above the OK button and inside the
    // dialog's right edge.
    const auto fits = [&] {
        const QLabel* l = d.label3;
        const QFontMetrics fm(l->font());
        const int flags = l->wordWrap() ? Qt::TextWordWrap : Qt::TextSingleLine;
        const QRect needed = fm.boundingRect(QRect(0, 0, l->contentsRect().width(), 1000), flags, l->text());
        return needed.width() <= l->contentsRect().width() && needed.height() <= l->contentsRect().height() &&
               l->geometry().bottom() < d.nameProjButtonOk->geometry().top() &&
               l->geometry().right() < d.width();
    };
    d.SetWrongNameMessage();
    EXPECT_TRUE(fits()) << d.label3->text().toStdString();
    d.SetWrongNameMessage2();
    EXPECT_TRUE(fits()) << d.label3->text().toStdString();
}

TEST(NameProject, InvalidNameMessageFollowsTheLanguage)
{
    // The language is shared by the whole process, so it is put back before the check for the
    // tests that follow.
    const QString saved = Languages::getInitLng();
    QStringList shown;
    for (const QString& lng : {QString("English"), QString::fromUtf8("Français"), QString("Deutsch")}) {
        Languages::setInitLng(lng);
        // A new dialog for each language, created after the switch. Deutsch is expected to give
        // the English text.
        NameProject d;
        d.show();
        d.textBox1->setText("a/b");
        d.nameProjButtonOk_Click();
        shown << d.label3->text();
    }
    Languages::setInitLng(saved);
    EXPECT_EQ(shown, QStringList({"This is not a valid file name", "Ce nom n'est pas un nom de fichier valide",
                                  "This is not a valid file name"}));
}

TEST(NameProject, NamesAreCheckedWithoutAWorkspaceToo)
{
    // With an empty workspace the name alone decides: a path separator or ".." is refused, a plain
    // name passes.
    EXPECT_TRUE(NameProject::IsValidProjectName("trial", ""));
    EXPECT_FALSE(NameProject::IsValidProjectName("../trial", ""));
    EXPECT_FALSE(NameProject::IsValidProjectName("..", ""));
}
