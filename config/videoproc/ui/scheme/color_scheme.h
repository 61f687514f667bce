#pragma once
// The three colour schemes of the video-processor console ("Dark", "Gray", "Classical"): 21 colour
// roles and three field-frame settings, held process-wide, and the call that fills them for a scheme
// number. The console and its dialogs paint their controls from the roles; the layout canvas takes
// its colours from them when its input record is filled.
#include <cstdint>

#include "config/link/videoproc/protocol/state/qiv_state.h"
#include "config/model/common/records.h"

namespace kav::vp {

// A colour of the platform: red in the low byte, then green, then blue, high byte 0; or a system
// colour reference: high byte 0xFF and the system colour index in the low byte.
using TColor = uint32_t;

inline constexpr TColor kSystemColorFlag = 0xFF000000u;
inline constexpr TColor COLOR_WINDOW = kSystemColorFlag | 5u;
inline constexpr TColor COLOR_BTNFACE = kSystemColorFlag | 15u;
inline constexpr TColor COLOR_3DDKSHADOW = kSystemColorFlag | 21u;
inline constexpr TColor COLOR_3DLIGHT = kSystemColorFlag | 22u;

constexpr TColor Rgb(uint8_t r, uint8_t g, uint8_t b) {
    return TColor(r) | (TColor(g) << 8) | (TColor(b) << 16);
}

// A colour as 0x00BBGGRR, system colour references resolved to their RGB value.
TColor ResolveColor(TColor color);

// Scheme numbers (`nColorID` of the library's system parameters); any other number is Classical.
enum class TQIVScheme : int32_t { Dark = 0, Gray = 1, Classical = 2 };

// Frame styles of the fields (the platform's frame-style codes).
enum class TFrameStyle : uint8_t { Flat = 1, Lowered = 4 };

struct TQIVColorRoles {
    TColor SchemeTextColor = 0;
    TColor SchemeBarColorStart = 0;
    TColor SchemeBarColorStop = 0;
    TColor SchemeTitleColorStart = 0;
    TColor SchemeTitleColorStop = 0;
    TColor SchemePageColor = 0;
    TColor SchemeOuterFrameColor = 0;
    TColor SchemeSelectionColor = 0;
    TColor SchemeOptionColorStart = 0;
    TColor SchemeOptionColorStop = 0;
    TColor SchemeSelectionShadeColor = 0;
    TColor SchemeLineColor = 0;
    TColor SchemeAccentColor = 0;
    TColor SchemeFieldColor = 0;
    TColor SchemeFrameColor = 0;
    TColor SchemeDisabledColor = 0;
    TColor SchemeGridSelectionColor = 0;
    TColor SchemeButtonColor = 0;
    TColor SchemeInnerBarColor = 0;
    TColor SchemeInnerBarColorStop = 0;
    TColor SchemeCanvasColor = 0;
    TFrameStyle SchemeFrameStyle = TFrameStyle::Flat;
    TFrameStyle SchemeFrameHotStyle = TFrameStyle::Flat;
    bool SchemeFrameVisible = false;

    bool operator==(const TQIVColorRoles&) const = default;
};

// The roles of a scheme number (0 Dark, 1 Gray, anything else Classical).
TQIVColorRoles QIVSchemeRoles(int32_t nColorID);

// The process-wide roles, and whether a scheme was applied in this process yet. Only the
// user-interface thread reads and writes them.
struct TQIVColorSchemeState {
    TQIVColorRoles roles;
    bool applied = false;  // false until the first ApplyQIVColorScheme of the process
};

TQIVColorSchemeState& QIVColorScheme();

// Sets the roles for `sys.nColorID` when `FirstCallOnly` is false or no scheme was applied before in
// this process. Returns true for the first call of the process, after which the caller puts the link
// timing settings of the video-processor state to their defaults (exactly once per process).
bool ApplyQIVColorScheme(const cfg::tag_SysParameter& sys, bool FirstCallOnly,
                         TQIVColorSchemeState& state = QIVColorScheme());

// As above, and on the first call of the process the link timing settings of `shared` go to their
// defaults; later calls never touch them (the debug panel's values stay).
void ApplyQIVColorScheme(const cfg::tag_SysParameter& sys, bool FirstCallOnly, TQIVSharedState& shared,
                         TQIVColorSchemeState& state = QIVColorScheme());

}  // namespace kav::vp
