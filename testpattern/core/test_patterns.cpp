/*
 * Draws the test pictures in memory as 32-bit images, writing pixels directly and using a painter
 * for text. The moving patterns work in two parts: PrepareLineMode and ApplyColorMode store what
 * the host chose, then DrawLineGrid and NextColorPicture use that state for one picture and move
 * it on. Gradients keep no state: GradientTile makes a small tile and TileOver repeats it over the
 * window's size. Nothing here locks, so a caller with two threads must keep the storing and the
 * drawing apart.
 */
#include "testpattern/core/test_patterns.h"

#include <QCoreApplication>
#include <QFont>
#include <QGuiApplication>
#include <QPainter>
#include <algorithm>
#include <cstdlib>

namespace kav::probix {
namespace {

constexpr std::uint32_t kOpaque = 0xFF000000u;

// Keeps the low 8 bits of each channel, so a level of 256 becomes 0 instead of spilling into the
// next channel.
std::uint32_t Rgb(int r, int g, int b) {
    return kOpaque | (static_cast<std::uint32_t>(r & 0xFF) << 16) |
           (static_cast<std::uint32_t>(g & 0xFF) << 8) | static_cast<std::uint32_t>(b & 0xFF);
}

bool HaveGuiApplication() {
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}

void FillRect(QImage& image, int x, int y, int w, int h, std::uint32_t argb) {
    const int x0 = std::max(0, x), y0 = std::max(0, y);
    const int x1 = std::min(image.width(), x + w), y1 = std::min(image.height(), y + h);
    for (int row = y0; row < y1; ++row) {
        auto* line = reinterpret_cast<std::uint32_t*>(image.scanLine(row));
        std::fill(line + x0, line + x1, argb);
    }
}

QImage NewPicture(int width, int height, std::uint32_t argb) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(argb);
    return image;
}

}  // namespace

// Red sits in the lowest byte of the host's value and changes places with blue: 0x00FF8040 has red
// 0x40, green 0x80 and blue 0xFF, which gives 0xFF4080FF. The value's top byte is dropped.
std::uint32_t ArgbOfColorValue(std::int32_t colorValue) {
    const auto v = static_cast<std::uint32_t>(colorValue);
    return Rgb(static_cast<int>(v & 0xFF), static_cast<int>((v >> 8) & 0xFF),
               static_cast<int>((v >> 16) & 0xFF));
}

int FamilyBit(LineFamily family) {
    switch (family) {
        case LineFamily::Vertical:
            return PROBIX_LINES_VERTICAL;
        case LineFamily::Horizontal:
            return PROBIX_LINES_HORIZONTAL;
        case LineFamily::Oblique:
            return PROBIX_LINES_OBLIQUE;
        case LineFamily::BackOblique:
            return PROBIX_LINES_BACK_OBLIQUE;
    }
    return 0;
}

// Has to run before the first DrawLineGrid, as a fresh state is not valid and yields no lines. The
// counts fit the size given here, so a new window size needs a new call.
void PrepareLineMode(LineGridState& state, const ProbixLineRecord& record, int width, int height) {
    state.record = record;
    state.offsets = {};
    state.turn = 0;
    const int d = record.spacing + record.lineWidth;
    // Lines at a pitch of 0 or less are not defined: such a record draws no lines.
    state.valid = d > 0 && record.spacing >= 0;
    if (!state.valid) {
        state.nv = state.nh = state.nd = 0;
        return;
    }
    // One more than the whole pitches that fit, to reach the far edge. Spacing 3, line width 1 and
    // width 10 give pitch 4 and nv = 10 / 4 + 1 = 3: lines at x 0, 4 and 8. Back-oblique lines
    // start on the top row and lean left, so their starts must run to width + height to fill the
    // bottom right corner.
    state.nv = width / d + 1;
    state.nh = height / d + 1;
    state.nd = (width + height) / d + 1;
}

std::vector<LineSegment> FamilyLines(const LineGridState& state, LineFamily family, int o, int width,
                                     int height) {
    std::vector<LineSegment> lines;
    if (!state.valid) return lines;
    const int p = state.record.spacing + 1;
    const int W = width, H = height;
    switch (family) {
        case LineFamily::Vertical:
            for (int i = 0; i < state.nv; ++i)
                lines.push_back({p * i + o, 0, p * i + o, H});
            break;
        case LineFamily::Horizontal:
            for (int i = 0; i < state.nh; ++i)
                lines.push_back({0, p * i + o, W, p * i + o});
            break;
        case LineFamily::Oblique:
            for (int i = 0; i <= state.nv; ++i)
                lines.push_back({p * i + o, 0, p * i + o + H, H});
            // The same diagonals continued below the top left corner, starting on the left edge.
            // The offset is subtracted, so a growing o moves these starts up while those on the
            // top row move right, and both halves shift as one. DrawLineGrid keeps o at or below
            // the spacing, so p * i - o is at least 1.
            for (int i = 1; i <= state.nh; ++i)
                lines.push_back({0, p * i - o, H - (p * i - o), H});
            break;
        case LineFamily::BackOblique:
            for (int i = 0; i < state.nd; ++i)
                lines.push_back({p * i + o, 0, p * i + o - H, H});
            break;
    }
    return lines;
}

// Steps along the longer side, using just the signs of dx and dy as direction. The segment (0, 0)
// to (3, 3) sets (0, 0), (1, 1) and (2, 2); a segment of no length sets nothing.
void DrawLine(QImage& picture, const LineSegment& line, std::uint32_t argb) {
    const int dx = line.x1 - line.x0, dy = line.y1 - line.y0;
    const int steps = std::max(std::abs(dx), std::abs(dy));
    const int sx = (dx > 0) - (dx < 0), sy = (dy > 0) - (dy < 0);
    const int w = picture.width(), h = picture.height();
    for (int t = 0; t < steps; ++t) {
        const int x = line.x0 + sx * t, y = line.y0 + sy * t;
        // Skips the point but goes on: a back-oblique line that starts right of the picture enters
        // it later.
        if (x < 0 || y < 0 || x >= w || y >= h) continue;
        reinterpret_cast<std::uint32_t*>(picture.scanLine(y))[x] = argb;
    }
}

void DrawLineGrid(QImage& picture, LineGridState& state) {
    const ProbixLineRecord& r = state.record;
    std::uint32_t color = kOpaque;  // black unless the count names colours
    if (r.colorCount >= 1 && r.colorCount <= 3) {
        const std::array<std::int32_t, 3> colors = {r.color1, r.color2, r.color3};
        if (state.turn >= r.colorCount) state.turn = 0;
        color = ArgbOfColorValue(colors[static_cast<std::size_t>(state.turn)]);
        state.turn = (state.turn + 1) % r.colorCount;
    }
    for (std::size_t f = 0; f < kLineFamilies.size(); ++f) {
        const LineFamily family = kLineFamilies[f];
        // A family that is switched off also keeps its offset, since the step on comes after its
        // drawing.
        if ((r.families & FamilyBit(family)) == 0) continue;
        // The offset runs from 0 to the spacing and back to 0. With spacing 3 the first vertical
        // line goes from x 3 back to 0 just as the second goes from 7 back to 4, so the pattern
        // appears to move on by one pixel without a jump.
        int& o = state.offsets[f];
        if (o > r.spacing) o = 0;
        for (const LineSegment& line : FamilyLines(state, family, o, picture.width(), picture.height()))
            DrawLine(picture, line, color);
        ++o;
    }
}

// Mode 0 starts a ramp, mode 1 holds one colour, and other modes leave the state as it is. The
// flags are read differently: mode 0 takes any nonzero channel as on, mode 1 just the value 1.
void ApplyColorMode(ColorModeState& state, std::int32_t mode, std::uint8_t value, std::uint8_t red,
                    std::uint8_t green, std::uint8_t blue) {
    if (mode == 0) {
        state.fixed = false;
        state.counter = 0;
        const bool r = red != 0, g = green != 0, b = blue != 0;
        if (r && g && b)
            state.subMode = 4;
        else if (r && !g && !b)
            state.subMode = 1;
        else if (!r && g && !b)
            state.subMode = 2;
        else if (!r && !g && b)
            state.subMode = 3;
        else if (!r && !g && !b)
            state.subMode = 0;
        // Two channels: the sub-mode stays as it was.
    } else if (mode == 1) {
        state.fixed = true;
        const std::int32_t r = red == 1 ? value : 0;
        const std::int32_t g = green == 1 ? value : 0;
        const std::int32_t b = blue == 1 ? value : 0;
        // Packed with red lowest, as ArgbOfColorValue expects: value 200 with red and blue on
        // gives 0xC800C8.
        state.fixedColor = r | (g << 8) | (b << 16);
    }
}

// A fixed colour returns before the counter is touched and carries no word, hence no label. A ramp
// climbs from level 0, shows one black picture after its last level and goes on at level 1.
ColorPicture NextColorPicture(ColorModeState& state) {
    ColorPicture picture;
    if (state.fixed) {
        picture.argb = ArgbOfColorValue(state.fixedColor);
        return picture;
    }
    int& c = state.counter;
    static constexpr std::array<const char*, 4> kWords = {"Red", "Green", "Blue", "White"};
    const int limit = state.subMode == 0 ? 1023 : 255;
    if (c > limit) {
        // The increment at the end makes this 1, so the black picture takes the place of level 0
        // in the next round.
        c = 0;  // this picture is black, without label
    } else {
        // In sub-mode 0 a counter of 600 gives channel 600 / 256 = 2 and level 600 % 256 = 88, a
        // blue of 88. Sub-modes 1 to 4 map to channels 0 to 3.
        const int channel = state.subMode == 0 ? c / 256 : state.subMode - 1;
        const int level = state.subMode == 0 ? c % 256 : c;
        picture.level = level;
        picture.word = kWords[static_cast<std::size_t>(channel)];
        switch (channel) {
            case 0:
                picture.argb = Rgb(level, 0, 0);
                break;
            case 1:
                picture.argb = Rgb(0, level, 0);
                break;
            case 2:
                picture.argb = Rgb(0, 0, level);
                break;
            default:
                picture.argb = Rgb(level, level, level);
                break;
        }
    }
    ++c;
    return picture;
}

void DrawColorPicture(QImage& picture, const ColorPicture& color,
                      const std::function<std::string(const std::string&)>& translate) {
    picture.fill(color.argb);
    if (color.word.empty() || !HaveGuiApplication()) return;
    const std::string word = translate ? translate(color.word) : color.word;
    const QString label = QString::fromStdString(word) + QStringLiteral("(%1)").arg(color.level);
    QPainter painter(&picture);
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(15);
    font.setWeight(QFont::Bold);
    painter.setFont(font);
    painter.setPen(Qt::white);
    // The 15 rows give the label's top only: descenders, brackets and CJK glyphs reach below them.
    painter.drawText(QRect(5, (picture.height() - 15) / 2, picture.width(), 15),
                     Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, label);
}

// Stacks ramps of 24 rows, 8 each for red, green and blue, above a band whose bars light a single
// bit each (1, 2, 4 up to 128). In each ramp the bar count times the bar width is 256, so the
// ramps are equally wide and the columns from 256 on stay free for labels.
QImage StaticBlendTile() {
    QImage tile = NewPicture(280, 128, Rgb(255, 255, 128));
    struct Band {
        int y;      // top row of the red bars
        int count;  // bars per row
        int width;  // bar width
    };
    const std::array<Band, 4> ramps = {{{0, 256, 1}, {24, 128, 2}, {48, 64, 4}, {72, 32, 8}}};
    auto bar = [&](int channel, int x, int y, int w, int level) {
        FillRect(tile, x, y, w, 8,
                 Rgb(channel == 0 ? level : 0, channel == 1 ? level : 0, channel == 2 ? level : 0));
    };
    for (const Band& band : ramps) {
        // The ramp of 32 bars climbs in steps of 256 / 32 = 8, from 0 to 248.
        const int step = 256 / band.count;
        for (int channel = 0; channel < 3; ++channel) {
            for (int k = 0; k < band.count; ++k)
                bar(channel, k * band.width, band.y + 8 * channel, band.width, k * step);
        }
    }
    for (int channel = 0; channel < 3; ++channel) {
        for (int k = 0; k < 8; ++k)
            bar(channel, k * 8, 96 + 8 * channel, 8, 1 << k);
    }
    // The painter ends with this block, before the tile is returned. Without a GUI application the
    // tile just lacks its labels.
    if (HaveGuiApplication()) {
        QPainter painter(&tile);
        QFont font(QStringLiteral("arial"));
        font.setPointSize(9);
        painter.setFont(font);
        painter.setPen(Qt::black);
        const std::array<std::pair<QPoint, const char*>, 5> labels = {
            {{{256, 0}, "256"}, {{256, 24}, "128"}, {{256, 48}, "64"}, {{256, 72}, "32"}, {{64, 96}, "BIT"}}};
        for (const auto& [at, text] : labels) {
            painter.drawText(QRect(at, QSize(tile.width() - at.x(), 24)), Qt::AlignLeft | Qt::AlignTop,
                             QString::fromLatin1(text));
        }
    }
    return tile;
}

// A checkerboard of single pixels, black where x + y is even. Both sides are even, so the copies
// TileOver lays join without a seam.
QImage NoiseTile() {
    QImage tile(2, 2, QImage::Format_RGB32);
    tile.setPixel(0, 0, Rgb(0, 0, 0));
    tile.setPixel(1, 1, Rgb(0, 0, 0));
    tile.setPixel(1, 0, Rgb(255, 255, 255));
    tile.setPixel(0, 1, Rgb(255, 255, 255));
    return tile;
}

QImage CustomBlendTile(std::uint32_t kind) {
    // Channel masks of the colours, left to right.
    static const std::array<std::vector<std::uint32_t>, 6> kColours = {{
        {0xFF0000},
        {0x00FF00},
        {0x0000FF},
        {0xFFFFFF},
        {0xFF0000, 0x00FF00},
        {0xFF0000, 0x00FF00, 0x0000FF},
    }};
    if (kind >= kColours.size()) return {};
    const std::vector<std::uint32_t>& colours = kColours[kind];
    QImage tile = NewPicture(256 * static_cast<int>(colours.size()), 128, kOpaque);
    for (std::size_t k = 0; k < colours.size(); ++k) {
        for (int j = 0; j < 256; ++j) {
            const std::uint32_t mask = colours[k];
            // The mask picks the channels that follow j. For kind 4, column 300 falls in k = 1
            // with j = 44 and becomes green 44.
            const std::uint32_t c =
                Rgb((mask >> 16) & 0xFF ? j : 0, (mask >> 8) & 0xFF ? j : 0, mask & 0xFF ? j : 0);
            FillRect(tile, 256 * static_cast<int>(k) + j, 0, 1, 128, c);
        }
    }
    return tile;
}

QImage GradientTile(std::int32_t type, std::uint32_t kind) {
    switch (type) {
        case static_cast<int>(GradientType::StaticBlend):
            return StaticBlendTile();
        case static_cast<int>(GradientType::Noise):
            return NoiseTile();
        case static_cast<int>(GradientType::CustomBlend):
            return CustomBlendTile(kind);
        default:
            return {};
    }
}

QImage TileOver(const QImage& tile, int width, int height) {
    QImage picture = NewPicture(width, height, kOpaque);
    // A null tile has no width or height to take the remainders by, so the picture stays black.
    if (tile.isNull()) return picture;
    const QImage source = tile.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        const auto* from = reinterpret_cast<const std::uint32_t*>(source.constScanLine(y % source.height()));
        auto* to = reinterpret_cast<std::uint32_t*>(picture.scanLine(y));
        // With a tile of 280 × 128, picture pixel (300, 130) reads tile pixel (20, 2).
        for (int x = 0; x < width; ++x)
            to[x] = from[x % source.width()];
    }
    return picture;
}

}  // namespace kav::probix
