#include "components/png_image_painter.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#if DRAVIK_HAVE_ZLIB
#include <zlib.h>
#endif

namespace dravik {

namespace {

constexpr std::string_view kPngSignature{"\x89PNG\r\n\x1a\n", 8};
constexpr char kFilterSub = 1;        // each byte less the same byte of the pixel to its left
constexpr int kBytesPerPixel = 3;     // red, green, blue
constexpr int kFastestDeflate = 1;    // zlib level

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

// One row as PNG stores it before compression: a filter byte, then the row's
// bytes less those of the pixel to the left. A byte's difference modulo 256
// depends only on the low eight bits of both values, so each channel is
// taken by a shift alone. Returns the end of the row written.
unsigned char* filterRow(const QRgb* line, int width, unsigned char* out)
{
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
    return out;
}

qsizetype filteredRowBytes(const QImage& image) { return 1 + static_cast<qsizetype>(image.width()) * kBytesPerPixel; }

#if DRAVIK_HAVE_ZLIB

// Rows filtered and handed to deflate at once: the filtered image is never
// whole in memory. A graph's filtered rows would take about 370 kB of fresh
// memory, whose first touch costs the system more than the filtering itself.
constexpr int kRowsPerBand = 16;

// The zlib stream of the filtered rows, as one call of compress2 at the same
// level makes it: deflate's output depends on the input's bytes, not on how
// they are handed to it. Empty when zlib fails.
QByteArray deflatedRows(const QImage& image)
{
    const qsizetype rowBytes = filteredRowBytes(image);
    const auto total = static_cast<uLong>(rowBytes * image.height());
    z_stream stream{};
    if (deflateInit(&stream, kFastestDeflate) != Z_OK)
        return {};
    // Room for the worst case: deflate never has to stop for output space.
    QByteArray compressed(static_cast<qsizetype>(deflateBound(&stream, total)), Qt::Uninitialized);
    stream.next_out = reinterpret_cast<Bytef*>(compressed.data());
    stream.avail_out = static_cast<uInt>(compressed.size());
    std::vector<unsigned char> band(static_cast<std::size_t>(rowBytes) * kRowsPerBand);
    int status = Z_OK;
    for (int y = 0; y < image.height() && status == Z_OK; y += kRowsPerBand) {
        const int rows = std::min(kRowsPerBand, image.height() - y);
        unsigned char* out = band.data();
        for (int r = 0; r < rows; ++r)
            out = filterRow(reinterpret_cast<const QRgb*>(image.constScanLine(y + r)), image.width(), out);
        stream.next_in = band.data();
        stream.avail_in = static_cast<uInt>(out - band.data());
        status = deflate(&stream, y + rows == image.height() ? Z_FINISH : Z_NO_FLUSH);
    }
    const bool complete = status == Z_STREAM_END;
    const auto written = static_cast<qsizetype>(stream.total_out);
    deflateEnd(&stream);
    if (!complete)
        return {};
    compressed.truncate(written);
    return compressed;
}

#else

// Without zlib's own interface, Qt's: the filtered image whole, deflated in
// one call (the same bytes).
QByteArray deflatedRows(const QImage& image)
{
    const qsizetype rowBytes = filteredRowBytes(image);
    QByteArray rows(rowBytes * image.height(), Qt::Uninitialized);
    auto* out = reinterpret_cast<unsigned char*>(rows.data());
    for (int y = 0; y < image.height(); ++y)
        out = filterRow(reinterpret_cast<const QRgb*>(image.constScanLine(y)), image.width(), out);
    constexpr std::size_t kLengthPrefix = 4;  // qCompress puts the uncompressed size before the zlib stream
    const QByteArray compressed = qCompress(rows, kFastestDeflate);
    if (compressed.size() <= static_cast<qsizetype>(kLengthPrefix))
        return {};
    return compressed.sliced(static_cast<qsizetype>(kLengthPrefix));
}

#endif

}  // namespace

QByteArray EncodeOpaquePng(const QImage& image)
{
    if (image.isNull() || image.format() != QImage::Format_RGB32)
        return {};
    const QByteArray compressed = deflatedRows(image);
    if (compressed.isEmpty())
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
    appendChunk(png, crc, "IDAT", compressed.constData(), compressed.size());
    appendChunk(png, crc, "IEND", nullptr, 0);
    return png;
}

}  // namespace dravik
