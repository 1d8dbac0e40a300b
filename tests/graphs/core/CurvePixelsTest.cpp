/*
 * Draws the same polylines twice, once with Qt's raster engine and a one-pixel pen and once
 * through CurvePixels, and requires the two images to match pixel for pixel. A table of cases
 * makes the lines from one seeded random generator, so the shapes depend on the order of the cases
 * and clips. Both ways start from the same white image and use the same colour and clip, so a
 * difference can come only from which pixels are lit.
 */
#include "CurvePixels.h"
#include "Pixels.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <functional>
#include <random>

using namespace Kelvo;

namespace {

constexpr int W = 300, H = 200;

QImage blank()
{
    QImage img(W, H, QImage::Format_RGB32);
    img.fill(Qt::white);
    return img;
}

// The polylines as the raster engine strokes them with a one-pixel pen.
QImage strokedByQt(const std::vector<std::vector<QPointF>>& lines, const QRect& clip)
{
    QImage img = blank();
    QPainter p(&img);
    p.setClipRect(QRectF(clip));
    p.setPen(QPen(QColor(200, 0, 0), 1));
    for (const auto& l : lines)
        p.drawPolyline(l.data(), int(l.size()));
    return img;
}

QImage filled(const std::vector<std::vector<QPointF>>& lines, const QRect& clip)
{
    QImage img = blank();
    // CurvePixels collects the polylines first and paints them in one Fill, so Fill must come
    // after the last AddPolyline.
    CurvePixels pixels(clip, img.rect());
    for (const auto& l : lines)
        pixels.AddPolyline(l.data(), int(l.size()));
    QPainter p(&img);
    p.setClipRect(QRectF(clip));
    pixels.Fill(p, QColor(200, 0, 0), 0, 0);
    return img;
}

struct Case {
    const char* name;
    std::function<std::vector<std::vector<QPointF>>(std::mt19937&)> make;
};

// x advances by 0.5 to 1.5 times stepX, so with a positive step the line does not turn back; y
// moves by up to jumpY either way. 4000 points with step 0.07 run about 280 pixels.
std::vector<QPointF> walk(std::mt19937& rng, int n, double x0, double y0, double stepX, double jumpY)
{
    std::uniform_real_distribution<double> u(-1, 1);
    std::vector<QPointF> pts;
    double x = x0, y = y0;
    for (int i = 0; i < n; ++i) {
        pts.emplace_back(x, y);
        x += stepX * (1 + 0.5 * u(rng));
        y += jumpY * u(rng);
    }
    return pts;
}

using Lines = std::vector<std::vector<QPointF>>;
Lines one(std::vector<QPointF> l) { return Lines{std::move(l)}; }

} // namespace

TEST(CurvePixelsTest, LightsTheSamePixelsAsTheRasterEngine)
{
    const std::vector<Case> cases = {
        {"dense zigzag", [](std::mt19937& r) { return one(walk(r, 4000, 5, 100, 0.07, 6)); }},
        {"dense smooth", [](std::mt19937& r) { return one(walk(r, 6000, 5, 100, 0.05, 0.08)); }},
        {"sub-pixel steps", [](std::mt19937& r) { return one(walk(r, 3000, 5, 100, 0.02, 0.3)); }},
        {"long pieces", [](std::mt19937& r) { return one(walk(r, 60, 5, 100, 5, 60)); }},
        {"many short polylines",
         [](std::mt19937& r) {
             std::vector<std::vector<QPointF>> out;
             for (int i = 0; i < 300; ++i)
                 out.push_back(walk(r, 2 + i % 5, 1 + i * 0.9, 100, 0.6, 4));
             return out;
         }},
        {"over the surface's edges", [](std::mt19937& r) { return one(walk(r, 200, -40, 100, 2.2, 120)); }},
        {"half-pixel positions",
         [](std::mt19937&) {
             // i / 2 is an integer division, so the points come in pairs with one x, and each pair
             // gives an upright piece.
             std::vector<QPointF> pts;
             for (int i = 0; i < 400; ++i)
                 pts.emplace_back(10 + (i / 2) * 0.5, 50 + (i % 4) * 0.5 + (i % 7));
             return one(pts);
         }},
        {"corners in every direction",
         [](std::mt19937& r) {
             // three-point polylines, on a half-pixel grid and anywhere: each turn on its own
             std::uniform_real_distribution<double> u(0, 40);
             Lines out;
             for (int i = 0; i < 1500; ++i) {
                 std::vector<QPointF> l;
                 for (int k = 0; k < 3; ++k) {
                     QPointF p(u(r), u(r));
                     // 12.3 becomes 12.5: doubled to 24.6, rounded to 25 and halved.
                     if (i % 3 == 0)
                         p = QPointF(std::round(p.x() * 2) / 2, std::round(p.y() * 2) / 2);
                     // Spreads the corners over 5 by 3 cells; the largest position, 280 by 180,
                     // still lies inside the 300 by 200 surface.
                     l.push_back(p + QPointF(40 + (i % 5) * 50, 40 + (i / 5 % 3) * 50));
                 }
                 out.push_back(l);
             }
             return out;
         }},
        {"closed and degenerate",
         [](std::mt19937&) {
             // A closed triangle, a piece of no length, an upright one, a level one, and two very
             // short slanting pieces.
             return std::vector<std::vector<QPointF>>{{{20, 20}, {60, 40}, {30, 80}, {20, 20}},
                                                      {{100, 100}, {100, 100}},
                                                      {{120, 30}, {120, 90}},
                                                      {{130, 30}, {190, 30}},
                                                      {{140.3, 60.7}, {140.4, 60.9}, {141.6, 61.2}}};
         }},
    };
    std::mt19937 rng(7);
    for (const QRect& clip : {QRect(0, 0, W, H), QRect(30, 25, 200, 140)}) {
        for (const Case& c : cases) {
            const auto lines = c.make(rng);
            // The std::string makes this a comparison of text; two char pointers would compare
            // addresses.
            if (c.name == std::string("corners in every direction")) {
                // one at a time, or the polylines would hide each other's pixels
                int differing = 0;
                for (const auto& l : lines)
                    differing += strokedByQt({l}, clip) != filled({l}, clip) ? 1 : 0;
                EXPECT_EQ(differing, 0) << c.name << " clip " << clip.width();
                continue;
            }
            const QImage qt = strokedByQt(lines, clip);
            EXPECT_EQ(TestUtil::differingPixels(qt, filled(lines, clip)), 0) << c.name << " clip " << clip.width();
        }
    }
}
