/*
 * Supplies the console's colour roles for a scheme number and turns a stored colour into a plain
 * RGB value. Applying a scheme picks one of three role tables and copies it into the shared state,
 * whose `applied` flag tells the first call from later ones. Some table entries are references to
 * system colours and stay so in the state, so a painter has to pass them through ResolveColor. The
 * overload that takes the shared device state builds on the other one and resets the link timing
 * on that first call only.
 */
#include "config/videoproc/ui/scheme/color_scheme.h"

#include "platform/win/system_colors.h"

namespace kav::vp {

// Only a high byte of exactly 0xFF marks a reference: COLOR_BTNFACE, 0xFF00000F, looks up system
// colour 15. In other values the high byte is dropped, so Rgb(240, 155, 20) comes back as
// 0x00149BF0.
TColor ResolveColor(TColor color) {
    if ((color & 0xFF000000u) == kSystemColorFlag) return win::SystemColorBgr(color & 0xFFu);
    return color & 0x00FFFFFFu;
}

namespace {

// The roles start at 0, which is black, so a role added to the struct needs a value in each of the
// three tables. Apart from the frame colour, the values here are fixed.
TQIVColorRoles DarkRoles() {
    TQIVColorRoles r;
    r.SchemeTextColor = Rgb(255, 255, 255);
    r.SchemeBarColorStart = Rgb(61, 61, 61);
    r.SchemeBarColorStop = Rgb(99, 99, 106);
    r.SchemeTitleColorStart = Rgb(132, 132, 140);
    r.SchemeTitleColorStop = Rgb(79, 75, 88);
    r.SchemePageColor = Rgb(82, 82, 86);
    r.SchemeOuterFrameColor = Rgb(79, 75, 88);
    r.SchemeSelectionColor = Rgb(132, 132, 140);
    r.SchemeOptionColorStart = Rgb(132, 132, 140);
    r.SchemeOptionColorStop = Rgb(61, 61, 61);
    r.SchemeSelectionShadeColor = Rgb(61, 61, 61);
    r.SchemeLineColor = Rgb(200, 200, 200);
    r.SchemeAccentColor = Rgb(240, 155, 20);
    r.SchemeFieldColor = Rgb(60, 58, 61);
    r.SchemeFrameColor = COLOR_3DDKSHADOW;
    r.SchemeDisabledColor = Rgb(60, 58, 61);
    r.SchemeGridSelectionColor = Rgb(133, 146, 181);
    r.SchemeButtonColor = Rgb(60, 58, 61);
    r.SchemeInnerBarColor = Rgb(61, 61, 61);
    r.SchemeInnerBarColorStop = Rgb(99, 99, 106);
    r.SchemeCanvasColor = Rgb(82, 82, 86);
    r.SchemeFrameStyle = TFrameStyle::Flat;
    r.SchemeFrameHotStyle = TFrameStyle::Flat;
    r.SchemeFrameVisible = true;
    return r;
}

TQIVColorRoles GrayRoles() {
    TQIVColorRoles r;
    r.SchemeTextColor = Rgb(0, 0, 0);
    r.SchemeBarColorStart = Rgb(195, 202, 217);
    r.SchemeBarColorStop = Rgb(255, 255, 255);
    r.SchemeTitleColorStart = Rgb(195, 202, 217);
    r.SchemeTitleColorStop = Rgb(255, 255, 255);
    r.SchemePageColor = Rgb(230, 230, 230);
    r.SchemeOuterFrameColor = Rgb(233, 215, 202);
    r.SchemeSelectionColor = Rgb(195, 202, 217);
    r.SchemeOptionColorStart = Rgb(195, 202, 217);
    // The one system reference in this table; the option gradient ends in the user's button face
    // colour.
    r.SchemeOptionColorStop = COLOR_BTNFACE;
    r.SchemeSelectionShadeColor = Rgb(195, 202, 217);
    r.SchemeLineColor = Rgb(61, 61, 61);
    r.SchemeAccentColor = Rgb(240, 155, 20);
    r.SchemeFieldColor = Rgb(255, 255, 255);
    r.SchemeFrameColor = Rgb(164, 175, 196);
    r.SchemeDisabledColor = Rgb(255, 255, 255);
    r.SchemeGridSelectionColor = Rgb(133, 146, 181);
    r.SchemeButtonColor = Rgb(230, 230, 230);
    r.SchemeInnerBarColor = Rgb(195, 202, 217);
    r.SchemeInnerBarColorStop = Rgb(255, 255, 255);
    r.SchemeCanvasColor = Rgb(230, 230, 230);
    r.SchemeFrameStyle = TFrameStyle::Flat;
    r.SchemeFrameHotStyle = TFrameStyle::Flat;
    r.SchemeFrameVisible = true;
    return r;
}

// Mostly system references, so this scheme follows the platform's colours, and it is the only one
// with lowered field frames. The accent colour is the same in all three tables.
TQIVColorRoles ClassicalRoles() {
    TQIVColorRoles r;
    r.SchemeTextColor = Rgb(0, 0, 0);
    r.SchemeBarColorStart = COLOR_BTNFACE;
    r.SchemeBarColorStop = COLOR_BTNFACE;
    r.SchemeTitleColorStart = COLOR_WINDOW;
    r.SchemeTitleColorStop = COLOR_BTNFACE;
    r.SchemePageColor = COLOR_BTNFACE;
    r.SchemeOuterFrameColor = Rgb(192, 192, 192);
    r.SchemeSelectionColor = COLOR_3DLIGHT;
    r.SchemeOptionColorStart = COLOR_3DLIGHT;
    r.SchemeOptionColorStop = COLOR_3DLIGHT;
    r.SchemeSelectionShadeColor = COLOR_3DLIGHT;
    r.SchemeLineColor = Rgb(128, 128, 128);
    r.SchemeAccentColor = Rgb(240, 155, 20);
    r.SchemeFieldColor = COLOR_WINDOW;
    r.SchemeFrameColor = Rgb(192, 192, 192);
    r.SchemeDisabledColor = COLOR_BTNFACE;
    r.SchemeGridSelectionColor = COLOR_3DLIGHT;
    r.SchemeButtonColor = COLOR_BTNFACE;
    r.SchemeInnerBarColor = Rgb(192, 192, 192);
    r.SchemeInnerBarColorStop = COLOR_BTNFACE;
    r.SchemeCanvasColor = COLOR_BTNFACE;
    r.SchemeFrameStyle = TFrameStyle::Lowered;
    r.SchemeFrameHotStyle = TFrameStyle::Lowered;
    r.SchemeFrameVisible = true;
    return r;
}

}  // namespace

// The enum has a fixed int32_t base, so casting an unlisted number such as 7 or -1 is well defined
// and ends in the default branch.
TQIVColorRoles QIVSchemeRoles(int32_t nColorID) {
    switch (static_cast<TQIVScheme>(nColorID)) {
        case TQIVScheme::Dark:
            return DarkRoles();
        case TQIVScheme::Gray:
            return GrayRoles();
        default:
            return ClassicalRoles();
    }
}

// The state is created on the first call and shared by later ones. Access to its members is not
// locked.
TQIVColorSchemeState& QIVColorScheme() {
    static TQIVColorSchemeState state;
    return state;
}

bool ApplyQIVColorScheme(const cfg::tag_SysParameter& sys, bool FirstCallOnly, TQIVColorSchemeState& state) {
    // Read before the flag is set below, because it is also the return value. With FirstCallOnly,
    // a second call keeps the roles and returns false; without it, the roles are refilled but the
    // result is still false.
    const bool first = !state.applied;
    if (!FirstCallOnly || first) state.roles = QIVSchemeRoles(sys.nColorID);
    state.applied = true;
    return first;
}

void ApplyQIVColorScheme(const cfg::tag_SysParameter& sys, bool FirstCallOnly, TQIVSharedState& shared,
                         TQIVColorSchemeState& state) {
    // "First" is judged by the `state` passed in, so a fresh state object makes the timing reset
    // run again.
    if (ApplyQIVColorScheme(sys, FirstCallOnly, state)) shared.ResetTimingDefaults();
}

}  // namespace kav::vp
