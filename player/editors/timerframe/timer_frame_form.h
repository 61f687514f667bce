#pragma once
// TframTimer: the property frame of a "timer" area. The base controls of TframMain at the top, then
// the target time, font, alignment, static text, the four parts with units and digit counts, the
// line mode and counting options, and the background group. The logic is TimerFrame's.
#include <QWidget>

#include <array>

#include "player/editors/elementframe/element_frame_form.h"
#include "player/editors/timerframe/timer_frame.h"

class QCheckBox;
class QComboBox;
class QDateTimeEdit;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QToolButton;

namespace kav::editors::timerframe {

class TframTimer : public QWidget {
  public:
    TframTimer(kav::editors::framebase::FrameMainHost base, kav::editors::elementframe::DatetimePlay preview,
               QWidget* parent = nullptr);
    ~TframTimer() override;

    // Binds a "timer" area (the main window calls this on every selection of one).
    void addcontent(kav::model::TElementContainer* area, std::string parentPlay, int32_t childIndex,
                    int32_t index);
    void translate(int32_t n);
    TimerFrame& frame() { return frame_; }
    kav::editors::framebase::TframMain& base() { return *base_; }

    QDateTimeEdit* dtpDate = nullptr;
    QComboBox* cbFont = nullptr;
    QSpinBox* cbFontSize = nullptr;
    QPushButton* sbtnFontColor = nullptr;
    std::array<QToolButton*, 3> styleButtons{};  // sbtnBold, sbtnI, sbtnU
    std::array<QToolButton*, 3> alignButtons{};  // sbtnleft, sbtncenter, sbtnright
    QCheckBox* chb_txt = nullptr;
    QLineEdit* edtConstText = nullptr;
    QPushButton* sbtntextColor = nullptr;
    std::array<QCheckBox*, 4> partChecks{};    // chbDay, chbHour, chbMinuter, chbSecond
    std::array<QLineEdit*, 4> unitEdits{};     // Edt_dayunit .. Edt_secunit
    std::array<QComboBox*, 4> lengthCombos{};  // cmbdaylength .. cmbseclength
    QCheckBox* chbunitshow = nullptr;
    QRadioButton* RadBtnTimerSingle = nullptr;
    QRadioButton* RadBtnTimermutil = nullptr;
    QCheckBox* chbNoMinus = nullptr;  // hidden
    QCheckBox* chbZero = nullptr;
    QCheckBox* chbAddshow = nullptr;
    QToolButton* SpeedButton1 = nullptr;  // the custom format, hidden and disabled

  private:
    void ShowView();
    void Entered(const std::function<void()>& handler);
    void PickInto(int32_t current, const std::function<void(int32_t)>& store);

    // --- UI thread only
    kav::editors::framebase::TframMain* base_ = nullptr;
    TimerFrame frame_;
    kav::editors::elementframe::BackgroundGroupForm* bg_ = nullptr;
    bool showing_ = false;
};

}  // namespace kav::editors::timerframe
