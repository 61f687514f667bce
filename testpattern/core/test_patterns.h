#pragma once
// The test patterns as pure drawing functions over an in-memory picture (QImage, Format_RGB32):
// moving line grids, solid and ramping colours with their labels, and gradient tiles.
#include <QImage>
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "testpattern/include/probix.h"

namespace kav::probix {

// What the window shows: -1 nothing chosen yet, 0 line grid, 1 gradient, 2 colour.
enum class DrawMode : int { None = -1, LineGrid = 0, Gradient = 1, Color = 2 };

// 0x00BBGGRR (the host's colour values) as 0xFFRRGGBB.
std::uint32_t ArgbOfColorValue(std::int32_t colorValue);

// ---- Line grid ----

// The four families in drawing order and their bits.
enum class LineFamily { Vertical, Horizontal, Oblique, BackOblique };
inline constexpr std::array<LineFamily, 4> kLineFamilies = {LineFamily::Vertical, LineFamily::Horizontal,
                                                            LineFamily::Oblique, LineFamily::BackOblique};
int FamilyBit(LineFamily family);

struct LineSegment {
    int x0, y0, x1, y1;  // from (x0, y0) towards (x1, y1), the end point not drawn
    friend bool operator==(const LineSegment&, const LineSegment&) = default;
};

struct LineGridState {
    ProbixLineRecord record{};
    std::array<int, 4> offsets{};  // per family, 0 to spacing
    int turn = 0;                  // colour turn counter
    int nv = 0, nh = 0, nd = 0;    // line counts
    bool valid = false;            // spacing + line width > 0
};

// showlinemode's part: offsets and turn counter back to 0, the record stored, the line counts made
// for a width × height window.
void PrepareLineMode(LineGridState& state, const ProbixLineRecord& record, int width, int height);

// The lines of one family at offset `o` for a width × height window.
std::vector<LineSegment> FamilyLines(const LineGridState& state, LineFamily family, int o, int width,
                                     int height);

// One picture of the grid onto `picture` (already cleared to the background): the line colour of this
// turn, every enabled family at its offset, then every offset one pixel on.
void DrawLineGrid(QImage& picture, LineGridState& state);

// Draws a 1-pixel line from (x0, y0) up to, not including, (x1, y1); horizontal, vertical or 45 degrees.
void DrawLine(QImage& picture, const LineSegment& line, std::uint32_t argb);

// ---- Colour ----

struct ColorModeState {
    bool fixed = false;
    std::int32_t fixedColor = 0;  // 0x00BBGGRR
    int subMode = 0;              // 0 all channels in turn, 1 red, 2 green, 3 blue, 4 white
    int counter = 0;              // ramp counter
};

// showcolormode's part on the state (mode 0 "Auto Changed", 1 "Manual Changed").
void ApplyColorMode(ColorModeState& state, std::int32_t mode, std::uint8_t value, std::uint8_t red,
                    std::uint8_t green, std::uint8_t blue);

struct ColorPicture {
    std::uint32_t argb = 0xFF000000;
    std::string word;  // "Red", "Green", "Blue", "White"; empty for no label
    int level = 0;
};

// The colour of the next picture; steps the ramp counter.
ColorPicture NextColorPicture(ColorModeState& state);

// Fills the picture with the colour and draws the label (the translated word and "(level)") in white
// bold 15-pixel Tahoma at (5, (H - 15) div 2). `translate` turns the word into the shown language.
// Text needs the GUI application; without one the label is left out.
void DrawColorPicture(QImage& picture, const ColorPicture& color,
                      const std::function<std::string(const std::string&)>& translate);

// ---- Gradients ----

enum class GradientType : int { StaticBlend = 0, Noise = 1, CustomBlend = 2 };

QImage StaticBlendTile();
QImage NoiseTile();
// Null image for a kind above 5.
QImage CustomBlendTile(std::uint32_t kind);
// The tile of a type (kind for custom blends); null for an unknown type.
QImage GradientTile(std::int32_t type, std::uint32_t kind);
// A width × height picture covered with copies of `tile`, left to right and top to bottom.
QImage TileOver(const QImage& tile, int width, int height);

}  // namespace kav::probix
