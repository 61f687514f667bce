/*
 * Works out which part of a picture goes where on a canvas, as source and target rectangles,
 * without drawing anything. FitPicture refuses empty sizes and then picks the mode: stretching
 * needs no helper, fitting scales one side by the ratio of the other, centring treats each axis on
 * its own, and tiling repeats the whole picture. The arithmetic runs in 64 bits and narrows to int
 * for the rectangles.
 */
#include "player/foundation/pagepack/picture_fit.h"

namespace kav::foundation {

int64_t MulDivRoundHalfEven(int64_t a, int64_t b, int64_t c) {
    const int64_t product = a * b;
    int64_t quotient = product / c;
    const int64_t twiceRemainder = 2 * (product % c);
    // 5 / 2 leaves a tie on quotient 2, which is even and stays; 7 / 2 ties on 3 and goes up to 4.
    if (twiceRemainder > c || (twiceRemainder == c && quotient % 2 != 0)) ++quotient;
    return quotient;
}

namespace {

PictureDraw FitInside(int64_t W, int64_t H, int64_t iw, int64_t ih) {
    int64_t drawnW = W;
    int64_t drawnH = H;
    // H / ih >= W / iw: the width limits.
    if (H * iw >= W * ih) {
        // The test above cross-multiplies to avoid a rounded ratio. A 200 x 100 picture on a 100 x
        // 100 canvas gives 20000 >= 10000, so it is drawn 100 x 50 with top 25.
        drawnH = MulDivRoundHalfEven(W, ih, iw);
    } else {
        drawnW = MulDivRoundHalfEven(H, iw, ih);
    }
    const int64_t left = (W - drawnW) / 2;
    const int64_t top = (H - drawnH) / 2;
    return PictureDraw{QRect(0, 0, int(iw), int(ih)), QRect(int(left), int(top), int(drawnW), int(drawnH))};
}

// Natural size along one axis: where the picture's visible part starts, how long it is, and where
// it lands. A picture larger than the canvas shows its middle; a smaller one is centred.
struct Span {
    int64_t sourceStart;
    int64_t length;
    int64_t targetStart;
};

Span CentreAxis(int64_t canvas, int64_t picture) {
    if (picture > canvas) {
        // Division truncates towards zero: canvas 5 and picture 8 give -3 / 2 = -1, so start is 1
        // and pixels 1 to 5 show, with one cut before and two after.
        const int64_t start = -((canvas - picture) / 2);
        return Span{start, canvas, 0};
    }
    return Span{0, picture, (canvas - picture) / 2};
}

}  // namespace

std::vector<PictureDraw> FitPicture(int32_t mode, QSize canvas, QSize picture, int32_t border) {
    const int64_t W = canvas.width();
    const int64_t H = canvas.height();
    const int64_t iw = picture.width();
    const int64_t ih = picture.height();
    // A zero picture side would divide by zero in FitInside and keep the tile loops from
    // advancing.
    if (W <= 0 || H <= 0 || iw <= 0 || ih <= 0) return {};
    switch (static_cast<FitMode>(mode)) {
        case FitMode::Stretch:
            return {PictureDraw{QRect(0, 0, int(iw), int(ih)), QRect(0, 0, int(W), int(H))}};
        case FitMode::Fit:
            return {FitInside(W, H, iw, ih)};
        case FitMode::Centre: {
            const Span x = CentreAxis(W, iw);
            const Span y = CentreAxis(H, ih);
            return {PictureDraw{QRect(int(x.sourceStart), int(y.sourceStart), int(x.length), int(y.length)),
                                QRect(int(x.targetStart), int(y.targetStart), int(x.length), int(y.length))}};
        }
        case FitMode::Tile: {
            std::vector<PictureDraw> tiles;
            const QRect whole(0, 0, int(iw), int(ih));
            // Only a tile's start is tested, so the last one may overhang: with W 100, iw 40 and
            // no border, tiles start at 0, 40 and 80.
            for (int64_t x = border; x < W - 2 * border; x += iw) {
                for (int64_t y = border; y < H - 2 * border; y += ih) {
                    tiles.push_back(PictureDraw{whole, QRect(int(x), int(y), int(iw), int(ih))});
                }
            }
            return tiles;
        }
    }
    return {};
}

}  // namespace kav::foundation
