#pragma once
// TFrmStereoscopic's logic: the 3D settings of a video item, each change sent at once to the
// caller's window as message 2925 while the dialog is shown.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/win/messages.h"
#include "player/editors/mediadialogs/media_messages.h"

namespace kav::editors::mediadialogs {

// The input layouts and output modes, index = stored value.
std::vector<std::string> Stereo3dInputs();
std::vector<std::string> Stereo3dOutputs();

class StereoDialog {
  public:
    kav::win::WindowHandle vhandle = 0;
    T3DinforMsg settings;
    // Set while the dialog is shown; nothing is sent otherwise.
    bool shown = false;

    // The labels, boxes and swap box follow "Use 3D".
    bool ControlsEnabled() const { return settings.use3d; }

    void UseClick(bool on);
    void SwapClick(bool on);
    void OutputChange(int32_t index);
    // The layout goes with the next message.
    void InputChange(int32_t index) { settings.input3d = index; }

  private:
    void Send();
};

}  // namespace kav::editors::mediadialogs
