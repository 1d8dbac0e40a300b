/*
 * Lets a test paint with an ordinary QPainter and then inspect what was drawn. The painter reports
 * state changes to the engine, which remembers transform, pen, brush, font and clip, and copies
 * the ones that matter into a record at each drawing call. Lines, fills and clips are stored
 * already transformed, texts in logical coordinates together with their transform. Tests read the
 * records through the surface, which also supplies the metrics for measuring text.
 */
#pragma once
// A drawing surface that records what is drawn on it: lines (in surface coordinates), texts
// with their transform, and rectangle fills.
#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QLineF>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainterPath>
#include <QRectF>
#include <QString>
#include <QTransform>
#include <optional>
#include <vector>

class RecordingSurface;

class RecordingEngine : public QPaintEngine {
public:
    struct Line {
        QLineF line;           // surface coordinates
        QColor color;
        std::optional<QRectF> clip; // surface coordinates
        bool polyline = false;
        int group = 0;         // lines of one polyline share a group
    };
    struct Text {
        QString text;
        QPointF baseline;      // logical coordinates, before the transform
        QTransform transform;
        QFont font;
        QColor color;
    };
    struct Fill {
        QRectF rect;
        QColor color;
    };

    std::vector<Line> lines;
    std::vector<Text> texts;
    std::vector<Fill> fills;

    // QPainter emulates features an engine does not claim, which would alter the calls that
    // arrive; claiming them all keeps the primitives and the transform as they are.
    RecordingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}

    // Nothing is cleared here, so a second painter on the same surface adds to the records of the
    // first.
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    Type type() const override { return QPaintEngine::User; }

    // Only the parts flagged as dirty are taken over. The transform has to come first, since
    // applyClip maps with it, and the enabled flag last, so that it overrides what applyClip has
    // set.
    void updateState(const QPaintEngineState& state) override
    {
        const auto flags = state.state();
        if (flags & DirtyTransform)
            m_transform = state.transform();
        if (flags & DirtyPen)
            m_pen = state.pen();
        if (flags & DirtyFont)
            m_font = state.font();
        if (flags & DirtyBrush)
            m_brush = state.brush();
        // Clips are kept as bounding rectangles; an elliptical clip is recorded as the box around
        // it.
        if (flags & DirtyClipPath)
            applyClip(state.clipOperation(), state.clipPath().boundingRect());
        if (flags & DirtyClipRegion)
            applyClip(state.clipOperation(), QRectF(state.clipRegion().boundingRect()));
        if (flags & DirtyClipEnabled)
            m_clipEnabled = state.isClipEnabled();
    }

    void drawLines(const QLineF* l, int count) override
    {
        for (int i = 0; i < count; ++i)
            lines.push_back({m_transform.map(l[i]), m_pen.color(), clip(), false, ++m_group});
    }
    void drawLines(const QLine* l, int count) override
    {
        for (int i = 0; i < count; ++i)
            lines.push_back({m_transform.map(QLineF(l[i])), m_pen.color(), clip(), false, ++m_group});
    }
    // Records open polylines only. Three points A, B, C give the lines A-B and B-C with the same
    // group number, by which a test can tell them from a neighbouring polyline.
    void drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) override
    {
        if (mode != PolylineMode)
            return;
        ++m_group;
        for (int i = 1; i < count; ++i)
            lines.push_back({m_transform.map(QLineF(points[i - 1], points[i])), m_pen.color(), clip(), true, m_group});
    }
    void drawPolygon(const QPoint* points, int count, PolygonDrawMode mode) override
    {
        std::vector<QPointF> f(points, points + count);
        // The group number is raised in the overload called here, so it must not be raised in this
        // one too.
        drawPolygon(f.data(), count, mode);
    }
    void drawRects(const QRectF* rects, int count) override
    {
        for (int i = 0; i < count; ++i)
            fills.push_back({m_transform.mapRect(rects[i]), m_brush.color()});
    }
    // Keeps the bounding box of a filled path, not its shape; a path drawn without a brush leaves
    // no record.
    void drawPath(const QPainterPath& path) override
    {
        if (m_brush.style() != Qt::NoBrush)
            fills.push_back({m_transform.mapRect(path.boundingRect()), m_brush.color()});
    }
    // The position stays unmapped because topLeft subtracts a font ascent from it, which is only
    // right in logical units.
    void drawTextItem(const QPointF& p, const QTextItem& item) override
    {
        texts.push_back({item.text(), p, m_transform, m_font, m_pen.color()});
    }
    // Pure virtual in QPaintEngine, so it has to exist; pixmaps are not recorded.
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}

private:
    // The rectangle is kept while clipping is switched off, so switching it on again brings back
    // the same clip.
    std::optional<QRectF> clip() const
    {
        if (!m_clipEnabled || !m_clip)
            return std::nullopt;
        return m_clip;
    }
    void applyClip(Qt::ClipOperation op, const QRectF& logical)
    {
        // Mapped with the transform in force now; a later change of transform does not move the
        // clip.
        const QRectF r = m_transform.mapRect(logical);
        if (op == Qt::NoClip) {
            m_clip.reset();
            m_clipEnabled = false;
        } else if (op == Qt::ReplaceClip || !m_clip) {
            m_clip = r;
            m_clipEnabled = true;
        } else {
            // Clips of 100 by 100 at (0, 0) and at (50, 50) leave 50 by 50 at (50, 50). Clips that
            // do not overlap give an empty rectangle, which is still a clip and not std::nullopt.
            m_clip = m_clip->intersected(r);
            m_clipEnabled = true;
        }
    }

    QTransform m_transform;
    QPen m_pen;
    QBrush m_brush;
    QFont m_font;
    std::optional<QRectF> m_clip;
    bool m_clipEnabled = false;
    int m_group = 0;
};

class RecordingSurface : public QPaintDevice {
public:
    RecordingSurface(int width, int height, int dpi = 96) : m_width(width), m_height(height), m_dpi(dpi) {}
    ~RecordingSurface() override = default;

    QPaintEngine* paintEngine() const override { return &m_engine; }
    RecordingEngine& engine() const { return m_engine; }

    // Where the top-left corner of a recorded text lies, in logical coordinates.
    QPointF topLeft(const RecordingEngine::Text& t) const
    {
        // The y axis points down, so the top is the baseline minus the ascent: 50 and 12 give 38.
        // The metrics are taken for this surface so that its resolution applies.
        return t.baseline - QPointF(0, QFontMetricsF(t.font, this).ascent());
    }
    double width(const QString& text, const QFont& font) const
    {
        return QFontMetricsF(font, this).horizontalAdvance(text);
    }
    // Returns the first match in drawing order, or null. The pointer leads into the engine's
    // vector and may dangle once more text is drawn.
    const RecordingEngine::Text* findText(const QString& text, std::optional<QColor> color = std::nullopt) const
    {
        for (const auto& t : m_engine.texts)
            if (t.text == text && (!color || t.color == *color))
                return &t;
        return nullptr;
    }

protected:
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth: return m_width;
        case PdmHeight: return m_height;
        // 25.4 mm per inch in whole numbers, multiplied before dividing to keep precision: 960
        // pixels at 96 dpi give 960 * 254 / 960 = 254 mm.
        case PdmWidthMM: return m_width * 254 / (10 * m_dpi);
        case PdmHeightMM: return m_height * 254 / (10 * m_dpi);
        case PdmNumColors: return 0x7fffffff;
        case PdmDepth: return 32;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY: return m_dpi;
        case PdmDevicePixelRatio: return 1;
        // The same ratio of 1 in Qt's fixed-point form; the two values have to agree.
        case PdmDevicePixelRatioScaled: return int(QPaintDevice::devicePixelRatioFScale());
        default: return 0;
        }
    }

private:
    int m_width, m_height, m_dpi;
    // Mutable because paintEngine() is const in QPaintDevice but has to return a pointer through
    // which the painter changes the engine.
    mutable RecordingEngine m_engine;
};
