#pragma once
// A picture with alpha from a colour picture and a white-on-black mask of the same layout: each
// pixel's alpha is the red component of the mask pixel (its complement when inverted).
#include <QImage>

namespace kav::model {

QImage MaskCreatePNG(const QImage& colour, const QImage& mask, bool inverseMask = false);

}  // namespace kav::model
