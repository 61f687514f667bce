#pragma once
// TUFramSensorTH: the property frame of a "sensor" area. The base controls of TframMain at the top,
// then the display type, value mode, correction and width, one page per reading (temperature,
// humidity) and the background group. The logic is SensorFrame's.
#include <QWidget>

#include <array>

#include "player/editors/elementframe/element_frame_form.h"
#include "player/editors/sensorframe/sensor_frame.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QStackedWidget;
class QToolButton;

namespace kav::editors::sensorframe {

// The controls of one reading's page.
struct ReadingControls {
    QComboBox* sensor = nullptr;  // comb_AreaTemptype / comb_AreaHumitype
    QComboBox* unit = nullptr;    // comb_AreaTempunit / comb_AreaHumiunit
    QComboBox* font = nullptr;    // comb_AreaTempFont / comb_AreaHumiFont
    QSpinBox* size = nullptr;     // SpinEdit3 / SpinEdit4
    std::array<QToolButton*, 3> style{};
    QCheckBox* showText = nullptr;   // tntchk_AreaTemp_txt / tntchk_AreaHumi_txt
    QLineEdit* text = nullptr;       // tnted_AreaTemp_txt / tnted_AreaHumi_txt
    QPushButton* normal = nullptr;   // ColorPB_Temp_NormalColor / ColorPB_Humi_NormalColor
    QPushButton* alarm = nullptr;    // ColorPB_Temp_ThresholdColor / ColorPB_Humi_ThresholdColor
    QComboBox* condition = nullptr;  // comb_AreaTempCon / comb_AreaHumiCon
    QSpinBox* threshold = nullptr;   // SpinEdit5 / SpinEdit6
};

class TUFramSensorTH : public QWidget {
  public:
    TUFramSensorTH(kav::editors::framebase::FrameMainHost base,
                   kav::editors::elementframe::DatetimePlay preview, QWidget* parent = nullptr);

    // Binds a "sensor" area (the main window calls this on every selection of one).
    void addcontent(kav::model::TElementContainer* area, std::string parentPlay, int32_t childIndex,
                    int32_t index);
    void translate(int32_t n);
    SensorFrame& frame() { return frame_; }
    kav::editors::framebase::TframMain& base() { return *base_; }
    kav::editors::elementframe::BackgroundGroupForm& background() { return *bg_; }

    QComboBox* cmbshowstyle = nullptr;
    QComboBox* comb_AreavarMode = nullptr;
    QSpinBox* Spedt_Correctv = nullptr;
    QSpinBox* Spedt_ValueW = nullptr;
    QStackedWidget* RzPageControl1 = nullptr;
    std::array<ReadingControls, 2> pages;  // temperature, humidity

  private:
    QWidget* BuildPage(Reading reading);
    void ShowView();
    void Entered(const std::function<void()>& handler);

    // --- UI thread only
    kav::editors::framebase::TframMain* base_ = nullptr;
    SensorFrame frame_;
    kav::editors::elementframe::BackgroundGroupForm* bg_ = nullptr;
    bool showing_ = false;
};

}  // namespace kav::editors::sensorframe
