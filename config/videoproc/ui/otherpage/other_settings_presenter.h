#pragma once
// The state half of the console's "Other setting" page and of the VGA and calibration panels: the
// on-screen language, factory reset, switch mode, monitor output, sending-card type and output state
// (each one register write of the current device), VGA automatic adjustment, the ADC calibrations,
// VGA-DDC writing, the wireless screen switch and the test patterns. No widgets: the page shows
// view() after each call; tests drive it headless.
#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "config/videoproc/ui/dispatch/qiv_page_environment.h"

namespace kav::vp {

// The settings that are one register write each.
enum class TQIVOtherSetting : std::uint8_t {
    Language,        // cbb_Other_Language
    FactoryReset,    // rzbtbtn_Other_Factory
    SwitchEffect,    // cbb_Other_SwitchEffect
    PreMonitor,      // cbb_Other_PreMonitor
    SendCardType,    // cbb_Other_DVIOutput
    OutputStatus,    // cbb_Other_Output_Status
    VGAAdjust,       // rzbtbtn_VGA_Adjust
    ADCCheck,        // rzbtbtn_ADC_Check, rzbtbtn_VGA_ADC_Check
    CVBSADCCheck,    // rzbtbtn_CVBS_ADC_Check
    WirelessScreen,  // rztb_WIFIScreen
};
inline constexpr std::size_t kQIVOtherSettingCount = 10;

// The items of the lists (item index = value stored and sent, except the sending-card type, which
// sets bit 0 of the processor's RAM word).
inline constexpr std::array<const char*, 2> kQIVLanguageItems = {"English", "中文"};
inline constexpr std::array<const char*, 2> kQIVSwitchEffectItems = {"Seamless", "Fade"};
inline constexpr std::array<const char*, 2> kQIVPreMonitorItems = {"1920*1080@60Hz", "1024*768@60Hz"};
inline constexpr std::array<const char*, 2> kQIVSendCardTypeItems = {"Default", "Other"};
inline constexpr std::array<const char*, 2> kQIVOutputStatusItems = {"Close", "Open"};
// The test-pattern menu: item 0 closes the pattern, items 1-8 choose one.
inline constexpr std::array<const char*, 9> kQIVTestPatternItems = {"Close",     "Pattern 1", "Pattern 2",
                                                                    "Pattern 3", "Pattern 4", "Pattern 5",
                                                                    "Pattern 6", "Pattern 7", "Pattern 8"};

// The register of each setting by protocol generation, and its status text ("%s" = "video
// processor"); `items`: the list whose chosen item the text ends with, empty when it ends with none.
struct TQIVOtherRow {
    TQIVOtherSetting setting;
    TQIVParamColumns address;
    const char* text;
    std::span<const char* const> items;
};
const TQIVOtherRow& QIVOtherRowOf(TQIVOtherSetting setting);

// The parameter byte of the VGA-DDC control code the worker sends.
inline constexpr std::uint8_t kQIVVgaDdcCode = 84;

// Which controls the connected model has.
struct TQIVOtherShape {
    bool switchEffect = false;
    bool preMonitor = false;
    bool sendCardType = false;
    bool language = false;
    bool wirelessScreen = false;
    bool logo = false;
    bool vgaAdjust = false;
    bool vgaDdc = false;
    bool adc = false;     // one calibration for the VGA and CV inputs
    bool vgaAdc = false;  // separate calibrations of a model that calibrates its CV input apart
    bool cvbsAdc = false;
    int testPatterns = 8;  // the highest pattern the menu offers

    bool operator==(const TQIVOtherShape&) const = default;
};
TQIVOtherShape QIVOtherShapeOf(const tag_QIVRange& profile);

struct TQIVOtherView {
    int language = 0;
    int switchEffect = 0;
    int preMonitor = 0;
    int sendCardType = 0;
    int outputStatus = 0;
    TQIVOtherShape shape;

    bool operator==(const TQIVOtherView&) const = default;
};

class TQIVOtherPresenter {
  public:
    explicit TQIVOtherPresenter(TQIVPageEnvironment env);

    // The shape of the connected model and the lists from the current device's working copy; true
    // when the view changed.
    bool LoadFromDevice();

    // A list's item chosen (Language, SwitchEffect, PreMonitor, SendCardType, OutputStatus).
    bool ChooseItem(TQIVOtherSetting setting, int index);
    // A button pressed (FactoryReset, VGAAdjust, ADCCheck, CVBSADCCheck, WirelessScreen).
    bool Press(TQIVOtherSetting setting);
    // "Writing" of the VGA-DDC panel.
    bool WriteVGADDC();
    // The test pattern `pattern` (0 closes it, 1-8) on image `windowType` (0-3); the menu of the page
    // uses image 0, the layout canvas the selected image.
    bool SendSet_Testpattern(int windowType, int pattern);

    const TQIVOtherView& view() const { return view_; }

  private:
    // Busy guard done: the value written to the setting's register of the connected generation.
    bool Write(const TQIVOtherRow& row, std::uint16_t value, const std::string& text);

    // User-interface thread.
    TQIVPageEnvironment env_;
    TQIVOtherView view_;
};

}  // namespace kav::vp
