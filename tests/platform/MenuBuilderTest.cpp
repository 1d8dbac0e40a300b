/*
 * Builds menus on a real menu bar through MenuBuilder, then checks names, order, texts and
 * separators on the Qt objects. Handlers are checked by triggering actions: each handler adds its
 * name to one list in Receiver, which therefore shows both what ran and in which order.
 */
#include "MenuBuilder.h"

#include "TestUtil.h"

#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <gtest/gtest.h>

using Platform::MenuBuilder;

namespace {

class Receiver : public QObject {
public:
    // Shared by the member functions and the lambda, so one comparison covers both kinds of
    // handler.
    QStringList calls;
    void open() { calls << QStringLiteral("open"); }
    void about() { calls << QStringLiteral("about"); }
};

QStringList namesOf(const QList<QAction*>& actions)
{
    QStringList names;
    for (QAction* a : actions)
        names << a->objectName();
    return names;
}

} // namespace

TEST(MenuBuilder, BuildsNamedMenusAndItemsInOrderAndConnectsThem)
{
    QMainWindow window;
    auto* bar = new QMenuBar(&window);
    window.setMenuBar(bar);
    Receiver r;
    MenuBuilder m(bar);
    QMenu* file = m.menu("fileTsItem", QString::fromUtf8("&Fichier é"));
    QAction* open = m.item(file, "openItem", "Open...", &r, &Receiver::open);
    QAction* sep = m.separator(file, "sep1");
    QMenu* sub = m.menu(file, "subMenu", "More");
    QAction* plain = m.item(sub, "plainItem", "Plain");
    QAction* lambda = m.item(sub, "lambdaItem", "Lambda", &r, [&r] { r.calls << QStringLiteral("lambda"); });
    QAction* about = m.barItem("aboutItem", "&About", &r, &Receiver::about);

    // The first name is empty because a menu's object name sits on the QMenu and not on the action
    // that shows it in the bar; the next check identifies that action by pointer instead.
    EXPECT_EQ(namesOf(bar->actions()), (QStringList{QString(), QStringLiteral("aboutItem")}));
    EXPECT_EQ(bar->actions()[0], file->menuAction());
    EXPECT_EQ(file->objectName(), QStringLiteral("fileTsItem"));
    EXPECT_EQ(file->title(), QString::fromUtf8("&Fichier é"));
    EXPECT_TRUE(file->toolTipsVisible());
    EXPECT_TRUE(sub->toolTipsVisible());
    EXPECT_EQ(file->actions(), (QList<QAction*>{open, sep, sub->menuAction()}));
    EXPECT_TRUE(sep->isSeparator());
    EXPECT_EQ(sep->objectName(), QStringLiteral("sep1"));
    EXPECT_EQ(sub->actions(), (QList<QAction*>{plain, lambda}));
    EXPECT_EQ(open->text(), QStringLiteral("Open..."));
    EXPECT_EQ(about->text(), QStringLiteral("&About"));
    EXPECT_TRUE(open->isEnabled());

    open->trigger();
    plain->trigger(); // no handler
    lambda->trigger();
    about->trigger();
    // The plain item was triggered between two others, and must leave no entry.
    EXPECT_EQ(r.calls, (QStringList{QStringLiteral("open"), QStringLiteral("lambda"), QStringLiteral("about")}));
}
