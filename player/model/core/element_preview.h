#pragma once
// Preview pictures of an element being edited: the content over a picture or colour background,
// with the element's border or, without one, an optional dotted frame.
#include <QByteArray>
#include <QImage>
#include <cstdint>
#include <string>

namespace kav::model {

struct PreviewOptions {
    int32_t contentAlpha = 100;     // percent
    int32_t rotate = 0;             // rotation code
    bool frame = false;             // dotted white frame when there is no border
    bool colourBackground = false;  // fill with backgroundColour when there is no picture
    std::string pictureFile;        // background picture, drawn by fitMode
    int32_t fitMode = 0;            // 0 stretch, 1 aspect, 2 cut
    int32_t backgroundColour = 0;   // blue-green-red
    int32_t backgroundAlpha = 100;  // percent
    int height = 0;
    int width = 0;
    int32_t borderColour = 0;  // blue-green-red
    int32_t borderWidth = 0;
};

// Content keyed on pure black, over the picture file or the colour.
QImage BitmapToBackgroundPng(const QImage& content, const PreviewOptions& options);
// Content read from PNG, keeping its own alpha; no background picture or colour is drawn.
QImage PngStreamToBackgroundPng(const QByteArray& contentPng, const PreviewOptions& options);

}  // namespace kav::model
