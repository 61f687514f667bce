#pragma once
// TframFlashText: the property frame of a "flashtext" area. The base controls of TframMain at the top,
// then the item list with its tool bar, each item's name, effect, speed and hold, its background with
// the texture picker, and the flash-text editor opened for New and Edit. The logic is FlashTextFrame's;
// the frame only shows its view and forwards the operator's changes.
#include <QPointer>
#include <QWidget>

#include <array>
#include <functional>

#include "platform/win/prompt.h"
#include "player/editors/flashtext/flash_text_editor_form.h"
#include "player/editors/flashtext/flash_text_frame.h"
#include "player/editors/framebase/background_block.h"
#include "player/editors/framebase/frame_main_form.h"
#include "player/editors/framebase/texture/texture_picker_form.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;
class QToolButton;

namespace kav::editors::flashtext {

struct FlashTextFrameWiring {
    // The base frame's play window size, owner window and tree renaming.
    kav::editors::framebase::FrameMainHost base;
    // The main window's current project file.
    std::function<std::string()> projectFileName;
    // The current language id.
    std::function<int32_t()> languageId;
};

class TframFlashText : public QWidget {
  public:
    TframFlashText(kav::win::Prompter& prompter, FlashTextFrameWiring wiring, QWidget* parent = nullptr);

    // Binds a "flashtext" area (the main window calls this on every selection of one).
    void addcontent(kav::model::TElementContainer* area, std::string parentPlay, int32_t childIndex,
                    int32_t index);
    // Fills the effect list (selects the first effect).
    void addstuntlist();
    void translate(int32_t n);
    FlashTextFrame& frame() { return frame_; }
    kav::editors::framebase::TframMain& base() { return *base_; }
    // The modal editor while it is open (tests drive it), else nullptr.
    TFrm_FlashTextEdit* OpenEditorWindow() const { return editorWindow_; }
    kav::editors::framebase::Tfrm_Res* Picker() const { return picker_; }

    QListWidget* LstBoxText = nullptr;
    QToolButton* sbtnNew = nullptr;
    QToolButton* sbtnEdit = nullptr;
    QToolButton* sbtnUp = nullptr;
    QToolButton* sbtnDown = nullptr;
    QToolButton* sbtnDel = nullptr;
    QToolButton* SbtnSamest = nullptr;
    QLineEdit* edtName = nullptr;
    QComboBox* cbStunt = nullptr;
    QComboBox* cbtextspeed = nullptr;
    QSpinBox* SpEdtDelay = nullptr;
    QCheckBox* chk_txtbksetup = nullptr;
    kav::editors::framebase::BackgroundBlock background;

  private:
    void ShowView();
    void Wire();
    void OpenEditor(FlashEditRequest& request);
    void OpenPicker(kav::editors::framebase::TextureSet set);

    // --- UI thread only
    kav::win::Prompter& prompter_;
    FlashTextFrameWiring wiring_;
    kav::editors::framebase::TframMain* base_ = nullptr;
    FlashTextFrame frame_;
    QWidget* itemControls_ = nullptr;
    QPointer<TFrm_FlashTextEdit> editorWindow_;
    QPointer<kav::editors::framebase::Tfrm_Res> picker_;
    bool showing_ = false;  // the controls are being filled: their change signals are ignored
};

}  // namespace kav::editors::flashtext
