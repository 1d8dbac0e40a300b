/*
 * Creates menus, items and separators and gives each its object name in the same step. Both menu()
 * overloads go through newMenu(), and the action makers through named(), so naming and visible
 * tool tips are settled in one place.
 */
#include "MenuBuilder.h"

#include <QMenu>
#include <QMenuBar>

namespace Platform {
namespace {

QMenu* newMenu(const char* name, const QString& text, QWidget* owner)
{
    auto* m = new QMenu(text, owner);
    m->setObjectName(QString::fromLatin1(name));
    m->setToolTipsVisible(true);
    return m;
}

QAction* named(QAction* action, const char* name)
{
    action->setObjectName(QString::fromLatin1(name));
    return action;
}

} // namespace

MenuBuilder::MenuBuilder(QMenuBar* bar)
    : m_bar(bar)
{
}

QMenu* MenuBuilder::menu(const char* name, const QString& text)
{
    QMenu* m = newMenu(name, text, m_bar);
    // addMenu() takes no ownership; the menu is deleted with the bar because newMenu() made it the
    // bar's child.
    m_bar->addMenu(m);
    return m;
}

QMenu* MenuBuilder::menu(QMenu* parent, const char* name, const QString& text)
{
    QMenu* m = newMenu(name, text, parent);
    parent->addMenu(m);
    return m;
}

QAction* MenuBuilder::item(QMenu* parent, const char* name, const QString& text)
{
    return named(parent->addAction(text), name);
}

QAction* MenuBuilder::barItem(const char* name, const QString& text) { return named(m_bar->addAction(text), name); }

QAction* MenuBuilder::separator(QMenu* parent, const char* name) { return named(parent->addSeparator(), name); }

} // namespace Platform
