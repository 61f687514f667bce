#include "player/editors/mediadialogs/stereo_dialog.h"

namespace kav::editors::mediadialogs {

std::vector<std::string> Stereo3dInputs() {
    return {"Source Side by Side", "Source Top && Bottom"};
}

std::vector<std::string> Stereo3dOutputs() {
    return {"3D to 2D (Left or Top Image)",
            "3D to 2D (Right or Bottom Image)",
            "Anaglyph Red - Blue Gray",
            "Anaglyph Red - Green Gray",
            "Anaglyph Red - Cyan Gray",
            "Anaglyph Yellow - Blue Gray",
            "Anaglyph Green - Magenta Gray",
            "Anaglyph Red - Cyan Half colored",
            "Anaglyph Yellow - Blue Half colored",
            "Anaglyph Green - Magenta Half colored",
            "Anaglyph Red - Cyan Colored",
            "Anaglyph Yellow - Blue Colored",
            "Anaglyph Green - Magenta Colored",
            "Anaglyph Red - Cyan Dubois",
            "Anaglyph Yellow - Blue Dubois",
            "Anaglyph Green - Magenta Dubois",
            "Row Interleave",
            "Column Interleave",
            "Shutter Glasses (Page Flipping)"};
}

void StereoDialog::UseClick(bool on) {
    settings.use3d = on;
    Send();
}

void StereoDialog::SwapClick(bool on) {
    settings.swap3d = on;
    Send();
}

void StereoDialog::OutputChange(int32_t index) {
    settings.output3d = index;
    Send();
}

void StereoDialog::Send() {
    if (!shown) return;
    T3DinforMsg message = settings;
    kav::win::SendMessage(vhandle, kMsgStereo3dSet, 0, reinterpret_cast<kav::win::LParam>(&message));
}

}  // namespace kav::editors::mediadialogs
