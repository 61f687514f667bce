/*
 * Turns packed colours into gradient pictures along two independent routes. The pattern route
 * blends two colours into a table, lets a position formula pick an entry for each pixel of a small
 * fixed-size picture, then stretches that to the requested size. The stripe route gathers the
 * enabled colours and paints bands directly at the final size, each band ending in the colour that
 * starts the next. Apart from the formula list, built on first use and then only read, nothing is
 * kept between calls.
 */
#include "player/layers/preview/background_painters.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <vector>

#include <QLinearGradient>
#include <QPainter>
#include <QPolygonF>

namespace kav::layers {
namespace {

// A 181 x 181 quadrant just fits the table: its far corner (180, 180) lies at 254.56, which rounds
// to 255.
int Radial(int dx, int dy) {
    const long r = std::lround(std::sqrt(static_cast<double>(dx * dx + dy * dy)));
    return static_cast<int>(std::min<long>(r, 255));
}

// Distance from the middle of a 362-long axis: 0 and 361 give 180, while 180 and 181 both give 0,
// so the two halves are exact mirror images.
int Mirror180(int v) {
    return 180 - std::min(v, 361 - v);
}

// The size and the formula belong together: the extents are chosen so that the formula's results
// stay within 0..255.
struct Generator {
    int width;
    int height;
    std::function<int(int x, int y)> index;
};

// The position in this list is the iMode number, so reordering entries changes which pattern a
// given mode paints.
const std::array<Generator, kPatternCount>& Generators() {
    static const std::array<Generator, kPatternCount> generators{{
        {362, 362, [](int x, int y) { return Radial(Mirror180(x), Mirror180(y)); }},  // radialcentre
        {362, 181, [](int x, int y) { return Radial(Mirror180(x), y); }},             // radialtop
        {362, 181, [](int x, int y) { return Radial(Mirror180(x), 180 - y); }},       // radialbottom
        {181, 362, [](int x, int y) { return Radial(x, Mirror180(y)); }},             // radialleft
        {181, 362, [](int x, int y) { return Radial(180 - x, Mirror180(y)); }},       // radialright
        {181, 181, [](int x, int y) { return Radial(x, y); }},                        // radialtopleft
        {181, 181, [](int x, int y) { return Radial(180 - x, y); }},                  // radialtopright
        {181, 181, [](int x, int y) { return Radial(x, 180 - y); }},                  // radialbottomleft
        {181, 181, [](int x, int y) { return Radial(180 - x, 180 - y); }},            // radialbottomright
        {256, 1, [](int x, int) { return x; }},                                       // linearhorz
        {1, 256, [](int, int y) { return y; }},                                       // linearvert
        {1, 512, [](int, int y) { return 255 - std::min(y, 511 - y); }},              // reflectvert
        {512, 1, [](int x, int) { return 255 - std::min(x, 511 - x); }},              // reflecthorz
        {128, 129, [](int x, int y) { return x + y; }},                               // diagonalforward
        {128, 129, [](int x, int y) { return 127 + y - x; }},                         // diagonalbackward
        {256, 256, [](int x, int y) { return std::abs(x + y - 255); }},          // reflectdiagonalforward
        {256, 256, [](int x, int y) { return std::abs(x - y); }},                // reflectdiagonalbackward
        {129, 256, [](int x, int y) { return y < 128 ? 255 - y - x : y - x; }},  // arrowright
        {129, 256, [](int x, int y) { return y < 128 ? 127 + x - y : x + y - 128; }},  // arrowleft
        {256, 129, [](int x, int y) { return x < 128 ? 255 - y - x : x - y; }},        // arrowdown
        {256, 129, [](int x, int y) { return x < 128 ? 127 + y - x : x + y - 128; }},  // arrowup
        {256, 256,
         [](int x, int y) {  // diamond
             // Index 255 at the four corners, falling to 1 around the centre: (0, 0) gives 255,
             // (127, 127) and (128, 128) give 1.
             if (y < 128) return x < 128 ? 255 - x - y : x - y;
             return x < 128 ? y - x : x + y - 255;
         }},
        {256, 256,
         [](int x, int y) {  // butterfly
             // Highest at the middle of the top and bottom edges, lowest at the middle of the left
             // and right ones: (127, 0) gives 255, (0, 128) gives 0.
             if (y < 128) return x < 128 ? 128 + x - y : 383 - x - y;
             return x < 128 ? x + y - 128 : 128 + y - x;
         }},
    }};
    return generators;
}

void FillGradient(QPainter& painter, const QPolygonF& area, QPointF from, QPointF to, const QColor& a,
                  const QColor& b) {
    QLinearGradient gradient(from, to);
    gradient.setColorAt(0.0, a);
    gradient.setColorAt(1.0, b);
    // Without a pen no outline is drawn over the seam between neighbouring bands.
    painter.setPen(Qt::NoPen);
    painter.setBrush(gradient);
    painter.drawPolygon(area);
}

}  // namespace

// The lowest byte is red; the top byte is ignored.
QColor FromTColor(uint32_t c) {
    return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                  static_cast<int>((c >> 16) & 0xFF));
}

std::array<QRgb, 256> PatternColourTable(uint32_t ColorBegin, uint32_t ColorEnd) {
    std::array<QRgb, 256> table{};
    const auto channel = [](uint32_t c, int shift) { return static_cast<int>((c >> shift) & 0xFF); };
    for (int i = 0; i < 256; ++i) {
        int rgb[3];
        for (int k = 0; k < 3; ++k) {
            const int c0 = channel(ColorBegin, 8 * k);
            const int c1 = channel(ColorEnd, 8 * k);
            // Multiplying before dividing keeps the fraction: from 200 to 100, entry 128 gives 200
            // - 12800 / 255 = 150. Channel 0 is red here, and qRgb then puts it in QRgb's own
            // order.
            rgb[k] = c0 + i * (c1 - c0) / 255;
        }
        table[static_cast<size_t>(i)] = qRgb(rgb[0], rgb[1], rgb[2]);
    }
    return table;
}

QImage PatternPicture(int iMode, const std::array<QRgb, 256>& table) {
    if (iMode < 0 || iMode >= kPatternCount) {
        QImage black(100, 100, QImage::Format_RGB32);
        black.fill(Qt::black);
        return black;
    }
    const Generator& g = Generators()[static_cast<size_t>(iMode)];
    QImage picture(g.width, g.height, QImage::Format_RGB32);
    for (int y = 0; y < g.height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        // The listed formulas already stay within the table; the clamp keeps the lookup in bounds
        // if one is added that does not.
        for (int x = 0; x < g.width; ++x)
            line[x] = table[static_cast<size_t>(std::clamp(g.index(x, y), 0, 255))];
    }
    return picture;
}

void SetBackGroundPictureGradient(int iMode, uint32_t ColorBegin, uint32_t ColorEnd, QImage& descBmp,
                                  int Width, int Height) {
    const QImage pattern = PatternPicture(iMode, PatternColourTable(ColorBegin, ColorEnd));
    // An empty target size clears descBmp to a null image, whereas gdisetbackgradient leaves it
    // untouched.
    if (Width <= 0 || Height <= 0) {
        descBmp = QImage();
        return;
    }
    // Nearest-pixel scaling only repeats or drops pixels, so no colours outside the table appear.
    descBmp = pattern.scaled(Width, Height, Qt::IgnoreAspectRatio, Qt::FastTransformation)
                  .convertToFormat(QImage::Format_RGB32);
}

void gdisetbackgradient(bool usea, bool useb, bool usec, bool used, int iMode, uint32_t Colora,
                        uint32_t Colorb, uint32_t Colorc, uint32_t Colord, QImage& descBmp, int Width,
                        int Height) {
    // Unused colours leave no gap: with only b and d enabled the stripes run b to d, then d to b.
    // A single colour gives a solid fill.
    std::vector<QColor> colours;
    if (usea) colours.push_back(FromTColor(Colora));
    if (useb) colours.push_back(FromTColor(Colorb));
    if (usec) colours.push_back(FromTColor(Colorc));
    if (used) colours.push_back(FromTColor(Colord));
    if (colours.empty() || Width <= 0 || Height <= 0) return;
    const size_t n = colours.size();
    const auto colour = [&](int p) { return colours[static_cast<size_t>(p) % n]; };

    QImage bmp(Width, Height, QImage::Format_ARGB32);
    bmp.fill(Qt::transparent);
    QPainter painter(&bmp);
    if (iMode == 0 || iMode == 1) {
        constexpr int kBand = 64;
        const bool columns = iMode == 0;
        // Rounding may go down, so the loop adds spare bands: width 200 gives k = 3 and five bands
        // reaching 320, and the painter clips the excess.
        const int k = static_cast<int>(std::lround((columns ? Width : Height) / double(kBand)));
        for (int p = 0; p <= k + 1; ++p) {
            const QRectF band =
                columns ? QRectF(kBand * p, 0, kBand, Height) : QRectF(0, kBand * p, Width, kBand);
            // QRectF's right and bottom edges are the true ones, a full 64 from the start, so each
            // gradient ends exactly where the next begins.
            const QPointF to = columns ? band.topRight() : band.bottomLeft();
            FillGradient(painter, QPolygonF(band), band.topLeft(), to, colour(p), colour(p + 1));
        }
    } else if (iMode == 2) {
        // Length of a 64-wide diagonal band along the axes, 64 times the square root of 2. Each
        // band lies between the lines x + y = a and x + y = b; the count follows the width alone,
        // so width 200 gives k = 2 and five bands reaching x + y = 455.
        const int r = static_cast<int>(std::lround(std::sqrt(8192.0)));  // 91
        const int k = static_cast<int>(std::lround(Width / double(r)));
        for (int p = 0; p <= k + 2; ++p) {
            const double a = p * r;
            const double b = (p + 1) * r;
            const QPolygonF band({QPointF(0, a), QPointF(a, 0), QPointF(b, 0), QPointF(0, b)});
            // Both points lie on the diagonal x = y, one on each edge line, so the colour changes
            // at right angles to the band.
            FillGradient(painter, band, QPointF(a / 2, a / 2), QPointF(b / 2, b / 2), colour(p),
                         colour(p + 1));
        }
    }
    // Painting must be finished before the image is handed over. Other modes arrive here with no
    // band drawn and deliver a fully transparent picture.
    painter.end();
    descBmp = bmp;
}

}  // namespace kav::layers
