#pragma once
// TframVideo: the property frame of a "videocard" area. The base controls of TframMain at the top,
// then the capture device with its input source, size and standard, the fit, the audio device and
// the device's own audio. The logic is CaptureFrame's; the frame only shows its view and forwards the
// operator's choices.
#include <QWidget>

#include <array>

#include "player/editors/capture/capture_frame.h"
#include "player/editors/framebase/frame_main_form.h"

class QCheckBox;
class QComboBox;
class QLabel;

namespace kav::editors::capture {

class TframVideo : public QWidget {
  public:
    explicit TframVideo(kav::editors::framebase::FrameMainHost base, QWidget* parent = nullptr);

    // Fills the device lists (the main window calls it once, right after creating the frame).
    void showdevicelist(kav::model::CaptureDeviceLists devices);
    // Binds a "videocard" area (the main window calls this on every selection of one).
    void addcontent(kav::model::TElementContainer* area, std::string parentPlay, int32_t childIndex,
                    int32_t index);
    void translate(int32_t n);
    CaptureFrame& frame() { return frame_; }
    kav::editors::framebase::TframMain& base() { return *base_; }

    // --- the controls, owned by the frame (UI thread only)
    QWidget* Panel1 = nullptr;
    QComboBox* cmbVideoInput = nullptr;
    QComboBox* cmbTVInput = nullptr;
    QComboBox* cmbInputSize = nullptr;
    QComboBox* cmbTVFormats = nullptr;
    QComboBox* ComboBox1 = nullptr;  // "Ratio"
    QComboBox* cmbAudioInput = nullptr;
    QCheckBox* CheckBox1 = nullptr;  // "inside audio"
    QComboBox* cmbTVChannel = nullptr;
    QComboBox* ComboBox2 = nullptr;

  private:
    void ShowView();
    void Retranslate();

    // --- UI thread only
    kav::editors::framebase::TframMain* base_ = nullptr;
    CaptureFrame frame_;
    std::array<QLabel*, 3> listLabels_{};                     // source, size, standard
    std::vector<std::pair<QWidget*, const char*>> captions_;  // retranslated on a language switch
    bool showing_ = false;  // the controls are being filled: their change signals are ignored
};

}  // namespace kav::editors::capture
