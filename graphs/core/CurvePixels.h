#pragma once
#include <QPointF>
#include <QRect>

#include <climits>
#include <cstdint>
#include <vector>

class QColor;
class QPainter;

namespace Kelvo {

// The pixels an aliased one-pixel pen lights for a polyline on Qt's raster surfaces, worked out
// with the raster engine's own rules (26.6 fixed point, half-pixel caps, no doubled joint pixels,
// dropout control at turns, pieces too short to light a pixel folded into the next one). A
// curve of many thousands of short pieces lights only a few pixels per column; filling those
// is far cheaper than stroking every piece, and the picture is the same.
class CurvePixels {
public:
    // `area`: the device pixels that can show (the clip); `device`: the whole surface, whose
    // edges cut lines as the raster engine cuts them.
    CurvePixels(const QRect& area, const QRect& device);

    // One polyline as QPainter::drawPolyline draws it, in device coordinates.
    void AddPolyline(const QPointF* points, int count);

    // Fills the lit pixels, column by column, with the painter's current transform taken as the
    // integer translation (dx, dy) from its coordinates to the device's.
    void Fill(QPainter& g, const QColor& color, int dx, int dy) const;

    bool Lit(int x, int y) const;
    void Clear();

private:
    enum Dir { NoDir = 0, TopToBottom = 1, BottomToTop = 2, LeftToRight = 4, RightToLeft = 8 };
    struct Pixel {
        int x = -1, y = -1;
    };

    bool DrawLine(double x1, double y1, double x2, double y2, int caps);
    void LastPixelOf(double x1, double y1, double x2, double y2);
    bool ClipLine(double& x1, double& y1, double& x2, double& y2);
    void Set(int x, int y);
    void SetRun(int x, int y0, int y1); // rows y0 to y1 - 1


    QRect area;
    double xmin, xmax, ymin, ymax;
    // One bit per pixel of the area, rows of columns: column-major so a column is one run.
    std::vector<std::uint64_t> bits;
    int wordsPerColumn = 0;
    std::vector<unsigned char> used; // columns with a lit pixel

    Pixel lastPixel;
    int lastDir = NoDir;
    bool lastAxisAligned = false;
};

} // namespace Kelvo
