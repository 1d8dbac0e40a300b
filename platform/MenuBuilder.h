#pragma once
#include <QAction>
#include <QObject>
#include <QString>

class QMenu;
class QMenuBar;

namespace Platform {

// Builds a window's menus so that no item goes without its label key or its handler: a menu or
// an item is created, named (its objectName, which is also its label key) and given its text in
// one call, and an item is connected to its handler in the same call. Menus show their items'
// tool tips.
class MenuBuilder {
public:
    explicit MenuBuilder(QMenuBar* bar);

    // A menu of the bar, or a submenu of `parent`.
    QMenu* menu(const char* name, const QString& text);
    QMenu* menu(QMenu* parent, const char* name, const QString& text);

    // An item of `parent` with no handler (yet).
    QAction* item(QMenu* parent, const char* name, const QString& text);
    // An item of `parent` whose choice calls `handler` (a member of `receiver`, or a functor).
    template <class Receiver, class Handler>
    QAction* item(QMenu* parent, const char* name, const QString& text, Receiver* receiver, Handler handler)
    {
        return connected(item(parent, name, text), receiver, handler);
    }
    // An item of the bar itself, without a submenu.
    template <class Receiver, class Handler>
    QAction* barItem(const char* name, const QString& text, Receiver* receiver, Handler handler)
    {
        return connected(barItem(name, text), receiver, handler);
    }
    QAction* separator(QMenu* parent, const char* name);

private:
    QAction* barItem(const char* name, const QString& text);
    template <class Receiver, class Handler>
    static QAction* connected(QAction* action, Receiver* receiver, Handler handler)
    {
        QObject::connect(action, &QAction::triggered, receiver, handler);
        return action;
    }

    QMenuBar* m_bar;
};

} // namespace Platform
