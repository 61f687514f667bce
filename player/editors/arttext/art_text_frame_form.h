#pragma once
// TframArtText: the property frame of an "arttext" area. The base controls of TframMain at the top,
// then the line of text, font and style, the text effect menu with its stroke and shadow pages, the
// colourful fill, the motion and the background. The logic is ArtTextFrame's; the frame only shows
// its view and forwards the operator's changes.
#include <QPointer>
#include <QWidget>

#include <array>

#include "player/editors/arttext/art_text_frame.h"
#include "player/editors/framebase/background_block.h"
#include "player/editors/framebase/frame_main_form.h"
#include "player/editors/framebase/texture/texture_picker_form.h"

class QCheckBox;
class QComboBox;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QStackedWidget;
class QToolButton;

namespace kav::editors::arttext {

struct ArtTextFrameWiring {
    // The base frame's play window size, owner window and tree renaming.
    kav::editors::framebase::FrameMainHost base;
    // The picture dialog (the form's own file dialog when empty).
    kav::editors::framebase::ChoosePicture choosePicture;
};

// Picture `index` of the frame's image list (effect and colourful buttons).
QIcon ArtTextGlyph(int index);

class TframArtText : public QWidget {
  public:
    explicit TframArtText(ArtTextFrameWiring wiring, QWidget* parent = nullptr);

    // Fills the font box with `families` (the main window passes the installed fonts once).
    void showfontlist(const QStringList& families);
    // Binds an "arttext" area (the main window calls this on every selection of one).
    void addcontent(kav::model::TElementContainer* area, std::string parentPlay, int32_t childIndex,
                    int32_t index);
    void translate(int32_t n);
    ArtTextFrame& frame() { return frame_; }
    kav::editors::framebase::TframMain& base() { return *base_; }
    kav::editors::framebase::Tfrm_Res* Picker() const { return picker_; }

    // --- the controls, owned by the frame (UI thread only)
    QCheckBox* CBallconnect = nullptr;
    QPlainTextEdit* MemoText = nullptr;
    QComboBox* cbFont = nullptr;
    QComboBox* cbFontSize = nullptr;
    QPushButton* cpfont = nullptr;
    QToolButton* sbtnBold = nullptr;
    QToolButton* sbtnI = nullptr;
    QToolButton* sbtnU = nullptr;
    QComboBox* cmbposition = nullptr;
    QToolButton* sbtntxteffect = nullptr;
    QMenu* PopupMenu_fontlist = nullptr;
    QStackedWidget* RzPageControl1 = nullptr;
    QPushButton* sbtnOutlineColor = nullptr;  // stroke page
    QSpinBox* SpEdt_outline = nullptr;
    QPushButton* sbtnshadowColor = nullptr;  // shadow page
    QSpinBox* Spedt_shadowx = nullptr;
    QSpinBox* Spedt_shadowy = nullptr;          // hidden
    QPushButton* ColorPickerButton3 = nullptr;  // stroke-and-shadow page: shadow colour
    QPushButton* ColorPickerButton4 = nullptr;  // outline colour
    QSpinBox* SpinEdit4 = nullptr;              // shadow offset
    QSpinBox* SpinEdit6 = nullptr;              // outline width
    QToolButton* sbtnbkcolorful = nullptr;
    QComboBox* cmb_gcolor = nullptr;
    QComboBox* cmb_geffect = nullptr;
    QComboBox* cmb_gspeed = nullptr;
    QComboBox* cbDirection = nullptr;
    QComboBox* cbrunspeed = nullptr;
    QSpinBox* SpEdtDelay = nullptr;
    QCheckBox* chk_txtbksetup = nullptr;
    kav::editors::framebase::BackgroundBlock background;

  private:
    void Build();
    void Connect();
    void ShowView();
    void Retranslate();
    void OpenPicker(kav::editors::framebase::TextureSet set);
    // A colour button that opens the colour dialog with the view's colour and hands on the choice.
    void ConnectColour(QPushButton* button, int32_t (*current)(const ArtTextFrameView&),
                       void (ArtTextFrame::*change)(int32_t));

    // --- UI thread only
    ArtTextFrameWiring wiring_;
    kav::editors::framebase::TframMain* base_ = nullptr;
    ArtTextFrame frame_;
    QWidget* body_ = nullptr;
    QPointer<kav::editors::framebase::Tfrm_Res> picker_;
    bool showing_ = false;  // the controls are being filled: their change signals are ignored
};

}  // namespace kav::editors::arttext
