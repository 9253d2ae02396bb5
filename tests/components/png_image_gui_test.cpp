// The quick PNG encoding of the program's opaque images: read back by Qt's
// own reader, every pixel and the resolution are the image's.
#include "components/png_image_painter.h"

#include "tests/gui_test_support.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <cstdint>
#include <random>
#include <string>

namespace dravik {
namespace {

QImage opaqueImage(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

// The data of the file's one IDAT chunk (empty when there is none).
QByteArray imageData(const QByteArray& png)
{
    const qsizetype type = png.indexOf("IDAT");
    if (type < 4)
        return {};
    const auto* lengthBytes = reinterpret_cast<const unsigned char*>(png.constData() + type - 4);
    const qsizetype length = (qsizetype{lengthBytes[0]} << 24) | (qsizetype{lengthBytes[1]} << 16) |
                             (qsizetype{lengthBytes[2]} << 8) | qsizetype{lengthBytes[3]};
    return png.mid(type + 4, length);
}

// The zlib stream a single deflate call at the fastest level makes of the
// same rows: a PNG file of the same image is the same bytes, whoever wrote it.
QByteArray deflatedInOneCall(const QByteArray& stream, qsizetype rowsBytes)
{
    QByteArray prefixed(4, '\0');  // qUncompress and qCompress carry the size in front
    prefixed[0] = static_cast<char>(rowsBytes >> 24);
    prefixed[1] = static_cast<char>(rowsBytes >> 16);
    prefixed[2] = static_cast<char>(rowsBytes >> 8);
    prefixed[3] = static_cast<char>(rowsBytes);
    const QByteArray rows = qUncompress(prefixed + stream);
    if (rows.size() != rowsBytes)
        return {};
    return qCompress(rows, 1).mid(4);
}

}  // namespace

// The rows are filtered and deflated a band at a time; the stream must be the
// one a single call over the whole filtered image gives, band edges or not.
TEST(PngImage, RowsDeflatedBandByBandAreTheStreamOfOneCall)
{
    struct Case {
        int width;
        int height;
    };
    // Heights around the band of 16 rows; widths from one pixel to a graph's.
    const Case cases[] = {{1, 1}, {3, 15}, {5, 16}, {7, 17}, {61, 33}, {432, 288}, {1000, 47}};
    std::mt19937 random(7);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        QImage image = opaqueImage(c.width, c.height);
        {
            // Runs of one colour (long matches) and noise (literals).
            QPainter painter(&image);
            painter.setPen(QPen(Qt::darkBlue, 3));
            painter.drawLine(0, 0, c.width, c.height);
        }
        for (int y = 0; y < c.height; y += 3)
            for (int x = y % 5; x < c.width; x += 7)
                image.setPixel(x, y, static_cast<QRgb>(random()) | 0xFF000000U);
        const QByteArray stream = imageData(EncodeOpaquePng(image));
        ASSERT_FALSE(stream.isEmpty());
        const qsizetype rowsBytes = static_cast<qsizetype>(c.height) * (1 + 3 * static_cast<qsizetype>(c.width));
        EXPECT_EQ(stream, deflatedInOneCall(stream, rowsBytes));
    }
}

TEST(PngImage, ReadBackTheImagesPixelsAndResolution)
{
    struct Case {
        const char* name;
        QImage image;
    };
    std::vector<Case> cases;
    cases.push_back({"one pixel", opaqueImage(1, 1)});
    // Every byte value against every left neighbour, on an odd width.
    QImage ramp = opaqueImage(257, 3);
    for (int y = 0; y < ramp.height(); ++y)
        for (int x = 0; x < ramp.width(); ++x)
            ramp.setPixel(x, y, qRgb((x * 7 + y) & 0xFF, (255 - x) & 0xFF, (x * x) & 0xFF));
    cases.push_back({"ramps", ramp});
    QImage noise = opaqueImage(61, 47);
    std::mt19937 random(12);
    for (int y = 0; y < noise.height(); ++y)
        for (int x = 0; x < noise.width(); ++x)
            noise.setPixel(x, y, static_cast<QRgb>(random()) | 0xFF000000U);
    cases.push_back({"noise", noise});
    // A drawing as the graphs are: antialiased lines and text on white.
    QImage drawing = opaqueImage(432, 288);
    {
        QPainter painter(&drawing);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(Qt::darkRed, 2));
        painter.drawEllipse(40, 30, 300, 200);
        painter.drawText(60, 260, QStringLiteral("LOAD (TONS) 0.1 1.5"));
    }
    drawing.setDotsPerMeterX(3780);
    drawing.setDotsPerMeterY(11811);
    cases.push_back({"drawing at two resolutions", drawing});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray png = EncodeOpaquePng(c.image);
        ASSERT_FALSE(png.isEmpty());
        QImage read;
        ASSERT_TRUE(read.loadFromData(png, "PNG"));
        EXPECT_EQ(test::FirstPixelDifference(c.image, read), "");
        EXPECT_FALSE(read.hasAlphaChannel());
        EXPECT_EQ(c.image.dotsPerMeterX(), read.dotsPerMeterX());
        EXPECT_EQ(c.image.dotsPerMeterY(), read.dotsPerMeterY());
    }
}

TEST(PngImage, ImagesWithTransparencyOrNoneAreLeftToTheGeneralWriter)
{
    QImage withAlpha(8, 8, QImage::Format_ARGB32);
    withAlpha.fill(Qt::transparent);
    EXPECT_TRUE(EncodeOpaquePng(withAlpha).isEmpty());
    EXPECT_TRUE(EncodeOpaquePng(QImage()).isEmpty());
    EXPECT_TRUE(EncodeOpaquePng(QImage(8, 8, QImage::Format_Indexed8)).isEmpty());
}

}  // namespace dravik
