/*
 * Keeps two copies of a screen's entry: the draft being edited and the one last applied. The
 * setters write to the draft, and Changed then compares it with the applied copy. Apply checks the
 * draft, hands it to the host and makes it the new applied copy, while Revert copies the other
 * way. Bind has to come first, since without a bound screen the setters, Apply and Revert do
 * nothing.
 */
#include "player/editors/screenframe/screen_frame.h"

#include <algorithm>

#include "platform/win/gettext.h"

namespace kav::editors::screenframe {

using kav::win::N_;

std::string ScreenEntryFaultText(ScreenEntryFault fault) {
    switch (fault) {
        case ScreenEntryFault::None:
            return {};
        case ScreenEntryFault::EmptyName:
            return N_("Please enter the screen name");
        case ScreenEntryFault::NameTooLong:
            return N_("The screen name is too long");
        case ScreenEntryFault::TooSmall:
            return N_("The screen is smaller than 16 x 16 pixels");
        case ScreenEntryFault::TooLarge:
            return N_("The screen is larger than the display adapter can show");
        case ScreenEntryFault::TooManyPixels:
            return N_("The screen has more pixels than a play window may have (those of 3840 x 2160)");
        case ScreenEntryFault::Rotation:
            return N_("Unknown rotation");
    }
    return {};
}

ScreenFrame::ScreenFrame(ScreenFrameHost host) : host_(std::move(host)) {}

void ScreenFrame::Bind(int32_t index, const ScreenEntry& entry) {
    // Starting from a fresh view drops unapplied edits and an old fault; a negative index stops
    // there, unbound.
    view_ = ScreenFrameView{};
    if (index < 0) return;
    applied_ = entry;
    view_.bound = true;
    view_.index = index;
    view_.draft = entry;
}

void ScreenFrame::Changed() {
    // Whole entries are compared, so a width changed from 384 to 512 and back to 384 counts as
    // unmodified.
    view_.modified = view_.draft != applied_;
    view_.fault = ScreenEntryFault::None;
}

void ScreenFrame::SetName(const std::string& name) {
    if (!view_.bound) return;
    // A name is one line: the tab and the play window's title show it.
    std::string clean = name;
    std::replace_if(
        clean.begin(), clean.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
    view_.draft.name = clean;
    Changed();
}

void ScreenFrame::SetLeft(int32_t left) {
    if (!view_.bound) return;
    view_.draft.left = std::clamp(left, -kMaxPlace, kMaxPlace);
    Changed();
}

void ScreenFrame::SetTop(int32_t top) {
    if (!view_.bound) return;
    view_.draft.top = std::clamp(top, -kMaxPlace, kMaxPlace);
    Changed();
}

void ScreenFrame::SetWidth(int32_t width) {
    if (!view_.bound) return;
    // Stored as given, unlike the clamped place: a width of 8 stays in the draft until Apply
    // reports TooSmall.
    view_.draft.width = width;
    Changed();
}

void ScreenFrame::SetHeight(int32_t height) {
    if (!view_.bound) return;
    view_.draft.height = height;
    Changed();
}

void ScreenFrame::SetRotate(int32_t code) {
    if (!view_.bound) return;
    view_.draft.rotate = code;
    Changed();
}

ScreenEntryFault ScreenFrame::Check(const ScreenEntry& e) const {
    // all_of is true for an empty range, so this covers an empty name as well as one made of
    // spaces.
    const bool blank = std::all_of(e.name.begin(), e.name.end(), [](char c) { return c == ' '; });
    if (blank) return ScreenEntryFault::EmptyName;
    // size() counts bytes, not characters: 32 bytes pass, 33 do not.
    if (static_cast<int32_t>(e.name.size()) > kMaxScreenName) return ScreenEntryFault::NameTooLong;
    if (e.width < kMinScreenSize || e.height < kMinScreenSize) return ScreenEntryFault::TooSmall;
    if (host_.maxSize) {
        const auto [maxWidth, maxHeight] = host_.maxSize();
        // A limit of 0 or less leaves that side unbounded.
        if ((maxWidth > 0 && e.width > maxWidth) || (maxHeight > 0 && e.height > maxHeight))
            return ScreenEntryFault::TooLarge;
    }
    // Widened before multiplying: 65535 x 65535 is 4294836225, too big for int32_t.
    if (host_.maxPixels > 0 && int64_t{e.width} * e.height > host_.maxPixels)
        return ScreenEntryFault::TooManyPixels;
    if (e.rotate < 0 || e.rotate > 3) return ScreenEntryFault::Rotation;
    return ScreenEntryFault::None;
}

ScreenEntryFault ScreenFrame::Apply() {
    // None is also the answer when no screen is bound, so it does not prove that the host was
    // called.
    if (!view_.bound) return ScreenEntryFault::None;
    view_.fault = Check(view_.draft);
    if (view_.fault != ScreenEntryFault::None) return view_.fault;
    if (host_.apply) host_.apply(view_.index, view_.draft);
    applied_ = view_.draft;
    view_.modified = false;
    return ScreenEntryFault::None;
}

void ScreenFrame::Revert() {
    if (!view_.bound) return;
    view_.draft = applied_;
    Changed();
}

}  // namespace kav::editors::screenframe
