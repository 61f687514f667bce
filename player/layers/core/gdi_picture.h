#pragma once
// Picture composing of the layers: turning by a rotation code and drawing a picture at an opacity
// into a picture of the layer's size, saved as PNG for texture creation.
#include <QByteArray>
#include <QImage>

namespace kav::layers {

// Turns a picture by a rotation code: 0 none, 1 half turn, 2 by 90 degrees clockwise, 3 by 270
// degrees clockwise; other codes leave it unchanged.
QImage RotatePicture(const QImage& source, int rotate);

// Opacity factor of an alpha in whole percent, rounded to two decimals.
double AlphaFactor(int b_Alpha);

enum class PictureBackground {
    OpaqueBlack,  // the picture is drawn over opaque black
    KeyBlack,     // black pixels of the result become transparent
};

// The source turned by `rotate`, stretched over B_Width x B_height at b_Alpha percent, over opaque
// black or with black keyed out. Null for a null source or an empty size.
QImage ComposeGDIPicture(const QImage& source, int rotate, int b_Alpha, int B_Width, int B_height,
                         PictureBackground background);

// SetBMP_GDIPicture of the picture layers: ComposeGDIPicture as PNG bytes (empty when null).
QByteArray SetBMP_GDIPicture(const QImage& source, int rotate, int b_Alpha, int B_Width, int B_height,
                             PictureBackground background);

// The same from an encoded picture (not turned); empty bytes when it cannot be read.
QByteArray SetBMP_GDIstream(const QByteArray& encoded, int b_Alpha, int B_Width, int B_height,
                            PictureBackground background);

QByteArray EncodePng(const QImage& image);

}  // namespace kav::layers
