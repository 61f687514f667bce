#pragma once
// TframWeather: the property frame of a "weather" area. The base controls of TframMain at the top,
// then the four region lists, line mode, icon size, font, transition with speed and hold, the day
// mode and item boxes with the air-quality and weather-index menus, and the background group. The
// logic is WeatherFrame's.
#include <QWidget>

#include <array>

#include "player/editors/elementframe/element_frame_form.h"
#include "player/editors/weatherframe/weather_frame.h"

class QCheckBox;
class QComboBox;
class QMenu;
class QPushButton;
class QSpinBox;
class QToolButton;

namespace kav::editors::weatherframe {

class TframWeather : public QWidget {
  public:
    TframWeather(kav::editors::framebase::FrameMainHost base, WeatherFrame::Source source = {},
                 QWidget* parent = nullptr);

    // Binds a "weather" area (the main window calls this on every selection of one).
    void addcontent(kav::model::TElementContainer* area, std::string parentPlay, int32_t childIndex,
                    int32_t index);
    void translate(int32_t n);
    WeatherFrame& frame() { return frame_; }
    kav::editors::framebase::TframMain& base() { return *base_; }

    QComboBox* cob_AreaWeather_Country = nullptr;
    QComboBox* cob_AreaWeather_Province = nullptr;
    QComboBox* cob_AreaWeather_District = nullptr;
    QComboBox* cob_AreaWeather_City = nullptr;
    QComboBox* cob_ShowStyle = nullptr;
    QComboBox* cbbIconSize = nullptr;
    QComboBox* cbFont = nullptr;
    QSpinBox* cbFontSize = nullptr;
    std::array<QToolButton*, 3> styleButtons{};  // sbtnBold, sbtnI, sbtnU
    QPushButton* sbtntextColor = nullptr;
    std::array<QToolButton*, 3> alignButtons{};  // sbtnleft, sbtncenter, sbtnright (hidden)
    QComboBox* cbDirection = nullptr;
    QComboBox* cbspeed_normal = nullptr;
    QComboBox* cbSpeed = nullptr;
    QSpinBox* SpEdtDelay = nullptr;
    QComboBox* cmb_wmode = nullptr;
    // chk_city, chk_weather, Chk_wicon, chk_temperature, chk_humidity, chk_wind, chk_pressure,
    // chk_quality, in WeatherItem order.
    std::array<QCheckBox*, 8> items{};
    QPushButton* btn_env = nullptr;
    QPushButton* btn_index = nullptr;
    QMenu* PopupMenu_env = nullptr;
    QMenu* PopupMenu_index = nullptr;

  private:
    void ShowView();
    void FillList(QComboBox* combo, const std::vector<std::string>& names, int selected);
    void FillDirections();

    // --- UI thread only
    kav::editors::framebase::TframMain* base_ = nullptr;
    WeatherFrame frame_;
    kav::editors::elementframe::BackgroundGroupForm* bg_ = nullptr;
    bool listsShown_ = false;
    bool showing_ = false;
};

}  // namespace kav::editors::weatherframe
