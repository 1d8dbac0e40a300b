/*
 * Builds the comments window from made-up simulations and checks the labels and edit boxes it
 * creates. The order is the same throughout: hand over the rows, set the mode if needed, call
 * Reload(), then inspect the children of `rows`. The window shares the comment objects with the
 * test instead of copying them, so a saved text can be read back from the test's own list.
 * Positions are compared in exact pixels, and the rebuild tests compare a second Reload() with a
 * first one.
 */
#include "SimulationDialogTestSupport.h"

#include "CommentsForm.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

using Kelvo::CommentsForm;

namespace {

// Every label of the rows as "x,y text", in creation order.
QStringList labels(const CommentsForm& w)
{
    QStringList out;
    for (QLabel* l : w.rows->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
        out << QStringLiteral("%1,%2 %3").arg(l->x()).arg(l->y()).arg(l->text());
    return out;
}

} // namespace

class CommentsFormTest : public ProjectEditingTest {
protected:
    // The rows of one simulation as the main window builds them.
    static Kelvo::CommentList simulation(const QString& name, const QList<std::tuple<int, QString, QString>>& lines)
    {
        Kelvo::CommentList rows{comment(name, 0, 0, name, "")};
        // Counts positions separately for each type, starting at 0. The types 1, 2, 2, 4 get the
        // positions 0, 0, 1, 0. The row of type 0 put in front carries the title, so the first
        // line is rows[1].
        QHash<int, int> pos;
        for (const auto& [type, line, text] : lines)
            rows << comment(name, type, pos[type]++, line, text);
        return rows;
    }
};

TEST_F(CommentsFormTest, ViewModeLaysOutTitlesHeadingsAndOneRowPerLine)
{
    CommentsForm w;
    w.setLocalCommentListList({simulation("S1", {{1, "m.exe", ""}, {2, "a.txt", "first"}, {2, "2nd.csv", ""}, {4, "out1", ""}}),
                               simulation("S2", {{1, "m.exe", ""}, {2, "a.txt", ""}, {3, "t.txt", "thin"}})});
    w.setEditable(false);
    w.Reload();
    // Titles are at x 205, headings at 0, names at 12 and comments at 200. A title takes 26
    // pixels, and a block takes 26 plus 26 for each line: the two files under the heading at 78
    // put the next heading at 156. A type without lines gets no heading.
    EXPECT_EQ(labels(w), QStringList({
                             "205,0 S1", "0,26 Model :", "12,41 m.exe", "200,38 ",
                             "0,78 Initialization file(s) :", "12,93 a.txt", "200,90 first", "12,119 2nd.csv", "200,116 ",
                             "0,156 Output file(s) :", "12,171 out1", "200,168 ",
                             "205,208 S2", "0,234 Model :", "12,249 m.exe", "200,246 ",
                             "0,286 Initialization file(s) :", "12,301 a.txt", "200,298 ",
                             "0,338 Intervention file(s) :", "12,353 t.txt", "200,350 thin",
                         }));
    // In view mode the comments are plain labels, with nothing to type in.
    EXPECT_TRUE(w.rows->findChildren<QLineEdit*>().isEmpty());
    EXPECT_EQ(w.windowTitle(), QString("View comments"));
    EXPECT_EQ(w.button1->text(), QString("Close"));
    EXPECT_EQ(w.minimumSize(), QSize(630, 320));

    // A second load shows the same rows once.
    const QStringList once = labels(w);
    w.Reload();
    EXPECT_EQ(labels(w), once);
    w.show();
    w.button1_Click();
    EXPECT_FALSE(w.isVisible());
}

TEST_F(CommentsFormTest, EveryCommentBoxIsAsWideAsTheWidestText)
{
    // One text is narrower than the least width of 360 and one is wider, so both sides of the
    // maximum are tried.
    for (const QString& longest : {QString("short"), QString(120, QChar('w'))}) {
        CommentsForm w;
        w.setLocalCommentListList({simulation("S1", {{1, "m.exe", "short"}, {2, "a.txt", longest}, {2, "b.txt", ""}})});
        w.Reload();
        QLabel measure(longest);
        // A frame adds to the size hint, so the measuring label needs one as well.
        measure.setFrameShape(QFrame::Box);
        const int expected = std::max(360, measure.sizeHint().width());
        int boxes = 0;
        for (QLabel* l : w.rows->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
            if (l->x() == 200) {
                ++boxes;
                EXPECT_EQ(l->width(), expected);
                EXPECT_EQ(l->minimumSize(), QSize(expected, 17));
            }
        // Without this count the loop would also pass if it found no box at all.
        EXPECT_EQ(boxes, 3);
    }
}

TEST_F(CommentsFormTest, EditModeSavesTheTypedTextsAndTheCloseBoxDoesNot)
{
    const Kelvo::CommentList rows = simulation("S1", {{1, "m.exe", ""}, {2, "a.txt", "old"}, {2, "b.csv", ""}});
    // The pass without saving comes first. The saving pass leaves "new" in b.csv, which the reset
    // below does not touch, so a pass after it would start from a different text.
    for (const bool save : {false, true}) {
        for (const auto& r : rows)
            if (r->ComponentType == 2 && r->ComponentPos == 0)
                r->Text = "old";
        CommentsForm w;
        w.setCommentsToDisplay(rows);
        w.setEditable(true);
        // Loaded twice on purpose: there must still be three boxes, not six.
        w.Reload();
        w.Reload();
        const QList<QLineEdit*> boxes = w.rows->findChildren<QLineEdit*>();
        ASSERT_EQ(boxes.size(), 3);
        // The name ties a box to its comment: simulation, type and position, each followed by a
        // line break. Position 0 of type 2 is a.txt.
        EXPECT_EQ(boxes[1]->objectName(), QString("S1\n2\n0\n"));
        EXPECT_EQ(boxes[2]->objectName(), QString("S1\n2\n1\n"));
        boxes[1]->setText("changed");
        boxes[2]->setText("new");
        w.show();
        if (save)
            w.button1_Click();
        else
            w.close();
        EXPECT_FALSE(w.isVisible());
        // rows[0] is the title and rows[1] the model, so a.txt and b.csv are rows[2] and rows[3].
        EXPECT_EQ(rows[2]->Text, save ? QString("changed") : QString("old"));
        EXPECT_EQ(rows[3]->Text, save ? QString("new") : QString(""));
    }
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(CommentsFormTest, EditModeTextsFollowTheLanguage)
{
    struct Case {
        QString language, caption, button;
    };
    // In a third language the caption is a general one and the button says "Close" even in edit
    // mode.
    const Case cases[] = {{"English", "Edits comments", "Save"},
                          {QString::fromUtf8("Français"), QString::fromUtf8("Éditer les commentaires"), "Sauvegarder"},
                          {"Deutsch", "Edit/View comments", "Close"}};
    for (const Case& c : cases) {
        Languages::setInitLng(c.language);
        CommentsForm w;
        w.setEditable(true);
        w.setCommentsToDisplay(simulation("S1", {{2, "a.txt", ""}}));
        w.Reload();
        EXPECT_EQ(w.windowTitle(), c.caption);
        EXPECT_EQ(w.button1->text(), c.button);
    }
    Languages::setInitLng(QString::fromUtf8("Français"));
    CommentsForm w;
    w.setLocalCommentListList({simulation("S1", {{2, "a.txt", ""}})});
    w.Reload();
    EXPECT_EQ(w.windowTitle(), QString::fromUtf8("Commentaires enregistrés"));
    // The heading is at 26 although there is no model: the first type that has lines comes
    // straight after the title.
    EXPECT_TRUE(labels(w).contains("0,26 Fichier(s) d'initialisation :"));
}

TEST_F(CommentsFormTest, ACommentOfTwoLinesIsRefusedAndTheWindowStays)
{
    const Kelvo::CommentList rows = simulation("S1", {{2, "a.txt", ""}, {2, "b.txt", ""}});
    CommentsForm w;
    w.setCommentsToDisplay(rows);
    w.setEditable(true);
    w.Reload();
    w.show();
    const QList<QLineEdit*> boxes = w.rows->findChildren<QLineEdit*>();
    ASSERT_EQ(boxes.size(), 2);
    boxes[0]->setText("fine");
    // The valid text is in the first box and the refused one in the second, so saving box by box
    // would already have changed the first comment.
    boxes[1]->setText("two\nlines");
    w.button1_Click();
    EXPECT_TRUE(w.isVisible());
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_TRUE(dialogs.messages[0].text.startsWith("A comment must be a single line"));
    // rows[1] is a.txt, whose new text "fine" was valid by itself.
    EXPECT_EQ(rows[1]->Text, QString("")); // nothing applied
}

TEST_F(CommentsFormTest, ARefreshWhileShownShowsEveryRowAndTheirWholeHeight)
{
    CommentsForm w;
    // Every row shown once the window is, and the panel able to scroll over the last one.
    auto checkRows = [&w] {
        int bottom = 0;
        for (QLabel* l : w.rows->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
            // A child added to a parent that is already on screen stays hidden until it is shown
            // itself, so rows built by a later Reload() could be in place and still not be seen.
            EXPECT_TRUE(l->isVisible()) << l->text().toStdString();
            bottom = std::max(bottom, l->geometry().bottom());
        }
        // bottom() is the last pixel inside a label, so the panel has to be higher than that
        // value.
        EXPECT_GT(w.rows->height(), bottom);
    };
    w.setLocalCommentListList({simulation("S1", {{1, "m.exe", ""}, {2, "a.txt", "first"}})});
    w.Reload();
    w.show();
    checkRows();
    // The project grew while the window was open (View > Project comments... again, or the editor closed).
    w.setLocalCommentListList({simulation("S1", {{1, "m.exe", ""}, {2, "a.txt", "first"}}),
                               simulation("S2", {{1, "m.exe", ""}, {2, "b.txt", ""}, {2, "c.txt", "third"}, {4, "o", ""}})});
    w.Reload();
    // The first simulation has two blocks of one line: 26 + 52 + 52 = 130.
    EXPECT_TRUE(labels(w).contains("205,130 S2"));
    checkRows();
}

TEST_F(CommentsFormTest, EveryHeadingShowsItsWholeText)
{
    for (const QString& language : {QStringLiteral("English"), QString::fromUtf8("Français")}) {
        Languages::setInitLng(language);
        CommentsForm w;
        w.setLocalCommentListList({simulation("S1", {{1, "m.exe", ""}, {2, "a.txt", ""}, {3, "t.txt", ""}, {4, "o", ""}})});
        w.Reload();
        int headings = 0;
        for (QLabel* l : w.rows->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
            if (l->x() == 0) {
                ++headings;
                // A label narrower than its size hint would cut its text.
                EXPECT_GE(l->width(), l->sizeHint().width()) << l->text().toStdString();
                EXPECT_GE(l->width(), 157);
                EXPECT_LT(l->x() + l->width(), 200); // clear of the comment boxes
            }
        // One heading for each of the four types, which also proves that the loop checked
        // something.
        EXPECT_EQ(headings, 4);
    }
}

// A project too long for the panel, rebuilt while the window is shown and scrolled: the same rows
// in the same places as a first build, the panel where the user left it, and every row in view
// shown, down to the last one once the panel is scrolled there.
TEST_F(CommentsFormTest, ARebuildOfALongProjectWhileShownShowsTheSameRows)
{
    Kelvo::CommentListList project;
    // Every seventh simulation, from 0 on, has a comment, so filled and empty boxes are mixed.
    for (int i = 0; i < 200; ++i)
        project << simulation(QString("S%1").arg(i), {{1, "m.exe", ""}, {2, QString("init%1.txt").arg(i), i % 7 ? "" : "checked"},
                                                       {3, "t.txt", ""}, {4, "out", ""}});
    CommentsForm fresh;
    fresh.setLocalCommentListList(project);
    fresh.Reload();
    const QStringList expected = labels(fresh);
    // 1 + 4 * 3 = 13 labels for each simulation, 2600 in all.
    ASSERT_EQ(expected.size(), 200 * 13); // a title, and a heading, a line and a box per kind

    CommentsForm w;
    w.setLocalCommentListList(project);
    w.Reload();
    w.show();
    // The scroll range is settled only when the pending layout events have run.
    QCoreApplication::processEvents();
    QScrollBar* down = w.panel1->verticalScrollBar();
    ASSERT_GT(down->maximum(), 10000);
    down->setValue(down->maximum() / 2);
    // Read back from the bar instead of computed, so the comparison uses the position it really
    // took.
    const int scrolled = down->value();

    // View > Project comments... again: the same lists given anew.
    w.setLocalCommentListList(project);
    w.Reload();
    QCoreApplication::processEvents();
    EXPECT_EQ(labels(w), expected);
    // If the panel shrank even briefly during the rebuild, the bar would be clamped to the smaller
    // range and lose its place.
    EXPECT_EQ(down->value(), scrolled);
    // A simulation takes 26 + 4 * 52 = 234 pixels, about 46800 in all, so 40000 is a loose lower
    // limit.
    EXPECT_GT(w.rows->height(), 200 * 200);

    auto inView = [&w] {
        // The corner of the viewport is mapped into the coordinates of `rows`, so the rectangle
        // follows the scrolling and can be compared with the labels' own positions.
        const QRect view(w.rows->mapFrom(w.panel1->viewport(), QPoint(0, 0)), w.panel1->viewport()->size());
        int shown = 0;
        for (QLabel* l : w.rows->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
            if (l->geometry().intersects(view)) {
                EXPECT_TRUE(l->isVisible()) << l->text().toStdString() << " at " << l->y();
                ++shown;
            }
        return shown;
    };
    // More than ten labels must be in view, so an empty area does not pass as correct.
    EXPECT_GT(inView(), 10);
    down->setValue(down->maximum());
    QCoreApplication::processEvents();
    EXPECT_GT(inView(), 10);
    bool lastShown = false;
    // S199 is the title of the last simulation, the part most likely to be left hidden by an
    // unfinished rebuild.
    for (QLabel* l : w.rows->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
        if (l->text() == "S199")
            lastShown = l->isVisible();
    EXPECT_TRUE(lastShown);
    // Back at the top, to see that the first rows are still shown after the trip to the end.
    down->setValue(0);
    EXPECT_GT(inView(), 10);
    EXPECT_TRUE(dialogs.messages.empty());
}
