#pragma once
#include <QFont>
#include <QPen>
#include <QPointF>
#include <QRect>
#include <QSizeF>
#include <QString>

class QBrush;
class QPainter;

namespace Kelvo {

class GraphData;
class GraphHost;

// The base of the graph renderers: draws a whole graph document into a target rectangle of any
// drawing surface. All lengths are in the surface's units: pixels on screen, hundredths of an
// inch on a printed page (see UseHundredthsOfInch). A renderer serves one drawing.
class BaseGraph {
public:
    explicit BaseGraph(GraphHost* host);
    virtual ~BaseGraph();
    BaseGraph(const BaseGraph&) = delete;
    BaseGraph& operator=(const BaseGraph&) = delete;

    virtual void DrawGraphic(QPainter& g, const QRect& target, const GraphData& data) = 0;

    // Scales the painter so that one unit is 1/100 inch of its device: printed pages are drawn
    // so. Texts keep their size in points whatever the painter's scale.
    static void UseHundredthsOfInch(QPainter& g);

    // Window sizes as the renderer states them count the frame; Qt's minimum size is that of
    // the client area, which is this much smaller.
    static constexpr int HostFrameWidth = 16;
    static constexpr int HostFrameHeight = 38;

protected:
    static constexpr int graphMarginTop = 50;
    static constexpr int graphMarginLeft = 20;
    static constexpr int graphMarginRight = 20;
    static constexpr int graphMarginBottom = 20;

    // Makes the fonts; called at the start of every drawing.
    void PrepareFonts(QPainter& g, double regularPointSize);
    // How many device dots one unit of the painter is (1 on screen).
    static double SurfaceScale(const QPainter& g);

    void MoveTo(double x, double y);
    void LineTo(QPainter& g, double x, double y, const QPen& pen);
    void DrawLineF(QPainter& g, const QPointF& from, const QPointF& to, const QPen& pen);
    void DrawString(QPainter& g, const QString& text, const QColor& brush, const QFont& font);
    void DrawString(QPainter& g, const QString& text, const QColor& brush);
    void DrawStringVertical(QPainter& g, const QString& text, const QColor& brush, const QFont& font);
    QSizeF MeasureString(QPainter& g, const QString& text, const QFont& font) const;
    double LineHeight(QPainter& g, const QFont& font) const;
    // The whole surface, whatever the painter's transform and clipping.
    static void FillSurface(QPainter& g, const QColor& color);

    // The host window (sizes in outer terms, see HostFrameWidth); requests without a host are
    // dropped.
    QSize HostSize() const;
    QSize HostMinimumSize() const;
    void SetHostMinimumSize(const QSize& outer);
    void SetHostMinimumWidthToCurrent();

    double graphicX = 0;
    double graphicY = 0;
    QFont fontCurrent;
    QFont fontTitle;
    GraphHost* graphForm = nullptr;
};

} // namespace Kelvo
