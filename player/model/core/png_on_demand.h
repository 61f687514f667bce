#pragma once
// A picture an element draws again and again (a clock each second) with its PNG, which is encoded
// only when someone asks for it: the player takes the picture itself, previews and tests the PNG.
// Used by one thread at a time, as its element is.
#include <QByteArray>
#include <QImage>

namespace kav::model {

class PngOnDemand {
  public:
    // A freshly drawn picture; its PNG is made on the next Png().
    void SetImage(QImage image);
    // A picture composed as PNG: the bytes as given, the picture their decoded copy (the previous
    // picture stays when they cannot be read).
    void SetPng(QByteArray png);

    const QImage& Image() const { return image_; }
    const QByteArray& Png() const;

  private:
    QImage image_;
    mutable QByteArray png_;
    mutable bool pngStale_ = false;  // png_ is not yet made from image_
};

}  // namespace kav::model
