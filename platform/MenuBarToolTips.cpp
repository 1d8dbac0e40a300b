/*
 * Shows a menu bar item's own tool tip by catching the bar's ToolTip events in an event filter.
 * The filter is a child of the bar and is deleted with it; a null bar is ignored.
 */
#include "MenuBarToolTips.h"

#include <QAction>
#include <QEvent>
#include <QHelpEvent>
#include <QMenuBar>
#include <QToolTip>

namespace Platform {
namespace {

// QAction::toolTip() falls back to the item's text without its '&' and "...": that is no tool tip.
QString ownToolTip(const QAction* action)
{
    QString text = action->text();
    text.remove(QStringLiteral("..."));
    // Each removal moves the next character to place i and the loop steps past it, so a doubled
    // ampersand keeps one: "A && &B" becomes "A & B".
    for (qsizetype i = 0; i < text.size(); ++i)
        if (text[i] == QLatin1Char('&'))
            text.remove(i, 1);
    const QString tip = action->toolTip();
    return tip == text.trimmed() ? QString() : tip;
}

class MenuBarToolTipFilter : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::ToolTip)
            return false;
        auto* bar = static_cast<QMenuBar*>(watched);
        const auto* help = static_cast<QHelpEvent*>(event);
        const QAction* action = bar->actionAt(help->pos());
        const QString tip = action ? ownToolTip(action) : QString();
        if (tip.isEmpty()) {
            // Otherwise the tip of the item hovered before could stay on screen.
            QToolTip::hideText();
            event->ignore();
        } else {
            QToolTip::showText(help->globalPos(), tip, bar, bar->actionGeometry(const_cast<QAction*>(action)));
        }
        return true;
    }
};

} // namespace

void ShowMenuBarToolTips(QMenuBar* bar)
{
    if (bar)
        bar->installEventFilter(new MenuBarToolTipFilter(bar));
}

} // namespace Platform
