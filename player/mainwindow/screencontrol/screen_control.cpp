/*
 * Carries out the operator's screen commands and runs the brightness and power schedules over the
 * configuration library. Commands that go through Guard need a loaded library, a link and no long
 * call under way; they leave their outcome in host_.success and hand the view a text function. The
 * schedules take a list built from the settings, let EntryInForce choose the slot and mark it with
 * bsended so that later ticks skip it. A successful manual power switch ends the power schedule.
 */
#include "player/mainwindow/screencontrol/screen_control.h"

#include <ctime>
#include <vector>

#include "config/api/include/tunora.h"
#include "platform/win/gettext.h"
#include "player/foundation/settings/settings_file.h"

namespace kav::mainwindow {

using kav::foundation::LightPercentToLevel;
using kav::win::_;

namespace {

// The schedules compare times as text, so 7 has to become 07; without the zero, 730 would sort
// after 1830.
std::string Two(int value) {
    return (value < 10 ? "0" : "") + std::to_string(value);
}

}  // namespace

ScheduleNow LocalScheduleNow(const kav::win::Clock& clock) {
    const std::time_t t = std::chrono::system_clock::to_time_t(clock.Now());
    std::tm local{};
    localtime_r(&t, &local);
    ScheduleNow now;
    now.hhmm = Two(local.tm_hour) + Two(local.tm_min);
    now.yyyymmdd = std::to_string(local.tm_year + 1900) + Two(local.tm_mon + 1) + Two(local.tm_mday);
    // tm_wday counts from Sunday as 0, while the schedules count from Monday 1 to Sunday 7.
    now.weekDay = local.tm_wday == 0 ? 7 : local.tm_wday;
    return now;
}

// op is the untranslated English label: it is both the key for the translation and the value
// compared below, so it must not arrive translated. A result without a case gives the failed text
// with no reason.
std::string CommandResultText(const std::string& op, int32_t result) {
    if (result == TUNORA_DONE) return _(op.c_str()) + " " + _("successfully");
    std::string reason;
    switch (result) {
        case TUNORA_BUSY:
            reason = _("Is communication, please try again later");
            break;
        case TUNORA_OPEN_FAILED:
            reason = _("Communications failed to initialize");
            break;
        case TUNORA_NOT_FOUND:
        case TUNORA_SEND_ERROR:
        case TUNORA_REFUSED:
            reason = op == "Software Power Off" ? _("Did not find the controller")
                                                : _("Did not find the receive card");
            break;
        default:
            break;
    }
    std::string text = _(op.c_str()) + " " + _("failed");
    if (!reason.empty()) text += " " + reason;
    return text;
}

// Apart from tunora, the pointers in deps must not be null: they become references here, and their
// objects have to outlive this one.
ScreenControl::ScreenControl(ScreenControlDeps deps)
    : tunora_(deps.tunora),
      host_(*deps.host),
      operations_(*deps.operations),
      settings_(*deps.settings),
      clock_(*deps.clock),
      view_(*deps.view),
      savePowerSchedule_(std::move(deps.savePowerSchedule)),
      log_(std::move(deps.log)),
      askAdminPassword_(std::move(deps.askAdminPassword)),
      playing_(std::move(deps.playing)),
      restartGigabit_(std::move(deps.restartGigabit)),
      runLong_(std::move(deps.runLong)) {}

std::string ScreenControl::NotFoundText(bool gigabit) {
    return gigabit ? _("Did not find the receive card") : _("Did not find the send card");
}

bool ScreenControl::Guard() {
    // Comes before success is cleared, so a command refused during a long call leaves the flag as
    // it is.
    if (longCallRunning_) return false;
    host_.success = false;
    if (tunora_ == nullptr) return false;
    if (!host_.connected) {
        // The mode is read now and kept in the lambda, so a text asked for again later still names
        // the card of this moment.
        view_.ShowPanelText(1, [gigabit = host_.gigabitMode.load()] { return NotFoundText(gigabit); });
        return false;
    }
    return true;
}

// Without this a running schedule could undo the operator's manual switch at a later tick.
void ScreenControl::EndTimedPower() {
    settings_.PowerMode = 0;
    view_.StopTimer(ScheduleTimer::Power);
    if (savePowerSchedule_) savePowerSchedule_(settings_);
}

namespace {

// Raises a flag for the time of a long call, lowering it however the call ends.
class LongCallScope {
  public:
    explicit LongCallScope(bool& running) : running_(running) { running_ = true; }
    ~LongCallScope() { running_ = false; }
    LongCallScope(const LongCallScope&) = delete;
    LongCallScope& operator=(const LongCallScope&) = delete;

  private:
    bool& running_;
};

}  // namespace

// tunora_ must not be null on entry; SPowerOnClick has that from Guard.
void ScreenControl::SoftwarePowerOn() {
    if (tunora_->Send_Current_BlackStatus == nullptr || longCallRunning_) return;
    // Switching on waits for the cards to answer, which may take seconds.
    int32_t result = 0;
    // Writes to a local by reference, so the call has to be finished when runLong_ returns.
    const auto call = [&] { result = tunora_->Send_Current_BlackStatus(1); };
    {
        // The windows may keep painting under runLong_, so other commands can arrive meanwhile;
        // the flag makes Guard and this method turn them away. The inner block lowers it before
        // the result is shown.
        LongCallScope running(longCallRunning_);
        if (runLong_) {
            runLong_(call);
        } else {
            call();
        }
    }
    // The flag first: the window colours the result text by it as the text arrives.
    host_.success = result == TUNORA_DONE;
    view_.ShowPanelText(1, [result] { return CommandResultText("Software Power On", result); });
    if (result != TUNORA_DONE) return;
    EndTimedPower();
}

void ScreenControl::SPowerOnClick() {
    if (!Guard()) return;
    view_.ShowBusy();
    SoftwarePowerOn();
    view_.HideBusy();
}

void ScreenControl::SPowerOffClick() {
    // Guard runs first and clears host_.success, so the flag stays false when the entry point is
    // missing.
    if (!Guard() || tunora_->Send_Current_BlackStatus == nullptr) return;
    const int32_t result = tunora_->Send_Current_BlackStatus(0);
    host_.success = result == TUNORA_DONE;
    view_.ShowPanelText(1, [result] { return CommandResultText("Software Power Off", result); });
    if (result != TUNORA_DONE) return;
    EndTimedPower();
}

void ScreenControl::LockClick(bool lock) {
    if (!Guard() || tunora_->Send_ScreenLock == nullptr) return;
    view_.ShowBusy();
    lockscreen(lock);
    view_.HideBusy();
}

// Unlike the power commands, this leaves the power schedule alone. label points to a string
// literal, so the lambda can still use it after this method has returned.
void ScreenControl::lockscreen(bool lock) {
    if (tunora_->Send_ScreenLock == nullptr) return;
    const int32_t result = tunora_->Send_ScreenLock(lock ? 1 : 0);
    const char* label = lock ? "Lock current screen" : "Unlock current screen";
    host_.success = result == TUNORA_DONE;
    view_.ShowPanelText(1, [label, result] { return CommandResultText(label, result); });
}

// Records the state and mutes the sound; nothing is sent to the screen here.
void ScreenControl::BlankScreen(bool blank) {
    blanked_ = blank;
    view_.SetWaveMuted(blank);
}

void ScreenControl::ScreenCorrectTimeClick() {
    view_.ShowPanelText(1, operations_.SendCurrentTime());
}

// Mode 1 alone is not enough: at least one TimePowerCheck flag must be set too.
bool ScreenControl::PowerScheduleOn() const {
    if (settings_.PowerMode != 1) return false;
    for (bool on : settings_.TimePowerCheck)
        if (on) return true;
    return false;
}

void ScreenControl::WMLinkChecked() {
    // The list is rebuilt before its size is tested below, and a retry noted for the old list is
    // dropped.
    kav::foundation::BuildLightLevelList(settings_);
    failedLightSlot_.reset();
    const bool vsm = host_.vsm;
    if (settings_.LightMode == 1 && !settings_.lightList.empty()) {
        if (!vsm) {
            // EntryInForce gives 0 for a single entry at every hour, so one send is enough and no
            // timer is started.
            if (settings_.lightList.size() == 1) {
                view_.ShowPanelText(1, operations_.SendCurrentBrightness(
                                           LightPercentToLevel(settings_.lightList[0].Timervalue)));
            } else {
                sendlight_quickly();
                view_.StartTimer(ScheduleTimer::Light);
            }
        }
    } else if (!vsm) {
        // Also reached when the timed mode is on but its list is empty.
        operations_.SendCurrentBrightness(LightPercentToLevel(settings_.ManulLightValue));
    } else if (tunora_ != nullptr && tunora_->Get_BrightMode != nullptr && tunora_->Get_BrightMode() == 0) {
        operations_.SendManualBrightness(LightPercentToLevel(settings_.ManulLightValue));
    }
    if (PowerScheduleOn()) {
        kav::foundation::BuildPowerSwitchList(settings_);
        view_.StartTimer(ScheduleTimer::Power);
        // If the time is still before the first entry, the next tick sends the switch-off again.
        beforeFirst_ = false;
    } else {
        view_.StopTimer(ScheduleTimer::Power);
    }
    if (vsm) operations_.SendCurrentTime();
    view_.SetCorrectTimeVisible(vsm);
}

std::optional<std::size_t> ScreenControl::LightEntry() const {
    std::vector<std::string> times;
    // hhmm has no colon, so 06:30 must become 0630 before the two are compared. The index returned
    // is used on lightList, so times must keep that list's order.
    for (const kav::foundation::tlightlist& entry : settings_.lightList)
        times.push_back(RemoveFirstColon(entry.Timerstr));
    return EntryInForce(times, LocalScheduleNow(clock_).hhmm);
}

void ScreenControl::ApplyLight(bool showText) {
    if (settings_.LightMode != 1) return;
    const std::optional<std::size_t> entry = LightEntry();
    if (!entry || settings_.lightList[*entry].bsended) return;
    kav::foundation::tlightlist& slot = settings_.lightList[*entry];
    const kav::foundation::LocalText text =
        operations_.SendCurrentBrightness(LightPercentToLevel(slot.Timervalue));
    if (showText) view_.ShowPanelText(1, text);
    // A slot's level goes out once; a failed send is tried once more at the next tick.
    if (!host_.success && failedLightSlot_ != slot.Timerstr) {
        failedLightSlot_ = slot.Timerstr;
        return;
    }
    failedLightSlot_.reset();
    slot.bsended = true;
    kav::foundation::ClearLightFlagsExcept(settings_.lightList, static_cast<int>(*entry));
}

void ScreenControl::Timer_lightTimer() {
    // Stopped for the length of the send, so that a slow send does not meet the next tick.
    view_.StopTimer(ScheduleTimer::Light);
    ApplyLight(false);
    view_.StartTimer(ScheduleTimer::Light);
}

void ScreenControl::sendlight_quickly() {
    ApplyLight(true);
}

// With filters set, as from the timer, the mode and the week and date choice can hold the
// switching back; without them, as right after the dialog, the slot in force is applied on any
// day.
void ScreenControl::ApplyPower(bool filters, bool showText) {
    if (settings_.PowerMode != 1 && filters) return;
    const ScheduleNow now = LocalScheduleNow(clock_);
    if (filters && !PowerDayPasses(settings_, now)) return;
    auto& list = settings_.powerList;
    if (list.empty()) return;
    std::vector<std::string> times;
    for (const kav::foundation::tpowerlist& entry : list)
        times.push_back(entry.Timerstr);
    kav::foundation::LocalText text;
    // Catches the hours for which EntryInForce would carry over the last entry: with times 0800
    // and 2200, 0700 switches off here whatever state the 2200 entry has.
    if (now.hhmm < times.front()) {
        // Before the day's first switching time: the display is off, switched once.
        if (!beforeFirst_) {
            // The flag is set only on success, so a failed switch-off is tried again at the next
            // tick.
            if (operations_.RunScreenPowerOperation(1, 0, text)) beforeFirst_ = true;
            if (showText) view_.ShowPanelText(1, text);
        }
        return;
    }
    const std::optional<std::size_t> entry = EntryInForce(times, now.hhmm);
    if (!entry || list[*entry].bsended) return;
    const bool ok = operations_.RunScreenPowerOperation(1, list[*entry].Timerstate, text);
    view_.ShowPanelText(1, text);
    if (!ok) return;  // tried again at the next tick
    list[*entry].bsended = true;
    kav::foundation::ClearPowerFlagsExcept(list, static_cast<int>(*entry));
    // Lets the switch-off before the first time happen again on the next day.
    beforeFirst_ = false;
}

void ScreenControl::Timer_powerTimer() {
    view_.StopTimer(ScheduleTimer::Power);
    ApplyPower(true, true);
    view_.StartTimer(ScheduleTimer::Power);
}

void ScreenControl::sendpower_quickly() {
    ApplyPower(false, true);
}

void ScreenControl::AfterBrightnessDialog() {
    kav::foundation::BuildLightLevelList(settings_);
    failedLightSlot_.reset();
    // A list of fewer than two entries gets neither a send nor a timer here.
    if (settings_.LightMode == 1 && settings_.lightList.size() >= 2 && !host_.vsm) {
        sendlight_quickly();
        view_.StartTimer(ScheduleTimer::Light);
    }
}

void ScreenControl::AfterPowerDialog() {
    if (PowerScheduleOn()) {
        kav::foundation::BuildPowerSwitchList(settings_);
        beforeFirst_ = false;
        sendpower_quickly();
        view_.StartTimer(ScheduleTimer::Power);
    } else {
        // With no schedule in use the screen is switched on; success also sets PowerMode to 0 and
        // saves it, even if mode 1 was chosen with no time ticked.
        SPowerOnClick();
    }
}

void ScreenControl::ScreenSetClick() {
    if ((playing_ && playing_()) || tunora_ == nullptr) return;
    // A missing password callback counts as a refusal.
    if (!askAdminPassword_ || !askAdminPassword_()) {
        view_.SetCorrectTimeVisible(host_.vsm);
        return;
    }
    // Noted before the configuration window opens, so that no schedule sends meanwhile and just
    // the timers stopped here are started again.
    const bool lightTimed = settings_.LightMode == 1 && settings_.lightList.size() > 1;
    const bool powerTimed = settings_.PowerMode == 1 && settings_.powerList.size() > 1;
    if (lightTimed) view_.StopTimer(ScheduleTimer::Light);
    if (powerTimed) view_.StopTimer(ScheduleTimer::Power);
    if (tunora_->Led_Config != nullptr) tunora_->Led_Config(settings_.LanguageId);

    operations_.GetSendCardLinkText();
    const bool gigabit = host_.gigabitMode;
    view_.ShowPanelText(1, gigabit ? operations_.SearchReceiveCard(0) : operations_.SearchSendCard(1));
    const std::string mode = gigabit ? _("GigE mode") : _("Sending card mode");
    // connected is read after the search, and the text chosen here replaces the one the search
    // returned.
    if (host_.connected) {
        host_.success = true;
        view_.SetPanelText(0, mode + " " + _("CONNECTED"));
        view_.ShowPanelText(1, [gigabit] {
            return gigabit ? _("Find receive card successfully") : _("Find send card successfully");
        });
    } else {
        host_.success = false;
        view_.SetPanelText(0, mode + " " + _("UNCONNECTED"));
        view_.ShowPanelText(1, [gigabit] { return NotFoundText(gigabit); });
    }
    if (restartGigabit_) restartGigabit_();
    // vsm is read afresh after the search; when it is set, the light timer stays stopped.
    if (lightTimed && !host_.vsm) view_.StartTimer(ScheduleTimer::Light);
    if (powerTimed) view_.StartTimer(ScheduleTimer::Power);
    view_.SetCorrectTimeVisible(host_.vsm);
}

void ScreenControl::Videoprocessor1Click() {
    if (tunora_ == nullptr || tunora_->QIV_Control == nullptr) return;
    if (askAdminPassword_ && askAdminPassword_()) tunora_->QIV_Control(settings_.LanguageId, 0);
}

std::optional<ScreenControl::SensorReadout> ScreenControl::Timer_SensorchkTimer() {
    // Without a link nothing is read, and the empty result tells the caller so.
    if (!host_.connected) return std::nullopt;
    return SensorReadout{operations_.ReadTemperatureTexts(), operations_.ReadHumidityTexts()};
}

}  // namespace kav::mainwindow
