/*
 * Gives the graph renderers their drawing tools: lines and text placed from a current point, text
 * measurement, and sizes of the host window. MoveTo sets the point that LineTo and the text
 * methods start from, and LineTo leaves it at the line's end. PrepareFonts has to run before the
 * DrawString without a font argument, which draws with fontCurrent. Text methods divide out
 * SurfaceScale so that measuring and drawing agree on screen and on paper.
 */
#include "BaseGraph.h"
#include "GraphHost.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>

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

BaseGraph::BaseGraph(GraphHost* host) : graphForm(host) {}

BaseGraph::~BaseGraph() = default;

void BaseGraph::UseHundredthsOfInch(QPainter& g)
{
    // At 600 dots per inch the scale is 6, so 100 units cover one inch.
    if (const QPaintDevice* device = g.device())
        g.scale(device->logicalDpiX() / 100.0, device->logicalDpiY() / 100.0);
}

void BaseGraph::PrepareFonts(QPainter&, double regularPointSize)
{
    fontCurrent = graphFont(regularPointSize, false);
    fontTitle = graphFont(8.5, true);
}

double BaseGraph::SurfaceScale(const QPainter& g)
{
    // The determinant is the factor for areas and its root the one for lengths: a scale of 6 both
    // ways gives 36, hence 6. Rotation does not change it. A singular transform yields 1, so
    // callers can divide by the result.
    const double s = std::sqrt(std::fabs(g.worldTransform().determinant()));
    return s > 0 && std::isfinite(s) ? s : 1.0;
}

void BaseGraph::MoveTo(double x, double y)
{
    graphicX = x;
    graphicY = y;
}

void BaseGraph::LineTo(QPainter& g, double x, double y, const QPen& pen)
{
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
    const double s = SurfaceScale(g);
    if (std::fabs(s - 1.0) < 1e-9) {
        g.drawText(QPointF(graphicX, graphicY + fm.ascent()), text);
        return;
    }
    // Under a scaling painter (a printed page) the text is set at the device's own resolution,
    // so that it keeps its size in points exactly; only the scale is taken out.
    g.save();
    // The inverse scale applies before the painter's own transform, so the point is multiplied by
    // s to land in the same place: (10, 20) at s = 6 is drawn at (60, 120).
    g.setWorldTransform(QTransform::fromScale(1 / s, 1 / s) * g.worldTransform());
    g.drawText(QPointF(graphicX * s, graphicY * s + fm.ascent()), text);
    g.restore();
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
    // After the turn the painter's x runs up the page and its y to the right, so the old x is
    // passed as y.
    MoveTo(0, x);
    DrawString(g, text, brush, fontCurrent);
    // The painter's restore does not cover the current point, so it is put back by hand.
    MoveTo(x, y);
    g.restore();
}

QSizeF BaseGraph::MeasureString(QPainter& g, const QString& text, const QFont& font) const
{
    // Font metrics come in device dots; dividing by s turns them into the painter's units.
    const QFontMetricsF fm(font, g.device());
    const double s = SurfaceScale(g);
    return QSizeF(fm.horizontalAdvance(text) / s, fm.height() / s);
}

double BaseGraph::LineHeight(QPainter& g, const QFont& font) const
{
    return QFontMetricsF(font, g.device()).lineSpacing() / SurfaceScale(g);
}

void BaseGraph::FillSurface(QPainter& g, const QColor& color)
{
    if (!g.device())
        return;
    g.save();
    g.resetTransform();
    g.setClipping(false);
    g.fillRect(QRect(0, 0, g.device()->width(), g.device()->height()), color);
    g.restore();
}

QSize BaseGraph::HostSize() const
{
    if (!graphForm)
        return QSize();
    return graphForm->clientSize() + QSize(HostFrameWidth, HostFrameHeight);
}

QSize BaseGraph::HostMinimumSize() const
{
    if (!graphForm)
        return QSize();
    return graphForm->clientMinimumSize() + QSize(HostFrameWidth, HostFrameHeight);
}

void BaseGraph::SetHostMinimumSize(const QSize& outer)
{
    if (graphForm)
        graphForm->setClientMinimumSize(outer - QSize(HostFrameWidth, HostFrameHeight));
}

void BaseGraph::SetHostMinimumWidthToCurrent()
{
    if (graphForm)
        graphForm->setClientMinimumSize(QSize(graphForm->clientSize().width(), graphForm->clientMinimumSize().height()));
}

} // namespace Kelvo
