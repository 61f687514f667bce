#pragma once
// TframCopyarea: the property frame of a "copy" area. The base controls of TframMain at the top (its
// border and transparency disabled for this kind), then the copy source, its rectangle with the
// screen-region picker, the fit, timing and background colour. The logic is CopyAreaFrame's; the
// frame only shows its view and forwards the operator's changes.
#include <QWidget>

#include <array>

#include "player/editors/copyarea/copy_area_frame.h"
#include "player/editors/framebase/frame_main_form.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace kav::editors::copyarea {

struct CopyAreaFrameWiring {
    // The base frame's play window size, owner window and tree renaming.
    kav::editors::framebase::FrameMainHost base;
    // The screen-region picker (empty without its library).
    ScreenRegionPicker pickRegion;
    // The current language id.
    std::function<int32_t()> languageId;
};

class TframCopyarea : public QWidget {
  public:
    explicit TframCopyarea(CopyAreaFrameWiring wiring, QWidget* parent = nullptr);

    // Fills the source lists from the selected area's program page (before every addcontent).
    void addzonelist(const kav::model::TPlayD3DBillList* program);
    // Binds a "copy" area (the main window calls this on every selection of one).
    void addcontent(kav::model::TElementContainer* area, std::string parentPlay, int32_t childIndex,
                    int32_t index);
    void translate(int32_t n);
    CopyAreaFrame& frame() { return frame_; }
    kav::editors::framebase::TframMain& base() { return *base_; }

    // --- the controls, owned by the frame (UI thread only)
    QComboBox* cmbCopyStyle = nullptr;
    QComboBox* cmbAeraList = nullptr;
    QComboBox* cmbAeraUsid = nullptr;      // hidden
    std::array<QLineEdit*, 4> sped_src{};  // sped_src_x, _y, _w, _h
    QPushButton* Btnselcopy = nullptr;
    QComboBox* cbEffection = nullptr;
    QComboBox* cbspeed = nullptr;
    QSpinBox* SpEdtDelay = nullptr;
    QCheckBox* chk_copybksetup = nullptr;
    QPushButton* ColorPickerBtn_single = nullptr;
    QCheckBox* Chk_crop = nullptr;        // hidden
    std::array<QSpinBox*, 4> sped_cut{};  // hidden

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void Build();
    void ShowView();
    void Retranslate();

    // --- UI thread only
    CopyAreaFrameWiring wiring_;
    kav::editors::framebase::TframMain* base_ = nullptr;
    CopyAreaFrame frame_;
    QWidget* body_ = nullptr;
    QLabel* areaLabel_ = nullptr;
    std::array<QLabel*, 4> sourceLabels_{};
    std::vector<std::pair<QWidget*, const char*>> captions_;  // retranslated on a language switch
    bool showing_ = false;  // the controls are being filled: their change signals are ignored
};

}  // namespace kav::editors::copyarea
