/*
 * Tests the mode 17 model, whose settings live in parameter files and a support library instead of
 * a register block. A fake library stands in, recording calls, loaded bytes and scan settings,
 * while files go to folders under the fixture's own path. The tests follow the data from the
 * chip's decoder entry to the choice between a model's own file and the factory default, into the
 * library, and back out of its buffer into parameter, transfer, gamma and bit-table files.
 * Assigning models and copying screens are covered too, because a copy needs a file of its own.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "config/model/catalogs/library_catalogs.h"
#include "config/model/common/shared_data.h"
#include "config/model/registers/pwm_mode17.h"
#include "config/model/registers/pwm_model_factory.h"
#include "config/model/registers/silan_routines.h"
#include "config/model/registers/tests/register_fixture.h"
#include "config/model/regulon/silan_param_file.h"
#include "config/model/regulon/testing/fake_regulon.h"
#include "platform/win/prompt.h"

namespace kav::cfg {
namespace {

using kav::testing::ReadFileText;
using kav::testing::WriteFileText;

// Decoder 255 is the fallback entry. It spells its attribute Factory_Decode, unlike the other two,
// and the tests expect a decode of 0 through it, not 3, so the spelling matters.
constexpr const char* kSilanChip =
    "<ChipType Chip_Name='LS9929' Factory_ChipID='4'><Def_Paras>"
    "<Def_Paras_Info Decode_Value='0' FactoryDecode='5' Def_Paras_File='pm_9929.dat'/>"
    "<Def_Paras_Info Decode_Value='9' FactoryDecode='6' Def_Paras_File='pm_9929_973x.dat'/>"
    "<Def_Paras_Info Decode_Value='255' Factory_Decode='3' Def_Paras_File='pm_9929.dat'/>"
    "</Def_Paras></ChipType>";

std::size_t LineCount(const std::filesystem::path& path) {
    return ReadSilanParamLines(path).size();
}

class SilanModel : public test::RegisterFixture {
  protected:
    void SetUp() override {
        RegisterFixture::SetUp();
        SharedData().Paths = MakeSharedPaths(folder.path());
        std::filesystem::create_directories(SharedData().Paths.ConfigFolder);
        std::filesystem::create_directories(SharedData().Paths.SilanFolder);
        ASSERT_TRUE(doc.load_string(kSilanChip));
        // The 24 bytes fall into parts of 8, 4, 4 and 8 bytes. Words are stored low byte first.
        fake.buffer = {0x01, 0x00, 0x02, 0x00, 0x03, 0x00, 0x04, 0x00, 0x11, 0x00, 0x22, 0x00,
                       0x33, 0x00, 0x44, 0x00, 0xA1, 0xB2, 0xC3, 0xD4, 0x05, 0x06, 0x07, 0x08};
        // The binding is global and points at a member of this fixture, so TearDown must clear it
        // before the fake is destroyed.
        BindRegulonInstance(&fake);
    }
    void TearDown() override {
        BindRegulonInstance(nullptr);
        // Resets the shared paths so that the next test does not inherit this folder, or the empty
        // one that a test sets on purpose.
        SharedData().Paths = TSharedPaths{};
        RegisterFixture::TearDown();
    }
    std::filesystem::path Config(const std::string& name) const {
        return SharedData().Paths.ConfigFolder / name;
    }
    std::unique_ptr<TPWM_Mode17Class> NewModel() {
        auto model = std::make_unique<TPWM_Mode17Class>(screen(), dpara(), doc.first_child(), 32);
        return model;
    }
    // The decoder of the first MPARA entry is what selects the Def_Paras_Info entry.
    ScanJson ScanWithDecoder(int decoder) {
        ScanJson scan = test::MakeScan(16);
        scan["MPARA"][0]["Decode"] = decoder;
        return scan;
    }
    // The model installed in the display parameters, as the transfer-file routines find it.
    TPWM_Mode17Class& InstallModel(std::uint32_t chip) {
        auto model = NewModel();
        model->FactoryChipID = chip;
        auto* raw = model.get();
        dpara().Pwm_HR = std::move(model);
        return *raw;
    }

    pugi::xml_document doc;
    test::FakeRegulon fake;
};

TEST_F(SilanModel, CreateSetsTheFactoryValuesOnly) {
    // An odd starting value, to show that creating the model overwrites it with 3.
    dpara().Freq_L_HR = 7;
    auto model = CreatePwmModel(17, screen(), dpara(), doc.first_child(), 32);
    ASSERT_NE(model, nullptr);
    const auto& m = dynamic_cast<const TPWM_Mode17Class&>(*model);
    EXPECT_EQ(m.GrayScale(), 16);
    EXPECT_EQ(m.DefaultSilanFile, "pm_9929.dat");
    EXPECT_EQ(m.SilanFile, "");
    EXPECT_EQ(m.GammaMode, 0u);
    EXPECT_EQ(m.FactoryChipID, 4u);
    EXPECT_EQ(m.FactoryDecode, 1u);
    EXPECT_EQ(dpara().Freq_L_HR, 3);
    EXPECT_EQ(dpara().Freq_HR, 6);
    EXPECT_TRUE(fake.calls.empty()) << "the support library is not touched";
    // This mode has no register block, so building gives an empty one.
    EXPECT_TRUE(model->BuildRegdata(test::MakeScan(16), dpara()).empty());
    EXPECT_EQ(m.Rxc_MaxHeight(), 16u * 32u);
    const PwmModelFactory factory;
    factory.SetSilanFileName(*model, "Silan_X");
    EXPECT_EQ(factory.SilanFileName(*model), "Silan_X");
}

TEST_F(SilanModel, FactoryInfoByDecoder) {
    struct Case {
        int decoder;
        std::string file;
        std::uint32_t factoryDecode;
    };
    // Decoders 0 and 9 match their own entries; 4 has none and falls back to the 255 entry.
    const std::vector<Case> cases = {
        {0, "pm_9929.dat", 5}, {9, "pm_9929_973x.dat", 6}, {4, "pm_9929.dat", 0}};
    auto m = NewModel();
    for (const auto& c : cases) {
        // The outputs start at values that are not expected back, so one left unset would show.
        std::uint32_t chip = 0, decode = 99;
        EXPECT_EQ(m->Refresh_Def_FactoryInfo(ScanWithDecoder(c.decoder), doc.first_child(), chip, decode),
                  c.file)
            << c.decoder;
        EXPECT_EQ(chip, 4u);
        EXPECT_EQ(decode, c.factoryDecode) << c.decoder;
    }
    pugi::xml_document bare;
    ASSERT_TRUE(bare.load_string("<ChipType/>"));
    std::uint32_t chip = 0, decode = 99;
    EXPECT_EQ(m->Refresh_Def_FactoryInfo(ScanWithDecoder(0), bare.first_child(), chip, decode), "");
    EXPECT_EQ(chip, 4u) << "Factory_ChipID defaults to 4";
    EXPECT_EQ(decode, 0u);
}

TEST_F(SilanModel, OwnFileSurvivesWhileChipAndDecoderStay) {
    auto m = NewModel();
    m->SilanFile = "Silan_A.dat";
    // 5 is the decode that the entry for decoder 0 gives, so the model counts as unchanged and its
    // own file is used.
    m->FactoryDecode = 5;
    WriteFileText(Config("Silan_A.dat"), "0001,\r\n0002,\r\n");
    // The default holds other data, so loading the wrong file would show up in the loaded bytes.
    WriteFileText(SharedData().Paths.SilanFolder / "pm_9929.dat", "00AA,\r\n");
    m->LoadSilanFile(ScanWithDecoder(0), doc.first_child());
    EXPECT_EQ(fake.loaded, std::vector<std::uint8_t>({0x01, 0x00, 0x02, 0x00}));
    EXPECT_TRUE(fake.Called("uniniDLL6619(2)"));
    EXPECT_TRUE(fake.Called("iniDLL6619(4)"));
    // Saving fetches the parameters from the library through this call, so a count of 0 means no
    // save was tried.
    EXPECT_EQ(fake.CountCalls("GetGenParamToBuf6619"), 0u) << "nothing is written";
    EXPECT_EQ(ReadFileText(Config("Silan_A.dat")), "0001,\r\n0002,\r\n");
}

TEST_F(SilanModel, ChangedDecoderLoadsTheFactoryDefaultAndRewritesTheOwnFile) {
    auto m = NewModel();
    m->SilanFile = "Silan_A.dat";
    // Decoder 9 gives 6, which differs from this stored 1 and forces the factory default.
    m->FactoryDecode = 1;
    WriteFileText(Config("Silan_A.dat"), "0001,\r\n0002,\r\n");
    // An eight-digit line loads as four bytes, low byte first: AA 00 00 00.
    WriteFileText(SharedData().Paths.SilanFolder / "pm_9929_973x.dat", "000000AA,\r\n");
    m->LoadSilanFile(ScanWithDecoder(9), doc.first_child());
    EXPECT_EQ(fake.loaded, std::vector<std::uint8_t>({0xAA, 0, 0, 0}));
    EXPECT_EQ(m->FactoryDecode, 6u);
    EXPECT_EQ(m->DefaultSilanFile, "pm_9929_973x.dat");
    // Part 0 of the buffer (8 bytes) as four 16-bit lines.
    EXPECT_EQ(ReadFileText(Config("Silan_A.dat")), "0001,\r\n0002,\r\n0003,\r\n0004,\r\n");
}

TEST_F(SilanModel, MissingOwnFileIsMadeFromTheDefault) {
    auto m = NewModel();
    m->SilanFile = "Silan_B.dat";
    // The decode matches, so the absent own file is the sole reason to turn to the default.
    m->FactoryDecode = 5;
    m->LoadSilanFile(ScanWithDecoder(0), doc.first_child());
    EXPECT_TRUE(fake.loaded.empty()) << "a missing default loads an empty buffer";
    EXPECT_EQ(LineCount(Config("Silan_B.dat")), 4u);
}

TEST_F(SilanModel, SavedParameterFileHoldsPartZeroOnly) {
    // Two bytes make one line and an odd last byte is dropped: 12 gives 6 lines, 7 gives 3. Going
    // from a longer to a shorter part also shows that the file is replaced, not appended to.
    for (std::int32_t l0 : {8, 12, 7, 0}) {
        fake.partLengths = {l0, 4, 4, 8};
        SaveSilanParamFile("Silan_C.dat");
        EXPECT_EQ(LineCount(Config("Silan_C.dat")), static_cast<std::size_t>(l0 / 2)) << l0;
    }
    const std::size_t calls = fake.calls.size();
    SaveSilanParamFile("");
    EXPECT_EQ(fake.calls.size(), calls) << "an empty name writes nothing";
}

TEST_F(SilanModel, ScanSettings) {
    struct Case {
        const char* name;
        std::uint32_t chip;
        std::int32_t current;
        std::int32_t unitResult, shiftResult;
        bool prompted, applied;
        const char* setterCall;  // the refusable setter expected, or null
    };
    // Chip 5 refuses with a nonzero unit result and prompts. Chip 4 refuses without a prompt, with
    // 7 as the refusal and 3 as an accepted value. When the scan number already matches, neither
    // setter is called, so the 7 in the last case has no effect.
    const std::vector<Case> cases = {
        {"chip 5 refused", 5, 32, 1, 0, true, false, "SetUnitNum9961(64)"},
        {"chip 5 accepted", 5, 32, 0, 0, false, true, "SetUnitNum9961(64)"},
        {"chip 4 refused", 4, 32, 0, 7, false, false, "SetShiftLen6619(64)"},
        {"chip 4 accepted", 4, 32, 0, 3, false, true, "SetShiftLen6619(64)"},
        {"same scan", 4, 16, 0, 7, false, true, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The fake lives through the whole loop, so old calls must go or they would satisfy later
        // checks.
        fake.calls.clear();
        fake.scanNum = c.current;
        fake.unitNumResult = c.unitResult;
        fake.shiftLenResult = c.shiftResult;
        kav::win::ScriptedPrompter prompter;
        ApplySilanScanSettings(c.chip, 7, 16, prompter);
        EXPECT_TRUE(fake.Called("SetScanNum6619(16)"));
        // The number is set before the setter can refuse, and a refusal does not restore the old
        // one.
        EXPECT_EQ(fake.scanNum, 16) << "the scan number stays set";
        if (c.setterCall != nullptr) {
            EXPECT_TRUE(fake.Called(c.setterCall));
        } else {
            EXPECT_EQ(fake.CountCalls("SetShiftLen6619") + fake.CountCalls("SetUnitNum9961"), 0u);
        }
        const auto asked = prompter.asked();
        // Must be fatal, because the text check indexes the list.
        ASSERT_EQ(asked.size(), c.prompted ? 1u : 0u);
        if (c.prompted) {
            EXPECT_EQ(asked[0].text, "The parameter is out of range, please re-enter!");
        }
        // A refusal ends the routine early, so the remaining calls are either made together or not
        // at all.
        EXPECT_EQ(fake.Called("SetJianMode(1)"), c.applied);
        EXPECT_EQ(fake.Called("Set9739Mode(7)"), c.applied);
        EXPECT_EQ(fake.Called("SetTotalLine(16)"), c.applied);
        EXPECT_EQ(fake.Called("GetRefreshRateList6619"), c.applied);
        EXPECT_EQ(fake.Called("GetMaxShiftLen"), c.applied && c.chip == 4);
    }
}

TEST_F(SilanModel, TransferFilesCutTheBufferIntoItsParts) {
    struct Case {
        std::uint32_t chip;
        std::string dm0, dm1;
    };
    // L0 8, L1 4, L2 4, L3 8: pm two 32-bit lines, dm0 and dm1 two 16-bit lines each (chips 1 and 3
    // repeat the head of the buffer), dm2 two 32-bit lines.
    const std::vector<Case> cases = {
        {4, "0011,\r\n0022,\r\n", "0033,\r\n0044,\r\n"},
        {3, "0011,\r\n0022,\r\n0001,\r\n0002,\r\n", "0033,\r\n0044,\r\n0001,\r\n0002,\r\n"},
        {1, "0011,\r\n0022,\r\n0001,\r\n0002,\r\n", "0033,\r\n0044,\r\n0001,\r\n0002,\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chip);
        InstallModel(c.chip);
        WriteSilanDataFiles(dpara(), fake.buffer);
        // 32-bit lines take four bytes, low byte first, so 01 00 02 00 reads 00020001.
        EXPECT_EQ(ReadFileText(Config("pm.dat")), "00020001,\r\n00040003,\r\n");
        EXPECT_EQ(ReadFileText(Config("dm0.txt")), c.dm0);
        EXPECT_EQ(ReadFileText(Config("dm1.txt")), c.dm1);
        EXPECT_EQ(ReadFileText(Config("dm2.txt")), "D4C3B2A1,\r\n08070605,\r\n");
        for (const char* name : {"gama_R.dat", "gama_G.dat", "gama_B.dat"})
            EXPECT_EQ(LineCount(Config(name)), 256u) << name;
    }
}

TEST_F(SilanModel, GammaTablesFollowWhiteBalanceAndGammaMode) {
    struct Case {
        std::uint8_t balance;
        std::uint32_t gammaMode;
        std::string call;  // the red table's request
    };
    fake.gammaStart = 4;
    fake.gammaStep = 3;
    fake.gammaMax = 1000;
    // A balance from 50 to 100 scales the maximum as a percentage, 75 giving 750 of 1000; 49 and
    // 101 lie outside and keep the full 1000. Gamma mode 1 doubles start and step, 4 and 3
    // becoming 8 and 6, while mode 2 passes 3 as the last argument.
    const std::vector<Case> cases = {
        {49, 0, "CreateGammaTable6619(2.8,4,3,1000,0)"},  {101, 0, "CreateGammaTable6619(2.8,4,3,1000,0)"},
        {50, 0, "CreateGammaTable6619(2.8,4,3,500,0)"},   {75, 1, "CreateGammaTable6619(2.8,8,6,750,0)"},
        {100, 2, "CreateGammaTable6619(2.8,4,3,1000,3)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.call);
        fake.calls.clear();
        InstallModel(4).GammaMode = c.gammaMode;
        dpara().WhiteBlance_R = c.balance;
        // Gamma is held in tenths, so 28 is requested as 2.8.
        dpara().GAMMA_R = 28;
        WriteSilanDataFiles(dpara(), fake.buffer);
        // One request per colour; the next check looks at the red one.
        ASSERT_EQ(fake.CountCalls("CreateGammaTable6619"), 3u);
        EXPECT_TRUE(fake.Called(c.call));
    }
    const auto lines = ReadSilanParamLines(Config("gama_R.dat"));
    ASSERT_EQ(lines.size(), 256u);
    // 0BB8 is 3000 and 0CB7 is 3255, so the last entry lies 255 above the first.
    EXPECT_EQ(lines[0], "0BB8,") << "at least four digits";
    EXPECT_EQ(lines[255], "0CB7,");
}

TEST_F(SilanModel, BitTable) {
    fake.bitsA = 16;
    fake.bitsB = 4;
    fake.bitsC = 32;
    // Two entries are set; the table still has 64 lines after its header, and the last one reads
    // 00.
    fake.paraTable = {0x1234, 0x0005};
    InstallModel(4);
    WriteSilanBitTable(dpara());
    auto lines = ReadSilanParamLines(Config("bit.txt"));
    ASSERT_EQ(lines.size(), 65u);
    // The header is in hex: 16, 4 and 32 become 10, 04 and 20. Chip 2 below gets the first three
    // fields without the last two.
    EXPECT_EQ(lines[0], "10,04,20,08,07");  // D = 3 + 5, E = 7
    EXPECT_EQ(lines[1], "1234,");
    EXPECT_EQ(lines[2], "05,");
    EXPECT_EQ(lines[64], "00,");
    EXPECT_EQ(std::filesystem::path(fake.scanTxtPath), Config("p_wsp.dat"));
    // Writing the bit table also produces the transfer data files.
    EXPECT_TRUE(std::filesystem::exists(Config("pm.dat")));

    InstallModel(2);
    WriteSilanBitTable(dpara());
    lines = ReadSilanParamLines(Config("bit.txt"));
    ASSERT_EQ(lines.size(), 65u);
    EXPECT_EQ(lines[0], "10,04,20");
    EXPECT_EQ(lines[1], "123,") << "shifted right by four bits";
    // 0x0005 shifted right by four bits is 0, padded to two digits.
    EXPECT_EQ(lines[2], "00,");

    // Without a model in the display parameters there is no chip to choose a format by.
    dpara().Pwm_HR.reset();
    EXPECT_THROW(WriteSilanBitTable(dpara()), std::invalid_argument);
}

TEST_F(SilanModel, AssignGivesTheCopyItsOwnFileAndKeepsTheSource) {
    // The fixture's scan library entry has decoder 1, which falls back to the 255 entry.
    auto source = NewModel();
    source->SilanFile = "Silan_S.dat";
    // The fallback entry yields decode 0, so the copy counts as unchanged and loads its own file
    // instead of the factory default.
    source->FactoryDecode = 0;
    source->GammaMode = 2;
    WriteFileText(Config("Silan_S.dat"), "0007,\r\n");
    WriteFileText(Config("Silan_D.dat"), "0009,\r\n");
    auto target = NewModel();
    target->SilanFile = "Silan_D.dat";
    target->Assign(*source);
    // The contents move across while the target keeps its own file name, so later edits to one do
    // not reach the other.
    EXPECT_EQ(ReadFileText(Config("Silan_D.dat")), "0007,\r\n");
    EXPECT_EQ(ReadFileText(Config("Silan_S.dat")), "0007,\r\n") << "the source keeps its file";
    EXPECT_EQ(target->SilanFile, "Silan_D.dat");
    EXPECT_EQ(target->GammaMode, 2u);
    EXPECT_EQ(target->FactoryDecode, 0u);
    EXPECT_EQ(fake.loaded, std::vector<std::uint8_t>({0x07, 0x00})) << "the copy's own file is loaded";
    // Assigning from an object that is not a model is refused by exception.
    EXPECT_THROW(target->Assign(dpara()), EConvertError);
}

TEST_F(SilanModel, ScreenCopyOfASilanScreenNamesItsParameterFile) {
    // The catalogs and the model factory are global and must be ready before the screens are used.
    OpenLibraryCatalogs();
    InstallPwmModelFactory();
    TScreen source;  // LS9929 of the built-in chip catalog
    source.Chip_ID = 6;
    source.Chip_ID_Sub = 0;
    source.Chip_ID_Ord = 0;
    TScreen copy;
    copy.Assign(source);
    // Both are undone before the first ASSERT, which would leave the test early and pass them on
    // to later tests.
    SetRegisterModelFactory(nullptr);
    CloseLibraryCatalogs();
    ASSERT_NE(copy.DPara().Pwm_HR, nullptr);
    EXPECT_EQ(copy.DPara().Pwm_HR->ClassName(), "TPWM_Mode17Class");
    // The name is made from the copy's own Guid, which keeps its file apart from those of other
    // screens.
    EXPECT_EQ(dynamic_cast<const TPWM_Mode17Class&>(*copy.DPara().Pwm_HR).SilanFile, "Silan_" + copy.Guid);
}

TEST_F(SilanModel, WithoutAConfigFolderNothingIsWritten) {
    SharedData().Paths.ConfigFolder.clear();
    auto m = NewModel();
    m->SilanFile = "Silan_E.dat";
    m->LoadSilanFile(ScanWithDecoder(0), doc.first_child());
    EXPECT_TRUE(fake.Called("iniDLL6619(4)"));
    // An empty folder joined with the name would be a path relative to the working directory, so
    // that is where a stray file would appear.
    EXPECT_FALSE(std::filesystem::exists("Silan_E.dat"));
    InstallModel(4);
    // Loading goes on without a folder, but the bit table has nowhere to go and must throw.
    EXPECT_THROW(WriteSilanBitTable(dpara()), std::logic_error);
}

}  // namespace
}  // namespace kav::cfg
