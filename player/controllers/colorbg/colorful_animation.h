#pragma once
// The colourful background of art text: a moving rainbow pattern of one of 22 effects (whole-area
// fills, straight, diagonal and mirrored stripes, rectangular, elliptical and diamond rings), each in
// three brush modes (plain bands, bands fading to black, bands blending into the next colour). This is
// the animation itself: the effect set-up with the rotation mapping, one frame as a picture, and the
// step to the next frame with its colour queue. The worker thread paces it and copies the frames into
// the controller's texture.
#include <array>
#include <cstdint>
#include <vector>

#include <QImage>

namespace kav::controllers {

// The rainbow, in the order every effect uses its colours (ARGB).
inline constexpr std::array<uint32_t, 7> kRainbow{0xFFFF0000u, 0xFFF39700u, 0xFFFFFF00u, 0xFF00FF00u,
                                                  0xFF00FFFFu, 0xFF0000FFu, 0xFFFF00FFu};
// Tick sleep in milliseconds by speed index 0..4.
inline constexpr std::array<int32_t, 5> kColorfulSpeedMs{15, 24, 35, 40, 60};

// Effect numbers as the element stores them.
enum class ColorfulEffect : int32_t {
    Static = 0,
    Random = 1,
    ColorChange = 2,
    Flicker = 3,
    MoveUp = 4,
    MoveDown = 5,
    MoveLeft = 6,
    MoveRight = 7,
    MoveUpLeft = 8,
    MoveUpRight = 9,
    MoveDownLeft = 10,
    MoveDownRight = 11,
    VerticalExtension = 12,
    VerticalShrinkage = 13,
    HorizontalExtension = 14,
    HorizontalShrinkage = 15,
    RectExtension = 16,
    RectShrinkage = 17,
    CircleExtension = 18,
    CircleShrinkage = 19,
    DiamondExtension = 20,
    DiamondShrinkage = 21,
};

// The effect drawn in the area's unrotated space for effect `e` in an area of rotation code `rotation`;
// 0 (nothing) for effects outside 2..21 or a directional effect with an unknown rotation code.
int32_t MapColorfulEffect(int32_t e, int32_t rotation);

// The speed table's sleep for a speed index (clamped into 0..4).
int32_t ColorfulTickMs(int32_t speedIndex);

// Rounds half to even.
int32_t RoundHalfEven(double value);

class ColorfulAnimation {
  public:
    // Sets the effect up for a W x H bitmap: `mapped` is the effect after the random choice and the
    // rotation mapping; `brushMode` 0, 1 or 2.
    ColorfulAnimation(int32_t mapped, int32_t brushMode, int32_t W, int32_t H);

    // The frame at the current offset: W x H, premultiplied ARGB, transparent where no band lies.
    QImage Draw() const;
    // Advances the offset and, at a cycle's end, the colour queue.
    void Step();

    int32_t effect() const { return effect_; }
    int32_t fstep() const { return fstep_; }
    int32_t fsteplen() const { return fsteplen_; }
    int32_t fstepcount() const { return fstepcount_; }
    int32_t fcolorlevel() const { return fcolorlevel_; }
    int32_t fcolorindex_now() const { return fcolorindex_now_; }
    const std::vector<uint32_t>& colorQueuea() const { return queue_; }

  private:
    bool Conveyor() const { return effect_ >= 4 && effect_ <= 15; }
    uint32_t Q(int32_t i) const;
    uint32_t Next(int32_t i) const;  // N(i)
    uint32_t Ring(int32_t i) const;  // M(i)
    void drawfill(QImage& image) const;
    void drawstripes(QImage& image) const;
    void drawdiagonal(QImage& image) const;
    void drawsplit(QImage& image) const;
    void drawrectrings(QImage& image) const;
    void drawcirclerings(QImage& image) const;
    void drawdiamondrings(QImage& image) const;

    int32_t effect_;
    int32_t mode_;
    int32_t W_, H_;
    int32_t fstep_ = 0;
    int32_t fsteplen_ = 2;
    int32_t fstepcount_ = 64;
    int32_t fcolorlevel_ = 6;
    int32_t fcolorindex_now_ = 0;
    std::vector<uint32_t> queue_;
};

}  // namespace kav::controllers
