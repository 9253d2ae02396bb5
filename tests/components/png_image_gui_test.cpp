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

}  // namespace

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
