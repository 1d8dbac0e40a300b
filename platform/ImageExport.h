#pragma once
#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>
#include <optional>

namespace Platform {

// The picture formats an exported image can be written in.
enum class ImageFormat { Bmp, Emf, Gif, Jpeg, Png, Tiff, Wmf };

namespace ImageExport {

// The format of a 1-based entry of the export filter
// (1 BMP, 2 EMF, 3 GIF, 4 JPEG, 5 PNG, 6 TIFF, 7 WMF); nullopt for any other entry.
std::optional<ImageFormat> FormatFromFilterIndex(int index);

// A short name of the format ("BMP", "EMF", ...), for messages.
QString FormatName(ImageFormat format);

// Encodes a raster picture; an empty result (with error set) when that failed.
// EMF and WMF are metafiles holding the picture as one device-independent bitmap.
QByteArray Encode(const QImage& image, ImageFormat format, QString* error = nullptr);

// Encodes and writes the picture under `path` in the given format, whatever the name's
// extension. The file appears only once it is complete: a failure leaves no partial file and
// an existing file untouched. False with a message in `error` when it failed.
bool Write(const QImage& image, const QString& path, ImageFormat format, QString* error = nullptr);

// Reduces a picture to at most `maxColors` colours (2 to 256): the palette and one index per
// pixel, rows top to bottom. Exact when the picture has no more colours than that.
struct IndexedImage {
    int width = 0;
    int height = 0;
    QList<QRgb> palette;
    QByteArray indices; // width * height bytes
};
IndexedImage Quantize(const QImage& image, int maxColors = 256);

} // namespace ImageExport
} // namespace Platform
