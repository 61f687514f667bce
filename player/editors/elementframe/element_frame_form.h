#pragma once
// The controls the one-element frames (clock, timer, sensor, weather) share: the background group
// with its texture picker and transparency popup, the installed-font list and the colour buttons.
#include <QPointer>
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "player/editors/elementframe/element_frame.h"
#include "player/editors/framebase/frame_main_form.h"
#include "player/editors/framebase/keyed_text.h"
#include "player/editors/framebase/texture/texture_picker.h"
#include "player/editors/framebase/texture/texture_picker_form.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLayout;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QToolButton;

namespace kav::editors::elementframe {

// The translated text of a catalog key (an empty key stays empty).
QString Tr(const char* key);
using framebase::Caption;
using framebase::Keyed;
using framebase::KeyedCombo;
using framebase::RetranslateKeys;

// Whether the family is installed on this computer.
bool FontInstalled(const std::string& family);
// A combo of the installed families (with the fallback family at the end when it is missing).
QComboBox* FontNameCombo(QWidget* parent, const char* name);
// Selects `family` in a font combo.
void SelectFont(QComboBox* combo, const std::string& family);
// A small button that shows a colour.
QPushButton* ColourButton(QWidget* parent, const char* name);
// The checkable bold, italic and underline toggles ("sbtnBold", "sbtnI", "sbtnU") and the left, centre
// and right alignment toggles ("sbtnleft", "sbtncenter", "sbtnright"), added to `row` in that order.
void AddFontToggles(QWidget* parent, QLayout* row, std::array<QToolButton*, 3>& style,
                    std::array<QToolButton*, 3>& align);
// The colour dialog preset to `current`; nothing when cancelled.
std::optional<int32_t> PickColour(QWidget* parent, int32_t current);
// The host every one-element frame gets from its form: the base frame's notification, the picture
// dialog (starting in the program's folder `pictureFolder` when it is given and there), the installed
// fonts, the preview and the translation.
ElementFrameHost FormHost(QWidget* owner, std::function<void(bool, bool)> updateareaproper,
                          DatetimePlay preview, const char* pictureFolder = nullptr);

// The background group: "Background Setup", the kind with its pages, the texture and gradient
// buttons, the picture settings, the plain colour and the background transparency.
class BackgroundGroupForm : public QWidget {
  public:
    // `group` is the frame's presenter, `background` gives the bound element's background for the
    // texture picker; with `gradientEditable` the gradient panels open the colour dialog.
    BackgroundGroupForm(BackgroundGroup& group, kav::editors::framebase::TframMain& base,
                        kav::editors::framebase::TextureOpener opener,
                        std::function<kav::model::ElementBackground*()> background,
                        std::function<void()> backgroundpic, bool gradientEditable, QWidget* parent);

    // Shows the group's view.
    void ShowView();
    kav::editors::framebase::Tfrm_Res* Picker() const { return picker_; }

    QCheckBox* chk_bksetup = nullptr;
    QComboBox* ComboBox1 = nullptr;
    QStackedWidget* RzPC_background = nullptr;
    std::array<QPushButton*, 7> Pnl_color{};
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* Button3 = nullptr;
    QComboBox* cmbPicShowMode = nullptr;
    QPushButton* btn_pic = nullptr;
    QPushButton* ColorPickerBtn_single = nullptr;
    QLineEdit* edt_alphabk = nullptr;
    QToolButton* spbtn_alphabk = nullptr;

  private:
    void OpenPicker(kav::editors::framebase::TextureSet set);

    // --- UI thread only
    BackgroundGroup& group_;
    kav::editors::framebase::TframMain& base_;
    kav::editors::framebase::TextureOpener opener_;
    std::function<kav::model::ElementBackground*()> background_;
    std::function<void()> backgroundpic_;
    QWidget* block_ = nullptr;
    QPointer<kav::editors::framebase::Tfrm_Res> picker_;
    bool showing_ = false;
};

}  // namespace kav::editors::elementframe
