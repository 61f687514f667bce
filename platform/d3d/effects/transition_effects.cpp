// Transitions between two pictures: "base_Tex" comes in over "base_Texb" as "Progress" runs from 0
// to 100. At 0 every effect shows the outgoing picture and at 100 the incoming one. A direction
// suffix names the side the incoming picture enters from.
#include <array>
#include <string>
#include <type_traits>

#include "platform/d3d/effect_library.h"
#include "platform/d3d/effect_look.h"
#include "platform/d3d/effects/distortions.h"
#include "platform/d3d/effects/effect_math.h"
#include "platform/d3d/look_rows.h"
#include "platform/d3d/look_segments.h"
#include "platform/d3d/mask_weights.h"
#include "platform/d3d/pixel_shader.h"
#include "platform/d3d/row_choice.h"

namespace kav::d3d {

namespace {

using effects::Clamp01;
using effects::Distance;
using effects::Fract;
using effects::Incoming;
using effects::Out;
using effects::Outgoing;
using effects::Progress01;

enum class Side { Left, Right, Top, Bottom };

// Coordinates turned so that the incoming picture always enters at along = 0.
struct Axis {
    Side side;
    float Along(float u, float v) const {
        switch (side) {
            case Side::Left:
                return u;
            case Side::Right:
                return 1 - u;
            case Side::Top:
                return v;
            case Side::Bottom:
                return 1 - v;
        }
        return u;
    }
    float Across(float u, float v) const { return side == Side::Left || side == Side::Right ? v : u; }
    std::pair<float, float> Uv(float along, float across) const {
        switch (side) {
            case Side::Left:
                return {along, across};
            case Side::Right:
                return {1 - along, across};
            case Side::Top:
                return {across, along};
            case Side::Bottom:
                return {across, 1 - along};
        }
        return {along, across};
    }
};

using OneLook = Look<1>;

OneLook InLook(float u, float v) {
    return Showing(true, u, v);
}
OneLook OutLook(float u, float v) {
    return Showing(false, u, v);
}
// The incoming or the outgoing picture at turned coordinates.
OneLook InAt(const Axis& ax, float along, float across) {
    const auto [u, v] = ax.Uv(along, across);
    return InLook(u, v);
}
OneLook OutAt(const Axis& ax, float along, float across) {
    const auto [u, v] = ax.Uv(along, across);
    return OutLook(u, v);
}

const std::vector<Param> kTransitionParams = {Param::BaseTex, Param::BaseTexb, Param::Progress, Param::Alpha,
                                              Param::UseAlphaTexb};

template <class Program>
void AddTransition(EffectLibrary& library, std::string name, Program program, std::vector<Param> extra = {},
                   RowForm rows = {}) {
    std::vector<Param> params = kTransitionParams;
    params.insert(params.end(), extra.begin(), extra.end());
    library.Add(EffectDefinition{std::move(name), std::move(params), MakeShader(std::move(program)), rows});
}

struct Directed {
    const char* suffix;
    Side side;
};
constexpr std::array<Directed, 4> kSides = {
    Directed{"left", Side::Left}, {"right", Side::Right}, {"up", Side::Top}, {"down", Side::Bottom}};

// A transition written as a look function, a callable of (const EffectValues&, float u, float v,
// float t) -> Look<N> for 0 < t < 1: its pixel program shows the looks, and the device draws its rows
// from the same looks (look_rows.h), as segments where `plan` splits them (look_segments.h).
template <class LookFn, class PlanFn = std::nullptr_t>
void AddLooks(EffectLibrary& library, std::string name, LookFn look, std::vector<Param> extra = {},
              PlanFn plan = nullptr) {
    using L = decltype(look(EffectValues{}, 0.0f, 0.0f, 0.0f));
    const auto whole = [look](const EffectValues& values, float u, float v) -> L {
        const float t = Clamp01(values.progress / 100.0f);
        if (t <= 0) return Showing<L::kCapacity>(false, u, v);
        if (t >= 1) return Showing<L::kCapacity>(true, u, v);
        return look(values, u, v, t);
    };
    RowForm rows{.shape = RowShape::Looks, .looks = MakeRowLooks(whole)};
    if constexpr (!std::is_null_pointer_v<PlanFn>) rows.segments = MakeRowSegments(whole, std::move(plan));
    AddTransition(
        library, std::move(name),
        [whole](const PixelInput& in) { return Out(in, Shown(in, whole(in.values, in.u, in.v))); },
        std::move(extra), std::move(rows));
}

// Directional families, one look function per side: (u, v) is the pixel, (along, across) the same
// turned. Each has a row plan beside it (look_segments.h): along a row, along and across are lines of
// the column, and each segment shows a picture at turned places that are lines of the column too.
using AxisLook = OneLook (*)(const Axis&, float along, float across, float t, float u, float v);

struct AxisRow {
    Line along;
    Line across;
};

AxisRow Turn(const Axis& ax, const PlanRow& row) {
    const Line v{row.v, 0};
    switch (ax.side) {
        case Side::Left:
            return {row.u, v};
        case Side::Right:
            return {1 - row.u, v};
        case Side::Top:
            return {v, row.u};
        case Side::Bottom:
            return {1 - v, row.u};
    }
    return {row.u, v};
}

// A picture at the turned places (along, across), across bent by bend / w where the sides turn it
// into v (the door's height narrows along a row only when along runs along it).
SegmentLook At(const Axis& ax, bool incoming, const Line& along, const Line& across, double bend = 0,
               Line w = {1, 0}) {
    const auto kind = incoming ? LookTexel::kIncoming : LookTexel::kOutgoing;
    switch (ax.side) {
        case Side::Left:
            return {kind, 1, SegmentMap{along, across, bend, w}};
        case Side::Right:
            return {kind, 1, SegmentMap{1 - along, across, bend, w}};
        case Side::Top:
            return {kind, 1, SegmentMap{across, along}};
        case Side::Bottom:
            return {kind, 1, SegmentMap{across, 1 - along}};
    }
    return {};
}

using AxisPlan = bool (*)(const Axis&, const AxisRow&, float t, const PlanRow&, RowPlan&);

OneLook Slide(const Axis& ax, float along, float across, float t, float u, float v) {
    return along < t ? InAt(ax, along + 1 - t, across) : OutLook(u, v);
}

bool SlideRow(const Axis& ax, const AxisRow& r, float t, const PlanRow& row, RowPlan& plan) {
    return plan.Split(r.along, {t}, [&](int k) {
        return k == 0 ? At(ax, true, r.along + (1.0 - t), r.across) : InPlace(LookTexel::kOutgoing, row);
    });
}

OneLook Push(const Axis& ax, float along, float across, float t, float, float) {
    return along < t ? InAt(ax, along + 1 - t, across) : OutAt(ax, along - t, across);
}

bool PushRow(const Axis& ax, const AxisRow& r, float t, const PlanRow&, RowPlan& plan) {
    return plan.Split(r.along, {t}, [&](int k) {
        return k == 0 ? At(ax, true, r.along + (1.0 - t), r.across) : At(ax, false, r.along + -t, r.across);
    });
}

OneLook Expand(const Axis& ax, float along, float across, float t, float u, float v) {
    return along < t ? InAt(ax, along / t, across) : OutLook(u, v);
}

bool ExpandRow(const Axis& ax, const AxisRow& r, float t, const PlanRow& row, RowPlan& plan) {
    return plan.Split(r.along, {t}, [&](int k) {
        return k == 0 ? At(ax, true, r.along * (1.0 / t), r.across) : InPlace(LookTexel::kOutgoing, row);
    });
}

// A door hinged at the entering side swings open towards the viewer: its far edge is lower by this
// share at the start.
constexpr float kDoorLean = 0.3f;

OneLook Door(const Axis& ax, float along, float across, float t, float u, float v) {
    if (along < t) {
        const float s = along / t;
        const float h = 1 - kDoorLean * (1 - t) * s;
        const float c = (across - 0.5f) / h + 0.5f;
        if (c >= 0 && c <= 1) return InAt(ax, s, c);
    }
    return OutLook(u, v);
}

bool DoorRow(const Axis& ax, const AxisRow& r, float t, const PlanRow& row, RowPlan& plan) {
    const double lean = kDoorLean * (1.0 - t);
    const Line s = r.along * (1.0 / t);
    const auto outgoing = InPlace(LookTexel::kOutgoing, row);
    if (r.along.b == 0) {
        // One height along the row: the door between its edges.
        if (!(r.along.a < t)) return plan.Add(RowPlan::kRowEnd, outgoing);
        const double h = 1 - lean * s.a;
        const Line c = (r.across + -0.5) * (1 / h) + 0.5;
        return plan.Split(r.across, {0.5 - h / 2, 0.5 + h / 2},
                          [&](int k) { return k == 1 ? At(ax, true, s, c) : outgoing; });
    }
    // The height narrows along the row: the door shows while it still reaches across.
    const double reach = std::min<double>(t, t * (1 - 2 * std::abs(r.across.a - 0.5)) / lean);
    return plan.Split(r.along, {reach}, [&](int k) {
        return k == 0 ? At(ax, true, s, Line{0.5, 0}, r.across.a - 0.5, 1 - s * lean) : outgoing;
    });
}

// Two faces of a turning cube: the incoming face grows while the outgoing one shrinks, and is the
// higher the wider it is.
float CubeHeight(float width) {
    return 0.8f + 0.2f * width;
}

OneLook Cube(const Axis& ax, float along, float across, float t, float, float) {
    const bool incoming = along < t;
    const float width = incoming ? t : 1 - t;
    const float s = incoming ? along / t : (along - t) / (1 - t);
    const float h = CubeHeight(width);
    const float c = (across - 0.5f) / h + 0.5f;
    if (c < 0 || c > 1) return OneLook{};
    return incoming ? InAt(ax, s, c) : OutAt(ax, s, c);
}

bool CubeRow(const Axis& ax, const AxisRow& r, float t, const PlanRow&, RowPlan& plan) {
    const auto height = [t](bool incoming) { return double(CubeHeight(incoming ? t : 1 - t)); };
    const auto along = [&](bool incoming) {
        return incoming ? r.along * (1.0 / t) : (r.along + -t) * (1 / (1.0 - t));
    };
    if (r.along.b == 0) {
        // One face, between its edges across the row.
        const bool incoming = r.along.a < t;
        const double h = height(incoming);
        const Line c = (r.across + -0.5) * (1 / h) + 0.5;
        return plan.Split(r.across, {0.5 - h / 2, 0.5 + h / 2}, [&](int k) {
            return k == 1 ? At(ax, incoming, along(incoming), c) : SegmentLook{};
        });
    }
    // Both faces at one height each.
    return plan.Split(r.along, {t}, [&](int k) {
        const bool incoming = k == 0;
        const double c = (r.across.a - 0.5) / height(incoming) + 0.5;
        if (c < 0 || c > 1) return SegmentLook{};
        return At(ax, incoming, along(incoming), Line{c, 0});
    });
}

// The incoming page unrolls; a shaded band at its edge shows the roll.
constexpr float kRollShade = 0.7f;

float RollBand(float t) {
    return 0.08f * std::sin(std::numbers::pi_v<float> * t);
}

OneLook Roll(const Axis& ax, float along, float across, float t, float u, float v) {
    if (along < t) return InLook(u, v);
    const float band = RollBand(t);
    if (along < t + band) {
        OneLook look = InAt(ax, Clamp01(2 * t - along), across);
        look.shade = kRollShade;
        return look;
    }
    return OutLook(u, v);
}

bool RollRow(const Axis& ax, const AxisRow& r, float t, const PlanRow& row, RowPlan& plan) {
    return plan.Split(r.along, {t, t + RollBand(t)}, [&](int k) {
        if (k == 0) return InPlace(LookTexel::kIncoming, row);
        if (k == 2) return InPlace(LookTexel::kOutgoing, row);
        SegmentLook band = At(ax, true, 2.0 * t - r.along, r.across);
        band.shade = kRollShade;
        return band;
    });
}

// The look and the plan are template arguments so that each family's row loop calls them inline.
template <AxisLook look, AxisPlan plan>
void AddDirected(EffectLibrary& library, const std::string& prefix, std::vector<Param> extra = {}) {
    for (const Directed& d : kSides) {
        const Axis axis{d.side};
        AddLooks(
            library, prefix + d.suffix,
            [axis](const EffectValues&, float u, float v, float t) {
                return look(axis, axis.Along(u, v), axis.Across(u, v), t, u, v);
            },
            extra,
            [axis](const EffectValues&, const PlanRow& row, float t, RowPlan& out) {
                return plan(axis, Turn(axis, row), t, row, out);
            });
    }
}

// Programs that read only the progress and the position: callables of (const PixelInput&, float t).
template <class PlainProgram>
void AddPlain(EffectLibrary& library, std::string name, PlainProgram program, std::vector<Param> extra = {},
              RowForm rows = {}) {
    AddTransition(
        library, std::move(name),
        [program = std::move(program)](const PixelInput& in) {
            const float t = Progress01(in);
            if (t <= 0) return Out(in, Outgoing(in));
            if (t >= 1) return Out(in, Incoming(in));
            return Out(in, program(in, t));
        },
        std::move(extra), rows);
}

// `incoming` is a callable of (const EffectValues&, float u, float v, float t): true where the
// incoming picture shows.
template <class Test>
auto Reveal(Test incoming) {
    return [incoming](const PixelInput& in, float t) {
        return incoming(in.values, in.u, in.v, t) ? Incoming(in) : Outgoing(in);
    };
}

// A transition that only chooses: the pixel program reveals by the test, and the device draws rows
// of texel copies by the same test where the pictures lie texel for texel, finding each row's runs
// from the places `edges` tells (row_choice.h).
template <class Test, class Edges>
void AddChoice(EffectLibrary& library, std::string name, Test test, Edges edges,
               std::vector<Param> extra = {}) {
    AddPlain(library, std::move(name), Reveal(test), std::move(extra),
             RowForm{.shape = RowShape::Choice, .choice = MakeRowChoice(test, std::move(edges))});
}

// The choices of the directed families, in the turned coordinates of Axis, each with the places
// along a row where it can change.
using AxisTest = bool (*)(const EffectValues&, float along, float across, float t);
using AxisEdges = bool (*)(const EffectValues&, const Axis&, ChoiceEdges&, float t);

// Whether along runs across the rows (so it is the row's v, and across is u).
bool AlongIsV(const Axis& ax) {
    return ax.side == Side::Top || ax.side == Side::Bottom;
}

// A change where a row whose along runs with u reaches `along`.
void AlongAt(const Axis& ax, ChoiceEdges& edges, double along) {
    edges.At(ax.side == Side::Left ? along : 1 - along);
}

// The along of a row's first and last pixel, lower first, where along runs with u.
std::pair<double, double> AlongSpan(const Axis& ax, const ChoiceLine& line) {
    if (ax.side == Side::Left) return {line.UFirst(), line.ULast()};
    return {1 - line.ULast(), 1 - line.UFirst()};
}

bool Wipe(const EffectValues&, float along, float, float t) {
    return along < t;
}

bool WipeEdges(const EffectValues&, const Axis& ax, ChoiceEdges& edges, float t) {
    if (!AlongIsV(ax)) AlongAt(ax, edges, t);
    return true;
}

bool Blinds(const EffectValues& values, float along, float, float t) {
    const int n = std::max(1, values.numberOfBlinds);
    return Fract(along * static_cast<float>(n)) < t;
}

bool BlindsEdges(const EffectValues& values, const Axis& ax, ChoiceEdges& edges, float t) {
    if (AlongIsV(ax)) return true;
    // Each blind opens from its start: the edges where along x n is whole and where it is t past.
    const double n = std::max(1, values.numberOfBlinds);
    const auto [low, high] = AlongSpan(ax, edges.line());
    const double first = std::floor(low * n) - 1, last = std::ceil(high * n) + 1;
    if (!edges.Room(2 * (last - first + 1))) return false;
    for (double k = first; k <= last; ++k) {
        AlongAt(ax, edges, k / n);
        AlongAt(ax, edges, (k + t) / n);
    }
    return true;
}

// The drops fall in 32 bands across, each at its own lag.
constexpr float kDripBands = 32.0f;

float DripLag(int band) {
    return 0.3f * effects::Hash01(band);
}

bool Drip(const EffectValues&, float along, float across, float t) {
    return along < t * 1.3f - DripLag(static_cast<int>(across * kDripBands));
}

bool DripEdges(const EffectValues&, const Axis& ax, ChoiceEdges& edges, float t) {
    const ChoiceLine& line = edges.line();
    if (!AlongIsV(ax)) {
        // One band, the row's v: one edge.
        AlongAt(ax, edges, t * 1.3f - DripLag(static_cast<int>(line.v * kDripBands)));
        return true;
    }
    // One along, the row's v; each band of u is one choice, so the edges lie between bands that
    // choose apart (or may: within float rounding of their limit).
    const float along = ax.Along(0, line.v);
    const double low = line.UFirst() * kDripBands, high = line.ULast() * kDripBands;
    if (!(low >= 0 && high < 1e6)) return false;
    const auto shows = [&](int band, bool& sure) {
        const float limit = t * 1.3f - DripLag(band);
        sure = std::abs(along - limit) > 1e-5f;
        return along < limit;
    };
    for (int k = static_cast<int>(low) + 1; k <= static_cast<int>(high) + 1; ++k) {
        bool sureBefore = false, sureAfter = false;
        const bool before = shows(k - 1, sureBefore), after = shows(k, sureAfter);
        if (before == after && sureBefore && sureAfter) continue;
        if (!edges.Room(1)) return false;
        edges.At(k / double(kDripBands));
    }
    return true;
}

template <AxisTest test, AxisEdges edges>
void AddDirectedChoice(EffectLibrary& library, const std::string& prefix, std::vector<Param> extra = {}) {
    for (const Directed& d : kSides) {
        const Axis axis{d.side};
        AddChoice(
            library, prefix + d.suffix,
            [axis](const EffectValues& values, float u, float v, float t) {
                return test(values, axis.Along(u, v), axis.Across(u, v), t);
            },
            [axis](const EffectValues& values, ChoiceEdges& out, float t) {
                return edges(values, axis, out, t);
            },
            extra);
    }
}

// The edges of a choice that turns where the distance from (cu, cv) reaches `reach` (worked out in
// doubles; the test's floats may turn a little either side of it). Along a row the distance falls to
// the column of cu and rises past it, so the edges lie either side of cu, and where they come close
// the row about cu is tested pixel by pixel.
bool CircleEdges(ChoiceEdges& edges, float cu, float cv, double reach) {
    // Squared distances the test's floats may take either way: two roundings of the distance, and the
    // rounding of u.
    constexpr double kSlack = 4e-6;
    const double dv = edges.line().v - cv;
    const double chord = reach * reach - dv * dv;  // the half chord, squared
    if (chord <= -kSlack) return true;             // the row passes outside
    const double outer = std::sqrt(chord + kSlack), inner = std::sqrt(std::max(0.0, chord - kSlack));
    edges.Within(cu - outer, cu - inner);
    edges.Within(cu + inner, cu + outer);
    return true;
}

// Grey value of the mask picture at a pixel (0 black .. 1 white).
float MaskValue(const PixelInput& in) {
    const Color m = in.Sample(Param::MaskInput);
    return m.a > 0 ? Clamp01(m.r / m.a) : 0.0f;
}

void AddMask(EffectLibrary& library, std::string name, bool darkFirst, bool soft) {
    AddPlain(
        library, std::move(name),
        [darkFirst, soft](const PixelInput& in, float t) {
            float m = MaskValue(in);
            if (!darkFirst) m = 1 - m;
            if (!soft) return m < t ? Incoming(in) : Outgoing(in);
            return Lerp(Outgoing(in), Incoming(in), Clamp01((t * (1 + kMaskEdge) - m) / kMaskEdge));
        },
        {Param::MaskInput}, RowForm{.shape = RowShape::Mask, .darkFirst = darkFirst, .soft = soft});
}

}  // namespace

void RegisterTransitionEffects(EffectLibrary& library) {
    AddMask(library, "mask_alpha_bw", true, false);
    AddMask(library, "mask_alpha_wb", false, false);
    AddMask(library, "mask_alpha_wb_alpha", false, true);
    AddMask(library, "mask_alpha_bw_alpha", true, true);

    AddDirected<Cube, CubeRow>(library, "cube_");
    AddDirected<Door, DoorRow>(library, "door_");
    AddDirected<Roll, RollRow>(library, "roll_");
    AddDirectedChoice<Drip, DripEdges>(library, "drip_");
    AddDirected<Expand, ExpandRow>(library, "expand_");
    AddDirectedChoice<Wipe, WipeEdges>(library, "wipe_");
    AddDirectedChoice<Blinds, BlindsEdges>(library, "blinds_", {Param::NumberOfBlinds});
    AddDirected<Slide, SlideRow>(library, "silde_");
    AddDirected<Push, PushRow>(library, "push_");

    // Two doors open from the middle and fold towards both edges.
    AddLooks(
        library, "door_lr",
        [](const EffectValues&, float u, float v, float t) {
            const float half = 0.5f * (1 - t);
            const float c = (v - 0.5f) / (1 - 0.3f * t) + 0.5f;
            if (u < half && c >= 0 && c <= 1) return OutLook(u / (1 - t), c);
            if (u >= 1 - half && c >= 0 && c <= 1) return OutLook(1 - (1 - u) / (1 - t), c);
            return InLook(u, v);
        },
        {},
        [](const EffectValues&, const PlanRow& row, float t, RowPlan& plan) {
            const double half = 0.5f * (1 - t);
            const double c = (row.v - 0.5) / (1 - 0.3f * t) + 0.5;
            if (c < 0 || c > 1) return plan.Add(RowPlan::kRowEnd, InPlace(LookTexel::kIncoming, row));
            const double squeeze = 1 / (1.0 - t);
            return plan.Split(row.u, {half, 1 - half}, [&](int k) {
                if (k == 1) return InPlace(LookTexel::kIncoming, row);
                const Line u = k == 0 ? row.u * squeeze : 1 - (1 - row.u) * squeeze;
                return SegmentLook{LookTexel::kOutgoing, 1, SegmentMap{u, Line{c, 0}}};
            });
        });
    AddLooks(
        library, "door_ud",
        [](const EffectValues&, float u, float v, float t) {
            const float half = 0.5f * (1 - t);
            const float c = (u - 0.5f) / (1 - 0.3f * t) + 0.5f;
            if (v < half && c >= 0 && c <= 1) return OutLook(c, v / (1 - t));
            if (v >= 1 - half && c >= 0 && c <= 1) return OutLook(c, 1 - (1 - v) / (1 - t));
            return InLook(u, v);
        },
        {},
        [](const EffectValues&, const PlanRow& row, float t, RowPlan& plan) {
            const double half = 0.5f * (1 - t);
            const double squeeze = 1 / (1.0 - t);
            const auto incoming = InPlace(LookTexel::kIncoming, row);
            if (row.v >= half && row.v < 1 - half) return plan.Add(RowPlan::kRowEnd, incoming);
            const double v = row.v < half ? row.v * squeeze : 1 - (1 - row.v) * squeeze;
            const double h = 1 - 0.3f * t;
            const Line c = (row.u + -0.5) * (1 / h) + 0.5;
            return plan.Split(row.u, {0.5 - h / 2, 0.5 + h / 2}, [&](int k) {
                return k == 1 ? SegmentLook{LookTexel::kOutgoing, 1, SegmentMap{c, Line{v, 0}}} : incoming;
            });
        });
    // The incoming picture grows from the right (or bottom) edge and squeezes the outgoing one away.
    AddLooks(
        library, "expand_in_right",
        [](const EffectValues&, float u, float v, float t) {
            return u < 1 - t ? OutLook(u / (1 - t), v) : InLook((u - (1 - t)) / t, v);
        },
        {},
        [](const EffectValues&, const PlanRow& row, float t, RowPlan& plan) {
            const Line v{row.v, 0};
            return plan.Split(row.u, {1 - t}, [&](int k) {
                return k == 0 ? SegmentLook{LookTexel::kOutgoing, 1, SegmentMap{row.u * (1 / (1.0 - t)), v}}
                              : SegmentLook{LookTexel::kIncoming, 1,
                                            SegmentMap{(row.u + -(1.0 - t)) * (1.0 / t), v}};
            });
        });
    AddLooks(
        library, "expand_in_down",
        [](const EffectValues&, float u, float v, float t) {
            return v < 1 - t ? OutLook(u, v / (1 - t)) : InLook(u, (v - (1 - t)) / t);
        },
        {},
        [](const EffectValues&, const PlanRow& row, float t, RowPlan& plan) {
            const bool outgoing = row.v < 1 - t;
            const double v = outgoing ? row.v / (1.0 - t) : (row.v - (1.0 - t)) / t;
            return plan.Add(RowPlan::kRowEnd,
                            SegmentLook{outgoing ? LookTexel::kOutgoing : LookTexel::kIncoming, 1,
                                        SegmentMap{row.u, Line{v, 0}}});
        });

    AddLooks(
        library, "circlestretch",
        [](const EffectValues&, float u, float v, float t) {
            if (Distance(u, v, 0.5f, 0.5f) / std::numbers::sqrt2_v<float> * 2 >= t) return OutLook(u, v);
            const float s = 2 - t;
            return InLook(0.5f + (u - 0.5f) * s, 0.5f + (v - 0.5f) * s);
        },
        {},
        [](const EffectValues&, const PlanRow& row, float t, RowPlan& plan) {
            // Inside the circle the incoming picture, stretched about the centre.
            const auto outgoing = InPlace(LookTexel::kOutgoing, row);
            const double radius = t * std::numbers::sqrt2 / 2, dv = row.v - 0.5;
            if (dv * dv >= radius * radius) return plan.Add(RowPlan::kRowEnd, outgoing);
            const double reach = std::sqrt(radius * radius - dv * dv), s = 2.0 - t;
            return plan.Split(row.u, {0.5 - reach, 0.5 + reach}, [&](int k) {
                return k == 1 ? SegmentLook{LookTexel::kIncoming, 1,
                                            SegmentMap{(row.u + -0.5) * s + 0.5, Line{0.5 + dv * s, 0}}}
                              : outgoing;
            });
        });
    // The two pictures mixed by the progress at one place.
    // For the blur at several places, averaged; the places are distorted alike (effects/distortions.h).
    AddLooks(library, "ripple", effects::RippleLook);
    AddLooks(library, "wave", effects::WaveLook);
    AddLooks(library, "radialblur", effects::BlurLook);
    effects::AddDistortionRows(library);

    // Squares of a grid open from their centres, or close in from their edges.
    // The distance of a pixel from the centre of its square, 0 .. 0.5.
    const auto squares = [](const EffectValues& values) {
        return static_cast<float>(std::max(1, values.numberOfBlinds));
    };
    const auto square = [squares](const EffectValues& values, float u, float v) {
        const float n = squares(values);
        return std::max(std::abs(Fract(u * n) - 0.5f), std::abs(Fract(v * n) - 0.5f));
    };
    // The edges of a row where the choice turns at the square distance `reach`: none where the row's
    // own distance across already reaches it (the larger of the two decides), else in each square
    // either side of its centre, and where one square meets the next.
    const auto squareEdges = [squares](const EffectValues& values, ChoiceEdges& edges, float reach) {
        const ChoiceLine& line = edges.line();
        const float n = squares(values);
        if (std::abs(Fract(line.v * n) - 0.5f) >= reach + 1e-5f) return true;
        const double first = std::floor(line.UFirst() * n) - 1, last = std::ceil(line.ULast() * n) + 1;
        if (!edges.Room(3 * (last - first + 1))) return false;
        for (double k = first; k <= last; ++k) {
            edges.At(k / n);
            edges.At((k + 0.5 - reach) / n);
            edges.At((k + 0.5 + reach) / n);
        }
        return true;
    };
    AddChoice(
        library, "checkerboard_in",
        [square](const EffectValues& values, float u, float v, float t) {
            return square(values, u, v) < 0.5f * t;
        },
        [squareEdges](const EffectValues& values, ChoiceEdges& edges, float t) {
            return squareEdges(values, edges, 0.5f * t);
        },
        {Param::NumberOfBlinds});
    AddChoice(
        library, "checkerboard_out",
        [square](const EffectValues& values, float u, float v, float t) {
            return square(values, u, v) >= 0.5f * (1 - t);
        },
        [squareEdges](const EffectValues& values, ChoiceEdges& edges, float t) {
            return squareEdges(values, edges, 0.5f * (1 - t));
        },
        {Param::NumberOfBlinds});

    const float centreReach = std::numbers::sqrt2_v<float> / 2;
    AddChoice(
        library, "circle_in",
        [=](const EffectValues&, float u, float v, float t) {
            return Distance(u, v, 0.5f, 0.5f) / centreReach < t;
        },
        [=](const EffectValues&, ChoiceEdges& edges, float t) {
            return CircleEdges(edges, 0.5f, 0.5f, double(t) * centreReach);
        });
    AddChoice(
        library, "circle_out",
        [=](const EffectValues&, float u, float v, float t) {
            return Distance(u, v, 0.5f, 0.5f) / centreReach >= 1 - t;
        },
        [=](const EffectValues&, ChoiceEdges& edges, float t) {
            return CircleEdges(edges, 0.5f, 0.5f, double(1 - t) * centreReach);
        });
    const float cornerReach = std::numbers::sqrt2_v<float>;
    struct Corner {
        const char* name;
        float u;
        float v;
    };
    for (const Corner c : {Corner{"circle_leftup", 0, 0}, Corner{"circle_leftdown", 0, 1},
                           Corner{"circle_rightup", 1, 0}, Corner{"circle_rightdown", 1, 1}}) {
        AddChoice(
            library, c.name,
            [=](const EffectValues&, float u, float v, float t) {
                return Distance(u, v, c.u, c.v) / cornerReach < t;
            },
            [=](const EffectValues&, ChoiceEdges& edges, float t) {
                return CircleEdges(edges, c.u, c.v, double(t) * cornerReach);
            });
    }

    // A diagonal edge sweeps from a corner; the "_p" forms slide the picture in from that corner.
    for (const Corner c : {Corner{"diagonal_leftup", 0, 0}, Corner{"diagonal_rightdown", 1, 1},
                           Corner{"diagonal_leftdown", 0, 1}, Corner{"diagonal_rightup", 1, 0}}) {
        AddChoice(
            library, c.name,
            [=](const EffectValues&, float u, float v, float t) {
                return (std::abs(u - c.u) + std::abs(v - c.v)) / 2 < t;
            },
            [=](const EffectValues&, ChoiceEdges& edges, float t) {
                // Where the distance along u reaches what the row's distance along v leaves of 2 t,
                // either side of the corner's column.
                const double reach = 2.0 * t - std::abs(edges.line().v - c.v);
                if (reach < -1e-5) return true;
                edges.At(c.u - reach);
                edges.At(c.u + reach);
                return true;
            });
        AddLooks(
            library, std::string(c.name) + "_p",
            [=](const EffectValues&, float u, float v, float t) {
                const float du = std::abs(u - c.u);
                const float dv = std::abs(v - c.v);
                if (du >= t || dv >= t) return OutLook(u, v);
                const float su = c.u == 0 ? u + 1 - t : u - (1 - t);
                const float sv = c.v == 0 ? v + 1 - t : v - (1 - t);
                return InLook(su, sv);
            },
            {},
            [=](const EffectValues&, const PlanRow& row, float t, RowPlan& plan) {
                // Within t of the corner on both axes the incoming picture, shifted towards it.
                const auto outgoing = InPlace(LookTexel::kOutgoing, row);
                if (std::abs(row.v - c.v) >= t) return plan.Add(RowPlan::kRowEnd, outgoing);
                const double shift = c.u == 0 ? 1.0 - t : -(1.0 - t);
                const double sv = c.v == 0 ? row.v + (1.0 - t) : row.v - (1.0 - t);
                return plan.Split(row.u, {c.u - t, c.u + t}, [&](int k) {
                    return k == 1
                               ? SegmentLook{LookTexel::kIncoming, 1, SegmentMap{row.u + shift, Line{sv, 0}}}
                               : outgoing;
                });
            });
    }

    AddPlain(
        library, "fade", [](const PixelInput& in, float t) { return Lerp(Outgoing(in), Incoming(in), t); },
        {}, RowForm{.shape = RowShape::Fade});
    // Direct show: the incoming picture at once.
    AddTransition(
        library, "static", [](const PixelInput& in) { return Out(in, Incoming(in)); }, {},
        RowForm{.shape = RowShape::Page, .page = Param::BaseTex});
}

}  // namespace kav::d3d
