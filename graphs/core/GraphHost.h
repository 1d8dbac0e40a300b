#pragma once
#include <QSize>

namespace Kelvo {

// What a renderer may ask of the window it draws for: its client size and its minimum size. The
// renderer widens the window's minimum when labels would not fit; it never holds the window.
class GraphHost {
public:
    virtual ~GraphHost() = default;
    virtual QSize clientSize() const = 0;
    virtual QSize clientMinimumSize() const = 0;
    virtual void setClientMinimumSize(const QSize& size) = 0;
};

} // namespace Kelvo
