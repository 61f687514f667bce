#pragma once
// TframSingleLine: the property frame of a "singletext" area. The base controls of TframMain at the
// top, then the subtitle list with its tool bar, each item's effect, speed, hold time, alignment and
// background with the texture picker, the area's head-to-tail flag, and the single-line editor opened
// for New and Edit. The logic is SingleLineFrame's; the frame only shows its view and forwards the
// operator's changes. The vertical kind's frame (TframSingleLineVti) is this form with its own
// presenter, effect list and speed lists.
#include <QPointer>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>

#include "platform/win/prompt.h"
#include "player/editors/framebase/background_block.h"
#include "player/editors/framebase/frame_main_form.h"
#include "player/editors/framebase/play_item_form.h"
#include "player/editors/framebase/texture/texture_picker_form.h"
#include "player/editors/singleline/single_line_frame.h"
#include "player/editors/textedit/page_editor_form.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;
class QToolButton;

namespace kav::editors::singleline {

struct SingleLineFrameWiring {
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

class TframSingleLine : public QWidget {
  public:
    TframSingleLine(kav::win::Prompter& prompter, SingleLineFrameWiring wiring, QWidget* parent = nullptr);

    // Binds an area of the frame's kind (the main window calls this on every selection of one): the
    // base controls, then the item list.
    void addcontent(kav::model::TElementContainer* area, std::string parentPlay, int32_t childIndex,
                    int32_t index);
    // Fills the effect list.
    void addstuntlist();
    void translate(int32_t n);
    SingleLineFrame& frame() { return *frame_; }
    kav::editors::framebase::TframMain& base() { return *base_; }
    // The modal single-line editor while it is open (tests drive it), else nullptr.
    kav::editors::textedit::TFrm_edittxts* OpenEditorWindow() const { return editorWindow_; }
    kav::editors::framebase::Tfrm_Res* Picker() const { return picker_; }

    QListWidget* LstBoxSingelText = nullptr;
    QToolButton* sbtnAdd = nullptr;
    QToolButton* sbtnNew = nullptr;
    QToolButton* sbtnedit = nullptr;
    QToolButton* sbtnUp = nullptr;
    QToolButton* sbtnDown = nullptr;
    QToolButton* sbtnDel = nullptr;
    QToolButton* SbtnSamest = nullptr;
    QLineEdit* Edtfilename = nullptr;
    QComboBox* cbDirection = nullptr;
    QLabel* lblSpeed = nullptr;
    QComboBox* cbSpeed = nullptr;
    // The vertical kind's transition speeds ("1" to "16"); never shown for horizontal items.
    QComboBox* cbspeed_normal = nullptr;
    QSpinBox* SpEdtDelay = nullptr;
    QComboBox* cmbposition = nullptr;
    QCheckBox* CBallconnect = nullptr;
    QCheckBox* chk_singletxtbksetup = nullptr;
    kav::editors::framebase::BackgroundBlock background;

  protected:
    // One ".rtf" or ".txt" file dropped on the frame becomes a new item; anything else is ignored.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

    // The vertical kind's frame: its presenter, its element type, speed lists and picker identity.
    struct Kind {
        std::function<std::unique_ptr<SingleLineFrame>(SingleLineFrameHost)> makeFrame;
        std::string_view elementType = kav::model::kSingleLineAreaType;
        const char* objectName = "framSingleLine";
        int continuousSpeeds = 4;  // items of cbSpeed
        bool vertical = false;
        kav::editors::framebase::TextureOpener pickerId = kav::editors::framebase::TextureOpener::SingleLine;
    };
    TframSingleLine(kav::win::Prompter& prompter, SingleLineFrameWiring wiring, QWidget* parent, Kind kind);

  private:
    void ShowView();
    kav::editors::framebase::PlayItemControls Controls() const;
    void OpenEditor(const SingleLineEditRequest& request);
    void OpenPicker(kav::editors::framebase::TextureSet set);

    // --- UI thread only
    kav::win::Prompter& prompter_;
    SingleLineFrameWiring wiring_;
    Kind kind_;
    kav::editors::framebase::TframMain* base_ = nullptr;
    std::unique_ptr<SingleLineFrame> frame_;
    QWidget* itemControls_ = nullptr;
    QComboBox* noDirection_ = nullptr;  // the shared direction list: this kind has none
    QPointer<kav::editors::textedit::TFrm_edittxts> editorWindow_;
    QPointer<kav::editors::framebase::Tfrm_Res> picker_;
    bool showing_ = false;  // the controls are being filled: their change signals are ignored
};

}  // namespace kav::editors::singleline
