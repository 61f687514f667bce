#include "config/videoproc/ui/canvas/image_caption.h"

#include "config/videoproc/ui/canvas/image_windows.h"
#include "platform/win/gettext.h"

namespace kav::vp {
namespace {

std::string Text(const char* key) {
    return win::_(key);
}

uint16_t SourceFreq(const cfg::TQIV_para& r, int32_t image) {
    switch (image) {
        case 0:
            return r.Win1_Source_Freq;
        case 1:
            return r.Win2_Source_Freq;
        case 2:
            return r.Win3_Source_Freq;
        case 3:
            return r.Win4_Source_Freq;
        default:
            return 0;
    }
}

bool CropOn(const cfg::TQIV_para& rec, uint16_t source, uint16_t protocol) {
    if (protocol == 0) return rec.Cut_Switch != 0;
    return source < 16 && ((rec.Cut_Switch >> source) & 1U) != 0;
}

}  // namespace

std::string ImageSourceName(const tag_QIVRange& profile, uint16_t code) {
    for (std::size_t i = 0; i < profile.Source_Array.size() && i < profile.Source_NameArray.size(); ++i)
        if (profile.Source_Array[i] == code) return Text(profile.Source_NameArray[i].c_str());
    return std::to_string(code);
}

std::string BuildImageCaption(const tag_QIVRange& profile, int32_t image, uint16_t source,
                              const cfg::TQIV_para& rec, uint16_t hotSpare) {
    const uint16_t protocol = profile.QIV_Protocol;
    std::string caption = Text("Image") + " " + std::to_string(image + 1);
    if (profile.Range_WinCount > 1 && rec.Select_Window == image) caption += " " + Text("( Current image )");
    caption += "\n" + ImageSourceName(profile, source);
    const TImageWindowFields win = ImageWindowOf(rec, image + 1);
    if (win.sourceW == 0 || win.sourceH == 0) {
        caption += "\n" + Text("No signal");
    } else {
        caption += "\n" + std::to_string(win.sourceW) + " x " + std::to_string(win.sourceH);
        if (const uint16_t freq = SourceFreq(rec, image); freq != 0)
            caption += " @ " + std::to_string(freq) + "Hz";
    }
    if (protocol >= 1 && protocol <= 3 && hotSpare != 0)
        caption += "\n" + Text("Hot spare: ") + ImageSourceName(profile, static_cast<uint16_t>(hotSpare - 1));
    if (CropOn(rec, source, protocol) && (protocol != 0 || image == 0)) {
        if (const auto crop = CropValues(rec, source, protocol)) {
            caption += "\n" + Text("Crop: ") + std::to_string(crop->w) + " x " + std::to_string(crop->h) +
                       " (" + std::to_string(crop->x) + ", " + std::to_string(crop->y) + ")";
        }
    }
    if (protocol == 0 && image == 0 && rec.Graphic_Switch == 1)
        caption += "\n" + Text("Overlay: ") + ImageSourceName(profile, hotSpare);
    return caption;
}

}  // namespace kav::vp
