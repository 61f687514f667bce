#pragma once
// The background of an element kind (texture, animated texture's first frame, gradient, picture file or
// colour), its key block in the element's project object, and the layering that turns the kind's
// content bitmap into the element's PNG.
#include <QByteArray>
#include <QImage>
#include <cstdint>
#include <string>

#include "player/model/core/gradient.h"
#include "player/model/core/json_text.h"

namespace kav::model {

enum BackgroundKind : int32_t {
    kBackgroundTexture = 0,
    kBackgroundAnimatedTexture = 1,
    kBackgroundGradient = 2,
    kBackgroundPicture = 3,
    kBackgroundColour = 4,
};

struct ElementBackground {
    bool FBkground = false;
    int32_t FBkShowMode = 0;
    int32_t FBKlomaraA = 1;
    int32_t FBKlomaraB = 1;
    int32_t FBKgradientstyle = 1;
    int32_t FBKgradientA = 255;       // red
    int32_t FBKgradientB = 38899;     // orange
    int32_t FBKgradientC = 65535;     // yellow
    int32_t FBKgradientD = 65280;     // green
    int32_t FBKgradientE = 16776960;  // cyan
    int32_t FBKgradientF = 16711680;  // blue
    int32_t FBKgradientG = 16711935;  // magenta
    std::string FBkPicName;
    int32_t FBkPicShowMode = 0;
    int32_t FBkColor = 3355443;  // dark grey
    int32_t FBkAlpha = 100;

    GradientColours Colours() const {
        return {FBKgradientA, FBKgradientB, FBKgradientC, FBKgradientD,
                FBKgradientE, FBKgradientF, FBKgradientG};
    }
    bool operator==(const ElementBackground&) const = default;
};

// The sixteen keys from "Element_BBkground" to "Element_BkGradientG", in their order.
void WriteBackgroundBlock(JsonObjectWriter& writer, const ElementBackground& background);
void ReadBackgroundBlock(const Json& object, ElementBackground& background);

// The same keys with their fields for a JsonObjectWriter or a JsonFieldReader; `picShowModeLast` moves
// "Element_BkPicShowMode" after "Element_BkGradientG", where the art-text kind writes it.
template <class Io, class Background>
void BackgroundFields(Io& io, Background& bg, bool picShowModeLast = false) {
    io.Truth("Element_BBkground", bg.FBkground)
        .Int("Element_BkColor", bg.FBkColor)
        .Int("Element_BkAlpha", bg.FBkAlpha)
        .Text("Element_BkPicName", bg.FBkPicName)
        .Int("Element_BkShowMode", bg.FBkShowMode);
    if (!picShowModeLast) io.Int("Element_BkPicShowMode", bg.FBkPicShowMode);
    io.Int("Element_BklomaraA", bg.FBKlomaraA)
        .Int("Element_BklomaraB", bg.FBKlomaraB)
        .Int("Element_BkGradientStyle", bg.FBKgradientstyle)
        .Int("Element_BkGradientA", bg.FBKgradientA)
        .Int("Element_BkGradientB", bg.FBKgradientB)
        .Int("Element_BkGradientC", bg.FBKgradientC)
        .Int("Element_BkGradientD", bg.FBKgradientD)
        .Int("Element_BkGradientE", bg.FBKgradientE)
        .Int("Element_BkGradientF", bg.FBKgradientF)
        .Int("Element_BkGradientG", bg.FBKgradientG);
    if (picShowModeLast) io.Int("Element_BkPicShowMode", bg.FBkPicShowMode);
}

// The element's PNG from its content: the background (when it has one) under the content, both turned
// by `rotate`; pure black content pixels let the background through; the content is stretched into the
// rectangle inside the border. `width` x `height` is the element's size.
QByteArray ComposeElementPng(const QImage& content, int width, int height, int borderWidth, int rotate,
                             const ElementBackground& background);
// The same for content given as PNG: no background and no keying, only turned and stretched inside
// the border.
QByteArray ComposeElementPngFromPng(const QByteArray& contentPng, int width, int height, int borderWidth,
                                    int rotate);

}  // namespace kav::model
