#pragma once
// Small picture helpers shared by the background layering and the previews.
#include <QByteArray>
#include <QImage>

namespace kav::model {

// Makes exactly black pixels (0, 0, 0) transparent and leaves every other pixel as it is.
QImage KeyOutBlack(const QImage& content);
// The picture with every pixel's alpha multiplied by `factor` (0..1), rounded to nearest.
QImage MultiplyAlpha(const QImage& picture, double factor);
// The picture as PNG bytes.
QByteArray EncodePng(const QImage& image);

}  // namespace kav::model
