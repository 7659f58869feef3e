// SPDX-License-Identifier: GPL-3.0-or-later
// An animated GIF made frame by frame with giflib, in memory piece by piece: the caller takes
// the bytes of each call and writes them on (TSaveStream), so that a long clip never stands
// whole in memory.
//
// A frame is stored as the rectangle around what differs from the picture shown so far, its
// unchanged pixels transparent, with a colour table of its own, and it leaves the picture in
// place for the next one: what a decoder shows is each frame itself, to the pixel, while the
// pixels sent have at most 255 colours (256 where none is transparent). A frame with more
// sends its most frequent colours exact and each other pixel in the nearest of them. The
// next frame is compared with the picture shown, not with the frame before, so such a pixel
// is sent again in its own colour as soon as a frame has room for it.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

struct GifFileType;

namespace platform {

class TGifEncoder {
 public:
  TGifEncoder() = default;
  ~TGifEncoder();
  TGifEncoder(const TGifEncoder&) = delete;
  TGifEncoder& operator=(const TGifEncoder&) = delete;

  // The start of the file: a screen of size (at most 65535 pixels each way), its frames played
  // in a loop. Each call is false on failure, with the reason in Error().
  bool Begin(QSize size);
  // A frame of the screen's size (alpha plays no part), standing delay hundredths of a second.
  bool AddFrame(const QImage& frame, int delayCentiseconds);
  // The end of the file.
  bool End();

  // The bytes made since the last call.
  QByteArray TakeBytes();
  QString Error() const { return error_; }
  // Pixels of the last frame shown in another colour than their own (0: the frame is exact).
  qint64 InexactPixels() const { return inexactPixels_; }

 private:
  bool Fail(int giflibError);
  void Close();

  GifFileType* gif_ = nullptr;
  QByteArray bytes_;
  QImage shown_;  // the picture a decoder shows after the frames so far
  bool anyFrame_ = false;
  qint64 inexactPixels_ = 0;
  QString error_;
};

}  // namespace platform
