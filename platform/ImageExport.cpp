/*
 * Turns a picture into the bytes of an image file and writes them to disk. Write calls Encode,
 * which picks the encoder: Qt's image writers for BMP, JPEG, PNG and TIFF, giflib for GIF after
 * Quantize has reduced the colours, and libUEMF for EMF and WMF, where the picture is embedded as
 * a bitmap. The encoders work on 32-bit RGB, so transparency is not kept. An encoder reports
 * failure by an empty byte array and a text in the optional error string, and the target file is
 * not touched until encoding has succeeded.
 */
#include "ImageExport.h"

#include "IOError.h"
#include "SafeFile.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImageWriter>
#include <QTemporaryFile>
#include <QDir>
#include <QtEndian>

#include <algorithm>
#include <climits>
#include <array>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <gif_lib.h>
#include <uemf.h>
#include <uwmf.h>

namespace Platform::ImageExport {
namespace {

// Gives the metafiles their physical size: 96 pixels count as one inch.
constexpr int ScreenDpi = 96;

// Callers may pass null when they do not want the text.
void setError(QString* error, const QString& text)
{
    if (error)
        *error = text;
}

// After this a scan line can be read as an array of QRgb, which the pixel loops below depend on.
// An image already in the format is shared, not converted.
QImage asRgb32(const QImage& image)
{
    return image.format() == QImage::Format_RGB32 ? image : image.convertToFormat(QImage::Format_RGB32);
}

// Formats Qt writes itself.
QByteArray encodeWithQt(const QImage& image, const char* format, QString* error)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    // False when Qt has no plugin for the format, so a missing encoder gets its own message.
    if (!writer.canWrite()) {
        setError(error, QStringLiteral("No %1 encoder is available: %2")
                            .arg(QString::fromLatin1(format).toUpper(), writer.errorString()));
        return QByteArray();
    }
    if (!writer.write(image)) {
        setError(error, QStringLiteral("The %1 encoder failed: %2")
                            .arg(QString::fromLatin1(format).toUpper(), writer.errorString()));
        // Drops whatever was written so far, because callers take a non-empty result for success.
        return QByteArray();
    }
    return bytes;
}

// ---- GIF ------------------------------------------------------------------------------------

int gifWrite(GifFileType* gif, const GifByteType* data, int length)
{
    // UserData is the byte array that encodeGif gave to EGifOpen. giflib takes a count other than
    // length for a write error.
    auto* out = static_cast<QByteArray*>(gif->UserData);
    out->append(reinterpret_cast<const char*>(data), length);
    return length;
}

// giflib has no text for codes it does not know and returns null, so the number is shown instead.
QString gifMessage(int code)
{
    const char* text = GifErrorString(code);
    return text ? QString::fromLatin1(text) : QStringLiteral("error %1").arg(code);
}

QByteArray encodeGif(const QImage& image, QString* error)
{
    const IndexedImage indexed = Quantize(image, 256);
    // giflib accepts colour maps whose size is a power of two: 5 colours give 2, 4, 8. A picture
    // of one colour still gets 2 entries, and unused entries stay black.
    int mapSize = 2;
    while (mapSize < indexed.palette.size())
        mapSize *= 2;
    std::vector<GifColorType> colors(mapSize, GifColorType{0, 0, 0});
    for (qsizetype i = 0; i < indexed.palette.size(); ++i) {
        const QRgb c = indexed.palette[i];
        colors[i] = GifColorType{static_cast<GifByteType>(qRed(c)), static_cast<GifByteType>(qGreen(c)),
                                 static_cast<GifByteType>(qBlue(c))};
    }
    // giflib makes its own copies of the map, so this one has to be freed on each path that
    // follows.
    ColorMapObject* map = GifMakeMapObject(mapSize, colors.data());
    if (!map) {
        setError(error, QStringLiteral("The GIF encoder failed: no colour map"));
        return QByteArray();
    }

    QByteArray bytes;
    int code = 0;
    GifFileType* gif = EGifOpen(&bytes, gifWrite, &code);
    if (!gif) {
        GifFreeMapObject(map);
        setError(error, QStringLiteral("The GIF encoder failed: %1").arg(gifMessage(code)));
        return QByteArray();
    }
    // The screen descriptor must come before the image descriptor. The null map of the image means
    // that it uses the screen's colours.
    bool ok = EGifPutScreenDesc(gif, indexed.width, indexed.height, 8, 0, map) == GIF_OK
        && EGifPutImageDesc(gif, 0, 0, indexed.width, indexed.height, false, nullptr) == GIF_OK;
    std::vector<GifPixelType> line(indexed.width);
    for (int y = 0; ok && y < indexed.height; ++y) {
        // EGifPutLine wants a writable buffer, so the row is copied out of the constant index
        // data.
        std::memcpy(line.data(), indexed.indices.constData() + qsizetype(y) * indexed.width, indexed.width);
        ok = EGifPutLine(gif, line.data(), indexed.width) == GIF_OK;
    }
    // Read before EGifCloseFile, which frees gif.
    const int failure = ok ? 0 : gif->Error;
    int closeCode = 0;
    // Closing writes the end of the file, so its failure spoils the result too. When an earlier
    // step has failed, that step's code is the one reported.
    if (EGifCloseFile(gif, &closeCode) != GIF_OK && ok) {
        ok = false;
        code = closeCode;
    } else if (!ok) {
        code = failure;
    }
    GifFreeMapObject(map);
    if (!ok) {
        setError(error, QStringLiteral("The GIF encoder failed: %1").arg(gifMessage(code)));
        return QByteArray();
    }
    return bytes;
}

// ---- metafiles ------------------------------------------------------------------------------

// The picture as a bottom-up 24-bit DIB: rows of BGR triples, each padded to 4 bytes.
struct Dib {
    U_BITMAPINFOHEADER header{};
    std::vector<char> pixels;
};

// Expects the result of asRgb32, because it reads the rows as QRgb.
Dib makeDib(const QImage& rgb)
{
    Dib dib;
    const int w = rgb.width();
    const int h = rgb.height();
    // Rounds the row length up to a multiple of 4: 5 pixels take 15 bytes and a stride of 16,
    // while 4 pixels take exactly 12. The buffer starts as zeros, so padding bytes are defined.
    const int stride = (w * 3 + 3) & ~3;
    dib.pixels.assign(size_t(stride) * h, 0);
    for (int y = 0; y < h; ++y) {
        const auto* src = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        // The top row goes last: with h = 3, row 0 is stored at position 2. The positive height in
        // the header tells readers about this order.
        char* dst = dib.pixels.data() + size_t(h - 1 - y) * stride;
        for (int x = 0; x < w; ++x) {
            dst[3 * x] = char(qBlue(src[x]));
            dst[3 * x + 1] = char(qGreen(src[x]));
            dst[3 * x + 2] = char(qRed(src[x]));
        }
    }
    // Dots per inch to pixels per metre: 960000 / 254 = 3779, rounded down.
    const int32_t pelsPerMeter = int32_t(ScreenDpi * 10000 / 254);
    dib.header = bitmapinfoheader_set(w, h, 1, 24, U_BI_RGB, uint32_t(dib.pixels.size()), pelsPerMeter,
                                      pelsPerMeter, 0, 0);
    return dib;
}

// libUEMF builds a metafile in memory and writes it to a named file when finished: let it write
// a scratch file, then take the bytes back.
struct ScratchFile {
    // Deletes the file when the ScratchFile goes out of scope, on failure paths too.
    QTemporaryFile file{QDir::tempPath() + QStringLiteral("/brantix-metafile-XXXXXX")};
    QByteArray name;
    bool open(QString* error)
    {
        if (!file.open()) {
            setError(error, QStringLiteral("Cannot create a scratch file: %1").arg(file.errorString()));
            return false;
        }
        // The library takes a C string, so the name is kept here in the file system's encoding for
        // as long as the encoder runs.
        name = QFile::encodeName(file.fileName());
        // Closed so that the library can open the file by name; closing does not delete it.
        file.close();
        return true;
    }
    QByteArray read(size_t expected, QString* error)
    {
        QFile in(file.fileName());
        if (!in.open(QIODevice::ReadOnly)) {
            setError(error, QStringLiteral("Cannot read the scratch file: %1").arg(in.errorString()));
            return QByteArray();
        }
        QByteArray bytes = in.readAll();
        // The expected size is the library's own byte count, so a short write, for instance on a
        // full disk, is noticed here.
        if (size_t(bytes.size()) != expected) {
            setError(error, QStringLiteral("The metafile could not be written completely"));
            return QByteArray();
        }
        return bytes;
    }
};

// Records are collected in memory in file order: header, bitmap, end record. emf_finish then
// writes them to the scratch file, which is read back.
QByteArray encodeEmf(const QImage& image, QString* error)
{
    const QImage rgb = asRgb32(image);
    const int w = rgb.width();
    const int h = rgb.height();
    ScratchFile scratch;
    if (!scratch.open(error))
        return QByteArray();

    EMFTRACK* et = nullptr;
    EMFHANDLES* eht = nullptr;
    // If the track was made but the handle table was not, the track still has to be released.
    if (emf_start(scratch.name.constData(), 1 << 20, 1 << 20, &et) != 0 || emf_htable_create(128, 128, &eht) != 0) {
        if (et)
            emf_free(&et);
        setError(error, QStringLiteral("The EMF encoder could not start"));
        return QByteArray();
    }
    bool ok = true;
    // A null record or a failed append turns ok off for good, so the result is checked once at the
    // end. The last argument, 1, lets libUEMF free the record.
    auto append = [&](char* rec) {
        if (!rec || emf_append(reinterpret_cast<U_ENHMETARECORD*>(rec), et, 1) != 0)
            ok = false;
    };

    // Bounds in device pixels (inclusive), frame in hundredths of a millimetre.
    const U_RECTL bounds = rectl_set(pointl_set(0, 0), pointl_set(w - 1, h - 1));
    // 2540 hundredths of a millimetre make an inch, so 96 pixels give 2540 and 800 pixels give
    // 21166. The LL suffix makes the product 64-bit, so it cannot overflow an int.
    const U_RECTL frame = rectl_set(pointl_set(0, 0),
                                    pointl_set(int32_t(w * 2540LL / ScreenDpi), int32_t(h * 2540LL / ScreenDpi)));
    const U_SIZEL device = sizel_set(w, h);
    // Whole millimetres: 96 pixels give 25. Three pixels would give 0, so the size is held at 1 or
    // more.
    const U_SIZEL millimetres = sizel_set(std::max(1, int(w * 254LL / (ScreenDpi * 10))),
                                          std::max(1, int(h * 254LL / (ScreenDpi * 10))));
    append(U_EMRHEADER_set(bounds, frame, nullptr, 0, nullptr, device, millimetres, 0));

    Dib dib = makeDib(rgb);
    PU_BITMAPINFO bmi = bitmapinfo_set(dib.header, nullptr);
    if (!bmi)
        ok = false;
    if (ok)
        append(U_EMRSTRETCHDIBITS_set(bounds, pointl_set(0, 0), pointl_set(w, h), pointl_set(0, 0),
                                      pointl_set(w, h), U_DIB_RGB_COLORS, U_SRCCOPY, bmi,
                                      uint32_t(dib.pixels.size()), dib.pixels.data()));
    // The record holds its own copy of the bitmap header, so this one can go. free accepts the
    // null of a failed bitmapinfo_set.
    std::free(bmi);
    if (ok)
        append(U_EMREOF_set(0, nullptr, et));
    // Taken before emf_free releases the track; scratch.read compares the file's size with it.
    size_t used = et->used;
    if (ok && emf_finish(et, eht) != 0)
        ok = false;
    // Both are freed whether or not the encoding worked.
    emf_free(&et);
    emf_htable_free(&eht);
    if (!ok) {
        setError(error, QStringLiteral("The EMF encoder failed"));
        return QByteArray();
    }
    return scratch.read(used, error);
}

// Follows the same course as encodeEmf, but with the 16-bit records of the older format and a
// placeable header in front.
QByteArray encodeWmf(const QImage& image, QString* error)
{
    const QImage rgb = asRgb32(image);
    const int w = rgb.width();
    const int h = rgb.height();
    // WMF coordinates are signed 16-bit numbers; a width of 40000 would turn into -25536 in the
    // casts below.
    if (w > 32767 || h > 32767) {
        setError(error, QStringLiteral("A Windows metafile cannot hold a picture of %1 x %2 pixels").arg(w).arg(h));
        return QByteArray();
    }
    ScratchFile scratch;
    if (!scratch.open(error))
        return QByteArray();

    WMFTRACK* wt = nullptr;
    WMFHANDLES* wht = nullptr;
    if (wmf_start(scratch.name.constData(), 1 << 20, 1 << 20, &wt) != 0 || wmf_htable_create(128, 128, &wht) != 0) {
        if (wt)
            wmf_free(&wt);
        setError(error, QStringLiteral("The WMF encoder could not start"));
        return QByteArray();
    }
    bool ok = true;
    auto append = [&](char* rec) {
        if (!rec || wmf_append(reinterpret_cast<U_METARECORD*>(rec), wt, 1) != 0)
            ok = false;
    };

    // A placeable header: the picture's size in inches at the screen's resolution.
    U_PAIRF size{float(w) / ScreenDpi, float(h) / ScreenDpi};
    char* header = U_WMRHEADER_set(&size, ScreenDpi);
    // The placeable header has its own append function and must come before the other records.
    if (!header || wmf_header_append(reinterpret_cast<U_METARECORD*>(header), wt, 1) != 0)
        ok = false;
    // With this mode and a window of w by h, one logical unit is one picture pixel, and a viewer
    // can stretch the window to whatever size it shows.
    append(U_WMRSETMAPMODE_set(U_MM_ANISOTROPIC));
    append(U_WMRSETWINDOWORG_set(point16_set(0, 0)));
    append(U_WMRSETWINDOWEXT_set(point16_set(int16_t(w), int16_t(h))));

    Dib dib = makeDib(rgb);
    PU_BITMAPINFO bmi = bitmapinfo_set(dib.header, nullptr);
    if (!bmi)
        ok = false;
    if (ok)
        append(U_WMRSTRETCHDIB_set(point16_set(0, 0), point16_set(int16_t(w), int16_t(h)), point16_set(0, 0),
                                   point16_set(int16_t(w), int16_t(h)), U_DIB_RGB_COLORS, U_SRCCOPY, bmi,
                                   uint32_t(dib.pixels.size()), dib.pixels.data()));
    std::free(bmi);
    if (ok)
        append(U_WMREOF_set());
    // Read while wt still exists, as in encodeEmf.
    size_t used = wt->used;
    if (ok && wmf_finish(wt) != 0)
        ok = false;
    wmf_free(&wt);
    wmf_htable_free(&wht);
    if (!ok) {
        setError(error, QStringLiteral("The WMF encoder failed"));
        return QByteArray();
    }
    QByteArray bytes = scratch.read(used, error);
    // The header's size counts the metafile proper, without the placeable header in front;
    // libUEMF counts the whole file.
    const qsizetype placeable = U_SIZE_WMRPLACEABLE;
    // Also skips the empty array that a failed read returns.
    if (bytes.size() >= placeable + qsizetype(U_SIZE_WMRHEADER)) {
        // The field counts 16-bit words and lies 6 bytes into the header, after three 16-bit
        // fields. A file of 1022 bytes with a 22-byte placeable header gives 1000 / 2 = 500.
        const quint32 words = quint32((bytes.size() - placeable) / 2);
        qToLittleEndian<quint32>(words, bytes.data() + placeable + 6);
    }
    return bytes;
}

// ---- colour reduction -----------------------------------------------------------------------

struct Bucket {
    // Pixel count and channel sums of the original 8-bit values, so that a mean is finer than the
    // 5 bits that select the bucket. 64 bits keep the sums of large pictures from overflowing.
    quint64 count = 0;
    quint64 r = 0, g = 0, b = 0;
};

// Keeps the top 5 bits of each channel, red highest: (255, 128, 8) becomes 31, 16, 1 and so bucket
// 32257. The result lies in 0..32767.
int bucketOf(QRgb c) { return ((qRed(c) >> 3) << 10) | ((qGreen(c) >> 3) << 5) | (qBlue(c) >> 3); }

} // namespace

// The index is 1-based, like the filterIndex of the file dialogs; numbers outside 1..7 give no
// format.
std::optional<ImageFormat> FormatFromFilterIndex(int index)
{
    switch (index) {
    case 1: return ImageFormat::Bmp;
    case 2: return ImageFormat::Emf;
    case 3: return ImageFormat::Gif;
    case 4: return ImageFormat::Jpeg;
    case 5: return ImageFormat::Png;
    case 6: return ImageFormat::Tiff;
    case 7: return ImageFormat::Wmf;
    default: return std::nullopt;
    }
}

QString FormatName(ImageFormat format)
{
    switch (format) {
    case ImageFormat::Bmp: return QStringLiteral("BMP");
    case ImageFormat::Emf: return QStringLiteral("EMF");
    case ImageFormat::Gif: return QStringLiteral("GIF");
    case ImageFormat::Jpeg: return QStringLiteral("JPEG");
    case ImageFormat::Png: return QStringLiteral("PNG");
    case ImageFormat::Tiff: return QStringLiteral("TIFF");
    case ImageFormat::Wmf: return QStringLiteral("WMF");
    }
    return QString();
}

// Reduces a picture to a palette and one index byte per pixel. It first tries to keep the colours
// exactly and turns to median cut when there are more than maxColors.
IndexedImage Quantize(const QImage& image, int maxColors)
{
    // An index is one byte, so 256 colours is the upper limit.
    maxColors = std::clamp(maxColors, 2, 256);
    const QImage rgb = asRgb32(image);
    IndexedImage out;
    out.width = rgb.width();
    out.height = rgb.height();
    // Rows follow one another without padding; encodeGif relies on this when it finds row y at y *
    // width.
    out.indices.resize(qsizetype(out.width) * out.height);
    auto* dst = reinterpret_cast<uchar*>(out.indices.data());

    // Few colours (the usual graph): an exact palette.
    QHash<QRgb, int> exact;
    bool fits = true;
    for (int y = 0; fits && y < out.height; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < out.width; ++x) {
            // The top byte of an RGB32 pixel carries no meaning. Forcing it to 0xff keeps equal
            // colours from counting as different.
            const QRgb c = line[x] | 0xff000000u;
            auto it = exact.constFind(c);
            if (it == exact.constEnd()) {
                // Tested when a new colour turns up, so a picture with exactly maxColors colours
                // still fits and the next new one ends the attempt.
                if (exact.size() == maxColors) {
                    fits = false;
                    break;
                }
                // The size before the insertion is the new colour's index, matching the position
                // at which it is appended to the palette.
                it = exact.insert(c, int(exact.size()));
                out.palette.append(c);
            }
            dst[qsizetype(y) * out.width + x] = uchar(it.value());
        }
    }
    if (fits)
        return out;

    // Median cut over a 15-bit colour histogram.
    std::vector<Bucket> hist(1 << 15);
    for (int y = 0; y < out.height; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < out.width; ++x) {
            Bucket& b = hist[bucketOf(line[x])];
            ++b.count;
            b.r += qRed(line[x]);
            b.g += qGreen(line[x]);
            b.b += qBlue(line[x]);
        }
    }
    // Holds the buckets that contain pixels. Boxes are ranges of this list, so splitting a box
    // means sorting its range and cutting it in two.
    std::vector<int> used;
    for (int i = 0; i < int(hist.size()); ++i)
        if (hist[i].count)
            used.push_back(i);
    // Takes a channel back out of a bucket number: ch 0 is red (shift 10), 1 green (shift 5), 2
    // blue (shift 0).
    auto channel = [](int bucket, int ch) { return (bucket >> (10 - 5 * ch)) & 31; };
    struct Box {
        int begin, end; // range in `used`
    };
    std::vector<Box> boxes{{0, int(used.size())}};
    // Finds the channel with the largest spread in a box. On a tie the earlier channel wins,
    // because the comparison is strict.
    auto widest = [&](const Box& box, int* which) {
        int best = -1;
        for (int ch = 0; ch < 3; ++ch) {
            int lo = 31, hi = 0;
            for (int i = box.begin; i < box.end; ++i) {
                lo = std::min(lo, channel(used[i], ch));
                hi = std::max(hi, channel(used[i], ch));
            }
            if (hi - lo > best) {
                best = hi - lo;
                *which = ch;
            }
        }
        return best;
    };
    // Each pass adds one box, so the palette cannot outgrow maxColors; it may end up smaller when
    // few buckets are in use.
    while (int(boxes.size()) < maxColors) {
        int pick = -1, pickCh = 0, pickRange = 0;
        for (int i = 0; i < int(boxes.size()); ++i) {
            if (boxes[i].end - boxes[i].begin < 2)
                continue;
            int ch = 0;
            const int range = widest(boxes[i], &ch);
            // Two different buckets differ in at least one channel, so a box with two or more has
            // a range above 0 and can be picked.
            if (range > pickRange) {
                pick = i;
                pickCh = ch;
                pickRange = range;
            }
        }
        if (pick < 0)
            break; // every box is a single colour bucket
        // A copy, because push_back below may move the vector's storage.
        Box box = boxes[pick];
        // Sorts within this box's range, so the ranges of the other boxes stay valid.
        std::sort(used.begin() + box.begin, used.begin() + box.end,
                  [&](int a, int b) { return channel(a, pickCh) < channel(b, pickCh); });
        quint64 total = 0;
        for (int i = box.begin; i < box.end; ++i)
            total += hist[used[i]].count;
        quint64 acc = 0;
        int split = box.begin + 1;
        // Cuts where half of the pixels, not half of the buckets, is reached: counts 1, 2, 3, 4
        // add up to 10, and 1 + 2 + 3 = 6 passes the half, leaving {1, 2, 3} and {4}. Stopping
        // before the last bucket keeps both parts non-empty.
        for (int i = box.begin; i < box.end - 1; ++i) {
            acc += hist[used[i]].count;
            split = i + 1;
            if (acc * 2 >= total)
                break;
        }
        boxes[pick] = {box.begin, split};
        boxes.push_back({split, box.end});
    }
    // The abandoned exact attempt left colours here. Its indices need no clearing, as the last
    // loop overwrites them.
    out.palette.clear();
    for (const Box& box : boxes) {
        quint64 n = 0, r = 0, g = 0, b = 0;
        for (int i = box.begin; i < box.end; ++i) {
            const Bucket& k = hist[used[i]];
            n += k.count;
            r += k.r;
            g += k.g;
            b += k.b;
        }
        // The mean over the box's pixels. n is above 0 because a box holds at least one bucket
        // from used.
        out.palette.append(qRgb(int(r / n), int(g / n), int(b / n)));
    }
    // Each bucket takes the palette colour nearest to its own mean.
    std::vector<uchar> map(hist.size(), 0);
    for (int bucket : used) {
        const Bucket& k = hist[bucket];
        const int r = int(k.r / k.count), g = int(k.g / k.count), b = int(k.b / k.count);
        // Squared RGB distance, at most 3 * 255 * 255 = 195075, which fits an int. On a tie the
        // lower index wins.
        int best = 0, bestDist = INT_MAX;
        for (int i = 0; i < int(out.palette.size()); ++i) {
            const int dr = qRed(out.palette[i]) - r, dg = qGreen(out.palette[i]) - g, db = qBlue(out.palette[i]) - b;
            const int d = dr * dr + dg * dg + db * db;
            if (d < bestDist) {
                bestDist = d;
                best = i;
            }
        }
        map[bucket] = uchar(best);
    }
    // Pixels of one bucket get the same index, so the distance search ran once per bucket, not
    // once per pixel.
    for (int y = 0; y < out.height; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < out.width; ++x)
            dst[qsizetype(y) * out.width + x] = map[bucketOf(line[x])];
    }
    return out;
}

QByteArray Encode(const QImage& image, ImageFormat format, QString* error)
{
    // The encoders count on at least one pixel; the EMF bounds, for example, end at w - 1 and h -
    // 1.
    if (image.isNull() || image.width() <= 0 || image.height() <= 0) {
        setError(error, QStringLiteral("There is no picture to save"));
        return QByteArray();
    }
    switch (format) {
    case ImageFormat::Bmp: return encodeWithQt(asRgb32(image), "bmp", error);
    case ImageFormat::Jpeg: return encodeWithQt(asRgb32(image), "jpeg", error);
    case ImageFormat::Png: return encodeWithQt(asRgb32(image), "png", error);
    case ImageFormat::Tiff: return encodeWithQt(asRgb32(image), "tiff", error);
    case ImageFormat::Gif: return encodeGif(image, error);
    case ImageFormat::Emf: return encodeEmf(image, error);
    case ImageFormat::Wmf: return encodeWmf(image, error);
    }
    // Reached when format holds a value outside the enumeration.
    setError(error, QStringLiteral("Unknown picture format"));
    return QByteArray();
}

// Encodes completely in memory first, so an encoding failure leaves the file at path as it was.
bool Write(const QImage& image, const QString& path, ImageFormat format, QString* error)
{
    QString why;
    const QByteArray bytes = Encode(image, format, &why);
    // Emptiness is the encoders' failure signal; why then holds the reason, which is wrapped in a
    // message naming the path.
    if (bytes.isEmpty()) {
        setError(error, QStringLiteral("The image could not be saved to %1: %2").arg(path, why));
        return false;
    }
    SafeFile file(path);
    file.write(bytes);
    // Commit reports failure by throwing IOError; it is turned into false and a text here, so
    // callers of Write handle one kind of error.
    try {
        file.Commit();
    } catch (const IOError&) {
        setError(error, QStringLiteral("The image could not be saved to %1: %2").arg(path, file.Reason()));
        return false;
    }
    return true;
}

} // namespace Platform::ImageExport
