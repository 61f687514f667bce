/*
 * Draws rows of an effect with integer pixel operations in place of its pixel program. Draw
 * chooses a path by the form's shape, and the path checks its pictures before it writes, so that a
 * false result leaves the row untouched for the caller's fallback. Whole-texel copies go through
 * compositors kept from row to row, while fades and masks are mixed straight into the target after
 * those compositors are flushed. Transitions that mix, mask or choose between two pictures settle
 * their two ends first, where a single picture is enough.
 */
#include "platform/d3d/effect_rows.h"

#include <algorithm>
#include <cmath>

#include "platform/d3d/distortion_rows.h"
#include "platform/d3d/fade_row.h"
#include "platform/d3d/mapped_row.h"
#include "platform/d3d/pixel.h"
#include "platform/d3d/row_choice.h"

namespace kav::d3d {

namespace {

// Runs of looks shorter than this are drawn pixel by pixel: a library call costs more than they do.
constexpr int kLookRunPixels = 16;

// Whether `next` continues the run of `look`: the same picture at the same weights, one texel on.
bool Continues(const LookTexel& look, const LookTexel& next) {
    // Texel (10, 4) is continued by (11, 4) only. A mirrored or scaled stretch steps by another
    // amount and so falls apart into single pixels.
    return next.kind == look.kind && next.x == look.x + 1 && next.y == look.y && next.wx == look.wx &&
           next.wy == look.wy && next.shade == look.shade;
}

// Transition progress 0..1 from the percent value, as the pixel programs take it.
float Progress01(const EffectValues& values) {
    // Clamping makes the ends exact: 100 percent and 130 percent both give 1, which DrawEnd then
    // recognises as the end of the transition.
    return std::clamp(values.progress / 100.0f, 0.0f, 1.0f);
}

}  // namespace

bool EffectRows::IsArgb(const Surface& s) {
    return s.format() == Format::A8R8G8B8 || s.format() == Format::X8R8G8B8;
}

bool EffectRows::Handles(const RowForm& form, const EffectValues& values, BlendMode blend) {
    // Draw dereferences the choice and looks objects without a test, so forms lacking them are
    // turned away here. Add is refused because the constructor knows only Over and Copy, and an
    // alpha outside 0..1, or one that is not a number, is left to the pixel program.
    return form.shape != RowShape::None && (form.shape != RowShape::Choice || form.choice) &&
           (form.shape != RowShape::Looks || form.looks) && blend != BlendMode::Add &&
           std::isfinite(values.alpha) && values.alpha >= 0 && values.alpha <= 1;
}

double EffectRows::PixelCost(const RowForm& form) {
    // As measured over the player's transition list, 1080p: a movement row costs about 1.2 ns a
    // pixel, a choice row (its runs found from its edges, then copied) about twice that, a row of
    // looks (a few filtered samples for each pixel) nine times, its segments two and a half.
    switch (form.shape) {
        case RowShape::Choice:
            return 2.0;
        case RowShape::Looks:
            // DrawLooks tries a distortion before the segments, so a form that has both is not
            // counted at the cheaper rate.
            return form.segments && !form.distortion ? 2.5 : 9.0;
        case RowShape::Mask:
            return 3.5;
        case RowShape::Fade:
            return 1.25;
        case RowShape::None:
        case RowShape::Page:
        case RowShape::Movement:
            break;
    }
    return 1.0;
}

// The form is copied, which keeps its shared row objects alive, while the target and the values
// are only referenced and must outlive this object. Any blend other than Over becomes a plain
// copy.
EffectRows::EffectRows(Surface& target, const RowForm& form, const EffectValues& values, BlendMode blend,
                       bool opaqueTarget, const LookSampling& sampling, bool streamed)
    : target_(target),
      form_(form),
      values_(values),
      targetOp_(blend == BlendMode::Over ? RowOp::Over : RowOp::Copy),
      opaqueTarget_(opaqueTarget),
      streamed_(streamed),
      alpha_(ToByte(values.alpha)),
      sampling_(sampling) {}

RowCompositor& EffectRows::Rows(Surface& target, const Surface& picture, RowOp op, bool opaqueTarget,
                                bool opaquePicture) {
    // The target's opacity is not compared, so callers must pass the same value for a given target
    // throughout. The picture's opacity is compared, because one surface may be drawn both with
    // its own alpha and forced opaque.
    for (Compositor& c : compositors_) {
        if (c.target == &target && c.picture == &picture && c.op == op && c.opaquePicture == opaquePicture)
            return *c.rows;
    }
    // Each compositor sits behind its own pointer, so a reference handed out earlier stays valid
    // when the vector grows.
    compositors_.push_back(Compositor{
        &target, &picture, op, opaquePicture,
        std::make_unique<RowCompositor>(target, picture, op, opaqueTarget, opaquePicture, streamed_)});
    return *compositors_.back().rows;
}

void EffectRows::FlushCompositors() {
    for (Compositor& c : compositors_)
        c.rows->Flush();
}

bool EffectRows::Place(Param param, int y, int x0, int x1, const TriangleSetup& setup, Placed& out) const {
    const Texture* texture = values_.texture(param);
    if (texture == nullptr) return false;
    const Surface& s = texture->surface();
    if (&s == &target_ || !IsArgb(s) || s.width() <= 0 || s.height() <= 0) return false;
    const auto step = TexelForTexel(setup, y, s.width(), s.height());
    // The step is a constant offset between pixel and texel. With columns 0 .. 639 and a step of
    // 5, texels 5 .. 644 are read, so a picture 640 wide is refused and one 645 wide accepted.
    // Nothing is clamped or wrapped here; rows that reach past an edge are refused whole.
    if (!step || step->row < 0 || step->row >= s.height() || x0 + step->column < 0 ||
        x1 + step->column >= s.width()) {
        return false;
    }
    // Written only on success, so after a false result the caller's placement still holds what it
    // held before.
    out = Placed{&s, *step};
    return true;
}

void EffectRows::DrawPicture(const Placed& picture, int y, int x0, int x1, bool opaquePicture) {
    Rows(target_, *picture.surface, targetOp_, opaqueTarget_, opaquePicture)
        .Draw(x0, y, x0 + picture.step.column, picture.step.row, x1 - x0 + 1, alpha_);
}

bool EffectRows::Draw(int y, int x0, int x1, const TriangleSetup& setup) {
    // An empty range counts as drawn, so that the caller does not fall back to the pixel program
    // for it.
    if (x1 < x0) return true;
    switch (form_.shape) {
        case RowShape::None:
            return false;
        case RowShape::Page: {
            Placed page;
            if (!Place(form_.page, y, x0, x1, setup, page)) return false;
            if (!form_.colourful) {
                DrawPicture(page, y, x0, x1, false);
                return true;
            }
            Placed mask;
            // Page, mask and colour picture must all be placed before the first pixel is written,
            // or a false result could leave a row half drawn.
            if (!Place(Param::BaseTexc, y, x0, x1, setup, mask) || !PlaceColour(y, x0, x1, setup))
                return false;
            DrawColoured(page, *mask.surface, mask.step, y, x0, x1);
            return true;
        }
        case RowShape::Movement:
            return DrawMovement(y, x0, x1, setup);
        case RowShape::Fade:
            return DrawFade(y, x0, x1, setup);
        case RowShape::Mask:
            return DrawMask(y, x0, x1, setup);
        case RowShape::Choice:
            return DrawChoice(y, x0, x1, setup);
        case RowShape::Looks:
            return DrawLooks(y, x0, x1, setup);
    }
    return false;
}

const Surface* EffectRows::MaskOf(Param param, const Surface& page) const {
    const Texture* texture = values_.texture(param);
    if (texture == nullptr) return nullptr;
    const Surface& s = texture->surface();
    // With equal sizes, a texel position that is valid in the page is valid in its mask too, so no
    // second range check is needed.
    if (&s == &target_ || !IsArgb(s) || s.width() != page.width() || s.height() != page.height())
        return nullptr;
    return &s;
}

bool EffectRows::PlaceColour(int y, int x0, int x1, const TriangleSetup& setup) {
    return Place(Param::BaseTexcolor, y, x0, x1, setup, colour_);
}

void EffectRows::DrawColoured(const Placed& page, const Surface& mask, const TexelStep& maskStep, int y,
                              int x0, int x1) {
    // The top byte of an X8R8G8B8 pixel carries no alpha, so it is overridden with full opacity by
    // OR-ing these bits in.
    const auto opaque = [](const Surface& s) { return s.format() == Format::X8R8G8B8 ? 0xFF000000u : 0u; };
    DrawColouredPixels(page.surface->Row(page.step.row) + page.step.column + x0, opaque(*page.surface),
                       mask.Row(maskStep.row) + maskStep.column + x0, opaque(mask), y, x0, x1);
}

void EffectRows::DrawColouredPixels(const uint32_t* page, uint32_t pageAlpha, const uint32_t* mask,
                                    uint32_t maskAlpha, int y, int x0, int x1) {
    const uint32_t colourAlpha = colour_.surface->format() == Format::X8R8G8B8 ? 0xFF000000u : 0u;
    const uint32_t targetAlpha = opaqueTarget_ ? 0xFF000000u : 0u;
    // Relies on PlaceColour having succeeded for this row and a range that includes x0 .. x1, as
    // colour_ is not checked again.
    const uint32_t* q = colour_.surface->Row(colour_.step.row) + colour_.step.column + x0;
    uint32_t* d = target_.Row(y) + x0;
    const bool over = targetOp_ == RowOp::Over;
    for (int i = 0; i <= x1 - x0; ++i) {
        const uint32_t c = page[i] | pageAlpha;
        const uint32_t k = (mask[i] | maskAlpha) >> 24;
        // A mask alpha of 0 leaves the page pixel as it is and saves the mixing. At 255 only the
        // colour picture remains, scaled by the page pixel's own alpha so that the page's
        // transparency carries over to the colour.
        uint32_t o = k == 0 ? c : MixPixels(c, ScalePixel(q[i] | colourAlpha, c >> 24), k);
        if (alpha_ != 255) o = ScalePixel(o, alpha_);
        // The target's alpha bits are set last, so an opaque target stays opaque whatever the
        // blend produced.
        d[i] = (over ? OverSaturated(o, d[i]) : o) | targetAlpha;
    }
}

bool EffectRows::PlaceBoth(int y, int x0, int x1, const TriangleSetup& setup, Placed& in, Placed& out) const {
    return Place(Param::BaseTex, y, x0, x1, setup, in) && Place(Param::BaseTexb, y, x0, x1, setup, out);
}

std::optional<bool> EffectRows::DrawEnd(float t, int y, int x0, int x1, const TriangleSetup& setup) {
    // An empty result tells the caller to go on with its own mixing; true or false is the final
    // answer for the row. At 0 percent the outgoing picture is drawn, at 100 the incoming one, and
    // at 37 nothing happens here. Only the picture shown has to be placed, so the other may be
    // absent at the ends.
    if (t > 0 && t < 1) return std::nullopt;
    Placed picture;
    const Param shown = t <= 0 ? Param::BaseTexb : Param::BaseTex;
    if (!Place(shown, y, x0, x1, setup, picture)) return false;
    DrawPicture(picture, y, x0, x1, t <= 0 && values_.useAlphaTexb);
    return true;
}

bool EffectRows::DrawFade(int y, int x0, int x1, const TriangleSetup& setup) {
    const float t = Progress01(values_);
    const bool opaqueOut = values_.useAlphaTexb;
    if (const auto end = DrawEnd(t, y, x0, x1, setup)) return *end;
    Placed in, out;
    if (!PlaceBoth(y, x0, x1, setup, in, out)) return false;
    // The mix and the lay-down in one pass over the row.
    FadeRow fade;
    // The weight belongs to the incoming picture, which is passed first to DrawFadeRow.
    fade.k = ToByte(t);
    fade.alpha = alpha_;
    fade.incomingAlpha = in.surface->format() == Format::X8R8G8B8 ? 0xFF000000u : 0u;
    fade.outgoingAlpha = opaqueOut || out.surface->format() == Format::X8R8G8B8 ? 0xFF000000u : 0u;
    fade.over = targetOp_ == RowOp::Over;
    fade.opaqueTarget = opaqueTarget_;
    // The mixing below writes to the target directly, so rows the compositors still hold must land
    // before it.
    FlushCompositors();
    DrawFadeRow(fade, in.surface->Row(in.step.row) + x0 + in.step.column,
                out.surface->Row(out.step.row) + x0 + out.step.column, target_.Row(y) + x0, x1 - x0 + 1);
    return true;
}

bool EffectRows::DrawMask(int y, int x0, int x1, const TriangleSetup& setup) {
    const float t = Progress01(values_);
    // Comes before the mask is looked up, so the ends of the transition draw even when no mask
    // picture is set.
    if (const auto end = DrawEnd(t, y, x0, x1, setup)) return *end;
    Placed in, out;
    const Texture* mask = values_.texture(Param::MaskInput);
    if (mask == nullptr || !PlaceBoth(y, x0, x1, setup, in, out)) return false;
    // The mask picture anywhere along the rows, stretched or not: its weights, then one mixing pass.
    const Surface& m = mask->surface();
    if (&m == &target_ || !IsArgb(m) || m.width() <= 0 || m.height() <= 0) return false;
    // The weights are rebuilt only when the mask surface changes; the sampling and the two flags
    // they also depend on are fixed for the life of this object.
    if (!maskWeights_ || &maskWeights_->mask() != &m)
        maskWeights_.emplace(m, sampling_, form_.darkFirst, form_.soft);
    const int count = x1 - x0 + 1;
    choice_.resize(static_cast<size_t>(count));
    // Fills one weight for each pixel, choice_[0] belonging to x0. A failure is still harmless at
    // this point, since the target has not been touched.
    if (!maskWeights_->Row(setup, y, x0, x1, t, choice_.data())) return false;
    // The single weight k is left alone, because this call of DrawFadeRow takes its weights from
    // choice_ instead.
    FadeRow mix;
    mix.alpha = alpha_;
    mix.incomingAlpha = in.surface->format() == Format::X8R8G8B8 ? 0xFF000000u : 0u;
    mix.outgoingAlpha = values_.useAlphaTexb || out.surface->format() == Format::X8R8G8B8 ? 0xFF000000u : 0u;
    mix.over = targetOp_ == RowOp::Over;
    mix.opaqueTarget = opaqueTarget_;
    FlushCompositors();
    DrawFadeRow(mix, choice_.data(), in.surface->Row(in.step.row) + x0 + in.step.column,
                out.surface->Row(out.step.row) + x0 + out.step.column, target_.Row(y) + x0, count);
    return true;
}

bool EffectRows::DrawChoice(int y, int x0, int x1, const TriangleSetup& setup) {
    const float t = Progress01(values_);
    const bool opaqueOut = values_.useAlphaTexb;
    if (const auto end = DrawEnd(t, y, x0, x1, setup)) return *end;
    Placed in, out;
    if (!PlaceBoth(y, x0, x1, setup, in, out)) return false;
    form_.choice->Runs(setup, y, x0, x1, values_, t, choiceRuns_);
    int x = x0;
    // A run stores only its last column and starts where the one before it ended. From x0 = 0,
    // runs ending at 99 and 639 cover 0 .. 99 and 100 .. 639, so the runs must come in ascending
    // order without gaps.
    for (const ChoiceRun& run : choiceRuns_.runs()) {
        if (run.incoming) {
            DrawPicture(in, y, x, run.x1, false);
        } else {
            DrawPicture(out, y, x, run.x1, opaqueOut);
        }
        x = run.x1 + 1;
    }
    return true;
}

bool EffectRows::DrawLooks(int y, int x0, int x1, const TriangleSetup& setup) {
    const Param params[2] = {Param::BaseTex, Param::BaseTexb};
    for (int i = 0; i < 2; ++i) {
        const Texture* texture = values_.texture(params[i]);
        if (texture == nullptr) return false;
        const Surface& s = texture->surface();
        // No texel step is asked for, unlike in Place, because looks carry their own coordinates
        // and may sample the pictures anywhere.
        if (&s == &target_ || !IsArgb(s) || s.width() <= 0 || s.height() <= 0) return false;
        const bool opaque = s.format() == Format::X8R8G8B8 || (i == 1 && values_.useAlphaTexb);
        // The index doubles as the look's kind, by which DrawLookRun finds its picture, so the
        // incoming picture must stay first.
        lookPictures_[i] = LookPicture{&s, opaque ? 0xFF000000u : 0u};
    }
    // The ways to draw the row are tried from the most specialised to the most general, and each
    // one that declines passes the row on to the next.
    if (form_.distortion) {
        FlushCompositors();
        if (form_.distortion->Draw(
                DistortionRowArgs{LookRowArgs{values_, setup, lookPictures_, sampling_, y, x0, x1},
                                  target_.Row(y), alpha_, targetOp_ == RowOp::Over, opaqueTarget_}))
            return true;
    }
    if (form_.segments && DrawSegments(y, x0, x1, setup)) return true;
    const auto count = static_cast<size_t>(x1 - x0 + 1);
    // The buffer only grows, so narrower rows reuse it without another allocation.
    if (looks_.size() < count) looks_.resize(count);
    form_.looks->Resolve(LookRowArgs{values_, setup, lookPictures_, sampling_, y, x0, x1}, looks_.data());
    uint32_t* row = target_.Row(y);
    for (int x = x0; x <= x1;) {
        const LookTexel* at = &looks_[static_cast<size_t>(x - x0)];
        int end = x;
        // Runs are limited to looks of one picture at full shade, because the run drawing below
        // neither mixes the two pictures nor darkens them.
        if (at->kind <= LookTexel::kOutgoing && at->shade == 255) {
            while (end < x1 && Continues(at[end - x], at[end - x + 1]))
                ++end;
        }
        // A lone pixel, or a run that DrawLookRun declines, is drawn pixel by pixel. Either way
        // the search resumes after `end`, so each look is drawn once.
        if (end == x || !DrawLookRun(at, y, x, end)) {
            for (int i = x; i <= end; ++i)
                DrawLookPixel(looks_[static_cast<size_t>(i - x0)], row[i]);
        }
        x = end + 1;
    }
    return true;
}

bool EffectRows::DrawLookRun(const LookTexel* looks, int y, int x0, int x1) {
    const int count = x1 - x0 + 1;
    const LookTexel& first = looks[0];
    const LookPicture& picture = lookPictures_[first.kind];
    const Surface& s = *picture.surface;
    // A fractional weight also needs the following texel: 20 pixels from column 100 read up to
    // column 119 when unfiltered, but up to 120 when filtered.
    const int right = first.x + count - 1 + (first.wx != 0 ? 1 : 0);
    const int bottom = first.y + (first.wy != 0 ? 1 : 0);
    if (count < kLookRunPixels || first.x < 0 || first.y < 0 || right >= s.width() || bottom >= s.height())
        return false;
    if (first.wx == 0 && first.wy == 0) {
        // Texel copies.
        Rows(target_, s, targetOp_, opaqueTarget_, picture.forceAlpha != 0)
            .Draw(x0, y, first.x, first.y, count, alpha_);
        return true;
    }
    // Weights in both directions would blend four texels, which a mix of two rows cannot express.
    if (first.wx != 0 && first.wy != 0) return false;
    // Two neighbouring columns or rows of texels mixed at one weight.
    const uint32_t weight = first.wx != 0 ? first.wx : first.wy;
    FadeRow mix;
    // Rescales a weight counted in 256ths to the 0 .. 255 range with rounding, so 128 stays 128
    // and 192 becomes 191.
    mix.k = (weight * 255 + 128) >> 8;
    mix.alpha = alpha_;
    mix.incomingAlpha = picture.forceAlpha;
    mix.outgoingAlpha = picture.forceAlpha;
    mix.over = targetOp_ == RowOp::Over;
    mix.opaqueTarget = opaqueTarget_;
    const uint32_t* texels = s.Row(first.y) + first.x;
    // The neighbour is one texel to the right or one row down, whichever direction has a weight.
    // It is passed as the incoming side because k is the neighbour's share.
    const uint32_t* next = first.wx != 0 ? texels + 1 : s.Row(first.y + 1) + first.x;
    DrawFadeRow(mix, next, texels, target_.Row(y) + x0, count);
    return true;
}

void EffectRows::DrawLookPixel(const LookTexel& look, uint32_t& target) const {
    // Uses the same alpha, operation and target opacity as the runs, so pixels drawn singly blend
    // by the same settings as the runs beside them.
    LayDown{alpha_, targetOp_ == RowOp::Over, opaqueTarget_}.Put(LookColour(lookPictures_, sampling_, look),
                                                                 target);
}

}  // namespace kav::d3d
