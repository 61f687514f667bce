/*
 * Checks the operator's actions on the screen from the request to the status text, the log and the
 * host flags. Plain functions that turn result numbers into texts are tested by table. The
 * operations themselves run through a fixture that loads the Tunora double, scripts its results
 * with DoubleControl and reads back the calls it recorded. Each test then compares three things:
 * the text returned, the calls that reached the library, and what changed in HostState. The double
 * keeps its results and calls between operations, so a test sets a result before the operation and
 * takes the calls after it.
 */
#include "player/foundation/binding/operator_operations.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "player/foundation/binding/config_library_binding.h"
#include "player/foundation/binding/tests/binding_fixture.h"

namespace kav::foundation {
namespace {

using testing_support::DoubleControl;
using testing_support::InstallLibraries;

// The leading space belongs to the text: it is appended to a label, as in "Software Power Off" +
// kMissing, and it stays when the text stands alone.
const std::string kMissing = " Failed to initialize the library!";
const std::string kBusy = "Is communication, please try again later";
const std::string kOpenFailed = "Communications failed to initialize";

// One library result with the text that each of the four callers must make of it.
struct TextCase {
    std::int32_t result;
    std::string brightness;
    std::string labelled;  // label "Screen correct time"
    std::string sendSearch;
    std::string receiveSearch;
};

class ResultTextTest : public ::testing::TestWithParam<TextCase> {};

// The same number goes through all the text functions, because its wording depends on the
// operation: 3 names the send card in one search and the receive card in the other.
TEST_P(ResultTextTest, TurnsLibraryResultsIntoStatusTexts) {
    const TextCase& c = GetParam();
    EXPECT_EQ(BrightnessResultText(c.result), c.brightness);
    EXPECT_EQ(LabelledResultText("Screen correct time", c.result), c.labelled);
    EXPECT_EQ(SearchResultText(true, c.result), c.sendSearch);
    EXPECT_EQ(SearchResultText(false, c.result), c.receiveSearch);
}

const std::string kBrightFailed = "Adjust Lights failed Did not find the receive card";
const std::string kTimeFailed = "Screen correct time failed Did not find the receive card";

// Result 0 is success, while 1 and 2 give the same text for each operation, without a label. 3, 4
// and 254 all mean that no card was found. 251, 252 and the unlisted 5 give an empty text.
INSTANTIATE_TEST_SUITE_P(
    All, ResultTextTest,
    ::testing::Values(TextCase{0, "Adjust Lights successfully", "Screen correct time successfully",
                               "Find send card successfully", "Find receive card successfully"},
                      TextCase{1, kBusy, kBusy, kBusy, kBusy},
                      TextCase{2, kOpenFailed, kOpenFailed, kOpenFailed, kOpenFailed},
                      TextCase{3, kBrightFailed, kTimeFailed, "Did not find the send card",
                               "Did not find the receive card"},
                      TextCase{4, kBrightFailed, kTimeFailed, "Did not find the send card",
                               "Did not find the receive card"},
                      TextCase{254, kBrightFailed, kTimeFailed, "Did not find the send card",
                               "Did not find the receive card"},
                      TextCase{251, "", "", "", ""}, TextCase{252, "", "", "", ""},
                      TextCase{5, "", "", "", ""}));

// Mode 0 selects the Software wording; 1 and 7 both give Timing, so the mode is not limited to 0
// and 1. The second number chooses Off for 0 and On for 1.
TEST(PowerLabelTest, NamesTheOperationByModeAndValue) {
    EXPECT_EQ(PowerLabel(0, 0), "Software Power Off");
    EXPECT_EQ(PowerLabel(0, 1), "Software Power On");
    EXPECT_EQ(PowerLabel(1, 0), "Timing Power Off");
    EXPECT_EQ(PowerLabel(7, 1), "Timing Power On");
}

// Operations against the configuration-library double; the log and the library's calls are recorded.
class OperationsFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        // Only Tunora is installed, so the load chain ends after it and no helper library takes
        // part in these tests.
        InstallLibraries(folder_.path(), {Library::Tunora});
        binding_ =
            std::make_unique<ConfigLibraryBinding>(BindingOptions{folder_.path(), 0, 0, {}, {}}, host_);
        binding_->LoadInternalLibraries();
        // A fatal failure here makes GoogleTest skip the test body, which would otherwise use a
        // binding without a library.
        ASSERT_TRUE(binding_->IsLoaded(Library::Tunora));
        control_ = std::make_unique<DoubleControl>(binding_->Handle(Library::Tunora));
        // Loading has already made the library record SyncApp and InitResource. Taking the calls
        // here empties the list, so a test sees only the calls it caused.
        control_->TakeCalls();
        // The operations refuse to send without a link, so the link is set up by default and the
        // tests for a lost link clear it.
        host_.connected = true;
    }

    // Takes a pointer so that nullptr can stand for a library that did not load. Both callbacks
    // capture the fixture, so the result must not outlive it. An unknown USB id gives an empty
    // port text, because the map's index operator adds an empty entry.
    OperatorOperations Operations(const TunoraEntryPoints* tunora) {
        return OperatorOperations(tunora, host_,
                                  {[this](const std::string& line) { log_.push_back(line); },
                                   [this](const std::string& id) { return usbPorts_[id]; }});
    }
    // Builds a new object on each call. What carries over between two calls in one test is
    // therefore held by host_, the fixture's other members and the double.
    OperatorOperations Loaded() { return Operations(&binding_->tunora()); }

    // The order of the members matters at the end of a test, since they are destroyed in reverse:
    // control_ goes before the binding whose handle it was given, and the binding goes before the
    // host and the folder it works with.
    kav::testing::TempDir folder_;
    HostState host_;
    std::unique_ptr<ConfigLibraryBinding> binding_;
    std::unique_ptr<DoubleControl> control_;
    std::vector<std::string> log_;
    std::map<std::string, std::string> usbPorts_;
};

// A scripted result of Send_Brightness with the text and the success flag it must lead to.
struct ManualCase {
    std::int32_t result;
    std::string text;
    bool success;
};

// WithParamInterface adds only the parameter. TestWithParam would bring in a second
// ::testing::Test base beside the one from OperationsFixture.
class ManualBrightnessTest : public OperationsFixture, public ::testing::WithParamInterface<ManualCase> {};

TEST_P(ManualBrightnessTest, SendsTheLevelAndReportsTheResult) {
    control_->SetResult("Send_Brightness", GetParam().result);
    // The flag starts as the opposite of the expected outcome, so an operation that forgets to
    // write it fails.
    host_.success = !GetParam().success;
    EXPECT_EQ(Loaded().SendManualBrightness(9), GetParam().text);
    // Mode and level are set before the send, which takes no arguments itself.
    EXPECT_EQ(
        control_->TakeCalls(),
        (std::vector<std::string>{"Set_BrightMode(0)", "Set_Manual_BrightLevel(9)", "Send_Brightness()"}));
    // One line is logged even when the text is empty: for result 251 the log holds a single empty
    // string.
    EXPECT_EQ(log_, std::vector<std::string>{GetParam().text});
    EXPECT_EQ(host_.success.load(), GetParam().success);
}

INSTANTIATE_TEST_SUITE_P(All, ManualBrightnessTest,
                         ::testing::Values(ManualCase{0, "Adjust Lights successfully", true},
                                           ManualCase{1, kBusy, false}, ManualCase{4, kBrightFailed, false},
                                           ManualCase{251, "", false}, ManualCase{252, "", false}));

// The double is loaded, but the operations get a null table. The empty call list at the end shows
// that none of them reached it by another way.
TEST_F(OperationsFixture, WithoutTheLibraryEveryOperationSaysSo) {
    OperatorOperations operations = Operations(nullptr);
    // Starts as true so that the reset to false by the refused send can be seen.
    host_.success = true;
    EXPECT_EQ(operations.SendManualBrightness(5), kMissing);
    EXPECT_FALSE(host_.success.load());
    EXPECT_EQ(log_, std::vector<std::string>{kMissing});
    log_.clear();

    // The searches and the link text are not logged.
    EXPECT_EQ(operations.SearchSendCard(0)(), kMissing);
    EXPECT_EQ(operations.SearchReceiveCard(0)(), kMissing);
    EXPECT_EQ(operations.GetSendCardLinkText(), kMissing);
    EXPECT_TRUE(log_.empty());

    EXPECT_EQ(operations.SendCurrentTime()(), kMissing);
    EXPECT_EQ(operations.SendCurrentBrightness(3)(), kMissing);
    LocalText text;
    EXPECT_FALSE(operations.RunScreenPowerOperation(0, 0, text));
    EXPECT_EQ(text(), kMissing);
    // Only the power operation puts its label before the text; the time and brightness sends log
    // the bare message.
    EXPECT_EQ(log_, (std::vector<std::string>{kMissing, kMissing, "Software Power Off" + kMissing}));

    const TemperatureTexts temperature = operations.ReadTemperatureTexts();
    // Joining the fields checks all four at once. "Unknow" is the exact text shown for a reading
    // that is not available.
    EXPECT_EQ(temperature.a0 + temperature.b0 + temperature.a1 + temperature.b1, "UnknowUnknowUnknowUnknow");
    const HumidityTexts humidity = operations.ReadHumidityTexts();
    EXPECT_EQ(humidity.h0 + humidity.h1, "UnknowUnknow");
    EXPECT_TRUE(control_->TakeCalls().empty());
}

// Without a link the text is chosen by gigabitMode: false names the send card, true the receive
// card. That is why the flag is switched halfway through.
TEST_F(OperationsFixture, WithoutALinkNothingIsSent) {
    host_.connected = false;
    OperatorOperations operations = Loaded();
    EXPECT_EQ(operations.SendManualBrightness(5), "Did not find the send card");
    EXPECT_EQ(operations.SendCurrentBrightness(5)(), "Adjust Lights Did not find the send card");
    host_.gigabitMode = true;
    EXPECT_EQ(operations.SendCurrentTime()(), "Did not find the receive card");
    LocalText text;
    EXPECT_FALSE(operations.RunScreenPowerOperation(1, 1, text));
    EXPECT_EQ(text(), "Timing Power On Did not find the receive card");
    EXPECT_TRUE(control_->TakeCalls().empty());
    // One log line for each of the four refused operations.
    EXPECT_EQ(log_.size(), 4u);
}

// Two slots are dropped before they reach the library: the one that is switched off and the one
// whose time cannot be read. The others are sent as numbers, "07:15" becoming 7 and 15.
TEST_F(OperationsFixture, TimedBrightnessSendsEveryUsableSlot) {
    const std::array<TimedBrightnessSlot, 4> timedSlots = {{
        {true, "07:15", 50},  // the library refuses it without a word
        {true, "08:30", 100},
        {false, "09:00", 20},
        {true, "noon", 30},
    }};
    // The first slot is refused by the double, yet the text still reports success, because it
    // follows the result of Send_Brightness and not that of the single slots.
    EXPECT_EQ(Loaded().SendTimedBrightness(timedSlots), "Adjust Lights successfully");
    EXPECT_EQ(
        control_->TakeCalls(),
        (std::vector<std::string>{"Set_BrightMode(1)", "Clear_TimerBright()", "Add_TimerBright(7,15,50)",
                                  "Add_TimerBright(8,30,100)", "Send_Brightness()"}));
    EXPECT_TRUE(host_.success.load());
}

TEST_F(OperationsFixture, AutomaticBrightnessLogsAndSendsTheLevelList) {
    // Sixteen different values, 1 for index 0 up to 151 for index 15, so a wrong order or a lost
    // entry changes the list text.
    std::array<std::int32_t, 16> levels{};
    for (std::size_t i = 0; i < levels.size(); ++i)
        levels[i] = static_cast<std::int32_t>(i * 10 + 1);
    const std::string list = "1,11,21,31,41,51,61,71,81,91,101,111,121,131,141,151";
    control_->SetResult("Send_Brightness", 1);
    EXPECT_EQ(Loaded().SendAutoBrightness(levels), kBusy);
    EXPECT_EQ(control_->TakeCalls(),
              (std::vector<std::string>{"Set_BrightMode(2)", "Set_Auto_BrightLevels(" + list + ")",
                                        "Send_Brightness()"}));
    // The level list is logged before the result, and it is logged although the send then fails as
    // busy.
    EXPECT_EQ(log_, (std::vector<std::string>{list, kBusy}));
}

// The brightness send fails and the time send succeeds after it, so the success flag at the end
// shows the outcome of the last operation.
TEST_F(OperationsFixture, CurrentBrightnessAndTimeUseTheirLabels) {
    control_->SetResult("Send_Current_BrightLevel", 4);
    EXPECT_EQ(Loaded().SendCurrentBrightness(12)(), "Adjust Lights failed Did not find the receive card");
    control_->SetResult("Send_CurrentTime", 0);
    EXPECT_EQ(Loaded().SendCurrentTime()(), "Screen correct time successfully");
    EXPECT_EQ(control_->TakeCalls(),
              (std::vector<std::string>{"Send_Current_BrightLevel(12)", "Send_CurrentTime()"}));
    EXPECT_TRUE(host_.success.load());
}

TEST_F(OperationsFixture, BrightnessSendsRefuseLevelsOutsideOneToSixteen) {
    const std::string refused = "Adjust Lights refused: the brightness level must lie between 1 and 16";
    const std::string done = "Adjust Lights successfully";
    // Both helpers build the calls an accepted level must cause: one call for the current
    // brightness, three for the manual one.
    const auto current = [](std::int32_t level) {
        return std::vector<std::string>{"Send_Current_BrightLevel(" + std::to_string(level) + ")"};
    };
    const auto manual = [](std::int32_t level) {
        return std::vector<std::string>{"Set_BrightMode(0)",
                                        "Set_Manual_BrightLevel(" + std::to_string(level) + ")",
                                        "Send_Brightness()"};
    };
    // An empty call list marks a level that must be refused. The cases sit on both sides of the
    // limits, 0 and 1, 16 and 17; 100 shows that a percentage is not taken for a level.
    const struct {
        bool manualSend;
        std::int32_t level;
        std::string text;
        std::vector<std::string> calls;
    } cases[] = {
        {false, 0, refused + " (0)", {}},    {false, 1, done, current(1)},
        {false, 16, done, current(16)},      {false, 17, refused + " (17)", {}},
        {false, -1, refused + " (-1)", {}},  {true, 0, refused + " (0)", {}},
        {true, 1, done, manual(1)},          {true, 16, done, manual(16)},
        {true, 100, refused + " (100)", {}},
    };
    control_->SetResult("Send_Current_BrightLevel", 0);
    control_->SetResult("Send_Brightness", 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.manualSend ? "manual " : "current ") + std::to_string(c.level));
        host_.success = c.calls.empty();  // the opposite of the outcome, so a change shows
        log_.clear();
        OperatorOperations operations = Loaded();
        // The manual send returns its text at once, while the current one returns a callable that
        // has to be run to get it.
        EXPECT_EQ(c.manualSend ? operations.SendManualBrightness(c.level)
                               : operations.SendCurrentBrightness(c.level)(),
                  c.text);
        EXPECT_EQ(control_->TakeCalls(), c.calls);
        EXPECT_EQ(host_.success.load(), !c.calls.empty());
        EXPECT_EQ(log_, std::vector<std::string>{c.text});
    }
}

// The levels fit percent * 16 / 100, rounded and kept at 1 or more: 9 gives 1.44 and so 1, 10
// gives 1.6 and so 2, 3 gives 0.48 and is raised to 1. Outside 0 to 100 the answer is 0, a level
// the brightness sends refuse.
TEST(LightPercentTest, PercentagesBecomeTheNearestLevel) {
    const std::pair<std::int32_t, std::int32_t> cases[] = {
        {0, 1}, {3, 1}, {9, 1}, {10, 2}, {50, 8}, {97, 16}, {100, 16}, {101, 0}, {-1, 0},
    };
    for (const auto& [percent, level] : cases)
        EXPECT_EQ(LightPercentToLevel(percent), level) << percent;
}

// The mode changes only the label; the library receives just the on or off value. Result 2 gives a
// text without the label, so the second log line does not say which operation failed.
TEST_F(OperationsFixture, ScreenPowerRunsOnTheOperatorThread) {
    LocalText text;
    EXPECT_TRUE(Loaded().RunScreenPowerOperation(1, 0, text));
    EXPECT_EQ(text(), "Timing Power Off successfully");
    control_->SetResult("Send_Current_BlackStatus", 2);
    EXPECT_FALSE(Loaded().RunScreenPowerOperation(0, 1, text));
    EXPECT_EQ(text(), kOpenFailed);
    EXPECT_FALSE(host_.success.load());
    EXPECT_EQ(control_->TakeCalls(),
              (std::vector<std::string>{"Send_Current_BlackStatus(0)", "Send_Current_BlackStatus(1)"}));
    EXPECT_EQ(log_, (std::vector<std::string>{"Timing Power Off successfully", kOpenFailed}));
}

// Runs three searches on one host to show which flags each of them changes and which it leaves
// alone.
TEST_F(OperationsFixture, SendCardSearchSetsTheLinkFlags) {
    control_->SetVsm(1);
    EXPECT_EQ(Loaded().SearchSendCard(1)(), "Find send card successfully");
    EXPECT_TRUE(host_.connected.load());
    EXPECT_TRUE(host_.success.load());
    EXPECT_TRUE(host_.vsm.load());

    control_->SetResult("Send_Txc_SearchController", 3);
    EXPECT_EQ(Loaded().SearchSendCard(1)(), "Did not find the send card");
    EXPECT_FALSE(host_.connected.load());  // cleared before the search
    EXPECT_TRUE(host_.vsm.load());         // kept from the last successful search

    control_->SetResult("Send_Txc_SearchController", 0);
    // With the value at 0, a search that read it would clear the flag. The flag staying true shows
    // that mode 0 does not read it.
    control_->SetVsm(0);
    EXPECT_EQ(Loaded().SearchSendCard(0)(), "Find send card successfully");
    EXPECT_TRUE(host_.vsm.load());  // only mode 1 reads the VSM value
    EXPECT_TRUE(log_.empty());
}

// The fixture starts connected, so the false after the busy answer shows that a failed search
// drops the link.
TEST_F(OperationsFixture, ReceiveCardSearchSetsTheConnectedFlag) {
    control_->SetResult("Send_Nic_SearchController", 1);
    EXPECT_EQ(Loaded().SearchReceiveCard(1)(), kBusy);
    EXPECT_FALSE(host_.connected.load());
    control_->SetResult("Send_Nic_SearchController", 0);
    EXPECT_EQ(Loaded().SearchReceiveCard(0)(), "Find receive card successfully");
    EXPECT_TRUE(host_.connected.load());
    EXPECT_EQ(control_->TakeCalls(),
              (std::vector<std::string>{"Send_Nic_SearchController(1)", "Send_Nic_SearchController(0)"}));
}

// Only state 1 counts as a reading. States 2 and 3 lead to "Unknow", and one sensor without a
// reading does not affect the other.
TEST_F(OperationsFixture, SensorReadingsOrUnknown) {
    control_->SetTemperature(0, 1, "25.0", "77.0");
    control_->SetTemperature(1, 2, "", "");
    control_->SetHumidity(0, 3, "");
    control_->SetHumidity(1, 1, "41.5");
    const TemperatureTexts temperature = Loaded().ReadTemperatureTexts();
    EXPECT_EQ(temperature.a0, "25.0");
    EXPECT_EQ(temperature.b0, "77.0");
    EXPECT_EQ(temperature.a1, "Unknow");
    EXPECT_EQ(temperature.b1, "Unknow");
    const HumidityTexts humidity = Loaded().ReadHumidityTexts();
    EXPECT_EQ(humidity.h0, "Unknow");
    EXPECT_EQ(humidity.h1, "41.5");
}

// The first three values after the name script what GetTxcInfo answers; the rest is the text and
// the host state expected afterwards.
struct LinkCase {
    std::string name;
    std::int32_t mode;
    std::string port;
    std::u16string adapter;
    std::string text;
    bool gigabitMode;
    std::string adapterName;
    std::string usbType;
};

void PrintTo(const LinkCase& c, std::ostream* os) {
    *os << c.name;
}

class LinkTextTest : public OperationsFixture, public ::testing::WithParamInterface<LinkCase> {};

TEST_P(LinkTextTest, DescribesTheCurrentLink) {
    const LinkCase& c = GetParam();
    // These entries say which port each USB id sits on. The adapter type follows from comparing
    // them with the port the library reports: /dev/ttyUSB0 gives PL2303, /dev/ttyUSB3 gives
    // CP210X.
    usbPorts_["USB\\VID_067B&PID_2303"] = "/dev/ttyUSB0";
    usbPorts_["USB\\VID_10C4&PID_EA60"] = "/dev/ttyUSB3";
    // The old name shows whether the operation writes it: the send card modes clear it, the
    // adapter mode replaces it, and the unknown mode 7 leaves it.
    host_.setGigabitAdapterName("old");
    // Set to the opposite of the expectation, so the flag has to be written in every case, the
    // unknown mode included.
    host_.gigabitMode = !c.gigabitMode;
    control_->SetTxcInfo(c.mode, c.port.c_str(), c.adapter.c_str());
    EXPECT_EQ(Loaded().GetSendCardLinkText(), c.text);
    EXPECT_EQ(host_.gigabitMode.load(), c.gigabitMode);
    EXPECT_EQ(host_.gigabitAdapterName(), c.adapterName);
    EXPECT_EQ(host_.usbAdapterTypeText(), c.usbType);
    EXPECT_TRUE(log_.empty());
}

// The expected adapter text is split before enp3s0 because a hexadecimal escape takes in as many
// hex digits as follow; joined up, the e would become part of the last escape.
INSTANTIATE_TEST_SUITE_P(
    All, LinkTextTest,
    ::testing::Values(
        LinkCase{"SendCardOnPl2303", 0, "/dev/ttyUSB0", u"", "Sending card mode", false, "", "PL2303"},
        LinkCase{"VideoProcessorOnCp210x", 2, "/dev/ttyUSB3", u"", "Sending card mode", false, "", "CP210X"},
        LinkCase{"SendCardOnAnotherPort", 0, "/dev/ttyS0", u"", "Sending card mode", false, "", ""},
        LinkCase{"NoPortMatchesNoAdapter", 0, "", u"", "Sending card mode", false, "", ""},
        LinkCase{"GigabitAdapter", 1, "", u"enp3s0",
                 "GigE modeNetword ID\xEF\xBC\x9A"
                 "enp3s0",
                 true, "enp3s0", ""},
        LinkCase{"UnknownMode", 7, "", u"", "", false, "old", ""}),
    [](const ::testing::TestParamInfo<LinkCase>& info) { return info.param.name; });

}  // namespace
}  // namespace kav::foundation
