#pragma once
// TUFramTimeN: the property frame of a "datetime" area. The base controls of TframMain at the top,
// then the display mode and time difference, one page per mode (analogue dial, lunar calendar,
// digital date and time) and the background group. The logic is ClockFrame's; the frame shows the
// element and forwards the operator's changes.
#include <QWidget>

#include <array>

#include "player/editors/clockframe/clock_frame.h"
#include "player/editors/elementframe/element_frame_form.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QStackedWidget;
class QToolButton;

namespace kav::editors::clockframe {

class TUFramTimeN : public QWidget {
  public:
    TUFramTimeN(kav::editors::framebase::FrameMainHost base, kav::editors::elementframe::DatetimePlay preview,
                QWidget* parent = nullptr);

    // Binds a "datetime" area (the main window calls this on every selection of one).
    void addcontent(kav::model::TElementContainer* area, std::string parentPlay, int32_t childIndex,
                    int32_t index);
    void translate(int32_t n);
    ClockFrame& frame() { return frame_; }
    kav::editors::framebase::TframMain& base() { return *base_; }
    kav::editors::elementframe::BackgroundGroupForm& background() { return *bg_; }

    QComboBox* cmbtimestyle = nullptr;
    QComboBox* tntcomb_AreaClockDef_TimeDiffer = nullptr;
    QSpinBox* SpinEdit1 = nullptr;
    QSpinBox* SpinEdit2 = nullptr;
    QStackedWidget* RzPageControl1 = nullptr;
    // Dial page.
    QComboBox* tntcomb_AreaClock_unitstyle = nullptr;
    QComboBox* comb_AreaClockFont = nullptr;
    QSpinBox* SpinEdit7 = nullptr;
    QPushButton* ColorPB_Clock_SelColor = nullptr;
    QToolButton* sbtnBold = nullptr;
    QToolButton* sbtnI = nullptr;
    QToolButton* sbtnU = nullptr;
    QCheckBox* tntchk_AreaClock_txt = nullptr;
    QLineEdit* tntedt_AreaColor_Inputtxt = nullptr;
    QCheckBox* tntchk_AreaClock_YMD = nullptr;
    QComboBox* tntcomb_AreaClock_Ymdstyle = nullptr;
    QCheckBox* tntchk_AreaClock_WEEK = nullptr;
    QComboBox* tntcomb_AreaClock_Weekstyle = nullptr;
    QToolButton* SpedBtn_up = nullptr;
    QToolButton* SpedBtn_down = nullptr;
    QToolButton* SpedBtn_left = nullptr;
    QToolButton* SpedBtn_right = nullptr;
    QToolButton* tntspnbtn_AreaColock_Reset = nullptr;
    std::array<QComboBox*, 3> markStyle{};  // 3/6/9, hour, minute
    std::array<QComboBox*, 3> markLength{};
    std::array<QPushButton*, 3> markColour{};
    QComboBox* tntcomb_AreaClock_Handstyle = nullptr;
    std::array<QComboBox*, 3> handLength{};  // hidden: hour, minute, second hand widths
    std::array<QPushButton*, 3> handColour{};
    QComboBox* tntcomb_AreaClock_Centerstyle = nullptr;  // hidden
    QComboBox* tntcomb_AreaClock_Centersize = nullptr;   // hidden
    QPushButton* ColorPB_Clock_CenterColor = nullptr;    // hidden
    // Lunar page.
    QRadioButton* RadBtnlunarsingle = nullptr;
    QRadioButton* RadBtnlunarmutil = nullptr;
    QComboBox* comb_AreaLunarFont = nullptr;
    QSpinBox* SpinEdit3 = nullptr;
    std::array<QToolButton*, 3> lunarStyle{};  // bold, italic, underline
    std::array<QToolButton*, 3> lunarAlign{};  // left, centre, right
    QCheckBox* tntchk_AreaLunar_txt = nullptr;
    QLineEdit* tnted_AreaLunar_txt = nullptr;
    QPushButton* ColorPB_Lunar_TxtColor = nullptr;
    std::array<QCheckBox*, 3> lunarItem{};  // "Heavenly Stems", "Lunar Calendar", "Solar Terms"
    std::array<QPushButton*, 3> lunarItemColour{};
    // Digital page.
    QRadioButton* Radbtntimesingle = nullptr;
    QRadioButton* Radbtntimemutil = nullptr;
    QComboBox* comb_AreaTimeFont = nullptr;
    QSpinBox* SpinEdit4 = nullptr;
    std::array<QToolButton*, 3> timeStyle{};
    std::array<QToolButton*, 3> timeAlign{};
    QCheckBox* tntchk_AreaTime_txt = nullptr;
    QLineEdit* tnted_AreaTime_txt = nullptr;
    QPushButton* ColorPB_Time_TxtColor = nullptr;
    std::array<QCheckBox*, 3> timeItem{};  // date, weekday, time of day
    std::array<QComboBox*, 3> timeFormat{};
    std::array<QPushButton*, 3> timeItemColour{};

  private:
    QWidget* BuildDialPage();
    QWidget* BuildLunarPage();
    QWidget* BuildTimePage();
    void FillFormatCombos();
    void ShowView();
    void ShowFont(FontSlot slot, QComboBox* name, QSpinBox* size, const std::array<QToolButton*, 3>& style);
    // Runs a guarded handler as the control the operator is in.
    void Entered(const std::function<void()>& handler);
    // The colour dialog; a picked colour goes to `store` as an opened picker's choice.
    void PickInto(QPushButton* button, int32_t current, const std::function<void(int32_t)>& store);

    // --- UI thread only
    kav::editors::framebase::TframMain* base_ = nullptr;
    ClockFrame frame_;
    kav::editors::elementframe::BackgroundGroupForm* bg_ = nullptr;
    bool showing_ = false;  // the controls are being filled: their change signals are ignored
};

}  // namespace kav::editors::clockframe
