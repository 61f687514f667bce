#pragma once
// Pixel checks shared by the picture tests.
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QRect>
#include <cstdlib>
#include <string>

namespace kav::model::testing {

// True when every channel differs by at most `tolerance`.
inline bool Near(QColor a, QColor b, int tolerance) {
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance && std::abs(a.alpha() - b.alpha()) <= tolerance;
}

inline std::string Describe(QColor c) {
    return "rgba(" + std::to_string(c.red()) + "," + std::to_string(c.green()) + "," +
           std::to_string(c.blue()) + "," + std::to_string(c.alpha()) + ")";
}

// A picture of one colour.
inline QImage Solid(int width, int height, QColor colour, QImage::Format format = QImage::Format_ARGB32) {
    QImage image(width, height, format);
    image.fill(colour);
    return image;
}

// A PNG decoded into ARGB32; a null picture when it cannot be read.
inline QImage DecodedPng(const QByteArray& png) {
    QImage image;
    image.loadFromData(png, "PNG");
    return image.convertToFormat(QImage::Format_ARGB32);
}

// The rectangle of pixels that are not fully transparent.
inline QRect InkBounds(const QImage& image) {
    QRect bounds;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) != 0) bounds |= QRect(x, y, 1, 1);
    return bounds;
}

}  // namespace kav::model::testing
