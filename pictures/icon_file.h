// SPDX-License-Identifier: GPL-3.0-or-later
// The program icon in 16 colours: the standard VGA palette, reduction of a picture to it,
// the icon's other sizes made from its 32x32 picture, and the Windows .ico file that holds
// such pictures.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QRgb>
#include <array>

namespace pictures {

// The sixteen colours of the Windows VGA palette, in their standard order.
extern const std::array<QRgb, 16> kVgaPalette;

// The sizes of the icon besides its 32x32 original, as the desktops ask for them.
inline constexpr std::array<int, 4> kExtraIconSizes = {16, 24, 48, 256};

// Each pixel of picture to its nearest palette colour, or fully transparent where the
// pixel is less than half opaque.
QImage ReduceToVgaPalette(const QImage& picture);

// The 32x32 icon at size pixels, in its own colours: a whole multiple of 32 turns each pixel
// into a square block; any other size takes the Scale3x enlargement (the stair-steps of
// slanted edges smoothed) and keeps, for each pixel, the colour that covers most of its
// square there, so outlines and thin lines stay one pixel wide and unbroken.
QImage IconAtSize(const QImage& icon, int size);

// A .ico file holding one 4-bit image of each icon (which must use palette colours and
// full transparency only, and be at most 256 pixels wide): the palette, the colour
// indices and the transparency mask of each.
QByteArray IcoFile16(const QList<QImage>& icons);

}  // namespace pictures
