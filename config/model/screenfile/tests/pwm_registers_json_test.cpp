/*
 * Checks the chip-specific PWM register object stored in a screen's DPARA element, for the
 * register modes that a chip catalog can name. Each test loads a one-chip catalog, points the
 * environment at it and reads a screen with that chip ID, which creates the register model;
 * writing the model back shows its members and values. The model factory has to be installed
 * before a screen is read. Modes whose members survive a round trip share one parameterized test,
 * and those with computed or discarded members have their own.
 */
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include "config/model/registers/pwm_model_factory.h"
#include "config/model/screenfile/dpara_json.h"

namespace kav::cfg {
namespace {

struct ModeCase {
    int mode;
    // Listed in the order they are written, since the test compares the whole sequence and not
    // just the set of names.
    std::vector<std::string> members;
    const char* someMember;  // with its default on reading
    std::int64_t someDefault;
};

class PwmRegistersJsonTest : public ::testing::TestWithParam<ModeCase> {
  protected:
    void SetUp() override {
        InstallPwmModelFactory();
        const std::string text =
            "<Series_List><Series><ChipType Chip_ID=\"5\" Pwm_Register=\"1\" Pwm_Mode=\"" +
            std::to_string(GetParam().mode) + "\"/></Series></Series_List>";
        ASSERT_TRUE(doc.load_string(text.c_str()));
        // The node refers into doc, so the document is a fixture member and lives as long as the
        // environment.
        env.chips = doc.child("Series_List");
    }

    // A screen of the catalog's chip read from a DPARA element whose register object is `pwm`.
    std::unique_ptr<TScreen> ReadScreen(const ConfigJson& pwm) {
        auto screen = std::make_unique<TScreen>();
        // The chip ID must be set before the read, because the catalog entry found through it
        // decides which register model is created.
        screen->Chip_ID = 5;
        ConfigJson element = ConfigJson::object();
        element["Pwm_HR"] = ConfigJson::array({pwm});
        ReadDParaJson(ConfigJson::array({element}), *screen, env);
        return screen;
    }

    pugi::xml_document doc;
    TScreenListEnv env;
};

TEST_P(PwmRegistersJsonTest, MembersDefaultsAndReadBack) {
    const ModeCase& c = GetParam();
    // An empty register object still creates a model, so what is written next is the set of
    // defaults for the mode.
    auto screen = ReadScreen(ConfigJson::object());
    const TRxc_DPARA& d = screen->DPara();
    ASSERT_TRUE(d.Pwm_Register_HR);
    ASSERT_TRUE(d.Pwm_HR);
    const ConfigJson built = BuildPwmRegistersJson(*d.Pwm_HR);
    std::vector<std::string> keys;
    for (const auto& [k, v] : built.items())
        keys.push_back(k);
    EXPECT_EQ(keys, c.members);
    EXPECT_EQ(built[c.someMember], c.someDefault);

    // Every member is read into the field it is written from.
    ConfigJson zeros = built;
    // The binding refers to the stored value, so the assignment changes the object itself and
    // keeps its member order.
    for (auto& [k, v] : zeros.items())
        v = 0;
    auto back = ReadScreen(zeros);
    EXPECT_EQ(BuildPwmRegistersJson(*back->DPara().Pwm_HR), zeros);

    // The register object is written inside the screen's DPARA element.
    ConfigJson array = ConfigJson::array();
    BuildDParaJson(array, *back, env);
    ASSERT_EQ(array[0]["Pwm_HR"].size(), 1u);
    EXPECT_EQ(array[0]["Pwm_HR"][0], zeros);
}

const std::vector<std::string> kLevels = {"GClk_LevelL", "GClk_LevelH"};

// Concatenates the groups in the order given, which has to be the order in the file.
std::vector<std::string> Join(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> all;
    for (const auto& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

std::vector<std::string> Rgb(const std::string& prefix) {
    return {prefix + "_Red", prefix + "_Green", prefix + "_Blue"};
}

// These gain members end in _R, _G and _B, so Rgb, which appends full colour names, cannot build
// them.
const std::vector<std::string> kGains = {"reg1_CurrentGain_R", "reg1_CurrentGain_G", "reg1_CurrentGain_B"};
const std::vector<std::string> kResets = {"reg1_Gain_Sync", "Enable_Gain_Reset", "Gain_Reset_R",
                                          "Gain_Reset_G", "Gain_Reset_B"};

// Modes 3, 8, 10 and 17 are left out because some of their members do not read back as stored;
// PwmWriteOnlyMembersTest handles them. A switch that is on by default, such as Normal_Mode in
// mode 6, is written as -1. The last argument names each case after its mode, for example Mode12.
INSTANTIATE_TEST_SUITE_P(
    Modes, PwmRegistersJsonTest,
    ::testing::Values(
        ModeCase{1, Join({kGains, kResets, {"Reserved0"}, Rgb("reg2"), kLevels, {"Decrease"}}),
                 "reg1_CurrentGain_G", 63},
        ModeCase{2,
                 Join({kGains,
                       kResets,
                       Rgb("reg2"),
                       {"Low_Ash1", "Low_Ash2", "Enabled_Open_Circ", "Normal_Mode"},
                       kLevels,
                       {"Decrease"}}),
                 "Enabled_Open_Circ", -1},
        ModeCase{4, Join({{"reg2_bBlanking"}, Rgb("reg2"), kLevels, {"Decrease"}}), "reg2_bBlanking", 0},
        ModeCase{5, Join({Rgb("reg2"), kLevels, {"Decrease"}}), "reg2_Red", 0},
        ModeCase{
            6, Join({Rgb("reg1"), kResets, Rgb("reg2"), Rgb("reg3"), {"Normal_Mode"}, kLevels, {"Decrease"}}),
            "Normal_Mode", -1},
        ModeCase{7,
                 Join({Rgb("reg1"),
                       {"reg2_IGain_Sync"},
                       Rgb("reg2"),
                       Rgb("reg3"),
                       Rgb("reg4"),
                       {"Normal_Mode"},
                       kLevels}),
                 "reg4_Green", 0x0050},
        ModeCase{9,
                 Join({{"reg1_IGain_Sync"}, Rgb("reg1"), Rgb("reg2"), Rgb("reg3"), {"Normal_Mode"}, kLevels}),
                 "reg3_Red", 0xC003},
        ModeCase{11, Join({Rgb("reg1"), Rgb("reg2"), Rgb("reg3"), {"Normal_Mode"}, kLevels}), "reg2_Blue",
                 0xC403},
        ModeCase{12, Join({Rgb("reg1"), Rgb("reg2")}), "reg1_Red", 0xA041},
        ModeCase{13, Join({Rgb("reg1"), Rgb("reg2")}), "reg2_Red", 0x0060},
        ModeCase{14, Rgb("reg1"), "reg1_Blue", 0xB0C5}, ModeCase{15, Rgb("reg1"), "reg1_Red", 0x8200},
        ModeCase{16, Join({Rgb("reg1"), Rgb("reg2")}), "reg2_Green", 0xA01D},
        ModeCase{18, Rgb("reg1"), "reg1_Green", 0x55FF},
        ModeCase{19, Join({Rgb("reg1"), Rgb("reg2"), Rgb("reg3"), Rgb("reg4"), {"Normal_Mode"}, kLevels}),
                 "reg3_Blue", 0xCC40}),
    [](const ::testing::TestParamInfo<ModeCase>& info) { return "Mode" + std::to_string(info.param.mode); });

// The catalog entry has no Pwm_Register attribute, so the reader ignores the stored register
// object. The catalog decides this, not the presence of data in the file, and writing gives an
// empty array.
TEST(PwmRegistersJsonChipTest, RegisterObjectOfAChipWithoutRegistersIsIgnored) {
    InstallPwmModelFactory();
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string("<Series_List><Series><ChipType Chip_ID=\"5\"/></Series></Series_List>"));
    TScreenListEnv env;
    env.chips = doc.child("Series_List");
    TScreen screen;
    screen.Chip_ID = 5;
    ConfigJson element = {{"Pwm_HR", ConfigJson::array({ConfigJson{{"reg1_Red", 1}}})}};
    ReadDParaJson(ConfigJson::array({element}), screen, env);
    EXPECT_FALSE(screen.DPara().Pwm_Register_HR);
    ConfigJson array = ConfigJson::array();
    BuildDParaJson(array, screen, env);
    EXPECT_TRUE(array[0]["Pwm_HR"].empty());
}

}  // namespace
}  // namespace kav::cfg

namespace kav::cfg {
namespace {

// Takes the mode as an argument of Read instead of a test parameter, so one test can go through
// several modes.
class PwmWriteOnlyMembersTest : public ::testing::Test {
  protected:
    std::unique_ptr<TScreen> Read(int mode, const ConfigJson& pwm) {
        InstallPwmModelFactory();
        const std::string text =
            "<Series_List><Series><ChipType Chip_ID=\"5\" Pwm_Register=\"1\" Pwm_Mode=\"" +
            std::to_string(mode) + "\"/></Series></Series_List>";
        doc.load_string(text.c_str());
        // Loading new text discards the previous XML tree, so the node has to be fetched again on
        // every call; the old handle would refer to freed nodes.
        env.chips = doc.child("Series_List");
        auto screen = std::make_unique<TScreen>();
        screen->Chip_ID = 5;
        ReadDParaJson(ConfigJson::array({ConfigJson{{"Pwm_HR", ConfigJson::array({pwm})}}}), *screen, env);
        return screen;
    }
    pugi::xml_document doc;
    TScreenListEnv env;
};

TEST_F(PwmWriteOnlyMembersTest, ComputedLevelsAreWrittenAndNotReadBack) {
    // In these modes both levels are computed and equal. Storing 12345 and 999 changes nothing:
    // the output is identical to that of a model read from an empty object.
    for (int mode : {3, 8, 10}) {
        auto plain = Read(mode, ConfigJson::object());
        ASSERT_TRUE(plain->DPara().Pwm_HR) << mode;
        const ConfigJson built = BuildPwmRegistersJson(*plain->DPara().Pwm_HR);
        EXPECT_EQ(built["GClk_LevelL"], built["GClk_LevelH"]) << mode;
        auto odd = Read(mode, ConfigJson{{"GClk_LevelL", 12345}, {"GClk_LevelH", 999}});
        EXPECT_EQ(BuildPwmRegistersJson(*odd->DPara().Pwm_HR), built) << mode;
    }
}

TEST_F(PwmWriteOnlyMembersTest, SilanModelKeepsItsFileInsideItsFolderAndForgetsGammaMode) {
    struct Case {
        const char* stored;
        const char* expected;
    };
    // A plain file name is kept. A name with a relative or absolute path, or just "..", is
    // replaced by Silan_0.dat, so the written name never carries a folder.
    const Case cases[] = {{"Silan_3.dat", "Silan_3.dat"},
                          {"../../etc/passwd", "Silan_0.dat"},
                          {"/tmp/x.dat", "Silan_0.dat"},
                          {"..", "Silan_0.dat"}};
    for (const auto& c : cases) {
        auto screen = Read(17, ConfigJson{{"SilanFile", c.stored}, {"GammaMode", 2}});
        ASSERT_TRUE(screen->DPara().Pwm_HR) << c.stored;
        const ConfigJson built = BuildPwmRegistersJson(*screen->DPara().Pwm_HR);
        EXPECT_EQ(built["SilanFile"], c.expected) << c.stored;
        // The stored GammaMode 2 is not taken over, so 0 is written whatever the file held.
        EXPECT_EQ(built["GammaMode"], 0) << c.stored;
    }
}

}  // namespace
}  // namespace kav::cfg
