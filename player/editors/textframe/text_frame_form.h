#pragma once
// TframText: the property frame of a "text" area. The base controls of TframMain at the top, then
// the item list with its tool bar, each item's play settings and background with the texture
// picker, and the page editor opened for New and Edit. The logic is TextFrame's; the frame only
// shows its view and forwards the operator's changes.
#include <QPointer>
#include <QWidget>

#include <array>
#include <functional>

#include "platform/win/prompt.h"
#include "player/editors/framebase/background_block.h"
#include "player/editors/framebase/frame_main_form.h"
#include "player/editors/framebase/play_item_form.h"
#include "player/editors/framebase/texture/texture_picker_form.h"
#include "player/editors/textframe/text_frame.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;
class QToolButton;

namespace kav::editors::textframe {

struct TextFrameWiring {
    // The base frame's play window size, owner window and tree renaming.
    kav::editors::framebase::FrameMainHost base;
    // The main window's current project file.
    std::function<std::string()> projectFileName;
    // The edited screen's renderer message window (names the preview pipe; 0 none).
    std::function<kav::win::WindowHandle()> rendererWindow;
    // Where the editor's pages go instead of the pipe (tests, or a screen without a pipe server).
    std::function<bool(const QByteArray&)> preview;
    // The current language id.
    std::function<int32_t()> languageId;
};

class TframText : public QWidget {
  public:
    TframText(kav::win::Prompter& prompter, TextFrameWiring wiring, QWidget* parent = nullptr);

    // Binds a "text" area (the main window calls this on every selection of one): the base controls,
    // then the item list.
    void addcontent(kav::model::TElementContainer* area, std::string parentPlay, int32_t childIndex,
                    int32_t index);
    // Fills the transition list (once at creation and on a language switch).
    void addstuntlist();
    void translate(int32_t n);
    TextFrame& frame() { return frame_; }
    kav::editors::framebase::TframMain& base() { return *base_; }
    // The modal page editor while it is open (tests drive it), else nullptr.
    QWidget* OpenEditorWindow() const { return editorWindow_; }
    // The texture picker while it is open.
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
    QComboBox* CbDirect = nullptr;
    QComboBox* cbtextspeed = nullptr;
    QComboBox* cbtextspeed_conu = nullptr;
    QSpinBox* SpEdtDelay = nullptr;
    QComboBox* cmbposition = nullptr;
    QCheckBox* chk_txtbksetup = nullptr;
    kav::editors::framebase::BackgroundBlock background;

  private:
    void ShowView();
    kav::editors::framebase::PlayItemControls Controls() const;
    void OpenEditor(const TextEditRequest& request);
    void OpenPicker(kav::editors::framebase::TextureSet set);

    // --- UI thread only
    kav::win::Prompter& prompter_;
    TextFrameWiring wiring_;
    kav::editors::framebase::TframMain* base_ = nullptr;
    TextFrame frame_;
    QWidget* itemControls_ = nullptr;
    QPointer<QWidget> editorWindow_;
    QPointer<kav::editors::framebase::Tfrm_Res> picker_;
    bool showing_ = false;  // the controls are being filled: their change signals are ignored
};

}  // namespace kav::editors::textframe
