// The program icon in 16 colours: the standard VGA palette, reduction of a picture to it,
// and the Windows .ico file that holds such a picture.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QRgb>
#include <array>

namespace pictures {

// The sixteen colours of the Windows VGA palette, in their standard order.
extern const std::array<QRgb, 16> kVgaPalette;

// Each pixel of picture to its nearest palette colour, or fully transparent where the
// pixel is less than half opaque.
QImage ReduceToVgaPalette(const QImage& picture);

// A .ico file holding one 4-bit image of icon (which must use palette colours and full
// transparency only): the palette, the colour indices and the transparency mask.
QByteArray IcoFile16(const QImage& icon);

}  // namespace pictures
