// Random and mutated inputs through the three parsers: nothing reads outside the bytes, and whatever is
// accepted is consistent with the bytes it came from.
#include <gtest/gtest.h>

#include <random>

#include "config/link/videoproc/protocol/firmware/firmware_package.h"
#include "config/link/videoproc/protocol/firmware/tests/package_bytes.h"
#include "config/link/videoproc/protocol/firmware/txc_firmware.h"
#include "config/link/videoproc/protocol/firmware/wifi_firmware.h"

namespace kav::vp {
namespace {

// Random bytes whose first bytes often name a known form, so that the parsers get past their checks.
std::vector<uint8_t> RandomFile(std::mt19937& rng) {
    std::uniform_int_distribution<int> byte(0, 255);
    std::uniform_int_distribution<std::size_t> length(0, 400);
    std::vector<uint8_t> b(length(rng));
    for (auto& v : b)
        v = static_cast<uint8_t>(byte(rng) % 4 == 0 ? byte(rng) % 3 : byte(rng));
    if (b.size() >= 2 && byte(rng) % 2 == 0) {
        b[0] = static_cast<uint8_t>(1 + byte(rng) % 2);
        b[1] = static_cast<uint8_t>(0x10 + byte(rng) % 3);
    }
    if (b.size() >= 2 && b[0] == 2 && b.size() > 0x30) b[0x30] = 0;  // keep typed tables short
    return b;
}

TEST(FirmwareRandomInputTest, ParsersStayInsideTheBytes) {
    std::mt19937 rng(20261217);
    win::ManualClock clock;
    int accepted = 0;
    for (int round = 0; round < 20000; ++round) {
        const auto b = RandomFile(rng);
        tag_QIVfileinfo info;
        if (ParseQIVFirmwarePackage(b, info, clock)) {
            ++accepted;
            for (std::size_t i = 0; i < info.QIV_data.size(); ++i) {
                ASSERT_LE(info.QIV_data[i].size(), info.QIV_f_Len[i]);
                if (!info.QIV_data[i].empty()) {
                    ASSERT_LE(uint64_t{info.QIV_f_offset[i]} + info.QIV_f_Len[i], b.size());
                }
            }
        }
        TQIVTxcFirmwareInfo txc;
        ParseQIVTxcFirmware(b, true, txc);
        tag_RELfileinfo rel;
        if (ParseQIVWifiFirmware(b, rel) == RelParseResult::kAccepted) {
            ASSERT_EQ(rel.Bin_data.size() + 47, b.size());
        }
    }
    EXPECT_GT(accepted, 100);  // the generator reaches the slot and entry readers
}

}  // namespace
}  // namespace kav::vp
