/*
 * Builds complete scan documents in memory and stores them as library files, so that tests change
 * just the fields they are about. A document from MakeScan can be edited and then handed to
 * WriteScanFile, which stamps its own copy with a number and a name.
 */
#pragma once
// Scan documents for the tests, shaped like a freshly made scan.
#include <filesystem>
#include <string>

#include "config/model/scan/scan_library.h"
#include "testing/temp_program_folder.h"

namespace kav::cfg::test {

// The arguments also size the tables: width gives the entries of both position tables, scan those
// of ROW_TABLE. MakeScan(16, 0, 1, 8) has positions 1 to 8 and row orders 0 to 15, so positions
// count from one and rows from zero.
inline ScanJson MakeScan(int scan, int moduleType = 0, int routeSeq = 1, int width = 4) {
    ScanJson p = ScanJson::object();
    p["Scan"] = scan;
    p["Conf_Num"] = 0;
    p["ScanName"] = "";
    p["ModuleType"] = moduleType;
    p["Chip_ID"] = 0;
    p["Reserved0"] = 0;
    p["Chip_ID_Ord"] = 0;
    p["Special_Tag"] = 0;
    p["OE"] = 0;
    p["DA"] = 1;
    p["Decode"] = 1;
    p["RouteSeq"] = routeSeq;
    p["Fold_Num"] = 1;
    p["M_Width"] = width;
    p["M_Height"] = scan;
    p["Reserved1"] = 0;
    p["Reserved2"] = 0;
    p["Empty_Count"] = 0;
    p["ETABLE_LEN"] = 0;
    p["RowsPerChn"] = scan;
    p["Red_MUX"] = 0;
    p["Green_MUX"] = 1;
    p["Blue_MUX"] = 2;
    p["Black_MUX"] = 3;
    p["Rec_Width"] = 128;
    p["Rec_Height"] = 64;
    ScanJson doc = ScanJson::object();
    doc["MPARA"] = ScanJson::array({p});
    doc["SCAN_TABLE"] = ScanJson::array();
    for (int i = 1; i <= width; ++i)
        doc["SCAN_TABLE"].push_back({{"Scan_Pos", i}});
    doc["SCAN_TABLEYQ"] = ScanJson::array();
    for (int i = 1; i <= width; ++i)
        doc["SCAN_TABLEYQ"].push_back({{"ScanYQ_Pos", i}});
    doc["ROW_TABLE"] = ScanJson::array();
    for (int i = 0; i < scan; ++i)
        doc["ROW_TABLE"].push_back({{"Row_Ord", i}});
    doc["EMPTY_TABLE"] = ScanJson::array();
    return doc;
}

// Writes a scan file whose "Conf_Num" and name tell which file it came from.
inline void WriteScanFile(const std::filesystem::path& file, ScanJson scan, int confNum,
                          const std::string& name) {
    // The document came in by value, so the caller's scan keeps its number and names.
    scan["MPARA"][0]["Conf_Num"] = confNum;
    scan["MPARA"][0]["ScanName"] = name;
    // MakeScan sets no "ScanName_Other", so this adds the key.
    scan["MPARA"][0]["ScanName_Other"] = name;
    std::filesystem::create_directories(file.parent_path());
    kav::testing::WriteFileText(file, scan.dump());
}

}  // namespace kav::cfg::test
