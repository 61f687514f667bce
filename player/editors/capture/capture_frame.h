#pragma once
// TframVideo's logic: the one capture element of a "videocard" area: the video device with its input
// source, picture size and television standard, the audio device, the device's own audio and the fit.
// Every choice is written into the live element at once; none is reported to the main window. The
// form (capture_frame_form.h) only shows what View() says.
#include <string>
#include <vector>

#include "player/model/capture/capture_devices.h"

namespace kav::model {
class TElementContainer;
class TMCaptureVideo;
}  // namespace kav::model

namespace kav::editors::capture {

// The standard a newly chosen device starts on when it offers it.
inline constexpr const char* kDefaultStandard = "PAL_D";

// The "Ratio" box.
enum class CaptureRatio : int { Stretch = 0, Aspect = 1 };

struct CaptureFrameView {
    // --- UI thread only (a copy held by the frame)
    bool enabled = false;  // false without a video device: every control is off
    bool bound = false;
    std::vector<std::string> videoNames;
    std::vector<std::string> audioNames;
    int videoIndex = -1;
    int audioIndex = -1;
    std::vector<std::string> sources;
    std::vector<std::string> sizes;
    std::vector<std::string> standards;
    int sourceIndex = -1;
    int sizeIndex = -1;
    int standardIndex = -1;
    int ratio = static_cast<int>(CaptureRatio::Aspect);
    bool internalAudio = false;
    int channel = 0;
};

class CaptureFrame {
  public:
    CaptureFrame() = default;

    // Takes the program's capture device lists (the main window passes them once, at creation).
    void showdevicelist(kav::model::CaptureDeviceLists devices);
    // Binds the area's element (adding one to an empty area) and fills the view.
    void addcontent(kav::model::TElementContainer* area);
    const CaptureFrameView& View() const { return view_; }
    kav::model::TMCaptureVideo* Element() const { return FMCapture; }

    // Refills the source, size and standard lists from video device `index` (-1 empties them).
    void changevideodevice(int index);

    void cmbVideoInputChange(int index);
    void cmbTVInputChange(int index);
    void cmbInputSizeChange(int index);
    void cmbTVFormatsChange(int index);
    void ComboBox1Change(int index);  // "Ratio"
    void cmbAudioInputChange(int index);
    void CheckBox1Click(bool checked);  // "inside audio"
    void cmbTVChannelChange(int index);

    // --- UI thread only
    // The index of the last chosen video device.
    int changeindex = -1;

  private:
    // Selects the stored device of a list (index and name); returns the selected entry.
    static int SelectDevice(const std::vector<kav::model::TCaptureDevice>& list, int32_t& index,
                            std::string& name);
    void SelectStandard(const std::string& wanted);

    // --- UI thread only
    kav::model::CaptureDeviceLists devices_;
    kav::model::TMCaptureVideo* FMCapture = nullptr;  // the bound element, owned by the area
    CaptureFrameView view_;
};

}  // namespace kav::editors::capture
