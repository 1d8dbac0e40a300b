/*
 * Sizes a control to its direct children as if they stood one above the other. One shared helper
 * does the sums, and the function passed to it decides whether actual or minimum sizes are
 * counted.
 */
#include "FormsHelper.h"

#include <QList>
#include <QSize>
#include <QWidget>
#include <algorithm>
#include <functional>

namespace Helper {
namespace {

// Stacked size of the children, each measured by `measure`, with the control's padding.
QSize stackedSize(const QWidget* control, const std::function<QSize(const QWidget*)>& measure)
{
    const QMargins padding = control->contentsMargins();
    int height = padding.top() + padding.bottom();
    int width = 0;
    bool any = false;
    // Grandchildren are left out because their parent's size already stands for them. With margins
    // of 10 on each side, children of 100x20 and 80x30 give 120x70; no spacing between children is
    // added.
    for (const QWidget* child : control->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (child->isWindow())
            continue;
        const QSize size = measure(child);
        height += size.height();
        width = std::max(width, padding.left() + padding.right() + size.width());
        any = true;
    }
    return QSize(any ? width : 0, height);
}

} // namespace

void FormsHelper::ResizeVerticalControlFitChildren(QWidget* control)
{
    control->resize(stackedSize(control, [](const QWidget* w) { return w->size(); }));
}

void FormsHelper::ResizeVerticalControlMinFitsMinChildren(QWidget* control)
{
    ResizeVerticalControlFitChildren(control);
    control->setMinimumSize(stackedSize(control, [](const QWidget* w) { return w->minimumSize(); }));
}

} // namespace Helper
