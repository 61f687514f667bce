/*
 * Paints the frames of a moving rainbow background into images of a fixed size. The constructor
 * derives a step count and a number of bands from the effect; Step advances the offset fstep_ and,
 * once that has passed the step count, moves the colour queue on by one. Draw paints what this
 * state says without changing it, so the picture moves only when Step is called between two Draw
 * calls. Throughout the painters, mode 0 means flat colour, mode 1 a blend with black and mode 2 a
 * blend with a neighbouring colour.
 */
#include "player/controllers/colorbg/colorful_animation.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPolygonF>
#include <algorithm>
#include <cmath>

namespace kav::controllers {

namespace {

constexpr uint32_t kBlack = 0xFF000000u;

QColor Colour(uint32_t argb) {
    return QColor::fromRgba(argb);
}

// One colour stop of a path gradient: position 0 is the outline, 1 the centre.
struct Stop {
    double pos;
    uint32_t colour;
};

// Blends each channel by itself and answers an opaque colour whatever the alpha of a and b. From
// 0xFF000000 to 0xFFFF0000 at 0.5, red is 127.5 and rounds to 128.
uint32_t Mix(uint32_t a, uint32_t b, double t) {
    t = std::clamp(t, 0.0, 1.0);
    auto channel = [&](int shift) {
        const double ca = (a >> shift) & 0xFF, cb = (b >> shift) & 0xFF;
        return static_cast<uint32_t>(std::lround(ca + (cb - ca) * t)) << shift;
    };
    return 0xFF000000u | channel(16) | channel(8) | channel(0);
}

// Needs at least one stop, in ascending order. Of two stops at the same position, the earlier
// answers at exactly that t and the later starts the blend after it.
uint32_t AtStops(const std::vector<Stop>& stops, double t) {
    if (t <= stops.front().pos) return stops.front().colour;
    for (size_t k = 1; k < stops.size(); ++k) {
        if (t <= stops[k].pos) {
            const double span = stops[k].pos - stops[k - 1].pos;
            return span <= 0 ? stops[k].colour
                             : Mix(stops[k - 1].colour, stops[k].colour, (t - stops[k - 1].pos) / span);
        }
    }
    return stops.back().colour;
}

// The three stops outline, 1 - inner / outer width, centre; the middle one kept within 0..1.
std::vector<Stop> RingStops(double w, double wIn, uint32_t outer, uint32_t middle, uint32_t centre) {
    // The middle stop marks the outline of the next shape inward: with w 128 and wIn 64 it lies at
    // 0.5. A negative wIn, where no inner shape is left, clamps to 1, so the blend runs right to
    // the centre.
    const double mid = w > 0 ? std::clamp(1.0 - wIn / w, 0.0, 1.0) : 1.0;
    return {{0.0, outer}, {mid, middle}, {1.0, centre}};
}

// Fills the pixels of `image` for which `place(x, y)` (pixel centres) answers a gradient position in
// 0..1 (negative: outside the shape), within the box.
template <typename Place>
void FillPath(QImage& image, double left, double top, double w, double h, const std::vector<Stop>& stops,
              Place place) {
    // Shapes may reach beyond the image, so the box is cut to it before a row is touched.
    const int x0 = std::max(0, static_cast<int>(std::floor(left)));
    const int y0 = std::max(0, static_cast<int>(std::floor(top)));
    const int x1 = std::min(image.width(), static_cast<int>(std::ceil(left + w)));
    const int y1 = std::min(image.height(), static_cast<int>(std::ceil(top + h)));
    for (int y = y0; y < y1; ++y) {
        // Pixels are replaced, not blended, so a later shape covers the earlier ones. They are
        // also written without premultiplying, which is correct only for opaque colours.
        auto* row = reinterpret_cast<uint32_t*>(image.scanLine(y));
        for (int x = x0; x < x1; ++x) {
            const double t = place(x + 0.5, y + 0.5);
            if (t >= 0) row[x] = AtStops(stops, t);
        }
    }
}

void FillLinear(QPainter& painter, const QPolygonF& shape, QPointF p1, uint32_t c1, QPointF p2, uint32_t c2) {
    QLinearGradient gradient(p1, p2);
    gradient.setColorAt(0, Colour(c1));
    gradient.setColorAt(1, Colour(c2));
    painter.setPen(Qt::NoPen);
    painter.setBrush(gradient);
    painter.drawPolygon(shape, Qt::OddEvenFill);
}

void FillSolid(QPainter& painter, const QPolygonF& shape, uint32_t colour) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(Colour(colour));
    painter.drawPolygon(shape, Qt::OddEvenFill);
}

QPolygonF RectShape(double left, double top, double w, double h) {
    return QPolygonF(QRectF(left, top, w, h));
}

}  // namespace

// Under the default rounding mode ties go to the even number: 2.5 gives 2 and 3.5 gives 4.
int32_t RoundHalfEven(double value) {
    return static_cast<int32_t>(std::nearbyint(value));
}

// Effects 2, 3 and 16 to 21 pass unchanged with any rotation, while 4 to 15 are looked up: 4,
// whose stripes move up, becomes 5, moving down, at rotation 1. Everything else answers 0, for
// which Draw leaves the image transparent.
int32_t MapColorfulEffect(int32_t e, int32_t rotation) {
    if (e == 2 || e == 3 || (e >= 16 && e <= 21)) return e;
    if (e < 4 || e > 15 || rotation < 0 || rotation > 3) return 0;
    static constexpr int32_t table[12][4] = {
        {4, 5, 7, 6},     {5, 4, 6, 7},     {6, 7, 4, 5},     {7, 6, 5, 4},
        {8, 11, 9, 10},   {9, 10, 11, 8},   {10, 9, 8, 11},   {11, 8, 10, 9},
        {12, 12, 14, 14}, {13, 13, 15, 15}, {14, 14, 12, 12}, {15, 15, 13, 13},
    };
    return table[e - 4][rotation];
}

// An index outside 0 to 4 takes the nearest end of the table instead of reading past it.
int32_t ColorfulTickMs(int32_t speedIndex) {
    return kColorfulSpeedMs[static_cast<size_t>(std::clamp(speedIndex, 0, 4))];
}

ColorfulAnimation::ColorfulAnimation(int32_t mapped, int32_t brushMode, int32_t W, int32_t H)
    : effect_(mapped), mode_(brushMode), W_(W), H_(H) {
    queue_.assign(kRainbow.begin(), kRainbow.end());
    int32_t n = -1;
    switch (effect_) {
        case 4:
        case 5:
            // A height of 128 gives n 2 and fcolorlevel_ 3, which means four bands, because the
            // painting loops include that last index.
            n = RoundHalfEven(H_ / 64.0), fcolorlevel_ = n + 1;
            break;
        case 6:
        case 7:
            n = RoundHalfEven(W_ / 64.0), fcolorlevel_ = n + 1;
            break;
        case 8:
        case 9:
        case 10:
        case 11:
            // This is the band's length along a side of the area: 64 x sqrt(2) is 90.5, rounded to
            // 91, which makes the slanted band about 64 pixels wide when measured across.
            fstepcount_ = RoundHalfEven(std::sqrt(64.0 * 64.0 * 2));
            n = RoundHalfEven(W_ / static_cast<double>(fstepcount_));
            fcolorlevel_ = n + 2;
            break;
        case 12:
        case 13:
            // Each half is filled with 32-pixel bands, so H / 2 / 32 becomes the H / 64 below.
            fstepcount_ = 32, fsteplen_ = 1;
            n = RoundHalfEven(H_ / 64.0), fcolorlevel_ = n + 1;
            break;
        case 14:
        case 15:
            fstepcount_ = 32, fsteplen_ = 1;
            n = RoundHalfEven(W_ / 64.0), fcolorlevel_ = n + 1;
            break;
        case 20:
        case 21:
            fstepcount_ = fsteplen_ * 13;
            break;
        default:
            break;
    }
    // A conveyor swaps the plain rainbow for one entry per band, repeating after seven. With
    // fcolorlevel_ 3 the queue holds colours 0 to 3, and fcolorindex_now_ becomes 4, the colour
    // that enters next.
    if (Conveyor()) {
        queue_.clear();
        for (int32_t i = 0; i <= fcolorlevel_; ++i)
            queue_.push_back(kRainbow[static_cast<size_t>(i % 7)]);
        fcolorindex_now_ = (fcolorlevel_ + 1) % 7;
    }
}

void ColorfulAnimation::Step() {
    // The step is added after the reset, so with a count of 32 and a length of 1 the offset runs
    // from 1 to 33 and then returns to 1. The turn shows no jump: in effect 4, band 1 stands at 32
    // - 33 = -1, and afterwards the same colour is band 0 at 0 - 1 = -1.
    if (fstep_ > fstepcount_) {
        fstep_ = 0;
        if (Conveyor()) {
            // One colour leaves at the front and one joins at the back, so the queue keeps one
            // entry per band.
            queue_.erase(queue_.begin());
            queue_.push_back(kRainbow[static_cast<size_t>(fcolorindex_now_)]);
            fcolorindex_now_ = (fcolorindex_now_ + 1) % 7;
        } else {
            std::rotate(queue_.begin(), queue_.begin() + 1, queue_.end());
        }
    }
    fstep_ += fsteplen_;
}

uint32_t ColorfulAnimation::Q(int32_t i) const {
    const auto size = static_cast<int32_t>(queue_.size());
    // Wraps in both directions, as % keeps the sign: with seven colours, -1 becomes 6. The queue
    // must not be empty.
    return queue_[static_cast<size_t>(((i % size) + size) % size)];
}

uint32_t ColorfulAnimation::Next(int32_t i) const {
    // The last band has no follower in the queue yet, so it blends with the colour that Step
    // appends next; after the turn that colour is in the queue and the blend carries on unbroken.
    return i < fcolorlevel_ ? Q(i + 1) : kRainbow[static_cast<size_t>(fcolorindex_now_)];
}

uint32_t ColorfulAnimation::Ring(int32_t i) const {
    return Q((i + 1) % 7);
}

QImage ColorfulAnimation::Draw() const {
    // A side of zero or less becomes 1, so the caller gets a valid transparent image, not a null
    // one. The return below also spares the painters a division by a zero height or width.
    QImage image(std::max(W_, 1), std::max(H_, 1), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    if (W_ <= 0 || H_ <= 0) return image;
    switch (effect_) {
        case 2:
        case 3:
            drawfill(image);
            break;
        case 4:
        case 5:
        case 6:
        case 7:
            drawstripes(image);
            break;
        case 8:
        case 9:
        case 10:
        case 11:
            drawdiagonal(image);
            break;
        case 12:
        case 13:
        case 14:
        case 15:
            drawsplit(image);
            break;
        case 16:
        case 17:
            drawrectrings(image);
            break;
        case 18:
        case 19:
            drawcirclerings(image);
            break;
        case 20:
        case 21:
            drawdiamondrings(image);
            break;
        default:
            break;
    }
    return image;
}

void ColorfulAnimation::drawfill(QImage& image) const {
    const int32_t s = fstepcount_, f = fstep_;
    const uint32_t q0 = Q(0), q1 = Q(1);
    auto channel = [&](int shift) -> uint32_t {
        const int32_t c0 = static_cast<int32_t>((q0 >> shift) & 0xFF);
        int32_t c = c0;
        // The loss per step is a whole number: with s 64 it is 4, so 255 has become 215 at f 10.
        // The clamp below matters because f can pass s; at 65 the result would be -5.
        if (mode_ == 1) c = c0 - (256 / s) * f;
        // The division drops the fraction, so going from 0 to 255 with s 64 adds 3 a step, and a
        // channel that differs by less than s stays put.
        if (mode_ == 2) c = c0 + ((static_cast<int32_t>((q1 >> shift) & 0xFF) - c0) / s) * f;
        return static_cast<uint32_t>(std::clamp(c, 0, 255)) << shift;
    };
    uint32_t C = 0xFF000000u | channel(16) | channel(8) | channel(0);
    // Effect 3 shows black for f 0 to 8 and again for 99 to 108, where (f + 1) / 10 is 0 or 10.
    if (effect_ == 3 && ((f + 1) / 10) % 10 == 0) C = kBlack;
    image.fill(C);
}

void ColorfulAnimation::drawstripes(QImage& image) const {
    QPainter painter(&image);
    const int32_t s = fstepcount_, f = fstep_, W = W_, H = H_;
    for (int32_t i = 0; i <= fcolorlevel_; ++i) {
        double left = 0, top = 0, w = W, h = H;
        bool drawn = false;
        switch (effect_) {
            case 4:
                top = s * i - f, h = s, drawn = top <= H;
                break;
            case 5:
                // Bands are counted upwards from the lower edge and move down as f grows. With H
                // 128, s 64 and f 1, band 0 covers 64 to 128 and band 1 lies above it.
                top = H + f - s * (i + 1) - 1, h = s, drawn = top > -s;
                break;
            case 6:
                left = s * i - f, w = s, drawn = left <= W;
                break;
            default:
                left = W + f - s * (i + 1) - 1, w = s, drawn = left > -s;
                break;
        }
        if (!drawn) continue;
        const QPolygonF band = RectShape(left, top, w, h);
        if (mode_ == 0) {
            FillSolid(painter, band, Q(i));
            continue;
        }
        const bool vertical = effect_ == 4 || effect_ == 5;
        const QPointF p1 = vertical ? QPointF(W / 2, top) : QPointF(left, H / 2);
        const QPointF p2 = vertical ? QPointF(W / 2, top + s) : QPointF(left + s, H / 2);
        // In mode 2 the side facing band i + 1 takes that band's colour, so neighbours meet in the
        // same colour and no edge shows.
        const uint32_t other = mode_ == 1 ? kBlack : Next(i);
        // Up: the band's colour leads; down, left and right: it trails (left in mode 2 leads).
        const bool leads = effect_ == 4 || (effect_ == 6 && mode_ == 2);
        if (leads) {
            FillLinear(painter, band, p1, Q(i), p2, other);
        } else {
            FillLinear(painter, band, p1, other, p2, Q(i));
        }
    }
}

void ColorfulAnimation::drawdiagonal(QImage& image) const {
    QPainter painter(&image);
    const double W = W_, H = H_;
    for (int32_t i = 0; i <= fcolorlevel_; ++i) {
        // These are the distances from a corner at which the band's two edges cut the sides of the
        // area; they shrink as fstep_ grows, so the bands run into that corner. Once a is negative
        // the polygon crosses itself at the corner, but the part beyond lies off the image and a
        // triangle up to b remains.
        const double a = fstepcount_ * i - fstep_, b = fstepcount_ * (i + 1) - fstep_;
        QPolygonF shape;
        QPointF p1, p2;
        switch (effect_) {
            case 8:
                shape << QPointF(0, a) << QPointF(a, 0) << QPointF(b, 0) << QPointF(0, b);
                // These are the midpoints of the band's two slanted edges. Both lie on the
                // 45-degree line through the corner, so the gradient runs square to the band.
                p1 = {a / 2, a / 2}, p2 = {b / 2, b / 2};
                break;
            case 9:
                shape << QPointF(W - a, 0) << QPointF(W, a) << QPointF(W, b) << QPointF(W - b, 0);
                p1 = {W - a / 2, a / 2}, p2 = {W - b / 2, b / 2};
                break;
            case 10:
                shape << QPointF(0, H - a) << QPointF(a, H) << QPointF(b, H) << QPointF(0, H - b);
                p1 = {a / 2, H - a / 2}, p2 = {b / 2, H - b / 2};
                break;
            default:
                shape << QPointF(W - a, H) << QPointF(W, H - a) << QPointF(W, H - b) << QPointF(W - b, H);
                p1 = {W - a / 2, H - a / 2}, p2 = {W - b / 2, H - b / 2};
                break;
        }
        if (mode_ == 0) {
            FillSolid(painter, shape, Q(i));
        } else {
            FillLinear(painter, shape, p1, Q(i), p2, mode_ == 1 ? kBlack : Next(i));
        }
    }
}

void ColorfulAnimation::drawsplit(QImage& image) const {
    QPainter painter(&image);
    const int32_t s = fstepcount_, f = fstep_, W = W_, H = H_;
    const bool vertical = effect_ == 12 || effect_ == 13;
    // With an odd length the first half is the shorter one: 33 splits into 16 and 17.
    const int32_t c = vertical ? H / 2 : W / 2;
    const QRectF firstHalf = vertical ? QRectF(0, 0, W, c) : QRectF(0, 0, c, H);
    const QRectF secondHalf = vertical ? QRectF(0, c, W, H - c) : QRectF(c, 0, W - c, H);
    // One band: its offset along the split axis, the half it is cut to, and its gradient colours at
    // its leading and trailing edge.
    auto band = [&](double start, const QRectF& half, uint32_t atStart, uint32_t atEnd, uint32_t solid) {
        const QRectF rect = vertical ? QRectF(0, start, W, s) : QRectF(start, 0, s, H);
        // Cutting at the middle keeps one half's bands from painting over the other's. The
        // gradient still starts at the uncut edge, so the colours do not shift while a band slides
        // past the cut.
        const QRectF cut = rect.intersected(half);
        if (cut.isEmpty()) return;
        const QPolygonF shape(cut);
        if (mode_ == 0) {
            FillSolid(painter, shape, solid);
            return;
        }
        const QPointF p1 = vertical ? QPointF(W / 2, start) : QPointF(start, H / 2);
        const QPointF p2 = vertical ? QPointF(W / 2, start + s) : QPointF(start + s, H / 2);
        FillLinear(painter, shape, p1, atStart, p2, atEnd);
    };
    // This case paints seven bands a side whatever fcolorlevel_ is, and band 6 blends with Q(0)
    // instead of the colour Next would give.
    if (effect_ == 15 && mode_ == 2) {
        for (int32_t i = 0; i < 7; ++i) {
            band(c + s * i - f, secondHalf, Q(i), Q((i + 1) % 7), Q(i));
            band(c + f - s * (i + 1), firstHalf, Q((i + 1) % 7), Q(i), Q(i));
        }
        return;
    }
    for (int32_t i = 0; i <= fcolorlevel_; ++i) {
        const uint32_t other = mode_ == 1 ? kBlack : Next(i);
        switch (effect_) {
            case 12:
                // Both halves move outward: with H 128 and f 1, band 0 starts at -1 above and at
                // 97 below, each one pixel over its edge. The second call swaps the colours to
                // mirror the blend.
                band(s * i - f, firstHalf, Q(i), other, Q(i));
                band(H + f - s * (i + 1), secondHalf, other, Q(i), Q(i));
                break;
            case 13:
                // Both halves move towards the middle: with c 64 and f 1, band 0 spans 63 to 95
                // below and 33 to 65 above, each cut at 64.
                band(c + s * i - f, secondHalf, Q(i), other, Q(i));
                band(c + f - s * (i + 1), firstHalf, other, Q(i), Q(i));
                break;
            case 14:
                band(s * i - f, firstHalf, Q(i), other, Q(i));
                band(W + f - s * (i + 1), secondHalf, other, Q(i), Q(i));
                break;
            default:
                band(c + s * i - f, secondHalf, Q(i), other, Q(i));
                band(c + f - s * (i + 1), firstHalf, other, Q(i), Q(i));
                break;
        }
    }
}

void ColorfulAnimation::drawrectrings(QImage& image) const {
    QPainter painter(&image);
    const int32_t s = fstepcount_, f = fstep_, W = W_, H = H_;
    const float r = static_cast<float>(W) / static_cast<float>(H);
    const bool extension = effect_ == 16;
    for (int32_t k = 0; k < 7; ++k) {
        // Larger shapes must come first, as each smaller one is laid over them and leaves a ring
        // visible. When contracting, the size grows with i, so the loop starts at 6.
        const int32_t i = extension ? k : 6 - k;
        if (mode_ == 0) {
            // d is the inset from the left and right; a negative one makes the shape larger than
            // the area. Dividing by r keeps the proportions: at 128 x 64, d 32 gives dy 16 and a
            // rectangle of 64 x 32.
            const int32_t d = extension ? s * i - f : s * (1 - i) + f;
            const int32_t dy = RoundHalfEven(d / r);
            const int32_t w = W - 2 * d, h = H - 2 * dy;
            if (w > 0 && h > 0) FillSolid(painter, RectShape(d, dy, w, h), Q(i));
            continue;
        }
        // Here e is vertical: the inset from the top when extending, half the height when
        // contracting. eIn is the same for the next outline inward. At 128 x 64 with s 16 and f 0,
        // extending ring 0 is 128 wide with an inner width of 64.
        const int32_t e = extension ? s * i - f : s * (i + 1) - f;
        const int32_t eIn = extension ? s * (i + 1) - f : s * i - f;
        int32_t left, top, w, h, wIn;
        if (extension) {
            left = RoundHalfEven(e * r), top = e, w = W - 2 * RoundHalfEven(e * r), h = H - 2 * e;
            wIn = W - 2 * RoundHalfEven(eIn * r);
        } else {
            left = W / 2 - RoundHalfEven(e * r), top = H / 2 - e, w = 2 * RoundHalfEven(e * r), h = 2 * e;
            wIn = 2 * RoundHalfEven(eIn * r);
        }
        // Besides skipping shapes with no size left, this keeps the divisors hw and hh above zero.
        if (w <= 0 || h <= 0) continue;
        const uint32_t dark = mode_ == 1 ? kBlack : Ring(i);
        const std::vector<Stop> stops =
            extension ? RingStops(w, wIn, Q(i), dark, dark) : RingStops(w, wIn, dark, Q(i), Q(i));
        const double cx = left + w / 2.0, cy = top + h / 2.0, hw = w / 2.0, hh = h / 2.0;
        FillPath(image, left, top, w, h, stops, [&](double x, double y) {
            // The larger of the two relative distances is constant along a rectangle's outline, so
            // the blend follows the rectangle from 0 at its edge to 1 at its centre.
            return 1.0 - std::max(std::abs(x - cx) / hw, std::abs(y - cy) / hh);
        });
    }
}

void ColorfulAnimation::drawcirclerings(QImage& image) const {
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    const int32_t s = fstepcount_, f = fstep_, W = W_, H = H_;
    const float r = static_cast<float>(W) / static_cast<float>(H);
    const bool extension = effect_ == 18;
    for (int32_t k = 0; k < 7; ++k) {
        const int32_t i = extension ? k : 6 - k;
        const int32_t d = extension ? s * (i - 1) - f : s * (1 - i) + f;
        const int32_t top = RoundHalfEven(d / r);
        const int32_t w = W - 2 * d, h = H - 2 * top;
        if (w <= 0 || h <= 0) continue;
        if (mode_ == 0) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(Colour(Q(i)));
            painter.drawEllipse(QRectF(d, top, w, h));
            continue;
        }
        uint32_t centre = kBlack;
        // The next ring inward is i + 1 when extending but i - 1 when contracting, where ring 0 is
        // the innermost and takes Q(1).
        if (mode_ == 2) centre = extension ? Ring(i) : (i == 0 ? Q(1) : Q(i - 1));
        const double cx = d + w / 2, cy = top + h / 2, hw = w / 2.0, hh = h / 2.0;
        // The centre colour fills an inner ellipse, with 0.45 of the radii when the outer one is
        // as large as the area and a share that scales with its size.
        const double fx = 0.45 * w / W, fy = 0.45 * h / H;
        const uint32_t surround = Q(i);
        // The painter releases the image while FillPath writes its rows. It is opened again
        // afterwards so that the next pass finds it active, and begin resets the hints, so
        // antialiasing must be set anew.
        painter.end();
        FillPath(image, d, top, w, h, {{0.0, surround}, {1.0, centre}}, [&](double x, double y) {
            const double ux = (x - cx) / hw, uy = (y - cy) / hh;
            const double rho = std::sqrt(ux * ux + uy * uy);
            if (rho > 1.0) return -1.0;
            const double rhoIn = std::sqrt((ux / fx) * (ux / fx) + (uy / fy) * (uy / fy));
            // Past this line rhoIn is above 1 and rho at most 1, so inner stays below 1 and the
            // division is defined.
            if (rhoIn <= 1.0 || rho <= 0.0) return 1.0;
            // Along the ray from the centre: the outline at rho 1, the inner ellipse at rho / rhoIn.
            const double inner = rho / rhoIn;
            // On the x axis with fx 0.45, a pixel at rho 0.725 has inner 0.45 and gets 0.275 /
            // 0.55 = 0.5, halfway through the blend.
            return (1.0 - rho) / (1.0 - inner);
        });
        painter.begin(&image);
        painter.setRenderHint(QPainter::Antialiasing, true);
    }
}

void ColorfulAnimation::drawdiamondrings(QImage& image) const {
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    const int32_t s = fstepcount_, f = fstep_, W = W_, H = H_;
    const float r = static_cast<float>(W) / static_cast<float>(H);
    const bool extension = effect_ == 20;
    for (int32_t k = 0; k < 7; ++k) {
        const int32_t i = extension ? k : 6 - k;
        if (mode_ == 0) {
            const int32_t E = s * i - f, cw = RoundHalfEven(W / 2.0), ch = RoundHalfEven(H / 2.0);
            QPoint left, top, right, bottom;
            if (extension) {
                // At E 0 the diamond's edges pass through the corners of the area. At 128 x 64 its
                // left point is (-64, 32) and its top (64, -32), with (0, 0) midway between them.
                left = {E - cw, ch}, top = {cw, -RoundHalfEven(H / 2.0 - E / r)};
                right = {RoundHalfEven(3.0 * W / 2) - E, ch},
                bottom = {cw, RoundHalfEven(3.0 * H / 2 - E / r)};
            } else {
                left = {cw - E, ch}, top = {cw, RoundHalfEven(H / 2.0 - E / r)};
                right = {cw + E, ch}, bottom = {cw, RoundHalfEven(E / r + H / 2.0)};
            }
            // A left or top point past the middle means the diamond has turned inside out, as with
            // a negative E when contracting, so it is skipped.
            if (left.x() <= cw && top.y() <= ch)
                FillSolid(painter, QPolygonF(QPolygon({left, top, right, bottom})), Q(i));
            continue;
        }
        const int32_t kk = RoundHalfEven(H / 2.0) - 26;
        // n is the inset of the diamond's box. With H 128, kk is 38; at s 26 and f 0, extending
        // ring 0 has n -64 and a box height of 256, twice that of the area.
        const int32_t n = extension ? s * (i - 1) - f - kk : s * i - f - kk;
        const int32_t nIn = extension ? s * i - f - kk : s * (i - 1) - f - kk;
        int32_t left, top, w, h, wIn;
        if (extension) {
            left = RoundHalfEven(n * r), top = n, w = W - 2 * RoundHalfEven(n * r), h = H - 2 * n;
            wIn = W - 2 * RoundHalfEven(nIn * r);
        } else {
            // When contracting, n enlarges the box instead, hence the opposite signs: in the same
            // example ring 1 has n -12 and a height of 104.
            left = -RoundHalfEven(n * r), top = -n, w = W + 2 * RoundHalfEven(n * r), h = H + 2 * n;
            wIn = W + 2 * RoundHalfEven(nIn * r);
        }
        if (w <= 0 || h <= 0) continue;
        const uint32_t dark = mode_ == 1 ? kBlack : Ring(i);
        const std::vector<Stop> stops =
            extension ? RingStops(w, wIn, Q(i), dark, dark) : RingStops(w, wIn, dark, Q(i), Q(i));
        const double cx = left + RoundHalfEven(w / 2.0), cy = top + RoundHalfEven(h / 2.0);
        const double hw = w / 2.0, hh = h / 2.0;
        painter.end();
        FillPath(image, left, top, w, h, stops, [&](double x, double y) {
            // The sum of the relative distances is constant along a diamond's edge. A negative
            // result lies in a corner of the box, where the pixels painted earlier must stay.
            const double t = 1.0 - (std::abs(x - cx) / hw + std::abs(y - cy) / hh);
            return t < 0 ? -1.0 : t;
        });
        painter.begin(&image);
        painter.setRenderHint(QPainter::Antialiasing, true);
    }
}

}  // namespace kav::controllers
