#pragma once
// TFramPlay: the program-page frame on page 2 of the main window's frame stack. It shows and edits
// the selected program page through ProgramFrame: play mode and length, the schedule (dates, daily
// times, weekdays), the page's background and its background music.
#include <QPointer>
#include <QWidget>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "common/formgroup/form_group.h"
#include "player/editors/captions/caption_list.h"
#include "player/editors/framebase/texture/texture_picker.h"
#include "player/editors/programframe/program_frame.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;
class QStackedWidget;
class QTimeEdit;
class QVBoxLayout;

namespace kav::editors::framebase {
class Tfrm_Res;
}  // namespace kav::editors::framebase

namespace kav::editors::programframe {

// What the frame asks the operator through dialogs; tests replace them.
struct ProgramFrameDialogs {
    // Music files to add (empty: cancelled).
    std::function<std::vector<std::string>(QWidget* owner)> chooseMusic;
    // A background picture (empty: cancelled).
    std::function<std::string(QWidget* owner)> choosePicture;
    // A colour as 0x00BBGGRR (-1: cancelled).
    std::function<int32_t(QWidget* owner, int32_t bgr)> chooseColour;
};

class TFramPlay : public QWidget {
  public:
    TFramPlay(ProgramFrameHost host, ProgramFrameDialogs dialogs = {}, QWidget* parent = nullptr);
    ~TFramPlay() override;

    ProgramFrame& frame() { return frame_; }
    // Binds the page and fills the controls.
    void addcontent(kav::model::TPlayD3DBillList* program);
    // Brings the captions into the current interface language.
    void Retranslate();

    QLabel* lblName = nullptr;
    QComboBox* cbPlayMode = nullptr;
    QSpinBox* spPlayTime = nullptr;
    QSpinBox* spPlayTimes = nullptr;
    QComboBox* cbPlayArea = nullptr;
    QSpinBox* spAreaTimes = nullptr;
    QCheckBox* chkDate = nullptr;
    QDateEdit* dtStart = nullptr;
    QDateEdit* dtEnd = nullptr;
    QCheckBox* chkTime = nullptr;
    QTimeEdit* tmStart = nullptr;
    QTimeEdit* tmEnd = nullptr;
    QCheckBox* chkWeek = nullptr;
    std::array<QCheckBox*, 7> chkDays{};  // Monday .. Sunday
    QLabel* lblScheduleFault = nullptr;
    QCheckBox* chkBackground = nullptr;
    QComboBox* cbBackMode = nullptr;
    QStackedWidget* backPages = nullptr;
    // Each opens the texture picker (Tfrm_Res) on its set; the button shows the current choice.
    QPushButton* btnStaticTexture = nullptr;
    QPushButton* btnAnimatedTexture = nullptr;
    QPushButton* btnGradientStyle = nullptr;
    std::array<QPushButton*, 7> btnGradient{};
    QLineEdit* edtPicture = nullptr;
    QPushButton* btnPicture = nullptr;
    QComboBox* cbPictureFit = nullptr;
    QPushButton* btnColour = nullptr;
    QListWidget* lstMusic = nullptr;
    QPushButton* btnMusicAdd = nullptr;
    QPushButton* btnMusicDelete = nullptr;
    QPushButton* btnMusicUp = nullptr;
    QPushButton* btnMusicDown = nullptr;
    QSpinBox* spMusicVolume = nullptr;

  private:
    void Build();
    // The groups of the frame, row by row.
    kav::formgroup::FormGroup Group(QWidget* body, QVBoxLayout* layout, const char* title);
    void BuildPlayGroup(kav::formgroup::FormGroup group);
    void BuildScheduleGroup(kav::formgroup::FormGroup group);
    void BuildBackgroundGroup(kav::formgroup::FormGroup group);
    void BuildMusicGroup(QWidget* body, QVBoxLayout* layout);
    void Connect();
    void ShowView();
    void DateChanged();
    void TimeChanged();
    // Opens the texture picker on `set` over the frame, starting at the page's choice.
    void OpenTexturePicker(kav::editors::framebase::TextureSet set);
    // Shows the choice of `set` on its button: its thumbnail and caption.
    void ShowTextureChoice(kav::editors::framebase::TextureSet set, QPushButton* button, int32_t entry);

    ProgramFrame frame_;
    ProgramFrameDialogs dialogs_;
    // The open texture picker (it frees itself when it closes).
    QPointer<kav::editors::framebase::Tfrm_Res> picker_;
    bool filling_ = false;
    CaptionList captions_;
};

}  // namespace kav::editors::programframe
