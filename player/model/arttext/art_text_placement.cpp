/*
 * Chooses which window of the turned text picture is copied and where it lands in the element,
 * from a table over position and rotation. The offsets s and t are measured before turning, so the
 * blank margins change sides with the rotation: left and top when unturned, right and bottom after
 * a half turn. The source corner may be negative, so the caller must skip pixels outside the
 * picture.
 */
#include "player/model/arttext/art_text_placement.h"

namespace kav::model {

std::optional<ArtTextPlacement> PlaceArtText(const ArtTextPlacementInput& in) {
    const int32_t W = in.W, H = in.H, b = in.b, pw = in.pw, ph = in.ph, s = in.s, t = in.t;
    const int32_t iw = W - 2 * b, ih = H - 2 * b;
    // The destination corner comes first, then the source corner.
    auto at = [](int32_t dx, int32_t dy, int32_t sx, int32_t sy) {
        return ArtTextPlacement{QPoint(dx, dy), QPoint(sx, sy)};
    };
    switch (in.position) {
        case 0:
            switch (in.rotation) {
                case 0:
                    return at(b, b, s, t);
                case 1:
                    // The window ends where the ink ends: with W 100, b 2, pw 60 and s 3, source x
                    // is 60 - 3 - 96 = -39, so ink column 56 lands on 97, the last inner column.
                    return at(b, b, pw - s - iw, ph - t - ih);
                case 2:
                    return at(W - b - pw + t, b, 0, s);
                case 3:
                    return at(b, b, t, ph - s - ih);
                default:
                    return std::nullopt;
            }
        case 1:
            switch (in.rotation) {
                case 0:
                    // Too tall a picture moves the source window; otherwise the destination moves.
                    if (ph > H) return at(b, b, s, t + (ph - t - ih) / 2);
                    return at(b, b + (H + t - ph) / 2, s, t);
                case 1:
                    if (ph > H) return at(b, b, pw - s - iw, (ph - t - ih) / 2);
                    return at(b, b + (H + t - ph) / 2, pw - s - iw, 0);
                case 2:
                    if (pw > W) return at(b, b, (pw - t - iw) / 2, s);
                    return at(b + (W + t - pw) / 2, b, 0, s);
                case 3:
                    if (pw > W) return at(b, b, t + (pw - t - iw) / 2, ph - s - ih);
                    return at(b + (W + t - pw) / 2, b, t, ph - s - ih);
                default:
                    return std::nullopt;
            }
        case 2:
            switch (in.rotation) {
                case 0:
                    if (ph > H) return at(b, b, s, ph - ih);
                    return at(b, H + b + t - ph, s, t);
                case 1:
                    return at(b, b, pw - s - iw, 0);
                // A text wider than the element shows its start at the inner left edge, as a narrower one.
                case 2:
                    return at(b, b, 0, s);
                case 3:
                    if (pw > W) return at(b, b, pw - iw, ph - s - ih);
                    return at(W + b + t - pw, b, t, ph - s - ih);
                default:
                    return std::nullopt;
            }
        default:
            return std::nullopt;
    }
}

}  // namespace kav::model
