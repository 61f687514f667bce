// The frame window's logic and the setup dialog's, driven headless through a recording view.
#include "capture-sender/core/frame_presenter.h"

#include <gtest/gtest.h>

#include "capture-sender/core/setup_presenter.h"
#include "platform/win/ini_file.h"
#include "testing/temp_program_folder.h"

namespace kav::fencel {
namespace {

// Keeps the last value given by the presenter and counts the calls whose mere occurrence matters.
// The fields are public, so a test can also set geometry or display directly, as a user's drag or
// another monitor would.
class RecordingView final : public FrameView {
  public:
    FrameRect Geometry() const override { return geometry; }
    // Counts even when the rectangle is unchanged, so a test can show that no move was asked for
    // at all.
    void SetGeometry(const FrameRect& frame) override {
        geometry = frame;
        ++moves;
    }
    FrameRect DisplayRect() const override { return display; }
    void SetFrameVisible(bool v) override { visible = v; }
    void SetTopMost(bool t) override { topMost = t; }
    void Redraw() override { ++redraws; }
    void ShowMenuState(const FrameMenuState& m) override { menu = m; }
    void Retranslate() override { ++translations; }
    void ShowError(const std::string& text) override { errors.push_back(text); }
    void CloseProgram() override { closed = true; }

    FrameRect display{0, 0, 1920, 1080};
    FrameRect geometry;
    int moves = 0;
    bool visible = true;
    bool topMost = false;
    int redraws = 0;
    FrameMenuState menu;
    int translations = 0;
    std::vector<std::string> errors;
    bool closed = false;
};

// A screen and an output that do nothing; the thread's own behaviour is tested apart.
class NullScreen final : public ScreenReader {
  public:
    // Reports success and leaves the buffer untouched, since these tests look at the presenter's
    // state and not at pixels.
    bool Read(const common::GrabRect&, std::span<std::uint8_t>) override { return true; }
};
// Remembers the size of the latest Plan call and hands it to the log only on destruction. One
// output therefore gives one log entry, and that entry also proves that the output was released.
class CountingOutput final : public RowOutput {
  public:
    explicit CountingOutput(std::shared_ptr<std::vector<std::string>> log) : log_(std::move(log)) {}
    void Plan(int w, int h) override { plan = std::to_string(w) + "x" + std::to_string(h); }
    bool Send(std::span<const std::uint8_t>) override { return true; }
    void FreePlan() override {}
    std::string plan;
    ~CountingOutput() override { log_->push_back(plan); }

  private:
    // Shared with the fixture because the text must still be readable after the output is gone.
    std::shared_ptr<std::vector<std::string>> log_;
};

class FramePresenterTest : public ::testing::Test {
  protected:
    // Builds the presenter's surroundings from a list of device names. Two of the callbacks hold
    // the fixture's this pointer, so a presenter must not outlive the fixture; the tests keep
    // theirs as locals.
    FrameServices Services(std::vector<std::string> adapters) {
        FrameServices services;
        services.settingsFile = dir_ / "lockconfig.ini";
        services.listAdapters = [adapters] {
            AdapterLists lists;
            for (const auto& a : adapters) {
                // The two lists run in parallel, so one index picks both names. The display name
                // carries a suffix to make it plain which of the two reaches openOutput.
                lists.displayNames.push_back(a + " card");
                lists.deviceNames.push_back(a);
            }
            return lists;
        };
        services.devices.openScreen = [] { return std::make_unique<NullScreen>(); };
        services.devices.openOutput = [this](const std::string& adapter) -> std::unique_ptr<RowOutput> {
            // Logged before the outcome is decided, so a refused attempt is recorded as well.
            adaptersOpened_->push_back(adapter);
            // Read at the time of the call, so a test can change the flag after the presenter has
            // been built.
            if (!outputOpens_) return nullptr;
            return std::make_unique<CountingOutput>(plans_);
        };
        services.selectCatalogue = [this](std::string_view code) { catalogues_.emplace_back(code); };
        // Dutch is not among the languages offered, which makes the automatic choice fall back to
        // English unless a caller's language is given.
        services.systemLocale = "nl_NL.UTF-8";
        return services;
    }
    // Settings that place the frame at `frame`.
    void WriteFramePlace(const FrameRect& frame) {
        kav::testing::WriteFileText(
            dir_ / "lockconfig.ini",
            "[show]\nLeft=" + std::to_string(frame.left) + "\nTop=" + std::to_string(frame.top) +
                "\nWidth=" + std::to_string(frame.width) + "\nHeight=" + std::to_string(frame.height) + "\n");
    }

    kav::testing::TempDir dir_;
    RecordingView view_;
    bool outputOpens_ = true;  // false: the adapter cannot be opened for sending
    std::vector<std::string> catalogues_;
    std::shared_ptr<std::vector<std::string>> adaptersOpened_ = std::make_shared<std::vector<std::string>>();
    std::shared_ptr<std::vector<std::string>> plans_ = std::make_shared<std::vector<std::string>>();
};

TEST_F(FramePresenterTest, CreationPlacesTheFrameFromTheSettingsAndSetsTheMenu) {
    kav::testing::WriteFileText(dir_ / "lockconfig.ini", "[show]\nLeft=30\nTop=40\nWidth=320\nHeight=200\n");
    FramePresenter presenter(view_, Services({"eth0"}));
    // The constructor alone places nothing; FormCreate reads the settings and passes the result to
    // the view, so the tests call it before anything else on the presenter.
    presenter.FormCreate();
    EXPECT_EQ(view_.geometry, (FrameRect{30, 40, 320, 200}));
    EXPECT_EQ(presenter.showinfo(), "X:30/Y:40/W:320/H:200");
    EXPECT_EQ(view_.menu[MenuItem::ShowFrame], (MenuItemState{false, true, true}));
    EXPECT_EQ(view_.menu[MenuItem::ShowText], (MenuItemState{false, true, true}));
    EXPECT_FALSE(view_.menu[MenuItem::StopCapture].enabled);
    EXPECT_TRUE(view_.menu[MenuItem::StartCapture].enabled);
}

TEST_F(FramePresenterTest, AutomaticLanguageOfAnUnlistedSystemLanguageIsEnglish) {
    FramePresenter presenter(view_, Services({}));
    presenter.FormCreate();
    presenter.FormShow();
    // languageId() gives the language in use, not the stored 0 for automatic. The tick likewise
    // goes to entry 1 and not to entry 0.
    EXPECT_EQ(presenter.languageId(), 1);
    EXPECT_TRUE(view_.menu.languageChecked[1]);
    EXPECT_FALSE(view_.menu.languageChecked[0]);
    EXPECT_EQ(catalogues_.back(), "en");

    presenter.L_LanguageClick(10);
    EXPECT_EQ(catalogues_.back(), "de");
    EXPECT_TRUE(view_.menu.languageChecked[10]);
    EXPECT_FALSE(view_.menu.languageChecked[1]);
    // The click is saved at once, without FormDestroy. The fallback -1 would show up if the key
    // had not been written.
    EXPECT_EQ(win::IniFile(dir_ / "lockconfig.ini").ReadInteger("show", "LanguageId", -1), 10);
    // Going back to automatic works out the language afresh: 0 becomes 1 again, although German
    // was active just before.
    presenter.L_LanguageClick(0);
    EXPECT_EQ(presenter.languageId(), 1);
    EXPECT_FALSE(view_.menu.languageChecked[0]);
}

// Started by the player in a language, a program whose own setting is "Automatic" (as on first use)
// speaks the player's language whatever the system's locale; a language chosen in its own menu wins.
TEST_F(FramePresenterTest, AutomaticLanguageFollowsThePlayersLanguage) {
    struct Case {
        const char* settings;
        int callerLanguageId;
        int shown;
        const char* catalogue;
    };
    // The stored language is looked at first, then the caller's, then the locale. With 0 stored
    // and caller 7 the result is 7; with 10 stored and caller 2 it stays 10; with both 0 the
    // locale decides and gives 1.
    const Case cases[] = {
        {"[show]\nLanguageId=0\n", 2, 2, "zh_cn"},
        {"[show]\nLanguageId=0\n", 7, 7, "ru"},
        {"", 2, 2, "zh_cn"},                       // no settings file yet
        {"[show]\nLanguageId=0\n", 0, 1, "en"},    // not started by the player: the locale's
        {"[show]\nLanguageId=10\n", 2, 10, "de"},  // chosen in its own menu
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.settings) + " caller " + std::to_string(c.callerLanguageId));
        // The rounds share one folder, so the previous round's file has to go, or the case without
        // a file would read old settings. Removing a file that does not exist is not an error,
        // which covers the first round.
        std::filesystem::remove(dir_ / "lockconfig.ini");
        if (*c.settings != '\0') kav::testing::WriteFileText(dir_ / "lockconfig.ini", c.settings);
        FrameServices services = Services({});
        services.callerLanguageId = c.callerLanguageId;
        FramePresenter presenter(view_, std::move(services));
        presenter.FormCreate();
        presenter.FormShow();
        EXPECT_EQ(presenter.languageId(), c.shown);
        EXPECT_TRUE(view_.menu.languageChecked[static_cast<std::size_t>(c.shown)]);
        // The list grows over the rounds, so only its last entry belongs to this one.
        EXPECT_EQ(catalogues_.back(), c.catalogue);
    }
}

TEST_F(FramePresenterTest, StartWithoutAnAdapterDoesNothing) {
    FramePresenter presenter(view_, Services({}));
    presenter.FormCreate();
    // A copy, because the view's own menu would be overwritten by an update and then compare equal
    // to itself.
    const FrameMenuState before = view_.menu;
    presenter.f1Click();
    EXPECT_FALSE(presenter.playcap());
    EXPECT_TRUE(view_.visible);
    EXPECT_EQ(view_.menu.items, before.items);
    // The start has to give up before it tries to open an output, not after a failed attempt.
    EXPECT_TRUE(adaptersOpened_->empty());
}

TEST_F(FramePresenterTest, StartAndStopCaptureTheFrameAtTheLedSize) {
    // Adapter counts from 0, so 1 means eth1. ScreenWidth and ScreenHeight are left out, so with
    // Zoom on the LED size is the default 512 by 384 and not the frame's 256 by 192.
    kav::testing::WriteFileText(dir_ / "lockconfig.ini",
                                "[show]\nLeft=5\nTop=6\nWidth=256\nHeight=192\nAdapter=1\nZoom=1\n");
    FramePresenter presenter(view_, Services({"eth0", "eth1"}));
    presenter.FormCreate();
    presenter.f1Click();
    EXPECT_TRUE(presenter.playcap());
    EXPECT_FALSE(view_.visible);
    EXPECT_FALSE(view_.menu[MenuItem::StartCapture].enabled);
    EXPECT_TRUE(view_.menu[MenuItem::StopCapture].enabled);
    EXPECT_FALSE(view_.menu[MenuItem::Setup].visible);
    EXPECT_FALSE(view_.menu[MenuItem::TopMost].visible);
    // The stop must have released the output by the time it returns: the plan is logged in the
    // output's destructor and is checked a few lines further on without waiting.
    presenter.N4Click();
    EXPECT_FALSE(presenter.playcap());
    EXPECT_TRUE(view_.visible);
    EXPECT_TRUE(view_.menu[MenuItem::Setup].visible);
    EXPECT_TRUE(view_.menu[MenuItem::TopMost].visible);
    EXPECT_FALSE(view_.menu[MenuItem::ShowFrame].visible);
    EXPECT_EQ(*adaptersOpened_, (std::vector<std::string>{"eth1"}));
    EXPECT_EQ(*plans_, (std::vector<std::string>{"512x384"}));

    // Without "Scale" the LED size is the frame's.
    presenter.values().zoom = false;
    presenter.f1Click();
    presenter.N4Click();
    EXPECT_EQ(plans_->back(), "256x192");
}

// An adapter that cannot be opened for sending (no right to send raw frames, or the card is gone):
// the operator is told which card and why, and the frame stays as it was instead of hiding while
// nothing is sent.
TEST_F(FramePresenterTest, StartOnAnAdapterThatCannotSendSaysSoAndStaysIdle) {
    outputOpens_ = false;
    FramePresenter presenter(view_, Services({"eth0", "eth1"}));
    presenter.FormCreate();
    // Chooses the second card, so the error text has to name eth1 and not simply the first in the
    // list.
    presenter.values().adapter = 1;
    presenter.f1Click();
    // The attempt was made and refused, which separates this case from a start with no adapter,
    // where nothing is opened.
    EXPECT_EQ(*adaptersOpened_, std::vector<std::string>{"eth1"});
    EXPECT_FALSE(presenter.playcap());
    EXPECT_TRUE(view_.visible);
    EXPECT_TRUE(view_.menu[MenuItem::StartCapture].enabled);
    EXPECT_FALSE(view_.menu[MenuItem::StopCapture].enabled);
    EXPECT_TRUE(view_.menu[MenuItem::Setup].visible);
    // An ASSERT, because the next line indexes the list and must not run when it is empty.
    ASSERT_EQ(view_.errors.size(), 1u);
    EXPECT_EQ(view_.errors[0], std::string(kAdapterNotOpened) + " eth1\n" + std::string(kRawSendingRights));

    // Once the card can send, the same item starts the capture.
    outputOpens_ = true;
    presenter.f1Click();
    EXPECT_TRUE(presenter.playcap());
    EXPECT_FALSE(view_.visible);
    presenter.N4Click();
    // Still the one message from the refused start: a successful start and a stop add none.
    EXPECT_EQ(view_.errors.size(), 1u);
}

// Stopping makes the frame visible again. If the automatic start ran at later showings too, it
// could undo the operator's own stop.
TEST_F(FramePresenterTest, AutoStartOnlyAtTheFirstShowing) {
    kav::testing::WriteFileText(dir_ / "lockconfig.ini", "[show]\nAuto=1\n");
    FramePresenter presenter(view_, Services({"eth0"}));
    presenter.FormCreate();
    presenter.ShowingChanged();
    EXPECT_TRUE(presenter.playcap());
    presenter.N4Click();
    presenter.ShowingChanged();
    EXPECT_FALSE(presenter.playcap());
}

TEST_F(FramePresenterTest, ExitStopsAndTheDestroyWritesTheDefaults) {
    FramePresenter presenter(view_, Services({"eth0"}));
    presenter.FormCreate();
    presenter.f1Click();
    // Exit ends the running capture as well as closing. The recording view only notes the request
    // to close, so the test has to call FormDestroy itself.
    presenter.t2Click();
    EXPECT_TRUE(view_.closed);
    EXPECT_FALSE(presenter.playcap());
    presenter.FormDestroy();
    const win::IniFile ini(dir_ / "lockconfig.ini");
    // No settings file existed before, so these values can only have been written by the
    // presenter. The text form is checked because colours are stored by name and switches as 0 or
    // 1.
    EXPECT_EQ(ini.ReadString("show", "Width", ""), "400");
    EXPECT_EQ(ini.ReadString("show", "linecolor1", ""), "clBlack");
    EXPECT_EQ(ini.ReadString("show", "linecolor2", ""), "clRed");
    EXPECT_EQ(ini.ReadString("show", "ScreenWidth", ""), "512");
    EXPECT_EQ(ini.ReadString("show", "Auto", ""), "0");
}

TEST_F(FramePresenterTest, UnwritableSettingsShowTheErrorAndGoOn) {
    FrameServices services = Services({});
    // A folder where the file should be: the file cannot be written.
    std::filesystem::create_directories(dir_ / "taken" / "lockconfig.ini");
    services.settingsFile = dir_ / "taken" / "lockconfig.ini";
    FramePresenter presenter(view_, std::move(services));
    // Creation copes with the unusable path and goes on with defaults. The single error expected
    // below comes from the save, so creation itself must not report one.
    presenter.FormCreate();
    EXPECT_FALSE(presenter.saveSetupValue());
    EXPECT_EQ(view_.errors, (std::vector<std::string>{std::string(kSaveSettingsError)}));
}

// Ended by a signal (how the program is stopped where it has no tray icon), it ends without waiting
// for anyone to close an error box: the failure to write goes to standard error.
TEST_F(FramePresenterTest, EndingOnASignalReportsUnwritableSettingsOnStandardError) {
    FrameServices services = Services({"eth0"});
    std::filesystem::create_directories(dir_ / "taken" / "lockconfig.ini");
    services.settingsFile = dir_ / "taken" / "lockconfig.ini";
    FramePresenter presenter(view_, std::move(services));
    presenter.FormCreate();
    // A capture is running when the signal comes, so the test also shows that it is stopped on
    // this path.
    presenter.f1Click();
    ::testing::internal::CaptureStderr();
    presenter.EndOnSignal();
    // Called after EndOnSignal, as in a real ending, and before the captured text is fetched, so a
    // report from either call is caught.
    presenter.FormDestroy();
    const std::string stderrText = ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(view_.closed);
    EXPECT_FALSE(presenter.playcap());
    EXPECT_TRUE(view_.errors.empty());
    EXPECT_NE(stderrText.find(std::string(kSaveSettingsError)), std::string::npos) << stderrText;
    // The path is part of the report, since with no dialog on screen it is what tells the operator
    // which file failed.
    EXPECT_NE(stderrText.find((dir_ / "taken" / "lockconfig.ini").string()), std::string::npos) << stderrText;
}

TEST_F(FramePresenterTest, MoveEndKeepsTheFrameOnTheDisplay) {
    FramePresenter presenter(view_, Services({}));
    presenter.FormCreate();
    // Set directly, as a drag by the user would, so the presenter learns of the new place only
    // through MoveSizeEnded. The right edge would be at 1800 + 400 = 2200, so x becomes 1920 - 400
    // = 1520, and y rises from -30 to 0.
    view_.geometry = {1800, -30, 400, 300};
    presenter.MoveSizeEnded();
    EXPECT_EQ(view_.geometry, (FrameRect{1520, 0, 400, 300}));
    EXPECT_EQ(presenter.showinfo(), "X:1520/Y:0/W:400/H:300");
}

// A frame beyond the display's edge captures nothing: from the saved settings or from the setup edits
// (whose ranges are not the display's) it comes back onto the 1920 x 1080 display, is saved there and
// its text says where it is.
TEST_F(FramePresenterTest, FrameFromTheSettingsOrTheSetupEditsStaysOnTheDisplay) {
    struct Case {
        const char* what;
        FrameRect asked;
        FrameRect kept;
    };
    // In the third case the corner itself is at the display's far corner, so both axes are
    // corrected: 1920 - 320 = 1600 and 1080 - 200 = 880. The last case guards against moving a
    // frame that already fits.
    const Case cases[] = {
        {"right edge beyond", {1800, 40, 400, 300}, {1520, 40, 400, 300}},
        {"bottom edge beyond", {30, 1000, 400, 300}, {30, 780, 400, 300}},
        {"both beyond", {1920, 1080, 320, 200}, {1600, 880, 320, 200}},
        {"inside", {30, 40, 320, 200}, {30, 40, 320, 200}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string kept = "X:" + std::to_string(c.kept.left) + "/Y:" + std::to_string(c.kept.top) +
                                 "/W:" + std::to_string(c.kept.width) + "/H:" + std::to_string(c.kept.height);
        WriteFramePlace(c.asked);
        FramePresenter fromSettings(view_, Services({"eth0"}));
        fromSettings.FormCreate();
        EXPECT_EQ(view_.geometry, c.kept) << "created from the settings";
        EXPECT_EQ(fromSettings.showinfo(), kept);

        // The second half starts from a frame at the origin, so the corrected place can only come
        // from the edits and not from the file used above.
        kav::testing::WriteFileText(dir_ / "lockconfig.ini", "[show]\nLeft=0\nTop=0\n");
        FramePresenter fromSetup(view_, Services({"eth0"}));
        fromSetup.FormCreate();
        SetupPresenter setup(fromSetup);
        setup.FormShow();
        // The size goes in before the position, because the furthest allowed place depends on it.
        // With the default width of 400 the limit for x is 1520, while the 320 wide case has to
        // reach 1600.
        setup.SpinEdit3Change(c.asked.width);
        setup.SpinEdit4Change(c.asked.height);
        setup.SpinEdit1Change(c.asked.left);
        setup.SpinEdit2Change(c.asked.top);
        setup.FormClose();
        EXPECT_EQ(view_.geometry, c.kept) << "closed from the setup edits";
        EXPECT_EQ(fromSetup.showinfo(), kept);
        // Read back from the file, because a correction made only on screen would leave the
        // position that was asked for in the settings.
        const FencelSettings written = ReadSettings(dir_ / "lockconfig.ini");
        EXPECT_EQ((FrameRect{written.left, written.top, written.width, written.height}), c.kept);
    }
}

// The position and size edits reach as far as the display: on a display larger than 1920 x 1080 a
// frame beyond x 1920 or y 1080 is shown where it is and stays there when the dialog closes unchanged;
// on a smaller one the edits end at its size.
TEST_F(FramePresenterTest, SetupEditsReachToTheDisplaysSize) {
    struct Case {
        FrameRect display;
        FrameRect frame;
        SetupLimits limits;
    };
    // The frames fit their displays, some exactly: 880 + 400 = 1280 and 500 + 300 = 800. A limit
    // one pixel too small would therefore show. A display of size zero gives the limits 1920 and
    // 1080.
    const Case cases[] = {
        {{0, 0, 2560, 1440}, {2000, 1100, 400, 300}, {2560, 1440}},
        {{0, 0, 3840, 2160}, {0, 0, 3840, 2160}, {3840, 2160}},
        {{0, 0, 1280, 800}, {880, 500, 400, 300}, {1280, 800}},
        {{0, 0, 0, 0}, {30, 40, 320, 200}, {1920, 1080}},  // no display known
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.display.width) + "x" + std::to_string(c.display.height));
        // Must be set before FormCreate, which already fits the frame to the display; with the
        // previous round's size the frame could be moved before the dialog opens.
        view_.display = c.display;
        WriteFramePlace(c.frame);
        FramePresenter presenter(view_, Services({"eth0"}));
        presenter.FormCreate();
        SetupPresenter setup(presenter);
        EXPECT_EQ(setup.Limits(), c.limits);
        // The shown values are compared before closing, because an edit cut off at too small a
        // limit would be written back by FormClose and move the frame.
        const SetupValues shown = setup.FormShow();
        EXPECT_EQ((FrameRect{shown.x, shown.y, shown.width, shown.height}), c.frame);
        setup.FormClose();
        EXPECT_EQ(view_.geometry, c.frame) << "closed unchanged, the frame stays";
        const FencelSettings written = ReadSettings(dir_ / "lockconfig.ini");
        EXPECT_EQ((FrameRect{written.left, written.top, written.width, written.height}), c.frame);
    }
}

TEST_F(FramePresenterTest, SetupLoadsWithoutMovingAndClosesIntoTheSettings) {
    FramePresenter presenter(view_, Services({"eth0", "eth1"}));
    presenter.FormCreate();
    SetupPresenter setup(presenter);
    // Filling the edits could itself set off their change handlers, so the counter is compared and
    // not just the position, which might end up the same.
    const int movesBefore = view_.moves;
    const SetupValues shown = setup.FormShow();
    EXPECT_EQ(view_.moves, movesBefore);
    EXPECT_EQ(shown.width, 400);
    // The stored LED width is 512, but while Scale is off the dialog shows the frame's 400 and
    // keeps these edits disabled.
    EXPECT_EQ(shown.screenWidth, 400) << "without Scale the LED edits show the frame size";
    EXPECT_FALSE(setup.ScreenSizeEnabled());
    EXPECT_TRUE(setup.AdapterListEnabled());

    setup.SpinEdit1Change(100);
    EXPECT_EQ(view_.geometry.left, 100) << "the X edit moves the frame at once";
    const int redraws = view_.redraws;
    // Unlike the position, a colour is held by the dialog until FormClose, so neither the settings
    // nor the redraw count may change yet.
    setup.RzColorEdit1Change(0xFF0000);
    EXPECT_EQ(presenter.values().outerColor, kColorBlack) << "colours show when the dialog closes";
    EXPECT_EQ(view_.redraws, redraws);
    // Scale is switched on before the LED width is edited, because that edit is open to the user
    // only then. The 640 must then be saved and not replaced by the frame's width.
    setup.CheckBox1Click(true);
    EXPECT_TRUE(setup.ScreenSizeEnabled());
    setup.SpinEdit5Change(640);
    setup.ComboBox1Change(1);
    setup.FormClose();
    EXPECT_EQ(presenter.values().outerColor, 0xFF0000u);
    // The file is read anew, which shows that closing saves both kinds of edit: the position
    // applied at once and the colour held back until now.
    const FencelSettings written = ReadSettings(dir_ / "lockconfig.ini");
    EXPECT_EQ(written.left, 100);
    EXPECT_TRUE(written.zoom);
    EXPECT_EQ(written.screenWidth, 640);
    EXPECT_EQ(written.adapter, 1);
    EXPECT_EQ(written.outerColor, 0xFF0000u);
}

}  // namespace
}  // namespace kav::fencel
