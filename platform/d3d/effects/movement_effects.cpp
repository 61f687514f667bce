// Continuous movements and the page effect. "base_Texb" (the picture moving out) is shifted by
// "Progress" pixels out of "PlayLength" and "base_Texa" (moving in) adjoins it. The colourful
// forms colour the text that the mask pages "base_Texc" and "base_Texd" mark with "base_Texcolor".
#include <string>

#include "platform/d3d/effect_library.h"
#include "platform/d3d/effects/effect_math.h"
#include "platform/d3d/movement_place.h"
#include "platform/d3d/pixel_shader.h"

namespace kav::d3d {

namespace {

// Registers the movement and page effects, each as a pixel program paired with a RowForm that
// describes the same drawing for whole rows. For a movement, MovedPixel asks MoveAlong which page
// covers the pixel and where to read it, samples that page and, in the colourful form, tints it
// through the page's own mask. The program and the RowForm take their direction from the same Move
// and have to agree, since both stand for one effect. The alpha value is multiplied in last, over
// the tinted colour.
const std::vector<Param> kMovementParams = {Param::BaseTexa, Param::BaseTexb,  Param::PlayLength,
                                            Param::Progress, Param::ProgressB, Param::Alpha};
const std::vector<Param> kColourfulParams = {Param::BaseTexc, Param::BaseTexd, Param::BaseTexcolor};

enum class Move { Left, Right, Up, Down };

// The picture and its mask page (when colourful) that cover one pixel.
Color MovedPixel(const PixelInput& in, Move move, bool colourful) {
    const bool horizontal = move == Move::Left || move == Move::Right;
    // Left and up count as forward. Only one coordinate moves, u or v, so a single one-dimensional
    // MoveAlong serves all four directions.
    const bool forward = move == Move::Left || move == Move::Up;
    const MovedCoordinate moved = MoveAlong(horizontal ? in.u : in.v, MovementShift(in.values), forward);
    const Param page = moved.page == 0 ? Param::BaseTexb : Param::BaseTexa;
    // The mask is picked by the same page test as the picture; a mismatch would tint one picture
    // with the other's text.
    const Param mask = moved.page == 0 ? Param::BaseTexd : Param::BaseTexc;
    const float u = horizontal ? moved.along : in.u;
    const float v = horizontal ? in.v : moved.along;
    const Color c = in.Sample(page, u, v);
    if (!colourful) return c;
    const float k = in.Sample(mask, u, v).a;
    // The tint is scaled by the page's alpha to stay premultiplied like c: where c.a is 0.5, the
    // tint also comes in at half strength. It is read without the moved coordinate, so the colour
    // does not travel with the text.
    return Lerp(c, in.Sample(Param::BaseTexcolor) * c.a, k);
}

// Adds a plain and a colourful effect per direction, such as "Continuous_left" and
// "Continuous_left_Colorbk". The programs capture move by value because they run after this call
// has returned.
void AddMovement(EffectLibrary& library, const std::string& name, Move move) {
    const bool horizontal = move == Move::Left || move == Move::Right;
    const bool forward = move == Move::Left || move == Move::Up;
    library.Add({name, kMovementParams, MakeShader([move](const PixelInput& in) {
                     return MovedPixel(in, move, false) * in.values.alpha;
                 }),
                 RowForm{.shape = RowShape::Movement, .horizontal = horizontal, .forward = forward}});
    std::vector<Param> params = kMovementParams;
    params.insert(params.end(), kColourfulParams.begin(), kColourfulParams.end());
    library.Add(
        {name + "_Colorbk", params,
         MakeShader([move](const PixelInput& in) { return MovedPixel(in, move, true) * in.values.alpha; }),
         RowForm{
             .shape = RowShape::Movement, .horizontal = horizontal, .forward = forward, .colourful = true}});
}

}  // namespace

void RegisterMovementEffects(EffectLibrary& library) {
    AddMovement(library, "Continuous_left", Move::Left);
    AddMovement(library, "Continuous_right", Move::Right);
    AddMovement(library, "Continuous_upward", Move::Up);
    AddMovement(library, "Continuous_downward", Move::Down);

    // The page effect shows "base_Texa" whole.
    library.Add({"static_art", kMovementParams, MakeShader([](const PixelInput& in) {
                     return in.Sample(Param::BaseTexa) * in.values.alpha;
                 }),
                 RowForm{.shape = RowShape::Page, .page = Param::BaseTexa}});
    std::vector<Param> params = kMovementParams;
    params.insert(params.end(), kColourfulParams.begin(), kColourfulParams.end());
    library.Add({"static_art_colorbk", params, MakeShader([](const PixelInput& in) {
                     const Color c = in.Sample(Param::BaseTexa);
                     // The page does not move here, so picture, mask and colour are all read at
                     // the pixel's own place.
                     const float k = in.Sample(Param::BaseTexc).a;
                     return Lerp(c, in.Sample(Param::BaseTexcolor) * c.a, k) * in.values.alpha;
                 }),
                 RowForm{.shape = RowShape::Page, .page = Param::BaseTexa, .colourful = true}});
}

}  // namespace kav::d3d
