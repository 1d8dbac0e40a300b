#pragma once
#include "GraphHost.h"

#include <QPointer>
#include <QWidget>

namespace Kelvo {

// A window as the host of a renderer; a window already gone answers with empty sizes.
class WidgetGraphHost final : public GraphHost {
public:
    explicit WidgetGraphHost(QWidget* widget) : m_widget(widget) {}
    QSize clientSize() const override { return m_widget ? m_widget->size() : QSize(); }
    QSize clientMinimumSize() const override { return m_widget ? m_widget->minimumSize() : QSize(); }
    void setClientMinimumSize(const QSize& size) override
    {
        if (m_widget)
            m_widget->setMinimumSize(size);
    }

private:
    QPointer<QWidget> m_widget;
};

} // namespace Kelvo
