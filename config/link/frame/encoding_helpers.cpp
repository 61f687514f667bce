/*
 * Stateless helpers that turn parameters into byte layouts or JSON: a result depends on the
 * arguments alone, and the functions do not call one another. The 16-bit length goes through
 * PutLe16 and the checksum through XorBytes, so byte order and XOR are defined in one place. An
 * oversized flash block and an unlisted PWM mode come back as an empty vector and an empty
 * optional.
 */
#include "config/link/frame/encoding_helpers.h"

#include <algorithm>

#include "config/link/frame/little_endian.h"
#include "config/link/frame/phy1_packet.h"

namespace kav::link {
namespace {

// Code of the "138 decode" entry of the decoder table: the decoder a new module starts with.
constexpr int kDefaultDecode = 1;

}  // namespace

uint8_t PackRgbMux(uint8_t red, uint8_t green, uint8_t blue) {
    // The modulo keeps each colour inside its two bits: 0, 1, 2 gives 0 + 4 + 32 = 0x24, and a red
    // of 5 counts as 1.
    return static_cast<uint8_t>((red % 4) | ((green % 4) << 2) | ((blue % 4) << 4));
}

std::vector<uint8_t> BuildFlashWriteBlock(uint32_t address, std::span<const uint8_t> data) {
    // This limit also keeps the 16-bit length below lossless. Empty data is not refused: it gives
    // an 8-byte block with length 0.
    if (data.size() > kFlashWriteMaxData) return {};
    // The zero fill supplies bytes 6 and 7, which nothing below writes.
    std::vector<uint8_t> block(8 + data.size(), 0);
    for (int i = 0; i < 4; ++i)
        block[i] = static_cast<uint8_t>(address >> (8 * i));
    PutLe16(block, 4, static_cast<uint16_t>(data.size()));
    std::copy(data.begin(), data.end(), block.begin() + 8);
    return block;
}

uint8_t XorChecksum(std::span<const uint8_t> data) {
    return XorBytes(data);
}

std::optional<uint8_t> PwmGrayScaleHR(int pwmMode, int modelGrayScale) {
    switch (pwmMode) {
        case 1:
        case 2:
        case 3:
        case 6:
        case 7:
        case 8:
        case 9:
        case 10:
        case 11:
        case 19:
            // A depth of 8 gives 10, 14 stays 14 and 20 gives 16.
            return static_cast<uint8_t>(std::clamp(modelGrayScale, 10, 16));
        default:
            return std::nullopt;
    }
}

nlohmann::ordered_json BuildDefaultScanJson(bool varLength, bool wide, uint8_t scan, int routeSeq,
                                            int moduleType) {
    const int s = scan;
    const int w = wide ? 64 : 16;
    const int yqLength = varLength ? w : 64;

    // ordered_json keeps insertion order, so this literal fixes the order of the tables; with a
    // scan of 0 the three filled below stay empty arrays.
    auto json = nlohmann::ordered_json::parse(
        R"({"MPARA":[],"SCAN_TABLE":[],"SCAN_TABLEYQ":[],"ROW_TABLE":[],"EMPTY_TABLE":[]})");

    nlohmann::ordered_json mpara = nlohmann::ordered_json::object();
    mpara["Scan"] = s;
    mpara["Conf_Num"] = 0;
    mpara["ScanName"] = "";
    mpara["ModuleType"] = moduleType;
    mpara["Chip_ID"] = 0;
    mpara["Reserved0"] = 0;
    mpara["Chip_ID_Ord"] = 0;
    mpara["Special_Tag"] = 0;
    mpara["OE"] = 0;
    mpara["DA"] = 1;
    mpara["Decode"] = kDefaultDecode;
    mpara["RouteSeq"] = routeSeq;
    mpara["Fold_Num"] = 1;
    mpara["M_Width"] = w;
    mpara["Reserved1"] = 0;
    mpara["M_Height"] = s;
    mpara["Reserved2"] = 0;
    mpara["Empty_Count"] = 0;
    mpara["ETABLE_LEN"] = 0;
    mpara["RowsPerChn"] = s;
    mpara["Red_MUX"] = 0;
    mpara["Green_MUX"] = 1;
    mpara["Blue_MUX"] = 2;
    mpara["Black_MUX"] = 3;
    mpara["Rec_Width"] = 128;
    mpara["Rec_Height"] = 64;
    json["MPARA"].push_back(std::move(mpara));

    auto& yq = json["SCAN_TABLEYQ"];
    // Numbers run on through the whole table here but restart in each SCAN_TABLE row: with w = 16,
    // s = 2 and varLength set, 1..32 here and 1..16 twice there.
    for (int i = 1; i <= yqLength * s; ++i)
        yq.push_back({{"ScanYQ_Pos", i}});
    auto& table = json["SCAN_TABLE"];
    for (int row = 0; row < s; ++row) {
        for (int k = 1; k <= w; ++k)
            table.push_back({{"Scan_Pos", k}});
    }
    auto& rows = json["ROW_TABLE"];
    for (int j = 0; j < s; ++j)
        rows.push_back({{"Row_Ord", j}});
    return json;
}

}  // namespace kav::link
