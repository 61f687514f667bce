#pragma once
// Turning a picture by any angle about its centre into the bounding box of the turned picture,
// nearest pixel, with a background colour where the turned picture does not reach.
#include <QImage>

namespace kav::layers {

// Positive angles (degrees) turn counter-clockwise, so -90 is a quarter turn clockwise. The angle is
// reduced to (-360, 360); sine and cosine are taken in 16.16 fixed point.
QImage CreateRotatedBitmap(const QImage& Bitmap, double Angle, QRgb bgColor);

}  // namespace kav::layers
