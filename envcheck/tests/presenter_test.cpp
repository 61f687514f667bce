/*
 * Runs the presenter on made-up readings and compares the rows, explanations, pages and button
 * replies it would hand to a dialog. Readings come in through a function, so a test changes the
 * fixture's data and then calls RunTest or PressButton to have them taken again. Catalogs supply
 * the texts, and a text without a translation stays as its English key. The last tests follow an
 * id or locale string to a language code and on to a catalog.
 */
#include "envcheck/presenter/env_presenter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "envcheck/presenter/language.h"
#include "envcheck/tests/sample_readings.h"

namespace kav::envcheck {
namespace {

// A presenter over readings that a test can change between reads.
struct Fixture {
    // The reader returns whatever readings holds at the time of the call, which is how a test
    // plays a change on the machine. It captures this, so the presenter in a copied or moved
    // Fixture could still read the first object; build it in place.
    explicit Fixture(EnvironmentReadings r, kav::common::MoCatalog catalog = {})
        : readings(std::move(r)), presenter([this] { return readings; }, std::move(catalog)) {}
    // Declared before presenter so that it is already constructed when the presenter receives its
    // reader.
    EnvironmentReadings readings;
    EnvironmentPresenter presenter;
};

// A little-endian catalog with the one text `key` translated as `value`, in the layout msgfmt writes.
kav::common::MoCatalog OneTextCatalog(const std::string& key, const std::string& value) {
    std::vector<uint8_t> bytes;
    // Appends the low 32 bits of v, least significant byte first, so 44 becomes 2c 00 00 00.
    const auto word = [&bytes](std::size_t v) {
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<uint8_t>((v >> (8 * i)) & 0xff));
    };
    // Seven header words take 28 bytes and the two length-and-offset pairs 8 each: 28 + 8 + 8 =
    // 44, where the string bytes start. The 28 and 36 in the header are where the pairs for the
    // key and the value begin.
    const std::size_t strings = 44;
    for (std::size_t v : {std::size_t{0x950412de}, std::size_t{0}, std::size_t{1}, std::size_t{28},
                          std::size_t{36}, std::size_t{0}, strings})
        word(v);
    word(key.size());
    word(strings);
    word(value.size());
    // The value follows the key and its closing zero. For the 16-byte key "environment test" that
    // is 44 + 16 + 1 = 61; the lengths written here leave the zero out.
    word(strings + key.size() + 1);
    for (const std::string& text : {key, value}) {
        bytes.insert(bytes.end(), text.begin(), text.end());
        bytes.push_back(0);
    }
    // value() throws when Parse gives no catalog, so a mistake in the offsets fails the test at
    // once.
    return kav::common::MoCatalog::Parse(bytes).value();
}

TEST(Presenter, TwelveRowsWithCaptionsValuesStatesAndButtons) {
    Fixture f(testing::SampleReadings());
    f.presenter.RunTest();
    const auto& rows = f.presenter.Rows();
    // Stops on a wrong count, because the loop below uses the row index on the twelve-entry table
    // as well.
    ASSERT_EQ(rows.size(), 12u);
    struct Expected {
        const char* caption;
        std::string value;
        CheckState state;
        bool button;
        const char* buttonCaption;
        bool buttonVisible;
    };
    // A passed install row keeps its button and caption and only hides the button. The firewall
    // caption names the action on offer, the opposite of the state: "already start" goes with
    // "close".
    const Expected expected[] = {
        {"Operating System", "Debian GNU/Linux 12 (bookworm) x86_64  6.1.0-18-amd64", CheckState::Passed,
         false, "", false},
        {"CPU", "Intel(R) Core(TM) i5-8500 CPU @ 3.00GHz 6核", CheckState::Passed, false, "", false},
        {"System IP", "192.168.1.20", CheckState::Passed, false, "", false},
        {"WinPcap tool", "already install", CheckState::Passed, true, "install", false},
        {"Serial driver", "not install", CheckState::Failed, true, "install", true},
        {"Compatibility Pack", "already install", CheckState::Passed, true, "install", false},
        {"PPTView player", "not install", CheckState::Failed, true, "install", true},
        {"firewall", "already start", CheckState::Passed, true, "close", true},
        {"Physical Memory", "4.00 GB", CheckState::Passed, false, "", false},
        {"audio driver", "already install", CheckState::Passed, false, "", false},
        {"network card", "regular", CheckState::Passed, false, "", false},
        {"DirectX", "DRM i915", CheckState::Passed, false, "", false},
    };
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rows[i].caption, expected[i].caption);
        EXPECT_EQ(rows[i].value, expected[i].value);
        EXPECT_EQ(rows[i].state, expected[i].state);
        EXPECT_EQ(rows[i].button.exists, expected[i].button);
        EXPECT_EQ(rows[i].button.caption, expected[i].buttonCaption);
        EXPECT_EQ(rows[i].button.visible, expected[i].buttonVisible);
    }
    EXPECT_EQ(f.presenter.Hint(), std::vector<std::string>{"click one line show dital!"});
}

TEST(Presenter, WeakMachineGradesAndTheOtherNetworkAndGraphicsTexts) {
    auto r = testing::SampleReadings();
    r.processor = {"", 1, 1.49};
    // One below the 1019 limit for Warning; 1018 / 1024 is 0.994 and prints as 0.99 GB.
    r.memoryMB = 1018;
    r.waveOutputs = 0;
    r.internetConnected = false;
    r.graphicsVersion.reset();
    // An unknown state is shown like a firewall that is off: "already close" with a start button.
    r.firewallState = kFirewallUnknown;
    Fixture f(r);
    f.presenter.RunTest();
    const auto& rows = f.presenter.Rows();
    EXPECT_EQ(rows[kRowCpu].value, "1 CPU @ 1.49");
    EXPECT_EQ(rows[kRowCpu].state, CheckState::Warning);
    EXPECT_EQ(rows[kRowPhysicalMemory].value, "0.99 GB");
    EXPECT_EQ(rows[kRowPhysicalMemory].state, CheckState::Failed);
    EXPECT_EQ(rows[kRowAudioDriver].value, "not install");
    EXPECT_EQ(rows[kRowAudioDriver].state, CheckState::Failed);
    EXPECT_EQ(rows[kRowNetworkCard].value, "abnormal");
    EXPECT_EQ(rows[kRowNetworkCard].state, CheckState::Warning);
    EXPECT_EQ(rows[kRowGraphics].value, "abnormal");
    EXPECT_EQ(rows[kRowGraphics].state, CheckState::Warning);
    EXPECT_EQ(rows[kRowFirewall].value, "already close");
    EXPECT_EQ(rows[kRowFirewall].button.caption, "start");
    EXPECT_TRUE(rows[kRowFirewall].button.visible) << "the firewall row always has its button";

    // The connection is still down from above, so this also shows that a missing card outranks a
    // missing connection: Failed in place of Warning.
    f.readings.networkCards.clear();
    f.presenter.RunTest();
    EXPECT_EQ(f.presenter.Rows()[kRowNetworkCard].value, "no network card");
    EXPECT_EQ(f.presenter.Rows()[kRowNetworkCard].state, CheckState::Failed);
}

TEST(Presenter, ExplanationLinesOfEachRow) {
    Fixture f(testing::SampleReadings());
    f.presenter.RunTest();
    using Lines = std::vector<std::string>;
    // Caption and value are joined without a separator, so spacing has to come from the texts
    // themselves.
    EXPECT_EQ(f.presenter.Explanation(0),
              Lines{"Operating SystemDebian GNU/Linux 12 (bookworm) x86_64  6.1.0-18-amd64"});
    EXPECT_EQ(f.presenter.Explanation(1),
              (Lines{"Current system configurationIntel(R) Core(TM) i5-8500 CPU @ 3.00GHz 6核", "",
                     "Standard configuration：1CPU number：1,CPU rate：2.00GHz",
                     "         2、CPU number：2,CPU rate：1.50GHz", "",
                     "Minimum configurationmonokaryon，CPU rate：1.00GHz"}));
    EXPECT_EQ(f.presenter.Explanation(2), Lines{"System IP192.168.1.20"});
    EXPECT_EQ(f.presenter.Explanation(3), Lines{"WinPcap toolalready install"});
    EXPECT_EQ(f.presenter.Explanation(4), Lines{"Serial drivernot install"});
    // This line names the state, not the button: it says start while the firewall is on and the
    // button offers close.
    EXPECT_EQ(f.presenter.Explanation(7), Lines{"firewallstart"});
    EXPECT_EQ(f.presenter.Explanation(8), (Lines{"Current system configuration：Physical Memory：4.00 GB", "",
                                                 "Standard configuration：Physical Memory：2.00GB", "",
                                                 "Minimum configuration：Physical Memory：1.00GB"}));
    EXPECT_EQ(f.presenter.Explanation(9), Lines{"audio driveralready install"});
    EXPECT_EQ(f.presenter.Explanation(10), (Lines{"NIC：", "eth0 (e1000e)", "wlan0 (iwlwifi)"}));
    // The graphics row has no explanation, and the indexes 12 and -1, just outside the rows, give
    // an empty list too instead of failing.
    EXPECT_TRUE(f.presenter.Explanation(11).empty());
    EXPECT_TRUE(f.presenter.Explanation(12).empty());
    EXPECT_TRUE(f.presenter.Explanation(-1).empty());

    f.readings.internetConnected = false;
    f.presenter.RunTest();
    EXPECT_EQ(f.presenter.Explanation(10), Lines{"Network anomaly，check network"});
    f.readings.networkCards.clear();
    f.readings.firewallState = 0;
    f.presenter.RunTest();
    EXPECT_EQ(f.presenter.Explanation(10), Lines{"no network card，installnetwork card"});
    EXPECT_EQ(f.presenter.Explanation(7), Lines{"firewallclose"});
}

TEST(Presenter, InformationPagesInTheirOrder) {
    Fixture f(testing::SampleReadings());
    f.presenter.RunTest();
    const auto system = f.presenter.SystemPage();
    ASSERT_EQ(system.size(), 13u);
    EXPECT_EQ(system[1].caption, "PC Name");
    EXPECT_EQ(system[1].value, "studio-pc");
    EXPECT_EQ(system[6].caption, "BIOS");
    EXPECT_EQ(system[6].value, "AMI F12");
    const auto display = f.presenter.DisplayPage();
    ASSERT_EQ(display.size(), 15u);
    EXPECT_EQ(display[6].caption, "Monitor");
    EXPECT_EQ(display[6].value, "DELL U2415");
    const auto sound = f.presenter.SoundPage();
    ASSERT_EQ(sound.size(), 10u);
    EXPECT_EQ(sound[0].value, "HDA Intel PCH");
    EXPECT_EQ(sound[5].caption, "Default Device");
    EXPECT_EQ(sound[5].value, "Yes");
}

TEST(Presenter, AnInstallButtonGivesGuidanceUntilTheItemIsThereAndRunsNothing) {
    Fixture f(testing::SampleReadings());
    f.presenter.RunTest();
    // The reading still says the player is missing, so the press answers with guidance whose last
    // line is the command, and the row stays as it was.
    auto lines = f.presenter.PressButton(kRowPresentationPlayer);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "This program changes nothing on the system.");
    EXPECT_EQ(lines[2], "sudo apt-get install libreoffice-impress");
    EXPECT_EQ(f.presenter.Rows()[kRowPresentationPlayer].value, "not install");
    EXPECT_TRUE(f.presenter.Rows()[kRowPresentationPlayer].button.visible);

    lines = f.presenter.PressButton(kRowSerialDriver);
    EXPECT_EQ(lines.back(), "sudo modprobe cp210x pl2303");

    f.readings.presentationPlayer = true;  // the operator ran the command
    // PressButton reads again by itself, so no RunTest is needed to notice the player; the reply
    // is then the row's explanation and the button is hidden.
    lines = f.presenter.PressButton(kRowPresentationPlayer);
    EXPECT_EQ(lines, std::vector<std::string>{"PPTView playeralready install"});
    const auto& row = f.presenter.Rows()[kRowPresentationPlayer];
    EXPECT_EQ(row.value, "already install");
    EXPECT_EQ(row.state, CheckState::Passed);
    EXPECT_FALSE(row.button.visible);
    EXPECT_TRUE(f.presenter.PressButton(kRowCpu).empty()) << "rows without a button do nothing";
}

TEST(Presenter, FirewallButtonNamesTheCommandAndFollowsTheStateReadBack) {
    auto r = testing::SampleReadings();
    r.firewallState = 0;
    Fixture f(r);
    f.presenter.RunTest();
    ASSERT_EQ(f.presenter.Rows()[kRowFirewall].button.caption, "start");
    // Not switched yet: the caption stays "start" and the value unchanged.
    auto lines = f.presenter.PressButton(kRowFirewall);
    EXPECT_EQ(lines.back(), "sudo ufw enable");
    EXPECT_EQ(f.presenter.Rows()[kRowFirewall].button.caption, "start");
    EXPECT_EQ(f.presenter.Rows()[kRowFirewall].value, "already close");
    // Switched on outside: the row follows.
    f.readings.firewallState = 1;
    // The button still says start from the previous read, while the new reading already shows the
    // firewall on. The wish is met, so the reply is the explanation and not a command, and the
    // caption turns to close.
    lines = f.presenter.PressButton(kRowFirewall);
    EXPECT_EQ(lines, std::vector<std::string>{"firewallstart"});
    EXPECT_EQ(f.presenter.Rows()[kRowFirewall].value, "already start");
    EXPECT_EQ(f.presenter.Rows()[kRowFirewall].button.caption, "close");
    // Now close is on offer while the reading still says on, so the same state 1 leads to the
    // disable command.
    lines = f.presenter.PressButton(kRowFirewall);
    EXPECT_EQ(lines.back(), "sudo ufw disable");
    // No firewall front end at all: install it first.
    f.readings.firewallState = kFirewallUnknown;
    lines = f.presenter.PressButton(kRowFirewall);
    // Keeps size() - 2 from wrapping around to a huge index when fewer than two lines come back.
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2], "sudo apt-get install ufw");
}

TEST(Presenter, ReadsRightToLeftOnlyWhenItsTextsAreInARightToLeftScript) {
    const struct {
        const char* name;
        kav::common::MoCatalog catalog;
        bool rightToLeft;
    } cases[] = {
        {"English texts", {}, false},
        // Arabic and German carry no translations: the English texts, left to right.
        {"Arabic id without translations", LoadCatalog(LanguageCodeOf(9)), false},
        {"German id without translations", LoadCatalog(LanguageCodeOf(10)), false},
        {"simplified Chinese", LoadCatalog(LanguageCodeOf(2)), false},
        {"an Arabic catalog", OneTextCatalog("environment test", "اختبار البيئة"), true},
        {"a Hebrew catalog", OneTextCatalog("environment test", "בדיקת סביבה"), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // RunTest is not called: the direction is known from the catalog alone, and one translated
        // text is enough to turn it.
        EnvironmentPresenter presenter([] { return testing::SampleReadings(); }, c.catalog);
        EXPECT_EQ(presenter.RightToLeft(), c.rightToLeft);
    }
}

TEST(Language, IdsCodesAndTheFallbacks) {
    EXPECT_EQ(LanguageCodeOf(1), "en");
    EXPECT_EQ(LanguageCodeOf(2), "zh_cn");
    EXPECT_EQ(LanguageCodeOf(13), "vi");
    // Ids run from 1 to 13; the neighbours on either side give an empty code instead of the
    // nearest language.
    EXPECT_EQ(LanguageCodeOf(0), "");
    EXPECT_EQ(LanguageCodeOf(14), "");
    // A known id wins over both locale strings; otherwise the second argument is tried, then the
    // third. The encoding and the @ modifier are cut off, so zh_CN.UTF-8 gives zh_CN and
    // sr_RS@latin gives sr_RS.
    EXPECT_EQ(ChooseLanguage(3, "de_DE.UTF-8", "fr"), "zh_tw");
    EXPECT_EQ(ChooseLanguage(0, "zh_CN.UTF-8", "fr"), "zh_CN");
    EXPECT_EQ(ChooseLanguage(99, "sr_RS@latin", "fr"), "sr_RS");
    EXPECT_EQ(ChooseLanguage(0, "", "fr_FR"), "fr_FR");
    EXPECT_EQ(ChooseLanguage(0, "C.UTF-8", "de_DE"), "de_DE") << "the C locale names no language";
    // The resource name has the code in capitals, which lets zh_cn and zh_CN lead to the same
    // built-in catalog.
    EXPECT_EQ(CatalogResourceName("zh_cn"), "LOCALE_ZH_CN_DEFAULT");
}

TEST(Language, SimplifiedChineseCatalogIsBuiltInAndOtherLanguagesStayEnglish) {
    const auto chinese = LoadCatalog(ChooseLanguage(2, "", ""));
    EXPECT_FALSE(chinese.Empty());
    EXPECT_EQ(chinese.Translate("environment test"), "环境检测");
    EXPECT_EQ(chinese.Translate("already install"), "已安装");
    EXPECT_EQ(chinese.Translate("not install"), "未安装");
    EXPECT_EQ(chinese.Translate("start"), "开启");
    EXPECT_EQ(chinese.Translate("close"), "关闭");
    EXPECT_EQ(chinese.Translate("monokaryon"), "单核");
    EXPECT_EQ(LoadCatalog("zh_CN").Translate("start"), "开启") << "LANG spells it in capitals";
    EXPECT_TRUE(LoadCatalog(LanguageCodeOf(3)).Empty());
    // Translate hands back the key when the catalog has no entry, so an empty catalog means
    // English texts and not an error.
    EXPECT_EQ(LoadCatalog("zh_tw").Translate("start"), "start");

    Fixture f(testing::SampleReadings(), chinese);
    f.presenter.RunTest();
    EXPECT_EQ(f.presenter.Rows()[kRowPacketCapture].value, "已安装");
    EXPECT_EQ(f.presenter.Rows()[kRowCpu].caption, "CPU") << "not translated";
    EXPECT_EQ(f.presenter.Explanation(kRowFirewall), std::vector<std::string>{"防火墙开启"});
}

}  // namespace
}  // namespace kav::envcheck
