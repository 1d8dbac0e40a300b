/*
 * Writes small generated pictures in seven image formats and reads the files back to compare size
 * and pixels. Qt's own readers decode the bitmap formats, while decodeEmf and decodeWmf walk the
 * metafile records by hand and pass the embedded bitmap to decodeDib. The remaining tests cover
 * the filter index mapping, the quality of a reduced palette, and failed writes, which must report
 * an error and keep an existing file as it was. Each test that writes works in its own temporary
 * folder, so exact file listings can be checked.
 */
#include "ImageExport.h"
#include "TestUtil.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

using namespace Platform;

namespace {

// A small picture with a few flat colours, like a graph.
QImage flatPicture(int w = 37, int h = 23)
{
    // The picture has no symmetry, so a flipped or shifted result can't compare equal. At 37 x 23
    // the columns 0 to 11 are red and the rows from 12 down are blue to their right; one green and
    // one black pixel mark opposite corners.
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::white);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (x < w / 3)
                img.setPixel(x, y, qRgb(200, 10, 10));
            else if (y > h / 2)
                img.setPixel(x, y, qRgb(10, 10, 200));
        }
    img.setPixel(0, 0, qRgb(0, 255, 0));
    img.setPixel(w - 1, h - 1, qRgb(0, 0, 0));
    return img;
}

// A picture of far more than 256 colours.
QImage gradientPicture(int w = 64, int h = 64)
{
    QImage img(w, h, QImage::Format_RGB32);
    // Red follows x and green follows y, so the 64 x 64 default gives 4096 different colours. The
    // largest channel value is 63 * 4 = 252, so none wraps.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y, qRgb(x * 4, y * 4, (x + y) * 2));
    return img;
}

quint32 u32(const QByteArray& b, qsizetype at) { return qFromLittleEndian<quint32>(b.constData() + at); }
qint32 i32(const QByteArray& b, qsizetype at) { return qFromLittleEndian<qint32>(b.constData() + at); }
quint16 u16(const QByteArray& b, qsizetype at) { return qFromLittleEndian<quint16>(b.constData() + at); }

// Decodes a bottom-up 24-bit DIB (header at `bmi`, pixels at `bits`).
QImage decodeDib(const QByteArray& b, qsizetype bmi, qsizetype bits)
{
    const int w = i32(b, bmi + 4);
    const int h = i32(b, bmi + 8);
    // A positive height means the rows are stored bottom-up; a top-down bitmap has a negative
    // height and gives a null image here.
    if (u16(b, bmi + 14) != 24 || w <= 0 || h <= 0)
        return QImage();
    // Rows are padded to a multiple of 4 bytes: a width of 37 needs 111 bytes and takes 112.
    const int stride = (w * 3 + 3) & ~3;
    if (bits + qsizetype(stride) * h > b.size())
        return QImage();
    // Uses the same pixel format as flatPicture, because QImage's == treats images of different
    // formats as unequal.
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y) {
        // The last stored row is the top of the picture, hence h - 1 - y. Each pixel is stored as
        // blue, green, red, so the indices run backwards in qRgb.
        const uchar* row = reinterpret_cast<const uchar*>(b.constData() + bits + qsizetype(h - 1 - y) * stride);
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y, qRgb(row[3 * x + 2], row[3 * x + 1], row[3 * x]));
    }
    return img;
}

// Walks an enhanced metafile's records and gives back the picture of its StretchDIBits record.
QImage decodeEmf(const QByteArray& b, QString* why)
{
    // The size test comes first so that the reads at offsets 40 and 48 stay inside the array.
    if (b.size() < 88 || u32(b, 0) != 1 || u32(b, 40) != 0x464D4520) {
        *why = "no EMF header";
        return QImage();
    }
    if (u32(b, 48) != quint32(b.size())) {
        *why = "header byte count differs from file size";
        return QImage();
    }
    QImage picture;
    qsizetype at = 0;
    quint32 last = 0;
    while (at + 8 <= b.size()) {
        const quint32 type = u32(b, at), size = u32(b, at + 4);
        // A record holds at least its type and size, which is 8 bytes. Without the lower bound a
        // size of 0 would leave `at` in place and the loop would never end.
        if (size < 8 || at + size > quint32(b.size())) {
            *why = "bad record size";
            return QImage();
        }
        // Both offsets in the record, to the bitmap header and to the pixels, count from the start
        // of the record, so `at` is added to each.
        if (type == 81) // EMR_STRETCHDIBITS
            picture = decodeDib(b, at + u32(b, at + 48), at + u32(b, at + 56));
        // Remembered so that the walk can tell afterwards whether the end-of-file record really
        // came last.
        last = type;
        at += size;
    }
    if (last != 14) {
        *why = "no end-of-file record";
        return QImage();
    }
    return picture;
}

// Walks a placeable Windows metafile and gives back the picture of its StretchDIB record.
QImage decodeWmf(const QByteArray& b, QString* why, QRect* placeableBox)
{
    if (b.size() < 40 || u32(b, 0) != 0x9AC6CDD7) {
        *why = "no placeable header";
        return QImage();
    }
    *placeableBox = QRect(QPoint(qint16(u16(b, 6)), qint16(u16(b, 8))),
                          QPoint(qint16(u16(b, 10)) - 1, qint16(u16(b, 12)) - 1));
    // The placeable header takes 22 bytes, and the ordinary metafile header starts right behind
    // it.
    const qsizetype header = 22;
    if (u16(b, header) != 1 || u16(b, header + 2) != 9) {
        *why = "no metafile header";
        return QImage();
    }
    // The size field counts 16-bit words and leaves out the placeable header, so it is doubled and
    // the 22 bytes are added before comparing.
    if (u32(b, header + 6) * 2 + header != quint32(b.size())) {
        *why = "header size differs from file size";
        return QImage();
    }
    QImage picture;
    qsizetype at = header + 18;
    quint16 last = 0xffff;
    while (at + 6 <= b.size()) {
        // Record sizes are in 16-bit words too. The smallest record is 3 words, a 4-byte size and
        // a 2-byte function, which gives the lower bound of 6 below.
        const quint32 size = u32(b, at) * 2;
        const quint16 function = u16(b, at + 4);
        if (size < 6 || at + size > quint32(b.size())) {
            *why = "bad record size";
            return QImage();
        }
        if (function == 0x0F43) { // META_STRETCHDIB
            // Skips the 6-byte record head and 22 bytes of parameters. The bitmap header begins
            // with its own length, so adding that length finds the pixels; a 24-bit bitmap needs
            // no colour table between them.
            const qsizetype dib = at + 6 + 22;
            picture = decodeDib(b, dib, dib + u32(b, dib));
        }
        last = function;
        at += size;
    }
    if (last != 0) {
        *why = "no end-of-file record";
        return QImage();
    }
    return picture;
}

} // namespace

TEST(ImageExport, FilterEntriesNameTheSevenFormats)
{
    const ImageFormat want[] = {ImageFormat::Bmp, ImageFormat::Emf, ImageFormat::Gif, ImageFormat::Jpeg,
                                ImageFormat::Png, ImageFormat::Tiff, ImageFormat::Wmf};
    // Filter indices count from 1, so entry i of the filter is want[i - 1], and both 0 and 8 must
    // give an empty result.
    for (int i = 1; i <= 7; ++i)
        EXPECT_EQ(ImageExport::FormatFromFilterIndex(i), want[i - 1]) << i;
    EXPECT_FALSE(ImageExport::FormatFromFilterIndex(0));
    EXPECT_FALSE(ImageExport::FormatFromFilterIndex(8));
}

TEST(ImageExport, EachFormatWritesItsOwnMagicAndDecodesToThePicture)
{
    QTemporaryDir dir;
    const QImage src = flatPicture();
    struct Case {
        ImageFormat format;
        QByteArray magic;
        bool lossless;
    };
    // GIF can count as lossless here because the picture has only five colours, which fit its
    // palette. JPEG is held to the size alone.
    const Case cases[] = {
        {ImageFormat::Bmp, "BM", true},
        {ImageFormat::Jpeg, "\xFF\xD8\xFF", false},
        {ImageFormat::Png, "\x89PNG\r\n\x1A\n", true},
        {ImageFormat::Tiff, QByteArray(), true},
        {ImageFormat::Gif, "GIF8", true},
    };
    for (const Case& c : cases) {
        // the name's extension does not choose the format
        const QString path = dir.filePath("picture-" + ImageExport::FormatName(c.format) + ".png");
        QString error;
        ASSERT_TRUE(ImageExport::Write(src, path, c.format, &error)) << error.toStdString();
        const QByteArray bytes = TestUtil::readBytes(path);
        // TIFF may be written in either byte order, so two marks are accepted. The MM form has a
        // zero as its third byte and needs the explicit length, or the text would end after two
        // characters.
        if (c.format == ImageFormat::Tiff)
            EXPECT_TRUE(bytes.startsWith("II*\0") || bytes.startsWith(QByteArray("MM\0*", 4)));
        else
            EXPECT_TRUE(bytes.startsWith(c.magic)) << ImageExport::FormatName(c.format).toStdString();
        QImage back;
        ASSERT_TRUE(back.loadFromData(bytes)) << ImageExport::FormatName(c.format).toStdString();
        EXPECT_EQ(back.size(), src.size());
        if (c.lossless) {
            const QImage b32 = back.convertToFormat(QImage::Format_RGB32);
            for (int y = 0; y < src.height(); ++y)
                for (int x = 0; x < src.width(); ++x)
                    ASSERT_EQ(b32.pixel(x, y), src.pixel(x, y))
                        << ImageExport::FormatName(c.format).toStdString() << " at " << x << "," << y;
        }
    }
}

TEST(ImageExport, MetafilesHoldThePictureAsOneBitmap)
{
    QTemporaryDir dir;
    const QImage src = flatPicture();
    QString error, why;

    const QString emf = dir.filePath("graph.bmp");
    ASSERT_TRUE(ImageExport::Write(src, emf, ImageFormat::Emf, &error)) << error.toStdString();
    const QImage fromEmf = decodeEmf(TestUtil::readBytes(emf), &why);
    ASSERT_FALSE(fromEmf.isNull()) << why.toStdString();
    EXPECT_EQ(fromEmf, src);

    const QString wmf = dir.filePath("graph.wmf");
    ASSERT_TRUE(ImageExport::Write(src, wmf, ImageFormat::Wmf, &error)) << error.toStdString();
    QRect box;
    const QImage fromWmf = decodeWmf(TestUtil::readBytes(wmf), &why, &box);
    ASSERT_FALSE(fromWmf.isNull()) << why.toStdString();
    EXPECT_EQ(fromWmf, src);
    // decodeWmf takes 1 off the right and bottom edges because a QRect built from two points
    // includes both; edges 0 and 37 thus give a width of 37.
    EXPECT_EQ(box.size(), src.size());
}

TEST(ImageExport, GifOfManyColoursKeepsAClosePalette)
{
    const QImage src = gradientPicture();
    const ImageExport::IndexedImage q = ImageExport::Quantize(src, 256);
    EXPECT_LE(q.palette.size(), 256);
    // The lower bound catches a quantizer that meets the limit by using only a few colours.
    EXPECT_GT(q.palette.size(), 128);
    double error = 0;
    for (int y = 0; y < src.height(); ++y)
        for (int x = 0; x < src.width(); ++x) {
            const QRgb a = src.pixel(x, y);
            // The cast keeps an index above 127 from turning negative if the element is a signed
            // char.
            const QRgb b = q.palette[uchar(q.indices[y * src.width() + x])];
            error += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
        }
    // The sum covers three channels, so an average of 12 per pixel is about 4 per channel.
    EXPECT_LT(error / (src.width() * src.height()), 12.0);

    QTemporaryDir dir;
    const QString path = dir.filePath("g.gif");
    QString why;
    ASSERT_TRUE(ImageExport::Write(src, path, ImageFormat::Gif, &why)) << why.toStdString();
    QImage back(path);
    EXPECT_EQ(back.size(), src.size());
}

TEST(ImageExport, FailureReportsAndLeavesNoFile)
{
    QTemporaryDir dir;
    const QImage src = flatPicture();
    // The parent folder doesn't exist, so the output can't be created in any format, and the
    // message has to name the path.
    for (int i = 1; i <= 7; ++i) {
        const ImageFormat f = *ImageExport::FormatFromFilterIndex(i);
        QString error;
        const QString path = dir.filePath("missing-folder/x.img");
        EXPECT_FALSE(ImageExport::Write(src, path, f, &error));
        EXPECT_TRUE(error.contains(path)) << error.toStdString();
        EXPECT_FALSE(QFile::exists(path));
    }

    // an encoder failure leaves the old file as it was and no scratch file beside it
    const QString old = dir.filePath("old.png");
    ASSERT_TRUE(TestUtil::writeBytes(old, "keep me"));
    QString error;
    EXPECT_FALSE(ImageExport::Write(QImage(), old, ImageFormat::Png, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(TestUtil::readBytes(old), QByteArray("keep me"));
    // Metafile coordinates are signed 16-bit numbers with a maximum of 32767, so a width of 40000
    // has to be refused, and the message must give that width.
    EXPECT_FALSE(ImageExport::Write(QImage(40000, 2, QImage::Format_RGB32), old, ImageFormat::Wmf, &error));
    EXPECT_TRUE(error.contains("40000")) << error.toStdString();
    EXPECT_EQ(TestUtil::readBytes(old), QByteArray("keep me"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"old.png"});
}

TEST(ImageExport, AFullDiskFailsEveryFormatAndKeepsTheOldPicture)
{
    QTemporaryDir dir;
    const QString old = dir.filePath("old.img");
    ASSERT_TRUE(TestUtil::writeBytes(old, "keep me"));
    const QImage src = flatPicture();
    for (int i = 1; i <= 7; ++i) {
        const ImageFormat f = *ImageExport::FormatFromFilterIndex(i);
        SCOPED_TRACE(i);
        // Encoding in memory first tells how long the file would be, so the limit can be set to
        // half of it and the write must run out partway.
        const qsizetype size = ImageExport::Encode(src, f).size();
        ASSERT_GT(size, 16);
        QString error;
        bool written;
        {
            // The limit lives only for this block, so it is gone before the checks below run.
            TestUtil::FileSizeLimit full(rlim_t(size / 2));
            written = ImageExport::Write(src, old, f, &error);
        }
        EXPECT_FALSE(written);
        EXPECT_TRUE(error.contains(old)) << error.toStdString();
        EXPECT_EQ(TestUtil::readBytes(old), QByteArray("keep me"));
        EXPECT_EQ(TestUtil::filesIn(dir.path()), QStringList{"old.img"});
    }
}
