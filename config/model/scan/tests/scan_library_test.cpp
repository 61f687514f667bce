/*
 * Checks the scan library from single helpers up to whole folders of .sc files. The folder tests
 * write scans below a temporary directory, load them into an index and compare the lists per part,
 * where part 0 stands for "Full Color" and part 1 for "Two Color". Others go the opposite way,
 * adding a scan to an index and reading back the file it produced. Lookups are tested against
 * files on disk by FindSameLibraryScan and against an index in memory by GetLibraryScan.
 */
#include "config/model/scan/scan_library.h"

#include <gtest/gtest.h>

#include <functional>

#include "config/model/scan/tests/scan_fixture.h"
#include "testing/temp_program_folder.h"

namespace kav::cfg {
namespace {

namespace fs = std::filesystem;
using test::MakeScan;
using test::WriteScanFile;

// Keeps the order of the list, so comparing the result checks load order as well as content. A
// scan without a name shows up as an empty string.
std::vector<std::string> Names(const ScanJson& list) {
    std::vector<std::string> names;
    for (const auto& scan : list)
        names.push_back(scan["MPARA"][0].value("ScanName", std::string()));
    return names;
}

TEST(ScanLibrary, ModuleParametersAreTheFirstMparaElement) {
    const ScanJson scan = MakeScan(8);
    EXPECT_EQ(ModuleParameters(scan).value("Scan", 0), 8);
    // A second element with another scan count must not change the answer.
    ScanJson two = scan;
    two["MPARA"].push_back({{"Scan", 4}});
    EXPECT_EQ(ModuleParameters(two).value("Scan", 0), 8);
    // No "MPARA" key, an empty array, a value that is no array, and a document that is no object:
    // each gives an empty object instead of an exception.
    const ScanJson none[] = {ScanJson::object(), ScanJson{{"MPARA", ScanJson::array()}},
                             ScanJson{{"MPARA", 3}}, ScanJson::array({1, 2})};
    for (const ScanJson& s : none)
        EXPECT_EQ(ModuleParameters(s), ScanJson::object()) << s.dump();
}

TEST(ScanLibrary, RowsPerChannelIsZeroWhenMissingOrNegative) {
    struct Case {
        ScanJson rows;  // the module parameters' "RowsPerChn"; null: not there
        int expected;
    };
    // The string "8" is not converted to a number and counts as missing. nullptr makes the loop
    // erase the key.
    for (const Case& c : {Case{8, 8}, Case{0, 0}, Case{-4, 0}, Case{"8", 0}, Case{nullptr, 0}}) {
        ScanJson scan = MakeScan(16);
        if (c.rows.is_null())
            scan["MPARA"][0].erase("RowsPerChn");
        else
            scan["MPARA"][0]["RowsPerChn"] = c.rows;
        EXPECT_EQ(ModuleRowsPerChannel(scan), c.expected) << c.rows.dump();
    }
    EXPECT_EQ(ModuleRowsPerChannel(ScanJson()), 0) << "no description";
}

TEST(ScanLibrary, ClassNamesAndLists) {
    struct Case {
        std::int64_t scan;
        const char* className;
        const char* listName;
    };
    // The powers of two from 1 to 32 have a class of their own; 12, 0 and 64 share "Other".
    const Case cases[] = {{1, "1", "StaticList"},     {2, "2", "TwoList"},       {4, "4", "FourList"},
                          {8, "8", "EightList"},      {16, "16", "SixTeenList"}, {32, "32", "ThirtyTwoList"},
                          {12, "Other", "OtherList"}, {0, "Other", "OtherList"}, {64, "Other", "OtherList"}};
    for (const auto& c : cases) {
        EXPECT_EQ(ScanClassName(c.scan), c.className) << c.scan;
        EXPECT_EQ(ScanClassListName(c.scan), c.listName) << c.scan;
    }
}

TEST(ScanLibrary, FolderIsCreatedUnderTheProgramFolder) {
    // Has to be alive before ScanLibraryFolder runs, because that call creates folders below the
    // program folder.
    kav::testing::TempProgramFolder home;
    const fs::path folder = ScanLibraryFolder();
    EXPECT_EQ(folder, home / "SmartScan");
    EXPECT_TRUE(fs::is_directory(home / "SmartScan" / "Full Color"));
    EXPECT_TRUE(fs::is_directory(home / "SmartScan" / "Two Color"));
}

// GoogleTest builds a new fixture object for each test, so files from one test don't reach the
// next. full() and two() merely join paths; a test that writes there has to create the folder
// first, as WriteScanFile does.
class ScanLibraryFolderTest : public ::testing::Test {
  protected:
    kav::testing::TempDir dir;
    fs::path full() const { return dir / "Full Color"; }
    fs::path two() const { return dir / "Two Color"; }
};

TEST_F(ScanLibraryFolderTest, LoadingStopsAtTheFirstGapOfEachClass) {
    // Number 1 is absent, so loading ends after 8_0.sc and 8_2.sc is left out.
    WriteScanFile(full() / "8_0.sc", MakeScan(8), 0, "eight0");
    WriteScanFile(full() / "8_2.sc", MakeScan(8), 2, "eight2");
    WriteScanFile(full() / "16_0.sc", MakeScan(16), 0, "sixteen0");
    // 16_10.sc is written before 16_1.sc and must still stay out, since 16_2.sc is missing. A
    // loader that took files by name pattern would pick it up.
    WriteScanFile(full() / "16_10.sc", MakeScan(16), 10, "sixteen10");
    WriteScanFile(full() / "16_1.sc", MakeScan(16), 1, "sixteen1");
    WriteScanFile(full() / "Other_0.sc", MakeScan(12), 0, "twelve");
    // Without a 4_0.sc the class is empty from the start.
    WriteScanFile(full() / "4_1.sc", MakeScan(4), 1, "four1");
    fs::create_directories(full() / "2_0.sc");  // a folder never counts as a scan
    WriteScanFile(two() / "1_0.sc", MakeScan(1, 2), 0, "static");

    ScanJson index = ScanJson::object();
    LoadScanLibrary(index, dir.path());
    const auto& fullPart = index["ScanList"][0];
    const auto& twoPart = index["ScanList"][1];

    struct Expect {
        const ScanJson* part;
        const char* list;
        std::vector<std::string> names;
    };
    // "QuickList" is expected to be empty because this folder has no QuickScan file. The two
    // "StaticList" entries show that a scan in one color folder doesn't leak into the other part.
    const Expect expects[] = {
        {&fullPart, "EightList", {"eight0"}}, {&fullPart, "SixTeenList", {"sixteen0", "sixteen1"}},
        {&fullPart, "OtherList", {"twelve"}}, {&fullPart, "FourList", {}},
        {&fullPart, "TwoList", {}},           {&fullPart, "StaticList", {}},
        {&fullPart, "ThirtyTwoList", {}},     {&fullPart, "QuickList", {}},
        {&twoPart, "StaticList", {"static"}}, {&twoPart, "SixTeenList", {}},
    };
    for (const auto& e : expects)
        EXPECT_EQ(Names((*e.part)[e.list]), e.names) << e.list;
}

// Quick scans are looked up one by one from their scan count and number, so a gap in a class
// doesn't hide them as it does in the class lists.
TEST_F(ScanLibraryFolderTest, QuickScanListsExistingFilesPerPart) {
    WriteScanFile(full() / "16_1.sc", MakeScan(16), 1, "sixteen1");
    WriteScanFile(full() / "Other_0.sc", MakeScan(12), 0, "twelve");
    WriteScanFile(two() / "1_0.sc", MakeScan(1, 2), 0, "static");
    // The outer array holds one entry per part. Scan 16 with number 1 leads to 16_1.sc and scan 12
    // to Other_0.sc, while scan 4 names a file that doesn't exist and is skipped without an error.
    kav::testing::WriteFileText(dir / "QuickScan", R"({"QuickScan":[
        {"ScanList":[{"Scan":16,"Conf_Num":1},{"Scan":4,"Conf_Num":0},{"Scan":12,"Conf_Num":0}]},
        {"ScanList":[{"Scan":1,"Conf_Num":0}]}]})");
    // Starts as null rather than an object; the loader has to set up the structure itself.
    ScanJson index;
    LoadScanLibrary(index, dir.path());
    EXPECT_EQ(Names(index["ScanList"][0]["QuickList"]), (std::vector<std::string>{"sixteen1", "twelve"}));
    EXPECT_EQ(Names(index["ScanList"][1]["QuickList"]), (std::vector<std::string>{"static"}));
    // 16_0.sc is missing, so the class list itself stays empty.
    EXPECT_TRUE(index["ScanList"][0]["SixTeenList"].empty());
}

TEST_F(ScanLibraryFolderTest, MissingFolderGivesAnEmptyIndexAndBadJsonThrows) {
    ScanJson index = ScanJson::object();
    LoadScanLibrary(index, dir / "absent");
    EXPECT_EQ(index, EmptyScanLibraryIndex());
    ASSERT_EQ(index["ScanList"].size(), 2u);
    // Seven class lists and "QuickList".
    EXPECT_EQ(index["ScanList"][1].size(), 8u);

    fs::create_directories(full());
    // A missing file ends a class silently, but a file that is there and can't be parsed must
    // reach the caller as an exception.
    kav::testing::WriteFileText(full() / "32_0.sc", "{ not json");
    EXPECT_THROW(LoadScanLibrary(index, dir.path()), nlohmann::json::parse_error);
}

// The new number is the length of the class list before the scan is added, and file name,
// "Conf_Num" and list position all follow from it. With three scans stored, the next 16-row scan
// becomes 16_3.sc.
TEST_F(ScanLibraryFolderTest, AddingNumbersWritesAndNamesTheScan) {
    struct Case {
        int scan;
        int alreadyStored;
        const char* fileName;
        const char* list;
    };
    const Case cases[] = {{16, 3, "16_3.sc", "SixTeenList"},
                          {12, 0, "Other_0.sc", "OtherList"},
                          {32, 1, "32_1.sc", "ThirtyTwoList"}};
    for (const auto& c : cases) {
        ScanJson index = EmptyScanLibraryIndex();
        ScanJson& part = index["ScanList"][0];
        // These earlier scans exist in the index alone, without files, which shows that the number
        // is taken from the list and not from the folder.
        for (int i = 0; i < c.alreadyStored; ++i)
            part[c.list].push_back(MakeScan(c.scan));

        ScanJson scan = MakeScan(c.scan);
        AddScanToLibrary(part, scan, full(), "P10 \xe6\x89\xab");  // a non-ASCII name is escaped
        // The caller's scan does receive the new number, although its name isn't touched.
        EXPECT_EQ(scan["MPARA"][0]["Conf_Num"], c.alreadyStored) << c.fileName;
        EXPECT_EQ(scan["MPARA"][0]["ScanName"], "") << "the caller's name is left alone";
        // An assertion that ends the test, because back() below needs a non-empty list.
        ASSERT_EQ(part[c.list].size(), static_cast<std::size_t>(c.alreadyStored + 1));
        const ScanJson& stored = part[c.list].back();
        EXPECT_EQ(stored["MPARA"][0]["ScanName_Other"], "P10 \xe6\x89\xab");

        const std::string text = kav::testing::ReadFileText(full() / c.fileName);
        ASSERT_FALSE(text.empty()) << c.fileName;
        // The UTF-8 bytes e6 89 ab encode U+626B, so the file has to contain the six ASCII
        // characters of that escape.
        EXPECT_NE(text.find("\\u626b"), std::string::npos);
        EXPECT_NE(text.find("\r\n \"MPARA\""), std::string::npos) << "one space per level, CR LF";
        EXPECT_EQ(text.find_first_of("\x80\xff"), std::string::npos);
        // Escapes and line breaks are a matter of layout: parsed again, the text must equal the
        // entry in the list.
        EXPECT_EQ(ScanJson::parse(text), stored);

        // The stored copy is independent of the caller's scan.
        scan["SCAN_TABLE"][0]["Scan_Pos"] = 99;
        EXPECT_EQ(stored["SCAN_TABLE"][0]["Scan_Pos"], 1);
        fs::remove(full() / c.fileName);
    }
}

// Ties writer and loader together: the scans get the numbers 0, 1 and 2, so the loader meets no
// gap and must return the same list in the same order.
TEST_F(ScanLibraryFolderTest, AddedScansAreFoundAgainByTheLoader) {
    ScanJson index = EmptyScanLibraryIndex();
    for (int i = 0; i < 3; ++i) {
        // The changing route makes the three documents differ in more than number and name, so a
        // mix-up in order would show.
        ScanJson scan = MakeScan(8, 0, i);
        AddScanToLibrary(index["ScanList"][0], scan, full(), "s" + std::to_string(i));
    }
    ScanJson loaded;
    LoadScanLibrary(loaded, dir.path());
    EXPECT_EQ(loaded["ScanList"][0]["EightList"], index["ScanList"][0]["EightList"]);
}

// The search must pass over 16_0.sc, which differs in "RouteSeq", and match 16_1.sc. On a match
// the name and "Conf_Num" are taken from the stored document; without one both arguments keep
// their values.
TEST_F(ScanLibraryFolderTest, FindSameComparesParametersAndTablesOnly) {
    ScanJson stored = MakeScan(16, 0, 1, 8);
    stored["MPARA"][0]["ScanName"] = "zh-name";
    stored["MPARA"][0]["ScanName_Other"] = "en-name";
    // Differs from the 1 in the file name 16_1.sc, so the test can tell that the number comes from
    // the document.
    stored["MPARA"][0]["Conf_Num"] = 5;
    // This width and the emptied YQ table already differ from what MakeScan yields, so even the
    // unchanged case matches only if both are ignored.
    stored["MPARA"][0]["Rec_Width"] = 256;
    stored["SCAN_TABLEYQ"] = ScanJson::array();
    // WriteFileText is called directly here, without the folder creation that WriteScanFile does.
    fs::create_directories(full());
    kav::testing::WriteFileText(full() / "16_0.sc", MakeScan(16, 0, 2, 8).dump());  // other direction
    kav::testing::WriteFileText(full() / "16_1.sc", stored.dump());
    kav::testing::WriteFileText(full() / "8_0.sc", MakeScan(8).dump());

    struct Case {
        const char* what;
        std::function<void(ScanJson&)> change;
        int language;
        bool found;
        const char* name;
    };
    // Language 2 selects "ScanName" and language 1 "ScanName_Other". Each mismatch case changes a
    // single parameter or table, so a comparison dropped from the search makes its own case fail.
    const Case cases[] = {
        {"same, other language", [](ScanJson&) {}, 1, true, "en-name"},
        {"same, Simplified Chinese", [](ScanJson&) {}, 2, true, "zh-name"},
        {"names, number, YQ table and size ignored",
         [](ScanJson& s) {
             s["MPARA"][0]["ScanName"] = "x";
             s["MPARA"][0]["Conf_Num"] = 9;
             s["MPARA"][0]["Rec_Height"] = 1;
             s["SCAN_TABLEYQ"].push_back({{"ScanYQ_Pos", 7}});
         },
         1, true, "en-name"},
        {"fold count differs", [](ScanJson& s) { s["MPARA"][0]["Fold_Num"] = 2; }, 1, false, ""},
        {"black mux differs", [](ScanJson& s) { s["MPARA"][0]["Black_MUX"] = 0; }, 1, false, ""},
        {"scan table differs", [](ScanJson& s) { s["SCAN_TABLE"][3]["Scan_Pos"] = 1; }, 1, false, ""},
        {"row table shorter", [](ScanJson& s) { s["ROW_TABLE"].erase(s["ROW_TABLE"].size() - 1); }, 1, false,
         ""},
        {"empty table differs",
         [](ScanJson& s) {
             s["EMPTY_TABLE"].push_back({{"EMPTY_DATA", 3}});
         },
         1, false, ""},
        {"class without files", [](ScanJson& s) { s["MPARA"][0]["Scan"] = 32; }, 1, false, ""},
    };
    for (const auto& c : cases) {
        ScanJson scan = MakeScan(16, 0, 1, 8);
        c.change(scan);
        // Read after the change, since one of the cases sets the number itself.
        const auto confBefore = scan["MPARA"][0]["Conf_Num"];
        std::string name = "unchanged";
        EXPECT_EQ(FindSameLibraryScan(c.language, scan, full(), name), c.found) << c.what;
        if (c.found) {
            EXPECT_EQ(name, c.name) << c.what;
            EXPECT_EQ(scan["MPARA"][0]["Conf_Num"], 5) << c.what;
        } else {
            EXPECT_EQ(name, "unchanged") << c.what;
            EXPECT_EQ(scan["MPARA"][0]["Conf_Num"], confBefore) << c.what;
        }
    }
}

// The requested number is a position in the class list. One past the end falls back to the last
// scan, and the number is corrected to match: 7 in a list of three becomes 2.
TEST(ScanLibraryIndex, GetLibraryScanPicksByPositionOrTheLast) {
    ScanJson index = EmptyScanLibraryIndex();
    for (int i = 0; i < 3; ++i) {
        // The loop index goes into "RouteSeq", so the route that comes back identifies the scan
        // that was picked.
        ScanJson scan = MakeScan(16, 0, i);
        scan["MPARA"][0]["Conf_Num"] = i;
        index["ScanList"][0]["SixTeenList"].push_back(scan);
    }
    ScanJson twoColour = MakeScan(4, 2, 3);
    index["ScanList"][1]["FourList"].push_back(twoColour);

    struct Case {
        std::int64_t moduleType;
        std::uint32_t scan, conf;
        bool found;
        std::uint32_t scanAfter, confAfter, route;
    };
    // Module type 0 reads part 0 and type 2 reads part 1, while type 1 has none. A failed lookup
    // must leave the number and the route at their start values, hence 99.
    const Case cases[] = {
        {0, 16, 1, true, 16, 1, 1},    // valid position
        {0, 16, 7, true, 16, 2, 2},    // past the end: the last one
        {0, 16, 0, true, 16, 0, 0},    // first
        {2, 4, 5, true, 4, 0, 3},      // two colour part
        {0, 8, 0, false, 8, 0, 99},    // empty class
        {1, 16, 0, false, 16, 0, 99},  // no part for this module type
    };
    for (const auto& c : cases) {
        std::uint32_t scanCount = c.scan, confNum = c.conf, route = 99;
        ScanJson scan;
        EXPECT_EQ(GetLibraryScan(c.moduleType, scanCount, confNum, scan, index, route), c.found);
        EXPECT_EQ(scanCount, c.scanAfter);
        EXPECT_EQ(confNum, c.confAfter);
        EXPECT_EQ(route, c.route);
        if (c.found) {
            EXPECT_EQ(scan["MPARA"][0]["RouteSeq"], c.route);
            scan["MPARA"][0]["RouteSeq"] = 42;  // the caller gets a copy
        }
    }
    // The second case received this entry and set its own "RouteSeq" to 42, so the 2 here proves
    // that the index wasn't changed.
    EXPECT_EQ(index["ScanList"][0]["SixTeenList"][2]["MPARA"][0]["RouteSeq"], 2);
}

// The files are created in reverse order and one has an upper-case extension, so the expected list
// covers both sorting by name and matching without regard to case.
TEST_F(ScanLibraryFolderTest, ListFilesByMaskSkipsFoldersAndClearsOnMissingFolder) {
    fs::create_directories(full() / "16_sub");
    kav::testing::WriteFileText(full() / "16_1.sc", "{}");
    kav::testing::WriteFileText(full() / "16_0.SC", "{}");
    kav::testing::WriteFileText(full() / "8_0.sc", "{}");
    std::vector<fs::path> list;
    ListFilesByMask(list, full() / "16_*");
    EXPECT_EQ(list, (std::vector<fs::path>{full() / "16_0.SC", full() / "16_1.sc"}));
    // The list still holds the result of the first call. Getting two entries again, not four,
    // shows that a call replaces the contents.
    ListFilesByMask(list, full() / "1?_?.sc");
    EXPECT_EQ(list, (std::vector<fs::path>{full() / "16_0.SC", full() / "16_1.sc"}));
    ListFilesByMask(list, dir / "nowhere" / "*");
    EXPECT_TRUE(list.empty());
}

TEST(ScanLibraryTables, ComparatorsNeedEqualLengthAndValues) {
    // Makes a table of one-key objects, the form in which the scan documents hold these tables.
    const auto table = [](std::initializer_list<int> values, const char* key) {
        ScanJson t = ScanJson::array();
        for (int v : values)
            t.push_back({{key, v}});
        return t;
    };
    EXPECT_TRUE(SameScanPositions(table({1, 2}, "Scan_Pos"), table({1, 2}, "Scan_Pos")));
    EXPECT_FALSE(SameScanPositions(table({1, 2}, "Scan_Pos"), table({1, 3}, "Scan_Pos")));
    EXPECT_FALSE(SameRowOrders(table({0, 1}, "Row_Ord"), table({0}, "Row_Ord")));
    EXPECT_TRUE(SameRowOrders(table({0, 1}, "Row_Ord"), table({0, 1}, "Row_Ord")));
    // An empty array and a null value both count as no entries, so a scan that lacks the table
    // equals one with an empty table.
    EXPECT_TRUE(SameEmptyData(ScanJson::array(), ScanJson()));
    EXPECT_FALSE(SameEmptyData(table({4}, "EMPTY_DATA"), table({5}, "EMPTY_DATA")));
}

}  // namespace
}  // namespace kav::cfg
