/*
 * Translates an element's direction and its area's rotation into the effect name and stunt for the
 * scroll layer, and paints the static band pattern shown behind colourful text. The functions keep
 * no state and do not call each other. ArtTextModeOf and drawcolorbands have to agree on the
 * meaning of the rotation codes, since the pattern is turned along with the movement.
 */
#include "player/controllers/arttext/arttext_mode.h"

#include <QBrush>
#include <QLinearGradient>
#include <QPainter>
#include <QTransform>
#include <array>

#include "player/foundation/lists/speed_list.h"
#include "player/layers/arttext/arttext_layer.h"

namespace kav::controllers {

namespace {

using kav::layers::kStuntDown;
using kav::layers::kStuntLeft;
using kav::layers::kStuntRight;
using kav::layers::kStuntUp;

// Moving left, right, upward, downward on screen.
enum Way { kLeft, kRight, kUp, kDown };

// The row is the direction, the column the rotation: direction 2 (upward) at rotation 2 gives
// kRight.
constexpr std::array<std::array<Way, 4>, 4> kTurned = {{
    {kLeft, kRight, kUp, kDown},  // moving left at rotation 0, 1, 2, 3
    {kRight, kLeft, kDown, kUp},  // moving right
    {kUp, kDown, kRight, kLeft},  // moving upward
    {kDown, kUp, kLeft, kRight},  // moving downward
}};

constexpr int kBand = 64;
constexpr std::array<QRgb, 7> kBandColours = {0xFFFF0000u, 0xFFF39700u, 0xFFFFFF00u, 0xFF00FF00u,
                                              0xFF00FFFFu, 0xFF0000FFu, 0xFFFF00FFu};

}  // namespace

std::optional<ArtTextMode> ArtTextModeOf(int32_t direction, int32_t rotation, bool colourful) {
    // Direction 4 passes this check although the table has four rows; it must be answered before
    // the lookup below.
    if (rotation < 0 || rotation > 3 || direction < 0 || direction > 4) return std::nullopt;
    const std::string suffix = colourful ? "_Colorbk" : "";
    if (direction == 4)
        return ArtTextMode{colourful ? "static_art_colorbk" : "static_art", kav::layers::kStuntStatic};
    switch (kTurned[static_cast<size_t>(direction)][static_cast<size_t>(rotation)]) {
        case kLeft:
            return ArtTextMode{"Continuous_left" + suffix, kStuntLeft};
        case kRight:
            return ArtTextMode{"Continuous_right" + suffix, kStuntRight};
        case kUp:
            return ArtTextMode{"Continuous_upward" + suffix, kStuntUp};
        case kDown:
            return ArtTextMode{"Continuous_downward" + suffix, kStuntDown};
    }
    return std::nullopt;
}

float ArtTextRunSpeed(int32_t direction, int32_t speedIndex) {
    if (direction == 4) return static_cast<float>(speedIndex);
    return static_cast<float>(17 - kav::foundation::GetScrollSpeedValue(false, false, speedIndex));
}

QImage drawcolorbands(int32_t Wi, int32_t Hi, int32_t t, int32_t brushmode) {
    const bool across = t == 0 || t == 1;
    const int count = static_cast<int>(kBandColours.size());
    QImage bands(across ? kBand * count : std::max(1, Wi), across ? std::max(1, Hi) : kBand * count,
                 QImage::Format_ARGB32);
    bands.fill(Qt::transparent);
    {
        QPainter painter(&bands);
        for (int i = 0; i < count; ++i) {
            const QRect band = across ? QRect(kBand * i, 0, kBand, bands.height())
                                      : QRect(0, kBand * i, bands.width(), kBand);
            const QColor from = QColor::fromRgba(kBandColours[static_cast<size_t>(i)]);
            // The modulo wraps the last band to the first colour, so in mode 2 neighbouring tiles
            // join without a jump.
            const QColor to = brushmode == 1
                                  ? QColor(0, 0, 0)
                                  : QColor::fromRgba(kBandColours[static_cast<size_t>((i + 1) % count)]);
            // Any other brush mode leaves the bands transparent.
            if (brushmode == 0) {
                painter.fillRect(band, from);
            } else if (brushmode == 1 || brushmode == 2) {
                QLinearGradient gradient(band.topLeft(), across ? band.topRight() : band.bottomLeft());
                gradient.setColorAt(0, from);
                gradient.setColorAt(1, to);
                painter.fillRect(band, gradient);
            }
        }
    }
    // The bands are used as a repeating brush from the top left. One tile is 7 * 64 = 448 pixels
    // long, so a 600-pixel page shows one full tile and then 152 pixels of the next: two whole
    // bands and 24 pixels of the third.
    QImage out(std::max(1, Wi), std::max(1, Hi), QImage::Format_ARGB32);
    out.fill(Qt::transparent);
    {
        QPainter painter(&out);
        painter.fillRect(out.rect(), QBrush(bands));
    }
    // Codes 1 and 3 make the pattern start at the opposite edge: the first band lies at the right
    // for 1 and at the bottom for 3.
    if (t == 1) return out.transformed(QTransform().rotate(180));
    if (t == 3) return out.mirrored(false, true);
    return out;
}

}  // namespace kav::controllers
