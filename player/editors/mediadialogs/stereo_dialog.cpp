/*
 * Holds the 3D settings and the lists of choices behind the stereo dialog. A handler stores its
 * change in `settings` first and then calls Send(), which passes on the whole struct, so a message
 * also carries changes stored earlier without a send.
 */
#include "player/editors/mediadialogs/stereo_dialog.h"

#include "platform/win/gettext.h"

namespace kav::editors::mediadialogs {

using kav::win::N_;

std::vector<std::string> Stereo3dInputs() {
    return {N_("Source Side by Side"), N_("Source Top && Bottom")};
}

// The position in this list is the value kept in output3d, from 0 to 18, so reordering or
// inserting entries would change the meaning of stored settings.
std::vector<std::string> Stereo3dOutputs() {
    return {N_("3D to 2D (Left or Top Image)"),
            N_("3D to 2D (Right or Bottom Image)"),
            N_("Anaglyph Red - Blue Gray"),
            N_("Anaglyph Red - Green Gray"),
            N_("Anaglyph Red - Cyan Gray"),
            N_("Anaglyph Yellow - Blue Gray"),
            N_("Anaglyph Green - Magenta Gray"),
            N_("Anaglyph Red - Cyan Half colored"),
            N_("Anaglyph Yellow - Blue Half colored"),
            N_("Anaglyph Green - Magenta Half colored"),
            N_("Anaglyph Red - Cyan Colored"),
            N_("Anaglyph Yellow - Blue Colored"),
            N_("Anaglyph Green - Magenta Colored"),
            N_("Anaglyph Red - Cyan Dubois"),
            N_("Anaglyph Yellow - Blue Dubois"),
            N_("Anaglyph Green - Magenta Dubois"),
            N_("Row Interleave"),
            N_("Column Interleave"),
            N_("Shutter Glasses (Page Flipping)")};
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
    // The receiver gets the address of a local copy, so writing to it would not alter `settings`.
    T3DinforMsg message = settings;
    kav::win::SendMessage(vhandle, kMsgStereo3dSet, 0, reinterpret_cast<kav::win::LParam>(&message));
}

}  // namespace kav::editors::mediadialogs
