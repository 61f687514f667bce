/*
 * Turns a choice or a button press into a request for the current device. A setting's number
 * indexes a constant table holding its register for each protocol generation, its status text and
 * its list; ChooseItem and Press take their row from it and both end in Write, which resolves the
 * register and queues the value. ChooseItem stores the choice in the working copy and rebuilds the
 * view from there, so the view follows the working copy and not the device's answer. VGA-DDC and
 * the test patterns go round the table. The busy check is made in the public methods, so Write has
 * to come after it.
 */
#include "config/videoproc/ui/otherpage/other_settings_presenter.h"

#include <algorithm>

#include "config/link/videoproc/protocol/exchange/qiv_texts.h"
#include "config/model/common/send_type.h"

namespace kav::vp {
namespace {

using S = TQIVOtherSetting;

// Addressed by the setting's number.
constexpr TQIVOtherRow kRows[kQIVOtherSettingCount] = {
    {S::Language, {52, 73, 66}, "Modify the language of the %s", {}},
    {S::FactoryReset, {51, 72, 65}, "Restore the %s factory Settings", {}},
    {S::SwitchEffect, {44, 166, 1}, "Set the switch mode of the %s to ", kQIVSwitchEffectItems},
    {S::PreMonitor,
     {std::nullopt, 167, 2},
     "Set the monitor output resolution of the %s to ",
     kQIVPreMonitorItems},
    {S::SendCardType, {std::nullopt, 169, 4}, "Set the send card type of the %s to ", kQIVSendCardTypeItems},
    {S::OutputStatus, {13, 14, 60}, "Modify the LED screen output state of the %s", {}},
    {S::VGAAdjust, {0x2D, 0x42, 0x46}, "VGA automatic adjustment", {}},
    {S::ADCCheck, {0x32, 0x45, 0x49}, "Calibration ADC", {}},
    {S::CVBSADCCheck, {std::nullopt, std::nullopt, 0x4A}, "Calibration ADC", {}},
    {S::WirelessScreen, {std::nullopt, 168, 3}, "Switch the wireless screen equipment of the %s ", {}},
};

constexpr std::uint16_t kOtherCardBit = 0x0001;  // bit 0 of MCURAM_ReadWrite: a card of another type

// Brings a stored number into the range of its list: with 2 items a stored 5 shows item 1 and a
// negative one item 0. `count` must be at least 1, because std::clamp needs its upper bound not to
// be below the lower.
int ItemOf(int value, std::size_t count) {
    return std::clamp(value, 0, static_cast<int>(count) - 1);
}

}  // namespace

TQIVOtherShape QIVOtherShapeOf(const tag_QIVRange& profile) {
    const auto hasInput = [&profile](std::uint16_t kind) {
        return std::find(profile.Source_ImageArray.begin(), profile.Source_ImageArray.end(), kind) !=
               profile.Source_ImageArray.end();
    };
    // Connector kinds of the source list: 3 VGA, 4 CV.
    const bool vga = profile.Enable_VGASource || hasInput(3);
    const bool cv = profile.Enable_CVSource || hasInput(4);
    const bool newer = profile.QIV_Protocol >= 1;
    TQIVOtherShape s;
    // Generation 0 has the switch mode whatever its flag says, and later ones only with the flag.
    // The monitor output is the other way round: generation 0 never has it.
    s.switchEffect = !newer || profile.Enable_SwitchEffect;
    s.preMonitor = newer && profile.Enable_PreMonitor;
    s.sendCardType = profile.Enable_DVIOutput;
    s.language = profile.Enable_Language;
    s.wirelessScreen = profile.Range_WifiScreenEnable;
    s.logo = profile.Enable_LOGO;
    s.vgaAdjust = vga;
    s.vgaDdc = profile.Enable_VGADDC && vga;
    // Either the shared calibration or the separate ones are offered, never both. Generation 0
    // keeps the shared one even when Enable_CVBSADC is set.
    const bool apart = newer && profile.Enable_CVBSADC;
    s.adc = !apart && (vga || cv);
    s.vgaAdc = apart && vga;
    s.cvbsAdc = apart && cv;
    // The last item index is 8 (9 items, "Close" included), so a profile range of 20 gives 8 and a
    // range of 4 stays 4.
    const int last = static_cast<int>(kQIVTestPatternItems.size()) - 1;
    s.testPatterns = profile.Range_TestPattern < last ? profile.Range_TestPattern : last;
    return s;
}

// The row's own `setting` field is not compared, so kRows must stay in the order of the enum.
const TQIVOtherRow& QIVOtherRowOf(TQIVOtherSetting setting) {
    return kRows[static_cast<std::size_t>(setting)];
}

TQIVOtherPresenter::TQIVOtherPresenter(TQIVPageEnvironment env) : env_(std::move(env)) {}

bool TQIVOtherPresenter::LoadFromDevice() {
    // Kept for the comparison at the end. Without a working copy only the shape is renewed and the
    // list items stay as they were.
    const TQIVOtherView before = view_;
    view_.shape = QIVOtherShapeOf(env_.shared.Profile());
    if (const cfg::TQIV_para* rec = env_.WorkingCopy()) {
        view_.language = ItemOf(rec->Language, kQIVLanguageItems.size());
        view_.switchEffect = ItemOf(rec->Switch_Effect, kQIVSwitchEffectItems.size());
        view_.preMonitor = ItemOf(rec->PreMonitor_Reso, kQIVPreMonitorItems.size());
        view_.sendCardType = (rec->MCURAM_ReadWrite & kOtherCardBit) != 0 ? 1 : 0;
        view_.outputStatus = rec->Out_Switch ? 1 : 0;
    }
    return view_ != before;
}

// Returns false and queues nothing when there is no current device or its generation has no
// register for the setting.
bool TQIVOtherPresenter::Write(const TQIVOtherRow& row, std::uint16_t value, const std::string& text) {
    const cfg::TQIV_para* rec = env_.WorkingCopy();
    const auto address = QIVParamAddress(row.address, env_.shared.Profile().QIV_Protocol);
    if (rec == nullptr || !address) return false;
    return env_.dispatcher.QueueOneValue(cfg::SendType_QIV_WriteComPara, text, *address, value,
                                         QIVDeviceAddressOf(*rec), env_.ApplyAll());
}

bool TQIVOtherPresenter::ChooseItem(TQIVOtherSetting setting, int index) {
    const TQIVOtherRow& row = QIVOtherRowOf(setting);
    cfg::TQIV_para* rec = env_.WorkingCopy();
    if (rec == nullptr || index < 0) return false;
    const auto value = static_cast<std::uint16_t>(index);
    // The on-screen language is kept even when the link is busy.
    if (setting == S::Language) rec->Language = value;
    if (env_.dispatcher.LinkBusy()) return false;
    // Checked before anything but the language is stored: the monitor output on protocol 0 returns
    // here and leaves PreMonitor_Reso alone.
    if (!QIVParamAddress(row.address, env_.shared.Profile().QIV_Protocol)) return false;
    std::string text = QIVRequestText(row.text);
    // Language and OutputStatus have no items in their rows, so their texts do not name the
    // choice.
    if (!row.items.empty() && static_cast<std::size_t>(index) < row.items.size())
        text += Tr(row.items[static_cast<std::size_t>(index)]);
    std::uint16_t sent = value;
    switch (setting) {
        case S::SwitchEffect:
            rec->Switch_Effect = value;
            break;
        case S::PreMonitor:
            rec->PreMonitor_Reso = value;
            break;
        case S::SendCardType:
            if (index == 1) {
                // The box only informs: its answer is not read, and the write follows in any case.
                env_.Box(Tr("If an exception is displayed when not the default QY send card type, please "
                            "properly reduce the LED pixels!"),
                         win::PromptIcon::Information);
                rec->MCURAM_ReadWrite |= kOtherCardBit;
            } else {
                rec->MCURAM_ReadWrite &= static_cast<std::uint16_t>(~kOtherCardBit);
            }
            // The whole word is sent, not the item index, so that its other bits survive: 0x0310
            // with "Other" goes out as 0x0311.
            sent = rec->MCURAM_ReadWrite;
            break;
        case S::OutputStatus:
            rec->Out_Switch = index == 1;
            sent = rec->Out_Switch ? 1 : 0;
            break;
        default:
            break;
    }
    // Done before the write, so the view shows the stored choice even if queueing fails.
    LoadFromDevice();
    return Write(row, sent, text);
}

// Buttons store nothing in the working copy; the register is simply written with 1, apart from the
// case below.
bool TQIVOtherPresenter::Press(TQIVOtherSetting setting) {
    if (env_.dispatcher.LinkBusy()) return false;
    const TQIVOtherRow& row = QIVOtherRowOf(setting);
    std::uint16_t value = 1;
    // A factory reset of the first generation is written as 0.
    if (setting == S::FactoryReset && env_.shared.Profile().QIV_Protocol == 0) value = 0;
    return Write(row, value, QIVRequestText(row.text));
}

bool TQIVOtherPresenter::WriteVGADDC() {
    if (env_.dispatcher.LinkBusy()) return false;
    const cfg::TQIV_para* rec = env_.WorkingCopy();
    if (rec == nullptr) return false;
    // The control code travels in the place of the register address, with 0 as its value.
    return env_.dispatcher.QueueOneValue(cfg::SendType_QIV_VGADDC, Tr("VGA-DDC writing"), kQIVVgaDdcCode, 0,
                                         QIVDeviceAddressOf(*rec), env_.ApplyAll());
}

bool TQIVOtherPresenter::SendSet_Testpattern(int windowType, int pattern) {
    if (env_.dispatcher.LinkBusy()) return false;
    const cfg::TQIV_para* rec = env_.WorkingCopy();
    if (rec == nullptr) return false;
    // Register, value and send type depend on the generation here, so the shared helper chooses
    // them instead of a table row.
    return QueueQIVTestPattern(env_.dispatcher, env_.shared.Profile().QIV_Protocol, *rec, env_.ApplyAll(),
                               windowType, pattern);
}

}  // namespace kav::vp
