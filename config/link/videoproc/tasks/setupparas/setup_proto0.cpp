/*
 * Brings a generation 0 device in line with the console's record, item by item. Run reads the
 * device's block into dev_ and block_, handles resolution and EDID, then the selected groups in
 * bit order, and Close reads back where needed and reports. An item compares para_ with dev_ and
 * is as a rule written only when they differ; a false return ends the task. Plain items patch
 * block_ after a write, slower ones wait for the device and set reread_ to ask for a fresh read.
 * Skipped items still add their steps, since the total was fixed beforehand.
 */
#include "config/link/videoproc/tasks/setupparas/setup_proto0.h"

#include <array>
#include <chrono>
#include <functional>

#include "config/link/videoproc/protocol/commands/command_codes.h"
#include "config/link/videoproc/protocol/commands/control_blocks.h"
#include "config/link/videoproc/protocol/commands/device_blocks.h"
#include "config/link/videoproc/protocol/commands/parameter_blocks.h"
#include "config/link/videoproc/protocol/commands/register_maps.h"
#include "config/link/videoproc/protocol/exchange/qiv_texts.h"
#include "config/link/videoproc/tasks/screenwrite/write_task_helpers.h"
#include "config/link/videoproc/tasks/setupparas/setup_paras_task.h"
#include "platform/win/gettext.h"

namespace kav::vp {

namespace {

using cfg::TQIV_para;

// Registers of generation 0 that the setup writes.
enum Gen0Register : std::uint8_t {
    kRegResolution = 4,
    kRegBrightness = 5,
    kRegContrast = 6,
    kRegSaturation = 7,
    kRegDycontrast = 8,
    kRegOutput = 13,
    kRegOutputMode = 17,
    kRegImage2 = 18,
    kRegCrop = 23,
    kRegAudio = 29,
    kRegVolume = 30,
    kRegTreble = 31,
    kRegBass = 32,
    kRegGraphic = 33,
    kRegGraphicColor = 34,
    kRegGainRed = 35,
    kRegGainBlue = 36,
    kRegGainGreen = 37,
    kRegColorTemp = 38,
    kRegHotSpare = 42,
    kRegSwitchEffect = 44,
    kRegVgaX = 46,
    kRegVgaY = 47,
    kRegLanguage = 52,
    kRegSources = 53,
    // From here on the numbers lie beyond the 69 parameters, 0 to 68, that ReadBlock fetches.
    // Patch would find no entry for them, so the four-value writes are followed by a settle or set
    // reread_ directly.
    kRegLedScreen = 69,  // four-value writes
    kRegImage1Window = 80,
    kRegImage2Window = 81,
    kRegCropRect = 82,
    kRegCustomResolution = 83,
};

constexpr std::uint8_t kEdidMaskDvi = 0x81;
constexpr std::uint8_t kEdidMaskHdmi = 0x82;
// Slept once per closing step: 6 * 560 ms gives a new EDID 3360 ms before Close reads back.
constexpr std::uint32_t kEdidSettleMs = 560;
constexpr int kClosingSteps = 6;
// The position is the source code. Audio relies on 1 and 5 being HDMI and EXT and OutputState on 2
// being VGA, so the order is fixed.
constexpr std::array<const char*, 6> kSourceNames = {"DVI", "HDMI", "VGA", "CV1", "CV2", "EXT"};
constexpr std::array<const char*, 4> kColorTempNames = {"Custom", "Warm", "Nature", "Cool"};
// Bits whose groups count towards the hold of the device's picture while several groups are written.
constexpr std::uint16_t kHoldGroups = 0x7FF0;

// An unknown code gives an empty name, so the message ends without one instead of reading past the
// table.
std::string Named(std::size_t index, std::span<const char* const> names) {
    return index < names.size() ? Tr(names[index]) : std::string();
}

std::string DevText(const char* format) {
    return TrFormat(format, kDeviceWord);
}

// One object serves one run: it keeps references to the caller's record, text and step counter,
// and its flags are not reset for a second run.
class Proto0Setup {
  public:
    Proto0Setup(QIVTaskEnv& env, const std::string& messageStr, std::uint16_t sign, TQIV_para& para,
                TQIVSteps& steps)
        : env_(env),
          call_(env.call),
          messageStr_(messageStr),
          sign_(sign),
          para_(para),
          steps_(steps),
          device_(para.Address_No),
          polls_(QIVIdlePolls(env.call)) {
        // Bits 4 to 14 count towards the hold, which needs two of them: 0x0090 has two and holds,
        // 0x0018 has one, as bit 3 is outside the mask, and does not.
        hold_ = std::popcount(static_cast<std::uint16_t>(sign & kHoldGroups)) >= 2;
    }

    bool Run();

  private:
    bool Selected(unsigned bit) const { return (sign_ >> bit) & 1U; }
    // Advances the count by what an unwritten item would have used, so the progress still ends at
    // the total from QIVSetupProto0Total.
    void Skip(std::uint32_t pollsTimes, std::uint32_t constant) {
        AddSteps(steps_, pollsTimes * polls_ + constant);
    }
    void Sleep(std::uint32_t ms) { call_.guard.clock().SleepFor(std::chrono::milliseconds(ms)); }
    std::uint32_t FrameGap() const { return static_cast<std::uint32_t>(call_.state.QIVFrameGap.load()); }

    bool End() {
        result_ = false;
        return false;
    }
    // A failed write: the release frame first when the picture is held, then the failure text.
    bool FailWrite(const std::string& text, bool setupError);
    // Ready wait, write, success text, frame gap, one step. False ends the task.
    bool WriteStep(const std::string& text, const std::function<bool()>& write, bool setupError = false);
    bool WriteOne(const std::string& text, std::uint8_t reg, std::uint16_t value, bool setupError = false);
    bool WriteFour(const std::string& text, std::uint8_t reg, std::array<std::uint16_t, 4> words);
    void Settle(const std::string& text);
    void Patch(std::uint8_t reg, std::uint16_t value);
    // A plain item: skipped (P + 1) when equal, else written and patched.
    bool PatchedItem(bool equal, const std::string& text, std::uint8_t reg, std::uint16_t value);
    // An item that the device applies with a pause: skipped (2P + 1) when equal, else written and settled.
    bool SettledItem(bool equal, const std::string& text, std::uint8_t reg, std::uint16_t value);
    bool CloseImage2();
    // Reads the whole block of device n into the reported block and the device copy.
    bool ReadBlock();
    bool Release();

    bool OutputResolution();
    bool Edid();
    bool Groups();
    bool LedScreen();
    bool Image1Window();
    bool SwitchEffect();
    bool Image1Source();
    bool Picture();
    bool Crop();
    bool Image2Window();
    bool Graphic();
    bool Image2Source();
    bool Audio();
    bool Language();
    bool OutputState();
    bool Close();

    QIVTaskEnv& env_;
    TQIVCall& call_;
    const std::string& messageStr_;
    std::uint16_t sign_;
    TQIV_para& para_;
    TQIVSteps& steps_;
    std::uint8_t device_;
    std::uint32_t polls_;

    TQIV_para dev_;                 // the values the device reports
    cfg::tag_QIVParameters block_;  // the block reported at the end
    bool result_ = true;
    bool changed_ = false;
    // Says that dev_ and block_ are behind the device. While it is set Patch does nothing; Crop
    // and Close read the block again when they find it set.
    bool reread_ = false;
    bool edidWritten_ = false;
    // Makes Image2Window send its window again even if its four words match.
    bool image1Changed_ = false;
    bool hold_ = false;
    // True while the groups run, which is when the hold is in force; a failure in resolution or
    // EDID therefore sends no release.
    bool inGroups_ = false;
    bool readFailed_ =
        false;  // a read failed since the last good one (later exchanges reset the link's code)
};

bool Proto0Setup::FailWrite(const std::string& text, bool setupError) {
    // The device must not stay held after the task has ended, so the release goes out before the
    // failure is said.
    if (inGroups_ && hold_) Release();
    // A refused write leaves seOK from the exchange; the task still failed.
    const cfg::TSendResult code =
        setupError || call_.link.SendResult == cfg::seOK ? cfg::seqivSetupErr : call_.link.SendResult;
    FinishSteps(steps_);
    SayQIVResult(call_, text + QIVTextFailed() + QIVTextNotDone(), code);
    return End();
}

bool Proto0Setup::WriteStep(const std::string& text, const std::function<bool()>& write, bool setupError) {
    call_.status.szMessagestr = text;
    // The wait comes before addressing and writing. If it fails, the task ends without the text of
    // a refused write, but the release is still owed.
    if (!WaitQIVReady(call_, text, device_, steps_)) {
        if (inGroups_ && hold_) Release();
        return End();
    }
    call_.AddressDevice(device_);
    if (!write()) return FailWrite(text, setupError);
    call_.Say(text + QIVTextOk());
    Sleep(FrameGap());
    steps_.Step();
    changed_ = true;
    return true;
}

bool Proto0Setup::WriteOne(const std::string& text, std::uint8_t reg, std::uint16_t value, bool setupError) {
    return WriteStep(
        text,
        [&] {
            return WriteQIVParameter(call_, QIVDeviceAddress(device_), text,
                                     ToByte(QIVSubCommand::kWriteParameter), reg, value);
        },
        setupError);
}

bool Proto0Setup::WriteFour(const std::string& text, std::uint8_t reg, std::array<std::uint16_t, 4> words) {
    return WriteStep(text,
                     [&] { return WriteQIVWordGroup(call_, QIVDeviceAddress(device_), text, reg, words); });
}

// Waits for the device to finish. When the wait succeeds, the block is marked for a fresh read
// instead of being patched with the one value.
void Proto0Setup::Settle(const std::string& text) {
    if (WaitQIVFinished(call_, text, device_, steps_)) reread_ = true;
}

void Proto0Setup::Patch(std::uint8_t reg, std::uint16_t value) {
    // A full read is already due and will replace the block, so a single patch would be lost. dev_
    // keeps its old value either way.
    if (reread_) return;
    for (auto& p : block_.Para) {
        if (p.ord == reg) p.data = value;
    }
}

bool Proto0Setup::PatchedItem(bool equal, const std::string& text, std::uint8_t reg, std::uint16_t value) {
    if (equal) {
        // The ready wait counts polls steps and the write one: with polls = 10, 11 steps.
        Skip(1, 1);
        return true;
    }
    if (!WriteOne(text, reg, value)) return false;
    Patch(reg, value);
    return true;
}

bool Proto0Setup::SettledItem(bool equal, const std::string& text, std::uint8_t reg, std::uint16_t value) {
    if (equal) {
        // One more wait than a plain item, for the finish: with polls = 10, 21 steps.
        Skip(2, 1);
        return true;
    }
    if (!WriteOne(text, reg, value)) return false;
    Settle(text);
    return true;
}

bool Proto0Setup::CloseImage2() {
    if (!WriteOne(Tr("Close") + DevText(" the image 2 of the %s"), kRegImage2, 0)) return false;
    // Recorded at once because later groups look at it: Crop writes only while image 2 is off, and
    // Image2Window may have to open it again.
    dev_.Win2_Type = 0;
    return true;
}

bool Proto0Setup::ReadBlock() {
    cfg::tag_QIVParameters block;
    if (!ReadQIVValues(call_, device_, 0, kQIVBlockCount0, block)) return false;
    // Replaced only after a good read, so a failed one leaves block_ and dev_ as they were.
    block_ = std::move(block);
    for (const auto& p : block_.Para)
        StoreQIVParaItemProto0(p.ord, p.data, dev_);
    return true;
}

bool Proto0Setup::Release() {
    return SendQIVControlChecked(call_, device_, 9, 4, 0, 0);
}

bool Proto0Setup::OutputResolution() {
    if (!Selected(0)) {
        // Three parts of polls + 1 steps: mode, resolution, and the wait with its read-back. The
        // branches below account for the same three.
        Skip(3, 3);
        return true;
    }
    if (dev_.ResoOut_Mode == para_.ResoOut_Mode) {
        Skip(1, 1);
    } else {
        const std::string mode =
            Tr(para_.ResoOut_Mode ? "user manual settings" : "automatic system matching");
        // The first "%s" takes the device word, the second the mode.
        std::string text = Tr("Modify the output resolution mode of the %s for %s");
        for (const std::string& word : {Tr(kDeviceWord), mode}) {
            if (const auto at = text.find("%s"); at != std::string::npos) text.replace(at, 2, word);
        }
        if (!WriteOne(text, kRegOutputMode, para_.ResoOut_Mode ? 1 : 0, true)) return false;
        reread_ = true;
        dev_.ResoOut_Mode = para_.ResoOut_Mode;
    }
    // Without the manual mode no resolution is sent. A mode change just written leaves reread_
    // set, for Crop or Close to resolve.
    if (!dev_.ResoOut_Mode) {
        Skip(2, 2);
        return true;
    }
    const std::string text = DevText(win::N_("Set %s output resolution"));
    // Ordinal 1 carries its own L, V and Freq, which are compared and sent as four words; another
    // ordinal is compared and sent as a number alone.
    if (para_.ResoOut_Ord == 1) {
        if (para_.ResoOut_L == dev_.ResoOut_L && para_.ResoOut_V == dev_.ResoOut_V &&
            para_.ResoOut_Freq == dev_.ResoOut_Freq && para_.ResoOut_Ord == dev_.ResoOut_Ord) {
            Skip(1, 1);
        } else {
            if (!WriteFour(text, kRegCustomResolution,
                           {para_.ResoOut_L, para_.ResoOut_V, para_.ResoOut_Freq, 0})) {
                return false;
            }
            reread_ = true;
        }
    } else if (para_.ResoOut_Ord == dev_.ResoOut_Ord) {
        Skip(1, 1);
    } else {
        if (!WriteOne(text, kRegResolution, para_.ResoOut_Ord, true)) return false;
        reread_ = true;
    }
    if (!reread_) {
        Skip(1, 1);
        return true;
    }
    // The groups that follow compare against dev_, so the block is read again now, once the wait
    // for the reset is over, and not just at the end.
    WaitQIVFinished(call_, TrFormat("%s is reset", "Video processor"), device_, steps_);
    if (ReadBlock()) {
        call_.Say(QIVTextQuery() + QIVTextOk());
        reread_ = false;
    } else {
        // The task goes on with the older values. reread_ stays set, so a later read is still
        // tried, but result_ is never set back and the task returns false.
        result_ = false;
        readFailed_ = true;
        call_.link.SendResult = cfg::seQIVReadErr;
    }
    steps_.Step();
    return true;
}

bool Proto0Setup::Edid() {
    struct Input {
        unsigned bit;
        std::uint16_t TQIV_para::*ord;
        std::uint16_t TQIV_para::*w;
        std::uint16_t TQIV_para::*h;
        std::uint16_t TQIV_para::*rate;
        std::uint8_t mask;
        const char* text;
    };
    static constexpr Input kInputs[] = {
        {1, &TQIV_para::ResoIn_DVI_Ord, &TQIV_para::DVI1_EDID_W, &TQIV_para::DVI1_EDID_H,
         &TQIV_para::DVI1_EDID_Freq, kEdidMaskDvi, "Modify the DVI EDID parameters of the %s"},
        {2, &TQIV_para::ResoIn_HDMI_Ord, &TQIV_para::HDMI1_EDID_W, &TQIV_para::HDMI1_EDID_H,
         &TQIV_para::HDMI1_EDID_Freq, kEdidMaskHdmi, "Modify the HDMI EDID parameters of the %s"},
    };
    for (const Input& in : kInputs) {
        // Width, height and rate matter only for ordinal 1. With ordinal 2 on both sides, a
        // differing width still counts as the same.
        const bool same = dev_.*in.ord == para_.*in.ord &&
                          (para_.*in.ord != 1 || (dev_.*in.w == para_.*in.w && dev_.*in.h == para_.*in.h &&
                                                  dev_.*in.rate == para_.*in.rate));
        if (Selected(in.bit) && !same) {
            const std::string text = DevText(in.text);
            call_.AddressDevice(device_);
            // Sent without WriteStep and its ready wait, so the frame gap, changed_ and the step
            // are handled here.
            if (!WriteQIVCommand86(call_, QIVDeviceAddress(device_), text, in.mask,
                                   static_cast<std::uint8_t>(para_.*in.ord), para_.*in.w, para_.*in.h,
                                   para_.*in.rate)) {
                return FailWrite(text, false);
            }
            Sleep(FrameGap());
            changed_ = true;
            edidWritten_ = true;
        }
        steps_.Step();
    }
    // One finish wait serves both inputs, after the second; if neither was written, its steps are
    // skipped.
    if ((Selected(1) || Selected(2)) && edidWritten_) {
        Settle(QIVTextQuery());
    } else {
        Skip(1, 0);
    }
    return true;
}

bool Proto0Setup::LedScreen() {
    if (para_.LED_W == dev_.LED_W && para_.LED_H == dev_.LED_H && para_.LED_Freq == dev_.LED_Freq) {
        Skip(2, 1);
        return true;
    }
    const std::string text = DevText("Modify the LED screen parameters of the %s");
    if (!WriteFour(text, kRegLedScreen, {para_.LED_W, para_.LED_H, para_.LED_Freq, 0})) return false;
    Settle(text);
    return true;
}

bool Proto0Setup::Image1Window() {
    if (para_.Win1_W == dev_.Win1_W && para_.Win1_H == dev_.Win1_H && para_.Win1_X == dev_.Win1_X &&
        para_.Win1_Y == dev_.Win1_Y) {
        Skip(2, 1);
        return true;
    }
    const std::string text = DevText(win::N_("Modify the image 1 parameter of the %s"));
    if (!WriteFour(text, kRegImage1Window, {para_.Win1_W, para_.Win1_H, para_.Win1_X, para_.Win1_Y}))
        return false;
    image1Changed_ = true;
    Settle(text);
    return true;
}

bool Proto0Setup::SwitchEffect() {
    const std::string text =
        DevText("Set the switch mode of the %s to ") + Tr(para_.Switch_Effect == 0 ? "Seamless" : "Fade");
    return SettledItem(para_.Switch_Effect == dev_.Switch_Effect, text, kRegSwitchEffect,
                       para_.Switch_Effect);
}

bool Proto0Setup::Image1Source() {
    if (para_.Win1_Source == dev_.Win1_Source) {
        Skip(3, 2);
        return true;
    }
    // Image 2 is closed before the source of image 1 changes. CloseImage2 also sets dev_.Win2_Type
    // to 0, so Crop does not close it a second time.
    if (para_.Win2_Type == 1) {
        if (!CloseImage2()) return false;
    } else {
        Skip(1, 1);
    }
    const std::string text = DevText(win::N_("Set the image 1 signal source of the %s to ")) +
                             Named(para_.Win1_Source, kSourceNames);
    if (!WriteOne(text, kRegSources, para_.Win1_Source)) return false;
    // Changed in the caller's record. Crop runs later and decides by this value: it now closes an
    // open crop instead of opening or resizing one.
    para_.Cut_Switch = 0;
    Settle(text);
    return true;
}

bool Proto0Setup::Picture() {
    struct Item {
        std::uint16_t TQIV_para::*field;
        std::uint8_t reg;
        const char* text;
        bool gain;
    };
    static constexpr Item kItems[] = {
        {&TQIV_para::Brightness, kRegBrightness, "Modify the brightness of the %s", false},
        {&TQIV_para::Contrast, kRegContrast, "Modify the contrast of the %s", false},
        {&TQIV_para::Saturation, kRegSaturation, "Modify the saturation of the %s", false},
        {&TQIV_para::Dycontrast, kRegDycontrast, "Modify the dynamic contrast of the %s", false},
        {&TQIV_para::ColorTemp_R, kRegGainRed, "Modify the color temperature (Red) of the %s", true},
        {&TQIV_para::ColorTemp_B, kRegGainBlue, "Modify the color temperature (Blue) of the %s", true},
        {&TQIV_para::ColorTemp_G, kRegGainGreen, "Modify the color temperature (Green) of the %s", true},
    };
    for (const Item& item : kItems) {
        const bool equal = para_.*item.field == dev_.*item.field;
        if (!PatchedItem(equal, DevText(item.text), item.reg, para_.*item.field)) return false;
        // A gain makes the device's preset custom, so a preset chosen in the record is sent after it.
        if (item.gain && !equal) dev_.ColorTemp_Type = 0;
    }
    const std::string text = DevText("Set the color temperature type of the %s to ") +
                             Named(para_.ColorTemp_Type, kColorTempNames);
    // Example: record and device both have type 2, but the red gain differed. dev_ was set to 0
    // above, so 2 is sent again; without that the two would compare equal and the preset would be
    // skipped.
    return PatchedItem(para_.ColorTemp_Type == dev_.ColorTemp_Type, text, kRegColorTemp,
                       para_.ColorTemp_Type);
}

bool Proto0Setup::Crop() {
    // Earlier groups may have changed the device, and the choices below depend on its image 2 and
    // crop state, so they need fresh values.
    if (reread_) {
        if (!ReadBlock()) {
            if (hold_) Release();
            result_ = false;
            FinishSteps(steps_);
            SayQIVResult(call_, QIVTextQuery() + QIVTextFailed() + QIVTextNotDone(), cfg::seQIVReadErr);
            return false;
        }
        call_.Say(QIVTextQuery() + QIVTextOk());
        reread_ = false;
        edidWritten_ = false;
    }
    steps_.Step();
    const bool rectEqual = para_.Cut_W == dev_.Cut_W && para_.Cut_H == dev_.Cut_H &&
                           para_.Cut_X == dev_.Cut_X && para_.Cut_Y == dev_.Cut_Y;
    // A crop change needs image 2 off. If nothing about the crop differs, image 2 is left alone.
    if (dev_.Win2_Type == 1 && (para_.Cut_Switch != dev_.Cut_Switch || !rectEqual)) {
        if (!CloseImage2()) return false;
    } else {
        Skip(1, 1);
    }
    const std::string close = Tr("Close") + DevText(" the crop status of the %s");
    if (dev_.Win2_Type != 0) {
        Skip(2, 1);
    } else if (para_.Cut_Switch == 1) {
        // With the rectangle unchanged only the switch is in question; a differing rectangle goes
        // out as four words without a separate write of the switch.
        if (rectEqual) {
            if (dev_.Cut_Switch != 0) {
                Skip(2, 1);
            } else {
                const std::string text = Tr("Open") + DevText(" the crop status of the %s");
                if (!WriteOne(text, kRegCrop, 1)) return false;
                Settle(text);
            }
        } else {
            const std::string text = DevText("Modify the crop parameter of the %s");
            if (!WriteFour(text, kRegCropRect, {para_.Cut_W, para_.Cut_H, para_.Cut_X, para_.Cut_Y}))
                return false;
            Settle(text);
        }
    } else if (dev_.Cut_Switch == 1) {
        if (!WriteOne(close, kRegCrop, 0)) return false;
        Settle(close);
    } else {
        Skip(2, 1);
    }
    return true;
}

bool Proto0Setup::Image2Window() {
    const std::string close = Tr("Close") + DevText(" the image 2 of the %s");
    // The record wants no image 2, or uses the graphic overlay. Image 2 is closed only when the
    // overlay is off in the record and the device has image 2 on.
    if (para_.Win2_Type != 1 || para_.Graphic_Switch != 0) {
        if (dev_.Win2_Type == 1 && para_.Graphic_Switch == 0) {
            if (!WriteOne(close, kRegImage2, 0)) return false;
            Settle(close);
        } else {
            Skip(2, 1);
        }
        return true;
    }
    const bool same = para_.Win2_W == dev_.Win2_W && para_.Win2_H == dev_.Win2_H &&
                      para_.Win2_X == dev_.Win2_X && para_.Win2_Y == dev_.Win2_Y;
    // A new image 1 window in this run forces the write even if the four words match. No open
    // command follows a window write; that goes out only when the window matches and image 2 is
    // off, for example after Crop closed it.
    if (!same || image1Changed_) {
        const std::string text = DevText(win::N_("Modify the image 2 parameter of the %s"));
        if (!WriteFour(text, kRegImage2Window, {para_.Win2_W, para_.Win2_H, para_.Win2_X, para_.Win2_Y})) {
            return false;
        }
        Settle(text);
    } else if (dev_.Win2_Type != 0) {
        Skip(2, 1);
    } else {
        const std::string text = Tr("Open") + DevText(" the image 2 of the %s");
        if (!WriteOne(text, kRegImage2, 1)) return false;
        Settle(text);
    }
    return true;
}

bool Proto0Setup::Graphic() {
    if (para_.Graphic_Switch == dev_.Graphic_Switch) {
        Skip(1, 1);
    } else {
        const std::string text = DevText("Modify the graphic overlay status of the %s");
        if (!WriteOne(text, kRegGraphic, para_.Graphic_Switch)) return false;
        Settle(text);
    }
    // The colour matters only while the record has the overlay on; otherwise a differing colour is
    // left unsent.
    if (para_.Graphic_Switch != 1 || para_.Graphic_BackColor == dev_.Graphic_BackColor) {
        Skip(1, 1);
        return true;
    }
    const std::string text = Tr("Modify the text background color of the graphic overlay");
    if (!WriteOne(text, kRegGraphicColor, para_.Graphic_BackColor)) return false;
    Settle(text);
    return true;
}

bool Proto0Setup::Image2Source() {
    if (para_.Win2_Type != 1 && para_.Graphic_Switch != 1) {
        Skip(3, 2);
        return true;
    }
    const std::string query = DevText(win::N_("Query %s signal source"));
    call_.Say(query + Tr(kPleaseWait));
    call_.AddressDevice(device_);
    QIVBytes bytes;
    // Register 53 is also written by Image1Source. Its present value is fetched here, so the
    // comparison below does not rest on the earlier block.
    const bool read = ReadQIVParameterRange(call_, QIVDeviceAddress(device_),
                                            ToByte(QIVSubCommand::kReadRange), kRegSources, 1, bytes);
    // An answer that does not decode is treated like a failed read: both end the task, with the
    // release first when the picture is held.
    const auto pairs = read ? DecodeParamTriples(bytes) : std::nullopt;
    if (!pairs) {
        if (hold_) Release();
        FinishSteps(steps_);
        SayQIVResult(call_, query + QIVTextFailed() + QIVTextNotDone(), cfg::seQIVReadErr);
        return End();
    }
    for (const auto& p : *pairs)
        StoreQIVParaItemProto0(p.index, p.value, dev_);
    call_.Say(query + QIVTextOk());
    steps_.Step();
    const std::string text = DevText(win::N_("Set the image 2 signal source of the %s to ")) +
                             Named(para_.Win2_Source, kSourceNames);
    return SettledItem(para_.Win2_Source == dev_.Win2_Source, text, kRegSources, para_.Win2_Source);
}

bool Proto0Setup::Audio() {
    const std::string status = Tr(para_.Audio_Status ? "Open" : "Close") + DevText(" the audio of the %s");
    if (!SettledItem(para_.Audio_Status == dev_.Audio_Status, status, kRegAudio,
                     para_.Audio_Status ? 1 : 0)) {
        return false;
    }
    // Only the sources that carry sound (HDMI, EXT) have a volume.
    const auto sounds = [](std::uint16_t s) { return s == 1 || s == 5; };
    // One sounding source is enough: image 1 on HDMI (1) with image 2 on VGA (2) still brings
    // volume, treble and bass into play. Otherwise their three shares are skipped.
    if (!sounds(para_.Win1_Source) && !sounds(para_.Win2_Source)) {
        Skip(3, 3);
        return true;
    }
    return PatchedItem(para_.Audio_Volume == dev_.Audio_Volume, DevText("Modify the volume of the %s"),
                       kRegVolume, para_.Audio_Volume) &&
           PatchedItem(para_.Audio_Volume_H == dev_.Audio_Volume_H, DevText("Modify the treble of the %s"),
                       kRegTreble, para_.Audio_Volume_H) &&
           PatchedItem(para_.Audio_Volume_L == dev_.Audio_Volume_L, DevText("Modify the bass of the %s"),
                       kRegBass, para_.Audio_Volume_L);
}

bool Proto0Setup::Language() {
    if (!PatchedItem(para_.Language == dev_.Language, DevText("Modify the language of the %s"), kRegLanguage,
                     para_.Language)) {
        return false;
    }
    // The share of this group is 4 * polls + 4, but only language and hot spare are handled, so
    // the steps of two further items are added here.
    Skip(2, 2);
    return PatchedItem(para_.Win1_HotSpare == dev_.Win1_HotSpare,
                       DevText(win::N_("Modify the hot spare of the %s")), kRegHotSpare, para_.Win1_HotSpare);
}

bool Proto0Setup::OutputState() {
    const std::string text =
        DevText(env_.profile.Enable_Txc1 ? win::N_("Modify the LED screen output state of the %s")
                                         : win::N_("Modify the video output state of the %s"));
    if (para_.Out_Switch == dev_.Out_Switch) {
        Skip(1, 1);
    } else {
        if (!WriteOne(text, kRegOutput, para_.Out_Switch ? 1 : 0)) return false;
        Settle(text);
    }
    // The VGA start values are compared only when one of the images has source 2, the VGA input.
    if (para_.Win1_Source != 2 && para_.Win2_Source != 2) {
        Skip(2, 2);
        return true;
    }
    return PatchedItem(para_.VGA_X == dev_.VGA_X, DevText("Modify the VGA horizontal start of the %s"),
                       kRegVgaX, static_cast<std::uint16_t>(para_.VGA_X)) &&
           PatchedItem(para_.VGA_Y == dev_.VGA_Y,
                       TrFormat("Modify the VGA vertical start of the video %s", "processor"), kRegVgaY,
                       static_cast<std::uint16_t>(para_.VGA_Y));
}

bool Proto0Setup::Groups() {
    using Group = bool (Proto0Setup::*)();
    // The table follows the sign bits from 3, and the order matters: Image1Source clears
    // Cut_Switch before Crop looks at it, Crop may close image 2 before Image2Window opens it, and
    // Image1Window sets the flag that Image2Window tests.
    static constexpr std::array<Group, 12> kGroups = {
        &Proto0Setup::LedScreen,    &Proto0Setup::Image1Window, &Proto0Setup::SwitchEffect,
        &Proto0Setup::Image1Source, &Proto0Setup::Picture,      &Proto0Setup::Crop,
        &Proto0Setup::Image2Window, &Proto0Setup::Graphic,      &Proto0Setup::Image2Source,
        &Proto0Setup::Audio,        &Proto0Setup::Language,     &Proto0Setup::OutputState,
    };
    inGroups_ = true;
    for (unsigned bit = 3; bit <= 14; ++bit) {
        // A group that returns false has already sent the release if one was owed, so Run just
        // leaves.
        if (Selected(bit) && !(this->*kGroups[bit - 3])()) return false;
    }
    inGroups_ = false;
    return true;
}

bool Proto0Setup::Close() {
    // A pending reread needs the full read here. With plain items alone, block_ was patched along
    // the way and only steps are added. These two branches and the unchanged case below use the
    // same seven steps.
    if (changed_ && reread_) {
        call_.status.szMessagestr = QIVTextQuery();
        // Only a new EDID written without a hold gets the sleeps. edidWritten_ is also false once
        // Crop has read the block again.
        if (!(Selected(1) || Selected(2)) || !edidWritten_ || hold_) {
            AddSteps(steps_, kClosingSteps);
        } else {
            // The device takes a while to take over a new EDID.
            for (int i = 0; i < kClosingSteps; ++i) {
                Sleep(kEdidSettleMs);
                steps_.Step();
            }
        }
        if (ReadBlock()) {
            readFailed_ = false;
            call_.link.SendResult = cfg::seOK;
            call_.Say(QIVTextQuery() + QIVTextOk());
        } else {
            result_ = false;
            readFailed_ = true;
        }
        steps_.Step();
    } else if (changed_) {
        AddSteps(steps_, kClosingSteps + 1);
    }
    if (readFailed_) call_.link.SendResult = cfg::seQIVReadErr;
    // After writes with a failed read, block_ may not match the device, so no block goes to the
    // console.
    if (changed_ && readFailed_) {
        call_.Say(messageStr_ + QIVTextDone() + call_.status.szMessagestr + QIVTextFailed() +
                  QIVTextReconnect());
        return result_;
    }
    if (changed_) {
        call_.status.szMessagestr = messageStr_ + QIVTextOk();
    } else {
        AddSteps(steps_, kClosingSteps + 1);
        call_.status.szMessagestr = QIVTextSame();
    }
    ReportQIVBlock(call_, block_, para_.QIV_Type, device_);
    return result_;
}

bool Proto0Setup::Run() {
    // The device's present values. Read from device n: a frame to the 0xF100 broadcast address would
    // reach every device of a cascade, and their replies come from their own addresses.
    if (!ReadBlock()) {
        FinishSteps(steps_);
        SayQIVResult(call_, QIVTextQuery() + QIVTextFailed() + QIVTextNotDone(), cfg::seQIVReadErr);
        return false;
    }
    steps_.Step();
    if (!OutputResolution() || !Edid()) return false;
    // The hold starts after resolution and EDID, whose bits do not count towards it, and surrounds
    // only the groups that follow.
    if (hold_ && !SendQIVControlChecked(call_, device_, 9, 4, 0, 4)) return End();
    steps_.Step();
    if (!Groups()) return false;
    if (hold_ && !Release()) return End();
    steps_.Step();
    return Close();
}

}  // namespace

bool RunQIVSetupProto0(QIVTaskEnv& env, const std::string& messageStr, std::uint16_t sign,
                       cfg::TQIV_para& para, TQIVSteps& steps) {
    // The caller's steps must have been sized with QIVSetupProto0Total for the same sign; the
    // setup object lives for this call only.
    return Proto0Setup(env, messageStr, sign, para, steps).Run();
}

}  // namespace kav::vp
