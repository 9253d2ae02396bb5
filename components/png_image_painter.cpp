#include "components/png_image_painter.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace dravik {

namespace {

constexpr std::string_view kPngSignature{"\x89PNG\r\n\x1a\n", 8};
constexpr char kFilterSub = 1;        // each byte less the same byte of the pixel to its left
constexpr int kBytesPerPixel = 3;     // red, green, blue
constexpr int kFastestDeflate = 1;    // zlib level
constexpr std::size_t kLengthPrefix = 4;  // qCompress puts the uncompressed size before the zlib stream

// CRC-32 of the PNG chunks (ISO 3309, the polynomial 0xEDB88320 reflected).
class Crc32 {
public:
    Crc32()
    {
        for (std::uint32_t n = 0; n < table_.size(); ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1U) != 0 ? 0xEDB88320U ^ (c >> 1) : c >> 1;
            table_[n] = c;
        }
    }
    std::uint32_t of(const char* data, std::size_t size) const
    {
        std::uint32_t c = 0xFFFFFFFFU;
        for (std::size_t i = 0; i < size; ++i)
            c = table_[(c ^ static_cast<unsigned char>(data[i])) & 0xFFU] ^ (c >> 8);
        return c ^ 0xFFFFFFFFU;
    }

private:
    std::array<std::uint32_t, 256> table_{};
};

void appendBigEndian(QByteArray& out, std::uint32_t value)
{
    out.append(static_cast<char>(value >> 24));
    out.append(static_cast<char>(value >> 16));
    out.append(static_cast<char>(value >> 8));
    out.append(static_cast<char>(value));
}

// Length, type, data and the CRC of type and data.
void appendChunk(QByteArray& out, const Crc32& crc, const char* type, const char* data, qsizetype size)
{
    appendBigEndian(out, static_cast<std::uint32_t>(size));
    const qsizetype typeAt = out.size();
    out.append(type, 4);
    out.append(data, size);
    appendBigEndian(out, crc.of(out.constData() + typeAt, static_cast<std::size_t>(size + 4)));
}

// The rows as PNG stores them before compression: a filter byte, then the
// row's bytes less those of the pixel to the left. A byte's difference modulo
// 256 depends only on the low eight bits of both values, so each channel is
// taken by a shift alone.
QByteArray filteredRows(const QImage& image)
{
    const int width = image.width();
    const qsizetype rowBytes = 1 + static_cast<qsizetype>(width) * kBytesPerPixel;
    QByteArray rows(rowBytes * image.height(), Qt::Uninitialized);
    auto* out = reinterpret_cast<unsigned char*>(rows.data());
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        *out++ = kFilterSub;
        QRgb left = 0;  // black left of the first pixel
        for (int x = 0; x < width; ++x) {
            const QRgb pixel = line[x];
            out[0] = static_cast<unsigned char>((pixel >> 16) - (left >> 16));  // red
            out[1] = static_cast<unsigned char>((pixel >> 8) - (left >> 8));    // green
            out[2] = static_cast<unsigned char>(pixel - left);                  // blue
            out += kBytesPerPixel;
            left = pixel;
        }
    }
    return rows;
}

}  // namespace

QByteArray EncodeOpaquePng(const QImage& image)
{
    if (image.isNull() || image.format() != QImage::Format_RGB32)
        return {};
    const QByteArray compressed = qCompress(filteredRows(image), kFastestDeflate);
    if (compressed.size() <= static_cast<qsizetype>(kLengthPrefix))
        return {};
    static const Crc32 crc;
    QByteArray png(kPngSignature.data(), static_cast<qsizetype>(kPngSignature.size()));
    QByteArray header;
    appendBigEndian(header, static_cast<std::uint32_t>(image.width()));
    appendBigEndian(header, static_cast<std::uint32_t>(image.height()));
    header.append(char{8});  // bits per sample
    header.append(char{2});  // truecolour
    header.append(3, char{0});  // deflate, adaptive filtering, no interlace
    appendChunk(png, crc, "IHDR", header.constData(), header.size());
    if (image.dotsPerMeterX() > 0 && image.dotsPerMeterY() > 0) {
        QByteArray resolution;
        appendBigEndian(resolution, static_cast<std::uint32_t>(image.dotsPerMeterX()));
        appendBigEndian(resolution, static_cast<std::uint32_t>(image.dotsPerMeterY()));
        resolution.append(char{1});  // per metre
        appendChunk(png, crc, "pHYs", resolution.constData(), resolution.size());
    }
    appendChunk(png, crc, "IDAT", compressed.constData() + kLengthPrefix,
                compressed.size() - static_cast<qsizetype>(kLengthPrefix));
    appendChunk(png, crc, "IEND", nullptr, 0);
    return png;
}

}  // namespace dravik
