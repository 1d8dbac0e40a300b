/*
 * Works out which pixels a polyline lights and keeps them in a bitmap until Fill paints them as
 * vertical runs. AddPolyline feeds its pieces in order to DrawLine, which clips each one, walks it
 * in fixed point along its longer axis and sets bits through Set or SetRun. The last pixel,
 * direction and slope class pass from piece to piece, so the order of the pieces matters. Bits add
 * up over several polylines until Clear.
 */
#include "CurvePixels.h"

#include <QColor>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace Kelvo {
namespace {

constexpr int CapBegin = 1, CapEnd = 2;
constexpr int VerticalMask = 3, HorizontalMask = 12;

// Coordinates become 64ths of a pixel, cut towards zero: 1.5 becomes 96.
int toFixed(double v) { return int(v * 64.); }

// The quotient carries 16 fraction bits: 32 over 64 gives 32768, half a pixel per step. Larger
// numerators go through 64 bits because the shift would overflow 32. y must not be zero; both
// callers return before this for a line without length.
int fixedDiv(int x, int y)
{
    if (std::abs(x) > 0x7fff)
        return int((static_cast<long long>(x) << 16) / y);
    return int(static_cast<unsigned>(x) << 16) / y;
}

// The two cap bits change places when a line's ends are exchanged.
int swapCaps(int caps) { return ((caps & CapBegin) << 1) | ((caps & CapEnd) >> 1); }

// Half a pixel more at a capped end.
void capAdjust(int caps, int& a1, int& a2, int& b, int binc)
{
    if (caps & CapBegin) {
        // 32 is half a pixel in 64ths. The minor coordinate goes back by half a step as well, so
        // the lengthened line keeps its course.
        a1 -= 32;
        b -= binc >> 1;
    }
    if (caps & CapEnd)
        a2 += 32;
}

} // namespace

CurvePixels::CurvePixels(const QRect& area_, const QRect& device) : area(area_.normalized())
{
    // The cutting edges lie a little outside the surface: a device 100 pixels wide from 0 gives -1
    // and 101, since QRect's right() is 99.
    xmin = device.left() - 1;
    xmax = device.right() + 2;
    ymin = device.top() - 1;
    ymax = device.bottom() + 2;
    // Columns are rounded up to whole 64-bit words: 100 rows take two.
    wordsPerColumn = std::max(0, (area.height() + 63) / 64);
    bits.assign(std::size_t(std::max(0, area.width())) * wordsPerColumn, 0);
    used.assign(std::size_t(std::max(0, area.width())), 0);
}

void CurvePixels::Clear()
{
    std::fill(bits.begin(), bits.end(), 0);
    std::fill(used.begin(), used.end(), 0);
}

void CurvePixels::Set(int x, int y)
{
    const int cx = x - area.x(), cy = y - area.y();
    if (cx < 0 || cy < 0 || cx >= area.width() || cy >= area.height())
        return;
    bits[std::size_t(cx) * wordsPerColumn + cy / 64] |= std::uint64_t(1) << (cy % 64);
    used[cx] = 1;
}

void CurvePixels::SetRun(int x, int y0, int y1)
{
    const int cx = x - area.x();
    if (cx < 0 || cx >= area.width())
        return;
    const int lo = std::max(y0 - area.y(), 0), hi = std::min(y1 - area.y(), area.height());
    if (lo >= hi)
        return;
    std::uint64_t* column = bits.data() + std::size_t(cx) * wordsPerColumn;
    for (int w = lo / 64; w <= (hi - 1) / 64; ++w) {
        const int from = std::max(lo - w * 64, 0), to = std::min(hi - w * 64, 64);
        // Shifting a 64-bit value by 64 is undefined, so a full word has its own case. Rows 60 to
        // 69 set bits 60 to 63 of word 0 and bits 0 to 5 of word 1.
        const std::uint64_t upTo = to == 64 ? ~std::uint64_t(0) : (std::uint64_t(1) << to) - 1;
        column[w] |= upTo & ~((std::uint64_t(1) << from) - 1);
    }
    used[cx] = 1;
}

bool CurvePixels::Lit(int x, int y) const
{
    const int cx = x - area.x(), cy = y - area.y();
    if (cx < 0 || cy < 0 || cx >= area.width() || cy >= area.height())
        return false;
    return (bits[std::size_t(cx) * wordsPerColumn + cy / 64] >> (cy % 64)) & 1;
}

void CurvePixels::AddPolyline(const QPointF* points, int count)
{
    if (count < 2)
        return;
    // Every polyline starts afresh, as every drawPolyline call does.
    lastPixel = {INT_MIN, INT_MIN};
    lastDir = NoDir;
    lastAxisAligned = false;
    const QPointF* end = points + count;
    const bool closed = points[0] == end[-1];
    if (closed) {
        // A closed polyline joins its last piece to its first one.
        const QPointF before = count > 2 ? end[-2] : end[-1];
        LastPixelOf(before.x(), before.y(), points[0].x(), points[0].y());
    }
    // Only the two outer ends of an open polyline get caps; a closed one has none.
    int caps = closed ? 0 : CapBegin;
    QPointF p = points[0];
    for (int i = 1; i < count; ++i) {
        const QPointF p2 = points[i];
        if (!closed && i == count - 1)
            caps |= CapEnd;
        const bool moveStart = DrawLine(p.x(), p.y(), p2.x(), p2.y(), caps);
        // A piece that lit nothing leaves its start for the next one.
        if (moveStart || i == 1 || i == count - 1)
            p = p2;
        caps = 0;
    }
}

// Finds the pixel and direction a piece would end with, without lighting anything. Where the piece
// is clipped away or too short, lastPixel.x stays at INT_MIN, which stands for no known pixel.
void CurvePixels::LastPixelOf(double rx1, double ry1, double rx2, double ry2)
{
    lastPixel = {INT_MIN, INT_MIN};
    if (ClipLine(rx1, ry1, rx2, ry2))
        return;
    int x1 = toFixed(rx1), y1 = toFixed(ry1), x2 = toFixed(rx2), y2 = toFixed(ry2);
    const bool vertical = std::abs(x2 - x1) < std::abs(y2 - y1);
    if (!vertical && x2 == x1)
        return;
    int a1 = vertical ? y1 : x1, a2 = vertical ? y2 : x2;
    int b1 = vertical ? x1 : y1, b2 = vertical ? x2 : y2;
    bool swapped = false;
    if (a1 > a2) {
        swapped = true;
        std::swap(a1, a2);
        std::swap(b1, b2);
    }
    const int binc = fixedDiv(b2 - b1, a2 - a1);
    // Multiplying 64ths by 1024 gives 16 fraction bits, the same as binc, so b >> 16 is a whole
    // pixel.
    int b = b1 * 1024;
    const int a = (a1 + 32) >> 6, as = (a2 + 32) >> 6;
    const int round = binc > 0 ? 32 : 0;
    if (a == as)
        return;
    // Carries b from the line's start to the first pixel walked.
    b += (((a << 6) + round - a1) * binc) >> 6;
    // The walk covers a to as - 1. A swapped line was drawn downwards along the axis, so its last
    // pixel is the low one, a.
    const int major = swapped ? a : as - 1;
    const int minor = swapped ? b >> 16 : (b + (as - a - 1) * binc) >> 16;
    lastPixel = vertical ? Pixel{minor, major} : Pixel{major, minor};
    lastDir = vertical ? (swapped ? BottomToTop : TopToBottom) : (swapped ? RightToLeft : LeftToRight);
    // 1 << 14 is a quarter in this format: the line drifts less than a quarter pixel per step.
    lastAxisAligned = std::abs(binc) < (1 << 14);
}

// Cuts the line to the bounds in place and returns true when nothing is left to draw. The x edges
// go first, and the y cuts then work on the ends already moved.
bool CurvePixels::ClipLine(double& x1, double& y1, double& x2, double& y2)
{
    if (x1 >= xmin && x1 <= xmax && x2 >= xmin && x2 <= xmax && y1 >= ymin && y1 <= ymax && y2 >= ymin && y2 <= ymax)
        return false; // inside: nothing to cut
    // NaN fails the comparisons above and so arrives here; such values must not reach the
    // conversion to int.
    if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2))
        return true;
    if (x1 < xmin) {
        if (x2 <= xmin)
            goto clipped;
        // The divisor cannot be zero, as x2 lies beyond the edge that x1 is outside of. With xmin
        // = -1, a line from (-11, 0) to (9, 20) starts at (-1, 10) after the cut.
        y1 += (y2 - y1) / (x2 - x1) * (xmin - x1);
        x1 = xmin;
    } else if (x1 > xmax) {
        if (x2 >= xmax)
            goto clipped;
        y1 += (y2 - y1) / (x2 - x1) * (xmax - x1);
        x1 = xmax;
    }
    if (x2 < xmin) {
        // A cut end is not where the next piece starts, so its pixel must not be used for the
        // joint.
        lastPixel.x = INT_MIN;
        y2 += (y2 - y1) / (x2 - x1) * (xmin - x2);
        x2 = xmin;
    } else if (x2 > xmax) {
        lastPixel.x = INT_MIN;
        y2 += (y2 - y1) / (x2 - x1) * (xmax - x2);
        x2 = xmax;
    }
    if (y1 < ymin) {
        if (y2 <= ymin)
            goto clipped;
        x1 += (x2 - x1) / (y2 - y1) * (ymin - y1);
        y1 = ymin;
    } else if (y1 > ymax) {
        if (y2 >= ymax)
            goto clipped;
        x1 += (x2 - x1) / (y2 - y1) * (ymax - y1);
        y1 = ymax;
    }
    if (y2 < ymin) {
        lastPixel.x = INT_MIN;
        x2 += (x2 - x1) / (y2 - y1) * (ymin - y2);
        y2 = ymin;
    } else if (y2 > ymax) {
        lastPixel.x = INT_MIN;
        x2 += (x2 - x1) / (y2 - y1) * (ymax - y2);
        y2 = ymax;
    }
    return false;
clipped:
    lastPixel.x = INT_MIN;
    return true;
}

// One piece; true when it lit a pixel, is long enough to count, or lies off the surface.
bool CurvePixels::DrawLine(double rx1, double ry1, double rx2, double ry2, int caps)
{
    // Taken before clipping changes the ends, so it measures the whole piece.
    bool drew = std::fabs(rx2 - rx1) + std::fabs(ry2 - ry1) >= 1.0;
    if (ClipLine(rx1, ry1, rx2, ry2))
        return true;
    int x1 = toFixed(rx1), y1 = toFixed(ry1), x2 = toFixed(rx2), y2 = toFixed(ry2);
    const int adx = std::abs(x2 - x1), ady = std::abs(y2 - y1);
    Pixel last = lastPixel;

    // The same walk along the major axis for both orientations: a is the major coordinate.
    const bool vertical = adx < ady;
    // Here ady is no larger than adx, so both are zero: the piece has no direction, and fixedDiv
    // would divide by zero.
    if (!vertical && adx == 0)
        return true;
    int a1 = vertical ? y1 : x1, a2 = vertical ? y2 : x2;
    int b1 = vertical ? x1 : y1, b2 = vertical ? x2 : y2;
    int dir = vertical ? TopToBottom : LeftToRight;
    bool swapped = false;
    // The walk goes upwards along the axis only. The caps move with their ends, and swapped
    // records that the drawn start is now at the high end.
    if (a1 > a2) {
        swapped = true;
        std::swap(a1, a2);
        std::swap(b1, b2);
        caps = swapCaps(caps);
        dir = vertical ? BottomToTop : RightToLeft;
    }
    const int binc = fixedDiv(b2 - b1, a2 - a1);
    int b = b1 * 1024;
    // Each mask turns a direction into its opposite: TopToBottom 1 ^ 3 is BottomToTop 2. A match
    // means that the line doubles back, and the start of this piece then gets a cap.
    if ((lastDir ^ (vertical ? VerticalMask : HorizontalMask)) == dir)
        caps |= swapped ? CapEnd : CapBegin;
    capAdjust(caps, a1, a2, b, binc);
    int a = (a1 + 32) >> 6;
    int as = (a2 + 32) >> 6;
    const int round = binc > 0 ? 32 : 0;
    // A cap that rounded away from the joint's last pixel is taken back.
    if ((caps & CapBegin) && (vertical ? lastPixel.y : lastPixel.x) == a + 1)
        ++a;
    // No pixel is lit when both ends round alike: without caps, 10.1 to 10.4 gives 10 and 10,
    // while 10.4 to 10.6 gives 10 and 11 and lights pixel 10.
    if (a != as) {
        b += (((a << 6) + round - a1) * binc) >> 6;
        auto pixelAt = [vertical](int major, int minor) {
            return vertical ? Pixel{minor, major} : Pixel{major, minor};
        };
        Pixel first = pixelAt(a, b >> 16);
        last = pixelAt(as - 1, (b + (as - a - 1) * binc) >> 16);
        if (swapped)
            std::swap(first, last);
        const bool axisAligned = std::abs(binc) < (1 << 14);
        if (lastPixel.x > INT_MIN) {
            // The joint pixel is already lit, so the walk gives it up at whichever end the piece
            // was drawn from.
            if (first.x == lastPixel.x && first.y == lastPixel.y) {
                if (swapped) {
                    --as;
                } else {
                    ++a;
                    b += binc;
                }
            } else if (lastDir != dir
                       && ((axisAligned && lastAxisAligned && lastPixel.x != first.x && lastPixel.y != first.y)
                           || std::abs(lastPixel.x - first.x) > 1 || std::abs(lastPixel.y - first.y) > 1)) {
                // At a turn that would leave a gap, the walk is lengthened by one pixel towards
                // the joint.
                if (swapped) {
                    ++as;
                } else {
                    --a;
                    b -= binc;
                }
            } else if (lastDir == dir && std::abs(lastPixel.x - first.x) <= 1
                       && std::abs(lastPixel.y - first.y) > 1) {
                // a step across the minor axis after a gap: the walk moves half a step
                b += binc >> 1;
                const int minor = swapped ? b >> 16 : (b + (as - a - 1) * binc) >> 16;
                (vertical ? last.x : last.y) = minor;
            }
        }
        lastDir = dir;
        lastAxisAligned = axisAligned;
        if (vertical) {
            // pixels of a column go in as one run
            int runX = b >> 16, runY = a;
            do {
                if ((b >> 16) != runX) {
                    SetRun(runX, runY, a);
                    runX = b >> 16;
                    runY = a;
                }
                b += binc;
            } while (++a < as);
            SetRun(runX, runY, a);
        } else {
            // The test comes last, so at least one pixel is visited even if the joint took the
            // only one.
            do {
                Set(a, b >> 16);
                b += binc;
            } while (++a < as);
        }
        drew = true;
    }
    // When nothing was lit, this is still the earlier piece's pixel, so the next joint is matched
    // against that.
    lastPixel = last;
    return drew;
}

void CurvePixels::Fill(QPainter& g, const QColor& color, int dx, int dy) const
{
    const int rows = area.height();
    for (int cx = 0; cx < area.width(); ++cx) {
        if (!used[cx])
            continue;
        const std::uint64_t* column = bits.data() + std::size_t(cx) * wordsPerColumn;
        auto lit = [column](int y) { return (column[y / 64] >> (y % 64)) & 1; };
        int y = 0;
        while (y < rows) {
            // An empty word skips up to 64 rows in one step.
            if (!column[y / 64]) {
                y = (y / 64 + 1) * 64;
                continue;
            }
            if (!lit(y)) {
                ++y;
                continue;
            }
            int end = y + 1;
            while (end < rows && lit(end))
                ++end;
            // Bits count from the area's corner; adding the corner gives device pixels, and taking
            // off dx and dy gives the painter's. Rows 3 to 9 become one rectangle of height 7.
            g.fillRect(QRect(area.x() + cx - dx, area.y() + y - dy, 1, end - y), color);
            y = end;
        }
    }
}

} // namespace Kelvo
