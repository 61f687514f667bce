#pragma once
// The art-text strip rasteriser: the text drawn as an outline path with optional shadow and
// outline, turned by the area's rotation and placed into a strip whose length along the scroll axis
// is a whole number of pages. The colourful kind gives two strips: the text strip, with the glyph
// interiors cut out, and the mask strip with shadow, outline and white glyphs.
#include <QImage>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace kav::controllers {

struct tarttextinfo {
    std::string FTextString;
    bool FText_Bold = false;
    bool FText_Italic = false;
    bool FText_Underline = false;
    int32_t FText_Aligment = 0;
    int32_t FText_Fontsize = 24;  // pixels
    int32_t FText_FontColor = 0;  // blue-green-red
    std::string FText_Fontname;
    bool Fshadow = false;
    int32_t Fshadow_x = 0;
    int32_t Fshadow_y = 0;
    int32_t Fshadow_color = 0;
    int32_t fshadow_alpha = 255;
    bool Foutline = false;
    int32_t Foutline_w = 0;
    int32_t Foutline_color = 0;
    int32_t FPosition = 0;  // 0 top, 1 middle, 2 bottom
    bool FGradient = false;
};

// What the rasteriser cannot draw (an empty text, a page or picture of no size).
class ArtTextRasterError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

struct ArtTextStrips {
    int32_t width = 0;  // size of the text as turned for the area
    int32_t height = 0;
    QImage text;  // the text strip (32-bit ARGB)
    QImage mask;  // the colourful kind's mask strip; null for the plain kind
};

// The text image before turning, with the left and top edge of its ink (after the outline).
struct ArtTextImage {
    QImage image;  // the plain text image; for the colourful kind the mask picture
    QImage holes;  // the colourful kind: the same with the glyph interiors cut out
    int32_t L = 0;
    int32_t T = 0;
};
// `colourful` fills the glyphs white and draws the shadow's fill before its stroke.
ArtTextImage DrawArtTextImage(const tarttextinfo& info, bool colourful);

// Wi x Hi is the page (the area less twice the border bw), t the rotation code, alpha 0..100.
ArtTextStrips drawarttextstrip(int32_t Wi, int32_t Hi, const tarttextinfo& info, int32_t t, int32_t alpha,
                               int32_t bw);
ArtTextStrips drawarttextstrip_colorful(int32_t Wi, int32_t Hi, const tarttextinfo& info, int32_t t,
                                        int32_t alpha, int32_t bw);

// The strip size for a text image of R x B (before turning): whole pages along the scroll axis.
QSize ArtTextStripSize(int32_t R, int32_t B, int32_t Wi, int32_t Hi, int32_t t);

}  // namespace kav::controllers
