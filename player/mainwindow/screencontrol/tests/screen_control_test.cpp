/*
 * Drives ScreenControl through its public handlers and checks the outcome on three sides: the
 * calls that reach the library double, what the recording view was told, and the host and settings
 * values. The fixture wires a fresh control to a manual clock and to hooks whose answers a test
 * can change while it runs. The double is shared by the tests of the process, so scripted results
 * and recorded calls would outlive a test if SetUp did not reset them. A test scripts a result,
 * sets the time, fires a handler or timer tick and takes the calls, which empties the record for
 * the next check.
 */
#include "player/mainwindow/screencontrol/screen_control.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <functional>
#include <set>
#include <thread>
#include <utility>
#include <vector>

namespace kav::mainwindow {
namespace {

using kav::foundation::TunoraEntryPoints;

// The configuration-library double, loaded once; its test exports script results and hand back the
// calls it received.
class LibraryDouble {
  public:
    // The library stays open for the whole run, since nothing closes the handle. When loading
    // fails the handle stays null and nothing is bound, which SetUp catches through loaded()
    // before a test uses the entries.
    LibraryDouble() {
        handle_ = ::dlopen(KAV_TUNORA_DOUBLE_PATH, RTLD_NOW | RTLD_LOCAL);
        if (handle_ != nullptr) entries_ = kav::foundation::BindTunoraEntryPoints(handle_);
    }
    bool loaded() const { return handle_ != nullptr; }
    const TunoraEntryPoints& entries() const { return entries_; }
    void SetResult(const char* name, int32_t result) const {
        Get<void (*)(const char*, int32_t)>("TunoraDouble_SetResult")(name, result);
    }
    // Returns the calls in the order they were made, one text such as "Send_ScreenLock(1)" each,
    // and empties the double's record, so a call is seen by one take alone.
    std::vector<std::string> TakeCalls() const {
        std::string buffer(65536, '\0');
        const int32_t length =
            Get<int32_t (*)(char*, int32_t)>("TunoraDouble_TakeCalls")(buffer.data(), int32_t(buffer.size()));
        buffer.resize(static_cast<std::size_t>(length));
        std::vector<std::string> calls;
        std::size_t start = 0;
        // Every entry has to end in a newline, as text behind the last one is dropped. With A(1)
        // and B() recorded, the newlines are found at 4 and 8, the starts are 0 and 5, and the
        // search from 9 finds nothing and ends the loop.
        for (std::size_t end; (end = buffer.find('\n', start)) != std::string::npos; start = end + 1)
            calls.push_back(buffer.substr(start, end - start));
        return calls;
    }
    // The tests pair state 1 with a reading and state 0 with empty texts; for state 0 the control
    // is expected to show "Unknow" instead.
    void SetTemperature(int32_t sensor, int32_t state, const char* c, const char* f) const {
        Get<void (*)(int32_t, int32_t, const char*, const char*)>("TunoraDouble_SetTemperature")(sensor,
                                                                                                 state, c, f);
    }
    void SetHumidity(int32_t sensor, int32_t state, const char* value) const {
        Get<void (*)(int32_t, int32_t, const char*)>("TunoraDouble_SetHumidity")(sensor, state, value);
    }

  private:
    // dlsym gives back an untyped address, so Fn has to repeat the export's exact signature; the
    // compiler cannot notice a mismatch.
    template <class Fn>
    Fn Get(const char* name) const {
        return reinterpret_cast<Fn>(::dlsym(handle_, name));
    }
    void* handle_ = nullptr;
    TunoraEntryPoints entries_;
};

LibraryDouble& Double() {
    static LibraryDouble library;
    return library;
}

class RecordingView : public ScreenControlView {
  public:
    // Takes panel 0 or 1, the two slots of `panels`. For panel 1 it samples the success flag
    // during the call, so a control that wrote the text first and updated the flag afterwards
    // would leave the old state here.
    void SetPanelText(int32_t panel, const std::string& text) override {
        panels[panel] = text;
        // The window colours the result panel by the link-good flag as the text arrives.
        if (panel == 1 && host != nullptr) linkGoodWhenShown = host->success;
    }
    void SetCorrectTimeVisible(bool visible) override { correctTimeVisible = visible; }
    void ShowBusy() override { ++busyShown; }
    void HideBusy() override { ++busyHidden; }
    // A set makes a repeated start count once and a stop of a timer that is not running do
    // nothing.
    void StartTimer(ScheduleTimer timer) override { running.insert(timer); }
    void StopTimer(ScheduleTimer timer) override { running.erase(timer); }
    void SetWaveMuted(bool m) override { muted = m; }

    std::string panels[2];
    const kav::foundation::HostState* host = nullptr;
    bool linkGoodWhenShown = false;
    bool correctTimeVisible = false;
    int busyShown = 0;
    int busyHidden = 0;
    std::set<ScheduleTimer> running;
    bool muted = false;
};

// Local time of the test clock is UTC.
std::chrono::system_clock::time_point At(int year, int month, int day, int hour, int minute) {
    // The tm fields count years from 1900 and months from 0, so 2026 and 12 become 126 and 11.
    // Seconds stay 0 from the initialiser, and timegm reads the fields as UTC.
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    return std::chrono::system_clock::from_time_t(timegm(&tm));
}

// Owns what ScreenControl is given by pointer or captured hook, so a test can change a member
// directly and the control meets the new value at its next use.
class ScreenControlTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ::setenv("TZ", "UTC", 1);
        ::tzset();
        ASSERT_TRUE(Double().loaded());
        // A test that scripts a failure leaves it in the shared double, for instance 4 for the
        // brightness level, so these exports go back to 0, the result the command tests treat as
        // success.
        for (const char* name : {"Send_Current_BlackStatus", "Send_ScreenLock", "Send_Current_BrightLevel",
                                 "Send_CurrentTime", "Get_BrightMode", "Send_Brightness"})
            Double().SetResult(name, 0);
        Double().TakeCalls();
        host.connected = true;
        host.success = true;
        view.host = &host;
        clock.SetNow(At(2026, 12, 16, 12, 0));  // a Wednesday
        Make();
    }
    void Make() {
        operations = std::make_unique<kav::foundation::OperatorOperations>(
            &Double().entries(), host, kav::foundation::OperatorEnvironment{});
        ScreenControlDeps deps;
        deps.tunora = &Double().entries();
        deps.host = &host;
        deps.operations = operations.get();
        deps.settings = &settings;
        deps.clock = &clock;
        deps.view = &view;
        // Records the PowerMode held at the moment of saving, so a save that came before the
        // change would show the old mode.
        deps.savePowerSchedule = [this](const kav::foundation::KavrinovaSettings& s) {
            savedPowerMode.push_back(s.PowerMode);
        };
        deps.askAdminPassword = [this] { return passwordOk; };
        deps.playing = [this] { return playing; };
        deps.restartGigabit = [this] { ++gigabitRestarts; };
        // The hook fires on the calling thread while the command is still in progress, then the
        // call runs on a thread of its own. The join keeps the test deterministic, as the call has
        // finished when runLong returns.
        deps.runLong = [this](const std::function<void()>& call) {
            ++longCalls;
            if (duringLongCall) duringLongCall();
            std::thread(call).join();
        };
        control = std::make_unique<ScreenControl>(std::move(deps));
    }
    void SetTime(int hour, int minute, int day = 16) { clock.SetNow(At(2026, 12, day, hour, minute)); }

    kav::foundation::HostState host;
    kav::foundation::KavrinovaSettings settings;
    kav::win::ManualClock clock;
    RecordingView view;
    std::unique_ptr<kav::foundation::OperatorOperations> operations;
    // Declared after the host, settings, clock, view and operations it works on, so it is
    // destroyed before them.
    std::unique_ptr<ScreenControl> control;
    std::vector<int32_t> savedPowerMode;
    bool passwordOk = true;
    bool playing = false;
    int gigabitRestarts = 0;
    int longCalls = 0;
    std::function<void()> duringLongCall;
};

// Switching on waits for the cards, which takes seconds: the call runs away from the window thread,
// and a command that comes in meanwhile (a schedule timer while the windows keep painting) is refused
// without reaching the library.
TEST_F(ScreenControlTest, SwitchingOnRunsAwayFromTheWindowThreadAndRefusesCommandsMeanwhile) {
    // These three arrive while SPowerOnClick is still inside runLong. None may show up in the
    // calls or replace the panel text checked below.
    duringLongCall = [this] {
        control->SPowerOnClick();
        control->LockClick(true);
        control->SPowerOffClick();
    };
    control->SPowerOnClick();
    EXPECT_EQ(longCalls, 1);
    EXPECT_EQ(Double().TakeCalls(), std::vector<std::string>{"Send_Current_BlackStatus(1)"});
    EXPECT_EQ(view.panels[1], "Software Power On successfully");
    EXPECT_TRUE(host.success.load());

    // The same lock command is accepted now, which shows that the refusal ends with the long call.
    duringLongCall = nullptr;
    control->LockClick(true);
    EXPECT_EQ(Double().TakeCalls(), std::vector<std::string>{"Send_ScreenLock(1)"});
}

// The four texts are stored whole instead of being built in the test, because the reason for one
// result can differ between the commands.
struct CommandCase {
    int32_t result;
    std::string on, off, lock, unlock;
};

class CommandResultTest : public ScreenControlTest, public ::testing::WithParamInterface<CommandCase> {};

TEST_P(CommandResultTest, EachCommandCallsItsExportAndReportsTheResult) {
    const CommandCase& c = GetParam();
    for (const char* name : {"Send_Current_BlackStatus", "Send_ScreenLock"})
        Double().SetResult(name, c.result);
    const bool ok = c.result == 0;

    control->SPowerOnClick();
    EXPECT_EQ(Double().TakeCalls(), std::vector<std::string>{"Send_Current_BlackStatus(1)"});
    EXPECT_EQ(view.panels[1], c.on);
    EXPECT_EQ(host.success.load(), ok);
    EXPECT_EQ(view.linkGoodWhenShown, ok) << "on";
    // The counts hold for failing results too, so a failed command cannot leave the busy display
    // up.
    EXPECT_EQ(view.busyShown, 1);
    EXPECT_EQ(view.busyHidden, 1);

    control->SPowerOffClick();
    EXPECT_EQ(Double().TakeCalls(), std::vector<std::string>{"Send_Current_BlackStatus(0)"});
    EXPECT_EQ(view.panels[1], c.off);
    EXPECT_EQ(view.linkGoodWhenShown, ok) << "off";

    control->LockClick(true);
    EXPECT_EQ(Double().TakeCalls(), std::vector<std::string>{"Send_ScreenLock(1)"});
    EXPECT_EQ(view.panels[1], c.lock);
    EXPECT_EQ(view.linkGoodWhenShown, ok) << "lock";
    control->LockClick(false);
    EXPECT_EQ(Double().TakeCalls(), std::vector<std::string>{"Send_ScreenLock(0)"});
    EXPECT_EQ(view.panels[1], c.unlock);
    EXPECT_EQ(view.linkGoodWhenShown, ok) << "unlock";
    EXPECT_EQ(host.success.load(), ok);
}

const std::string kBusy = "Is communication, please try again later";
const std::string kInit = "Communications failed to initialize";
const std::string kRecv = "Did not find the receive card";
const std::string kCtl = "Did not find the controller";

// With result 3, for example, kRecv ends the texts of on, lock and unlock while kCtl ends that of
// off. Results 251 and 252 have no reason text, so the message stops after "failed".
INSTANTIATE_TEST_SUITE_P(
    Results, CommandResultTest,
    ::testing::Values(
        CommandCase{0, "Software Power On successfully", "Software Power Off successfully",
                    "Lock current screen successfully", "Unlock current screen successfully"},
        CommandCase{1, "Software Power On failed " + kBusy, "Software Power Off failed " + kBusy,
                    "Lock current screen failed " + kBusy, "Unlock current screen failed " + kBusy},
        CommandCase{2, "Software Power On failed " + kInit, "Software Power Off failed " + kInit,
                    "Lock current screen failed " + kInit, "Unlock current screen failed " + kInit},
        CommandCase{3, "Software Power On failed " + kRecv, "Software Power Off failed " + kCtl,
                    "Lock current screen failed " + kRecv, "Unlock current screen failed " + kRecv},
        CommandCase{4, "Software Power On failed " + kRecv, "Software Power Off failed " + kCtl,
                    "Lock current screen failed " + kRecv, "Unlock current screen failed " + kRecv},
        CommandCase{254, "Software Power On failed " + kRecv, "Software Power Off failed " + kCtl,
                    "Lock current screen failed " + kRecv, "Unlock current screen failed " + kRecv},
        CommandCase{251, "Software Power On failed", "Software Power Off failed",
                    "Lock current screen failed", "Unlock current screen failed"},
        CommandCase{252, "Software Power On failed", "Software Power Off failed",
                    "Lock current screen failed", "Unlock current screen failed"}));

// This command words its failures differently from the others: results 1 and 2 show the reason
// alone, and 251 and 252 clear the panel.
TEST_F(ScreenControlTest, TimeCommandReportsTheWrapperTexts) {
    const std::pair<int32_t, std::string> cases[] = {{0, "Screen correct time successfully"},
                                                     {1, kBusy},
                                                     {2, kInit},
                                                     {3, "Screen correct time failed " + kRecv},
                                                     {4, "Screen correct time failed " + kRecv},
                                                     {254, "Screen correct time failed " + kRecv},
                                                     {251, ""},
                                                     {252, ""}};
    for (const auto& [result, text] : cases) {
        Double().SetResult("Send_CurrentTime", result);
        // A marker, so that the empty text expected for 251 and 252 has to be written by the
        // command and cannot be a panel left untouched.
        view.panels[1] = "before";
        control->ScreenCorrectTimeClick();
        EXPECT_EQ(Double().TakeCalls(), std::vector<std::string>{"Send_CurrentTime()"});
        EXPECT_EQ(view.panels[1], text) << result;
    }
}

// The connection is checked before the library is called, so both clicks leave the record empty.
// The missing card is the send card at first and the receive card once gigabit mode is set.
TEST_F(ScreenControlTest, NotConnectedSendsNothingAndNamesTheMissingCard) {
    host.connected = false;
    control->SPowerOnClick();
    EXPECT_TRUE(Double().TakeCalls().empty());
    EXPECT_EQ(view.panels[1], "Did not find the send card");
    EXPECT_FALSE(host.success.load());
    host.gigabitMode = true;
    control->LockClick(true);
    EXPECT_EQ(view.panels[1], kRecv);
    EXPECT_TRUE(Double().TakeCalls().empty());
}

TEST_F(ScreenControlTest, ManualDisplayOnEndsTimedPowerMode) {
    settings.PowerMode = 1;
    // Puts the timer in place by hand, as no link check has started the schedule here.
    view.running.insert(ScheduleTimer::Power);
    control->SPowerOnClick();
    EXPECT_EQ(settings.PowerMode, 0);
    EXPECT_EQ(savedPowerMode, std::vector<int32_t>{0});
    EXPECT_FALSE(view.running.count(ScheduleTimer::Power));
}

TEST_F(ScreenControlTest, BlankMutesAndUnblankUnmutes) {
    control->BlankScreen(true);
    EXPECT_TRUE(control->Blanked());
    EXPECT_TRUE(view.muted);
    control->BlankScreen(false);
    EXPECT_FALSE(control->Blanked());
    EXPECT_FALSE(view.muted);
}

// Slots 0 and 3 are ticked, so 10:30 and 16:30 must be passed over. The levels agree with a
// rounded share of 16: 40% is 6.4 and gives 6, 80% is 12.8 and gives 13.
TEST_F(ScreenControlTest, LightScheduleSendsTheLevelInForceOncePerSlot) {
    settings.LightMode = 1;
    settings.TimeLightCheck = {true, false, false, true};
    settings.TimeLight = {"06:30", "10:30", "16:30", "18:30"};
    settings.TimeLightValue = {40, 50, 60, 80};
    SetTime(5, 0);
    control->WMLinkChecked();
    // At 05:00 the previous evening's 18:30 level is in force.
    EXPECT_EQ(Double().TakeCalls(), std::vector<std::string>{"Send_Current_BrightLevel(13)"});
    EXPECT_TRUE(view.running.count(ScheduleTimer::Light));
    EXPECT_EQ(view.panels[1], "Adjust Lights successfully");

    const std::tuple<int, int, std::vector<std::string>> ticks[] = {
        {6, 29, {}},  {6, 30, {"Send_Current_BrightLevel(6)"}},   {12, 0, {}},
        {18, 29, {}}, {18, 30, {"Send_Current_BrightLevel(13)"}}, {23, 59, {}},
    };
    for (const auto& [hour, minute, calls] : ticks) {
        SetTime(hour, minute);
        control->Timer_lightTimer();
        EXPECT_EQ(Double().TakeCalls(), calls) << hour << ":" << minute;
        EXPECT_TRUE(view.running.count(ScheduleTimer::Light));
    }
    // Next day, before the first slot: the 18:30 entry is still in force and was sent.
    SetTime(0, 10, 17);
    control->Timer_lightTimer();
    EXPECT_TRUE(Double().TakeCalls().empty());
}

// The slot times are left at the settings' defaults. The first try is made by the link check, the
// second by the next tick; after that the slot stays quiet until another begins.
TEST_F(ScreenControlTest, FailedLevelIsTriedOnceMoreWithinTheSlot) {
    settings.LightMode = 1;
    settings.TimeLightCheck = {true, true, false, false};
    settings.TimeLightValue = {40, 50, 60, 80};  // 06:30 level 6, 10:30 level 8
    Double().SetResult("Send_Current_BrightLevel", 4);
    SetTime(7, 0);
    control->WMLinkChecked();
    EXPECT_EQ(Double().TakeCalls(), std::vector<std::string>{"Send_Current_BrightLevel(6)"});
    EXPECT_EQ(view.panels[1], "Adjust Lights failed " + kRecv);

    const std::string level6 = "Send_Current_BrightLevel(6)";
    const std::string level8 = "Send_Current_BrightLevel(8)";
    const struct {
        int hour, minute;
        int32_t result;  // of the library's send
        std::vector<std::string> calls;
    } ticks[] = {
        {7, 0, 4, {level6}},    // the one retry, failing too
        {7, 10, 4, {}},         // the slot gives up
        {10, 30, 4, {level8}},  // a new slot: its first try fails
        {10, 40, 0, {level8}},  // its retry gets through
        {10, 50, 0, {}},
    };
    for (const auto& t : ticks) {
        SCOPED_TRACE(std::to_string(t.hour) + ":" + std::to_string(t.minute));
        // Set before each tick, so that at 7:10 the library would still fail: the empty record
        // there means that the slot gave up, while at 10:50 it follows from the success at 10:40.
        Double().SetResult("Send_Current_BrightLevel", t.result);
        SetTime(t.hour, t.minute);
        control->Timer_lightTimer();
        EXPECT_EQ(Double().TakeCalls(), t.calls);
        EXPECT_TRUE(view.running.count(ScheduleTimer::Light));
    }
}

TEST_F(ScreenControlTest, BrightnessDialogStartsTheComputerScheduleOnlyForACardWithoutItsOwn) {
    settings.LightMode = 1;
    settings.TimeLightCheck = {true, false, true, false};
    settings.TimeLight = {"06:30", "10:30", "16:30", "18:30"};
    settings.TimeLightValue = {40, 50, 60, 80};
    SetTime(17, 0);
    const struct {
        bool vsm;
        std::vector<std::string> calls;
        bool timer;
    } cases[] = {
        {false, {"Send_Current_BrightLevel(10)"}, true},  // the 16:30 level, at once
        {true, {}, false},                                // the card follows its own schedule
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.vsm);
        host.vsm = c.vsm;
        // Forgets the timer started in the first case, so that the second case is judged by its
        // own start.
        view.running.clear();
        control->AfterBrightnessDialog();
        EXPECT_EQ(Double().TakeCalls(), c.calls);
        EXPECT_EQ(view.running.count(ScheduleTimer::Light) == 1, c.timer);
    }
}

// 70% of 16 is 11.2 and gives 11; 0% would give 0 and is raised to 1; 150 lies above the
// percentage range and leaves no call. LightMode keeps its default here.
TEST_F(ScreenControlTest, LinkCheckWithoutScheduleSendsTheManualLevel) {
    // The settings hold a percentage; the library gets the nearest of its levels 1..16.
    const std::pair<int32_t, std::vector<std::string>> cases[] = {
        {70, {"Send_Current_BrightLevel(11)"}},
        {100, {"Send_Current_BrightLevel(16)"}},
        {0, {"Send_Current_BrightLevel(1)"}},  // the dimmest level, never a wrapped full brightness
        {150, {}},                             // refused before the library is called
    };
    for (const auto& [percent, calls] : cases) {
        SCOPED_TRACE(percent);
        settings.ManulLightValue = percent;
        control->WMLinkChecked();
        EXPECT_EQ(Double().TakeCalls(), calls);
    }
    EXPECT_FALSE(view.correctTimeVisible);
    EXPECT_FALSE(view.running.count(ScheduleTimer::Light));
}

// With vsm set, a schedule in the settings leads to no brightness call and no light timer from the
// link check; the time is sent in both light modes.
TEST_F(ScreenControlTest, VsmCardKeepsItsOwnScheduleAndGetsTheTime) {
    host.vsm = true;
    settings.LightMode = 1;
    settings.TimeLightCheck = {true, true, false, false};
    control->WMLinkChecked();
    EXPECT_EQ(Double().TakeCalls(), std::vector<std::string>{"Send_CurrentTime()"});
    EXPECT_FALSE(view.running.count(ScheduleTimer::Light));
    EXPECT_TRUE(view.correctTimeVisible);

    settings.LightMode = 0;
    // 30% of 16 is 4.8 and gives level 5. The mode is read, set to 0 and given its level before
    // Send_Brightness goes out; comparing the whole vector pins that order, with the time last.
    settings.ManulLightValue = 30;
    control->WMLinkChecked();
    EXPECT_EQ(Double().TakeCalls(),
              (std::vector<std::string>{"Get_BrightMode()", "Set_BrightMode(0)", "Set_Manual_BrightLevel(5)",
                                        "Send_Brightness()", "Send_CurrentTime()"}));
}

// Slot 0 runs from 0700 to 2200, written without a colon unlike the light times. The start belongs
// to the slot and the end does not: the 7:00 tick switches on, the 22:00 tick already off.
TEST_F(ScreenControlTest, PowerScheduleSwitchesOffBeforeTheFirstSlotOnceThenFollowsTheSlots) {
    settings.PowerMode = 1;
    settings.TimePowerCheck = {true, false, false, false};
    settings.TimePower_start[0] = "0700";
    settings.TimePower_end[0] = "2200";
    SetTime(5, 0);
    control->WMLinkChecked();
    Double().TakeCalls();
    EXPECT_TRUE(view.running.count(ScheduleTimer::Power));

    // The off at 6:00 comes from lying before the first slot; 6:30 finds that state already sent
    // and stays silent. Silent ticks must leave the last text on the panel.
    const std::tuple<int, int, std::vector<std::string>, std::string> ticks[] = {
        {6, 0, {"Send_Current_BlackStatus(0)"}, "Timing Power Off successfully"},
        {6, 30, {}, "Timing Power Off successfully"},
        {7, 0, {"Send_Current_BlackStatus(1)"}, "Timing Power On successfully"},
        {12, 0, {}, "Timing Power On successfully"},
        {22, 0, {"Send_Current_BlackStatus(0)"}, "Timing Power Off successfully"},
        {23, 0, {}, "Timing Power Off successfully"},
    };
    for (const auto& [hour, minute, calls, text] : ticks) {
        SetTime(hour, minute);
        control->Timer_powerTimer();
        EXPECT_EQ(Double().TakeCalls(), calls) << hour << ":" << minute;
        EXPECT_EQ(view.panels[1], text) << hour << ":" << minute;
    }
}

// No tick is fired: the dialog handler itself has to send. At 16:18 the slot from 0800 to 2200 is
// in force, at 23:18 and 6:18 it is not. The third case sends the same off as the second, so the
// handler applies the state even when it was the last one sent.
TEST_F(ScreenControlTest, PowerDialogAppliesTheSlotInForceAtOnce) {
    settings.PowerMode = 1;
    settings.TimePowerCheck = {true, false, false, false};
    settings.TimePower_start[0] = "0800";
    settings.TimePower_end[0] = "2200";
    const std::tuple<int, std::string, std::string> cases[] = {
        {16, "Send_Current_BlackStatus(1)", "Timing Power On successfully"},
        {23, "Send_Current_BlackStatus(0)", "Timing Power Off successfully"},
        {6, "Send_Current_BlackStatus(0)", "Timing Power Off successfully"},
    };
    for (const auto& [hour, call, text] : cases) {
        SetTime(hour, 18);
        view.running.clear();
        control->AfterPowerDialog();
        EXPECT_EQ(Double().TakeCalls(), std::vector<std::string>{call}) << hour;
        EXPECT_EQ(view.panels[1], text) << hour;
        EXPECT_TRUE(view.running.count(ScheduleTimer::Power)) << hour;
    }
}

// A failed switch must not count as done: the second tick, still at 8:00, sends the same call
// again, and its success is what silences the third.
TEST_F(ScreenControlTest, FailedPowerSwitchIsRetriedAtTheNextTick) {
    settings.PowerMode = 1;
    settings.TimePowerCheck = {true, false, false, false};
    settings.TimePower_start[0] = "0700";
    settings.TimePower_end[0] = "2200";
    control->WMLinkChecked();
    Double().TakeCalls();
    Double().SetResult("Send_Current_BlackStatus", 2);
    SetTime(8, 0);
    control->Timer_powerTimer();
    // The panel shows the reason alone here, without a "Timing Power On" text in front.
    EXPECT_EQ(view.panels[1], kInit);
    Double().SetResult("Send_Current_BlackStatus", 0);
    control->Timer_powerTimer();
    EXPECT_EQ(Double().TakeCalls(),
              (std::vector<std::string>{"Send_Current_BlackStatus(1)", "Send_Current_BlackStatus(1)"}));
    control->Timer_powerTimer();
    EXPECT_TRUE(Double().TakeCalls().empty());
}

// Tests the same hour on two days: 8:00 lies inside the slot both times, so the weekday flag
// accounts for the difference. Thursday's flag is left at its default.
TEST_F(ScreenControlTest, PowerScheduleSkipsDaysOutsideTheWeekFilter) {
    settings.PowerMode = 1;
    settings.TimePowerCheck = {true, false, false, false};
    settings.TimePower_start[0] = "0700";
    settings.TimePower_end[0] = "2200";
    settings.TimePowerWeekCheck = true;
    settings.TimePowerWeek_wed = false;
    control->WMLinkChecked();
    Double().TakeCalls();
    SetTime(8, 0);  // Wednesday
    control->Timer_powerTimer();
    EXPECT_TRUE(Double().TakeCalls().empty());
    SetTime(8, 0, 17);  // Thursday
    control->Timer_powerTimer();
    EXPECT_EQ(Double().TakeCalls(), std::vector<std::string>{"Send_Current_BlackStatus(1)"});
}

// Each condition is taken alone: first the password is refused, then a screen is playing, and
// neither click may reach the library.
TEST_F(ScreenControlTest, ScreenOptionsShowTheConfigurationWindowAndSearchAgain) {
    settings.LanguageId = 6;
    passwordOk = false;
    control->ScreenSetClick();
    EXPECT_TRUE(Double().TakeCalls().empty());

    passwordOk = true;
    playing = true;
    control->ScreenSetClick();
    EXPECT_TRUE(Double().TakeCalls().empty());

    playing = false;
    Double().SetResult("Send_Txc_SearchController", 3);
    control->ScreenSetClick();
    EXPECT_EQ(Double().TakeCalls(),
              (std::vector<std::string>{"Led_Config(6)", "GetTxcInfo()", "Send_Txc_SearchController(1)"}));
    EXPECT_EQ(view.panels[0], "Sending card mode UNCONNECTED");
    EXPECT_EQ(view.panels[1], "Did not find the send card");
    // One restart after three clicks, so the two refused ones caused none.
    EXPECT_EQ(gigabitRestarts, 1);

    Double().SetResult("Send_Txc_SearchController", 0);
    control->ScreenSetClick();
    Double().TakeCalls();
    EXPECT_EQ(view.panels[0], "Sending card mode CONNECTED");
    EXPECT_EQ(view.panels[1], "Find send card successfully");
    EXPECT_TRUE(host.success.load());

    control->Videoprocessor1Click();
    EXPECT_EQ(Double().TakeCalls(), std::vector<std::string>{"QIV_Control(6,0)"});
}

TEST_F(ScreenControlTest, SensorPollReadsBothSensorsWhenConnected) {
    Double().SetTemperature(0, 1, "21.5", "70.7");
    Double().SetTemperature(1, 0, "", "");
    Double().SetHumidity(0, 1, "45.0");
    Double().SetHumidity(1, 0, "");
    auto readout = control->Timer_SensorchkTimer();
    ASSERT_TRUE(readout);
    EXPECT_EQ(readout->temperature.a0, "21.5");
    EXPECT_EQ(readout->temperature.b0, "70.7");
    EXPECT_EQ(readout->temperature.a1, "Unknow");
    EXPECT_EQ(readout->humidity.h0, "45.0");
    EXPECT_EQ(readout->humidity.h1, "Unknow");
    // Without a connection the poll yields no readout at all, as opposed to one full of "Unknow"
    // texts.
    host.connected = false;
    EXPECT_FALSE(control->Timer_SensorchkTimer());
}

}  // namespace
}  // namespace kav::mainwindow
