/*
 * Exercises the firmware list check and the collector with image files written to a temporary
 * folder. Image writes a file and returns the matching entry attributes, the tests wrap these in
 * XML, Parse turns the text into a node, and the node goes to the checked function together with
 * the folder. The controller list sits in the shared library catalogs, so it is loaded before each
 * test and emptied afterwards.
 */
#include "config/model/firmware/firmware_list_check.h"

#include <gtest/gtest.h>

#include <fstream>

#include "config/model/catalogs/catalog_document.h"
#include "config/model/catalogs/library_catalogs.h"
#include "config/model/firmware/tests/fcg_images.h"
#include "testing/temp_program_folder.h"

namespace kav::cfg {
namespace {

constexpr uint16_t kReceiverType = 2720;  // a receiving card of the built-in catalog

class FirmwareListTest : public ::testing::Test {
  protected:
    void SetUp() override { LibraryCatalogs().controllers = LoadControllerList(); }
    void TearDown() override { LibraryCatalogs().controllers = TCatalog{}; }

    // Writes an image and returns its entry's attributes.
    std::string Image(const std::string& name, uint32_t version, uint8_t location = 0) {
        // The same bytes are written to the file and hashed for the entry, so the digest matches
        // unless a test alters the text.
        const auto bytes = test::MakeFcg(
            {.controllerType = kReceiverType, .version = version, .location = location}, test::Pattern(100));
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete before the entry is used.
        std::ofstream(dir.path() / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return "ControllerType=\"" + std::to_string(kReceiverType) + "\" Firmware_Name=\"" + name +
               "\" Firmware_Location=\"" + std::to_string(location) + "\" Firmware_MD5=\"" +
               FirmwareMD5Text(bytes) + "\" Function_Type=\"4660\"";
    }
    // The node points into doc, so the next Parse call invalidates nodes returned earlier.
    pugi::xml_node Parse(const std::string& xml) {
        EXPECT_TRUE(doc.load_string(xml.c_str()));
        return doc.first_child();
    }

    kav::testing::TempDir dir;
    pugi::xml_document doc;
};

TEST_F(FirmwareListTest, EntriesAreCheckedAgainstTheirFiles) {
    const std::string good = Image("a.fcg", 0x10010000);
    bool bad = false;
    // One usable entry is enough for true; the unusable one is reported only through bad.
    EXPECT_TRUE(CheckRxcFirmwareList(Parse("<L><E " + good + "/><E Firmware_Name=\"x.bin\"/></L>"),
                                     "Normal mode", dir.path(), bad));
    EXPECT_TRUE(bad) << "the .bin entry";

    std::string lower = good;
    // 14 is the length of the attribute name with its equals sign and opening quote, so at is the
    // first of the 32 digest characters.
    const auto at = lower.find("Firmware_MD5=\"") + 14;
    std::transform(
        lower.begin() + static_cast<std::ptrdiff_t>(at), lower.begin() + static_cast<std::ptrdiff_t>(at) + 32,
        lower.begin() + static_cast<std::ptrdiff_t>(at), [](unsigned char c) { return std::tolower(c); });
    EXPECT_FALSE(CheckRxcFirmwareList(Parse("<L><E " + lower + "/></L>"), "Normal mode", dir.path(), bad));
    EXPECT_FALSE(CheckRxcFirmwareList(Parse("<L><E " + good + "/></L>"), "High refresh", dir.path(), bad))
        << "the image is for the normal mode";
    // A missing .fcg file fails the check, whereas the unusable name below still gives true.
    EXPECT_FALSE(CheckRxcFirmwareList(Parse("<L><E Firmware_Name=\"gone.fcg\"/></L>"), "Normal mode",
                                      dir.path(), bad));
    EXPECT_TRUE(CheckRxcFirmwareList(Parse("<L><E Firmware_Name=\"../a.fcg\"/></L>"), "Normal mode",
                                     dir.path(), bad));
    EXPECT_TRUE(bad) << "a name that leaves the folder is a bad entry";
}

TEST_F(FirmwareListTest, CollectionKeepsTheNewestPerTypeAndLocation) {
    const std::string older = Image("old.fcg", 0x10010000);
    const std::string newer = Image("new.fcg", 0x10020000);
    const std::string same = Image("same.fcg", 0x10020000);
    // The second Dir names a file that was never written, yet the collection must succeed with the
    // one record from the first.
    const auto mode =
        Parse("<Mode><Dir DisplayType=\"2\"><C><E " + older + "/><E " + newer + "/><E " + same +
              "/></C></Dir><Dir DisplayType=\"1\"><C><E Firmware_Name=\"gone.fcg\"/></C></Dir></Mode>");
    std::vector<tag_RFCGInfo> list;
    bool bad = false;
    ASSERT_TRUE(CollectRxcFirmwareFiles(mode, "Normal mode", "none", dir.path(), list, bad, true));
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].fcg_filename, "new.fcg") << "newer than old, and first of the two equals";
    EXPECT_EQ(list[0].Fcg_functioncode, 4660);
    EXPECT_EQ(list[0].fcg_direction, 2);
    // This is 64 more than the 100 given to test::Pattern.
    EXPECT_EQ(list[0].Fcg_Length, 164u);
}

}  // namespace
}  // namespace kav::cfg
