/*
 * Drawing helpers for graphs, built round a current point that MoveTo sets, LineTo advances and
 * the text calls read. Units and fonts come first: UseHundredthsOfInch scales the painter, then
 * PrepareFonts sizes the fonts against that scale. The host widget may be null, and the size
 * methods at the end convert between its inner size and an outer size that includes the frame.
 */
#include "BaseGraph.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QWidget>

#include <cmath>

namespace Kelvo {
namespace {

QFont graphFont(double pointSize, bool bold)
{
    QFont f;
    // Liberation Sans has Arial's metrics; it stands in where Arial is not installed.
    f.setFamilies({QStringLiteral("Arial"), QStringLiteral("Liberation Sans")});
    f.setPointSizeF(pointSize);
    f.setBold(bold);
    return f;
}

} // namespace

BaseGraph::BaseGraph(QWidget* host) : graphForm(host) {}

BaseGraph::~BaseGraph() = default;

void BaseGraph::UseHundredthsOfInch(QPainter& g)
{
    // At 96 dpi the factor is 0.96, so 100 units span 96 dots, one inch. The scale multiplies
    // whatever transform the painter already has, so a second call would compound it.
    if (const QPaintDevice* device = g.device())
        g.scale(device->logicalDpiX() / 100.0, device->logicalDpiY() / 100.0);
}

void BaseGraph::PrepareFonts(QPainter& g, double regularPointSize)
{
    // A point size becomes device dots; the painter's scale would enlarge it once more, so the
    // size is divided by that scale and the text keeps its size in points.
    double scale = 1.0;
    // The root of the determinant is the mean scale of both axes, unaffected by rotation; fabs
    // covers mirrored painters. With a scale of 0.96, 10 points are requested as about 10.42. A
    // zero or non-finite result leaves sizes unchanged.
    const double painterScale = std::sqrt(std::fabs(g.worldTransform().determinant()));
    if (painterScale > 0 && std::isfinite(painterScale))
        scale = 1.0 / painterScale;
    fontCurrent = graphFont(regularPointSize * scale, false);
    fontTitle = graphFont(8.5 * scale, true);
}

void BaseGraph::MoveTo(double x, double y)
{
    graphicX = x;
    graphicY = y;
}

void BaseGraph::LineTo(QPainter& g, double x, double y, const QPen& pen)
{
    // The line starts at the old point, so it must be drawn before MoveTo overwrites it.
    DrawLineF(g, QPointF(graphicX, graphicY), QPointF(x, y), pen);
    MoveTo(x, y);
}

void BaseGraph::DrawLineF(QPainter& g, const QPointF& from, const QPointF& to, const QPen& pen)
{
    g.setPen(pen);
    g.drawLine(from, to);
}

void BaseGraph::DrawString(QPainter& g, const QString& text, const QColor& brush, const QFont& font)
{
    // The point is the top-left corner of the text's box; Qt draws from the baseline.
    const QFontMetricsF fm(font, g.device());
    g.setFont(font);
    g.setPen(QPen(brush, 1));
    g.drawText(QPointF(graphicX, graphicY + fm.ascent()), text);
}

void BaseGraph::DrawString(QPainter& g, const QString& text, const QColor& brush)
{
    DrawString(g, text, brush, fontCurrent);
}

void BaseGraph::DrawStringVertical(QPainter& g, const QString& text, const QColor& brush, const QFont& font)
{
    g.save();
    const double w = MeasureString(g, text, font).width();
    g.translate(0, graphicY + w / 2);
    g.rotate(270);
    const double x = graphicX, y = graphicY;
    // After the 270 degree turn, text runs up the page and local y points right, so the old x is
    // passed as y.
    MoveTo(0, x);
    DrawString(g, text, brush, fontCurrent);
    MoveTo(x, y);
    g.restore();
}

QSizeF BaseGraph::MeasureString(QPainter& g, const QString& text, const QFont& font) const
{
    const QFontMetricsF fm(font, g.device());
    return QSizeF(fm.horizontalAdvance(text), fm.height());
}

double BaseGraph::LineHeight(QPainter& g, const QFont& font) const
{
    return QFontMetricsF(font, g.device()).lineSpacing();
}

void BaseGraph::FillSurface(QPainter& g, const QColor& color)
{
    if (!g.device())
        return;
    g.save();
    // Without the transform and clip, the rectangle covers the whole device in its own pixels.
    g.resetTransform();
    g.setClipping(false);
    g.fillRect(QRect(0, 0, g.device()->width(), g.device()->height()), color);
    g.restore();
}

QSize BaseGraph::HostSize() const
{
    if (!graphForm)
        return QSize();
    return graphForm->size() + QSize(HostFrameWidth, HostFrameHeight);
}

QSize BaseGraph::HostMinimumSize() const
{
    if (!graphForm)
        return QSize();
    return graphForm->minimumSize() + QSize(HostFrameWidth, HostFrameHeight);
}

void BaseGraph::SetHostMinimumSize(const QSize& outer)
{
    if (graphForm)
        graphForm->setMinimumSize(outer - QSize(HostFrameWidth, HostFrameHeight));
}

void BaseGraph::SetHostMinimumWidthToCurrent()
{
    // Both widths are inner ones, so no frame allowance is needed.
    if (graphForm)
        graphForm->setMinimumWidth(graphForm->width());
}

} // namespace Kelvo
