// PNG files of the program's opaque images (graphs): 8-bit truecolour rows,
// each filtered against its left neighbour and deflated at zlib's fastest
// level, with the image's resolution. The general-purpose writer tries all
// five row filters on every row to pick the best; on a graph (white space,
// lines, text) the left neighbour alone compresses nearly as well and takes a
// fraction of the time. The pixels are the image's exactly.
#pragma once

#include <QByteArray>
#include <QImage>

namespace dravik {

// The PNG file of an opaque image (QImage::Format_RGB32); an empty array for
// any other format or a null image, which the caller then writes otherwise.
QByteArray EncodeOpaquePng(const QImage& image);

}  // namespace dravik
