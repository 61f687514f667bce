#pragma once
// The picture a layer shows in place of a file it cannot read: black, with a short white text in
// "Tahoma" at 9 points at the top left corner.
#include <QImage>
#include <QString>

namespace kav::layers {

QImage ErrorPicture(int width, int height, const QString& text);

}  // namespace kav::layers
