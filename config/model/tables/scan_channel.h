#pragma once
// The scan channel of a high-refresh table (which bit is shown how often and with which OE code) as
// text and record, and the gray table text that spreads those slots over the refresh groups.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

namespace kav::cfg {

struct tag_Scan_CH {
    std::vector<std::uint32_t> bit_vlaue;  // bit index of each column
    std::vector<std::uint32_t> bit_T;      // slots of each bit
    std::vector<std::uint32_t> bit_OE;     // OE code of each bit
    std::uint32_t max_T_num = 0;           // slots in all
};

// Element texts used when a high-refresh catalog entry lacks them: twelve bits, 48 slots.
inline constexpr std::string_view kDefaultTNum = "48";
inline constexpr std::string_view kDefaultBITable = "{00,01,02,03,04,05,06,07,08,09,10,11}";
inline constexpr std::string_view kDefaultSTTable = "{01,01,01,01,01,01,02,04,04,08,08,16}";
inline constexpr std::string_view kDefaultOETable = "{00,01,02,03,04,05,05,05,06,06,07,07}";

// Parses the four lines "Gray = ", "BI_Table = ", "ST_TABLE = ", "OE_TABLE = " (spaces anywhere).
// 1 when parsed, 0 when the text has fewer than four lines. A non-number throws EConvertError.
int ParseScanChText(std::string_view Text, tag_Scan_CH& ScanCh);

// The scan channel text of a high-refresh catalog entry (its "T_Num", "BI_Table", "ST_Table" and
// "OE_Table" children, defaults for missing ones), parsed into `ScanCh`. True when parsed.
bool BuildScanChText(pugi::xml_node entry, tag_Scan_CH& ScanCh, std::string& Text);

// Appends the gray table text of N refresh groups: one line of "[bit - OE]" entries per group. With
// `HighBitFirst` the columns fill from the left, otherwise from the right.
void BuildRowOrderText(std::uint32_t N, const tag_Scan_CH& ScanCh, std::string& Text, bool HighBitFirst);

}  // namespace kav::cfg
