/*
 * Assembles the multi-line caption of one image from the model's profile and the current record.
 * BuildImageCaption turns source codes into names through the image's masks, writes the image and
 * source lines that all supported protocols share, then adds the hot-spare and crop lines for
 * protocols 1 to 3, or the overlay and crop lines for protocol 0. Images count from 0 in the code
 * and from 1 in the text, and labels and source names pass through the translation lookup.
 */
#include "config/videoproc/ui/canvas/image_caption.h"

#include <array>

#include "config/model/qiv/qiv_helpers.h"
#include "config/videoproc/ui/canvas/image_windows.h"
#include "platform/win/gettext.h"

namespace kav::vp {
namespace {

std::string Text(const char* key) {
    return win::_(key);
}

uint16_t SourceFreq(const cfg::TQIV_para& r, int32_t image) {
    const std::array<uint16_t, 4> rates = {r.Win1_Source_Freq, r.Win2_Source_Freq, r.Win3_Source_Freq,
                                           r.Win4_Source_Freq};
    // An image outside 0 to 3 yields rate 0, which InputResolution reports as "No signal".
    return image >= 0 && image < 4 ? rates[static_cast<std::size_t>(image)] : 0;
}

uint16_t WinSourceMask(const tag_QIVRange& p, int32_t image) {
    const std::array<uint16_t, 4> masks = {p.Range_Win1_Source, p.Range_Win2_Source, p.Range_Win3_Source,
                                           p.Range_Win4_Source};
    return image >= 0 && image < 4 ? masks[static_cast<std::size_t>(image)] : 0;
}

uint16_t HotSpareMask(const tag_QIVRange& p, int32_t image) {
    const std::array<uint16_t, 4> masks = {p.Range_Hotspare1_Source, p.Range_Hotspare2_Source,
                                           p.Range_Hotspare3_Source, p.Range_Hotspare4_Source};
    return image >= 0 && image < 4 ? masks[static_cast<std::size_t>(image)] : 0;
}

// The name of source `code` among the entries of `mask`; the first name of the list when it is not
// there.
std::string NameWithin(const tag_QIVRange& p, uint16_t code, uint32_t mask) {
    if (p.Source_NameArray.empty()) return {};
    int32_t before = 0;
    int32_t slot = 0;
    // The slot is checked against the name list as well, since it was found in Source_Array and
    // the two lists may differ in length.
    if (cfg::FindQIVSourceSlot(code, mask, p.Source_Array, before, slot) && slot >= 0 &&
        static_cast<std::size_t>(slot) < p.Source_NameArray.size())
        return p.Source_NameArray[static_cast<std::size_t>(slot)];
    return p.Source_NameArray.front();
}

// "1920*1080@60Hz", or "No signal" unless width, height and rate are all known.
std::string InputResolution(const cfg::TQIV_para& rec, int32_t image) {
    // ImageWindowOf counts images from 1, SourceFreq from 0, hence the + 1 in this call alone.
    const TImageWindowFields win = ImageWindowOf(rec, image + 1);
    const uint16_t rate = SourceFreq(rec, image);
    if (win.sourceW == 0 || win.sourceH == 0 || rate == 0) return Text("No signal");
    return std::to_string(win.sourceW) + "*" + std::to_string(win.sourceH) + "@" + std::to_string(rate) +
           "Hz";
}

constexpr const char* kLineBreak = "\r\n";

}  // namespace

std::string ImageSourceName(const tag_QIVRange& profile, uint16_t code) {
    // Compares the code with the whole list, without a mask, and stops at the end of the shorter
    // list; a code 7 that is not found comes back as "7".
    for (std::size_t i = 0; i < profile.Source_Array.size() && i < profile.Source_NameArray.size(); ++i)
        if (profile.Source_Array[i] == code) return Text(profile.Source_NameArray[i].c_str());
    return std::to_string(code);
}

std::string BuildImageCaption(const tag_QIVRange& profile, int32_t image, uint16_t source,
                              const cfg::TQIV_para& rec, uint16_t second) {
    const uint16_t protocol = profile.QIV_Protocol;
    if (protocol > 3 || image < 0 || image > 3) return {};
    const std::string name = NameWithin(profile, source, WinSourceMask(profile, image));
    const bool overlay = protocol == 0 && image == 0 && rec.Graphic_Switch == 1;
    std::string secondName;
    // The overlay case is tested first because `second` is then a plain source code, for which 0
    // is a value like any other. Otherwise 0 means no hot spare and the code is stored plus one,
    // so 5 looks up source 4.
    if (overlay)
        secondName = NameWithin(profile, second, profile.Range_Win2_Source);
    else if (second != 0)
        secondName = NameWithin(profile, static_cast<uint16_t>(second - 1), HotSpareMask(profile, image));
    const auto imageLine = [](int32_t n) { return Text("Image") + ": " + std::to_string(n + 1); };
    const auto sourceLines = [&](const std::string& shown, int32_t n) {
        std::string lines = kLineBreak + Text("Signal source") + ": " + Text(shown.c_str());
        // Tests the name before translation, so the resolution line is left out for USB in every
        // language.
        if (shown != "USB") lines += kLineBreak + Text("Input resolution") + ": " + InputResolution(rec, n);
        return lines;
    };
    std::string caption = imageLine(image);
    if (rec.Select_Window == image && profile.Range_WinCount > 1)
        caption += " " + Text("( Current image )") + " ";
    caption += sourceLines(name, image);
    if (protocol != 0) {
        if (second != 0) caption += kLineBreak + Text("Hotspare") + ": " + Text(secondName.c_str());
        // For protocols 1 to 3 Cut_Switch holds one bit per source: with 8 (binary 1000) the crop
        // is on for source 3 only. The limit of 16 also keeps the shift count within what the
        // language defines.
        if (source < 16 && ((rec.Cut_Switch >> source) & 1U) != 0)
            caption += kLineBreak + Text("Crop: ") + Text("Open");
        return caption;
    }
    if (overlay) {
        caption += kLineBreak + Text("Graphic overlay: ") + Text("Open");
        caption += kLineBreak + imageLine(1) + sourceLines(secondName, 1);
    }
    // Only protocol 0 gets here, where Cut_Switch is compared as a single on/off value and counts
    // for image 0 alone.
    if (image == 0 && rec.Cut_Switch == 1) caption += kLineBreak + Text("Crop: ") + Text("Open");
    return caption;
}

}  // namespace kav::vp
