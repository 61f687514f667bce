// The firmware page's version lines and compatibility note.
#include <gtest/gtest.h>

#include "config/model/catalogs/catalog_document.h"
#include "config/videoproc/ui/console/qiv_version_list.h"

namespace kav::vp {
namespace {

// Wraps the given attributes in the smallest catalog document that holds one model, type 4660
// named "Test". Each test thereby switches on only the parts it checks, and an attribute it leaves
// out keeps the loader's own default.
cfg::TCatalog Catalog(const std::string& modelAttributes) {
    return cfg::LoadCatalogText(R"(<Root_QIV><Class_List><QIV_Class_List QIV_Class="8"><QIV_List>)"
                                R"(<QIV QIV_Type="4660" QIV_Name="Test" )" +
                                    modelAttributes +
                                    R"(/></QIV_List></QIV_Class_List></Class_List></Root_QIV>)",
                                "Root_QIV", "Class_List");
}

// The type must stay equal to the one in Catalog(), because the model name and the enabled parts
// are looked up by it. Both FPGA versions are always filled in, so their absence from a listing
// comes from the rules and not from missing data.
cfg::tag_QIVFirmware Firmware() {
    cfg::tag_QIVFirmware fw;
    fw.Address_No = 2;
    fw.MCU_Version.QIV_Type = 4660;
    fw.MCU_Version.Firmware_Version = "V1.2";
    fw.DSP1_Version.Firmware_Version = "D3";
    fw.FPGA1_Version.Firmware_Version = "F1";
    fw.FPGA2_Version.Firmware_Version = "F2";
    fw.Txc1_Version.Firmware_Version = "T1";
    fw.Txc1_Version.Firmware_Location = 7;
    return fw;
}

TEST(QIVVersionListTest, PartsOfTheModelWithHeadingsAndFirmwareAreas) {
    const cfg::TCatalog catalog =
        Catalog(R"(Enable_FPGA1="1" Enable_FPGA2="1" Enable_TXC1="1" Enable_BarCode="1")");
    cfg::tag_QIVFirmware fw = Firmware();
    fw.BarCode_Data = "0123456789ABCDEF";
    // The failure flag wins over the "F2" that Firmware() supplies: the FPGA2 heading is followed
    // by "Unknown" and no version line.
    fw.FPGA2_Failed = true;
    const TQIVVersionListing l = QIVVersionLines(catalog.list, fw, 3);
    // Compared as a whole, so order counts too. The first sending card part comes under the plain
    // "FPGA: " heading, and both its location 7 and the MCU's unset location read as the factory
    // area. DSP and FPGA1 get no area line.
    const std::vector<std::string> expected = {"Device type:  Test",
                                               "Device ID:  2",
                                               "Device bar-code:  0123456789ABCDEF",
                                               "MCU: ",
                                               "Version:  V1.2",
                                               "Firmware area:  Factory firmware area",
                                               "DSP: ",
                                               "Version:  D3",
                                               "FPGA1: ",
                                               "Version:  F1",
                                               "FPGA2: ",
                                               "Unknown",
                                               "FPGA: ",
                                               "Version:  T1",
                                               "Firmware area:  Factory firmware area"};
    EXPECT_EQ(l.lines, expected);
    EXPECT_TRUE(l.note.empty());
}

TEST(QIVVersionListTest, UnknownModelAndShortBarCodeAndTheProtocolZeroDspLines) {
    const cfg::TCatalog catalog = Catalog(R"(Enable_BarCode="1")");
    cfg::tag_QIVFirmware fw = Firmware();
    fw.MCU_Version.QIV_Type = 1;  // not in the catalog
    // Fifteen characters, one fewer than the code listed in the test above; no bar-code line may
    // appear although the catalog enables it.
    fw.BarCode_Data = "0123456789ABCDE";
    fw.DSP1_Version.Software_Version = 4;
    fw.DSP1_Version.Hardware_Version = 5;
    // The last argument is the protocol. With 0 the DSP's software and hardware numbers must each
    // be listed exactly once.
    const TQIVVersionListing l = QIVVersionLines(catalog.list, fw, 0);
    EXPECT_EQ(l.lines.front(), "Device type:  Unknown");
    EXPECT_EQ(std::count(l.lines.begin(), l.lines.end(), "Software Version:  4"), 1);
    EXPECT_EQ(std::count(l.lines.begin(), l.lines.end(), "Hardware Version:  5"), 1);
    // The firmware record still carries FPGA versions, but none may be listed for a type the
    // catalog lacks.
    for (const std::string& line : l.lines) {
        EXPECT_EQ(line.find("bar-code"), std::string::npos);
        EXPECT_EQ(line.find("FPGA"), std::string::npos);
    }
}

TEST(QIVVersionListTest, CompatibilityNotes) {
    cfg::tag_QIVFirmware fw = Firmware();
    // Only bit 4 is set. FunCode_MCU 3 asks for bits 0 and 1, and 0x10 & 3 = 0, so the upgrade
    // note appears.
    fw.MCU_Version.Firmware_Function = 0x10;
    // 0x83: bit 7 set, shift (3 + 1): 0x10 >> 4 = 1 -> the software is too old.
    EXPECT_EQ(QIVVersionLines(Catalog(R"(FunCode_PC="131")").list, fw, 1).note,
              "Note: video processor functionality has been updated and cannot be supported by the current "
              "software. It is recommended to update the Kavrinova software.");
    // The firmware lacks a function bit the catalog asks for.
    EXPECT_EQ(
        QIVVersionLines(Catalog(R"(FunCode_MCU="3")").list, fw, 1).note,
        "Note: video processor functionality has been updated. It is recommended to upgrade the latest Test "
        "firmware.");
    // 16 is 0x10, exactly the bit the firmware reports, so nothing is missing and the note stays
    // empty.
    EXPECT_TRUE(QIVVersionLines(Catalog(R"(FunCode_MCU="16")").list, fw, 1).note.empty());
}

}  // namespace
}  // namespace kav::vp
