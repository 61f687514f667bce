// The smart-scan card write pieces: pure.
#include "config/link/smartscan/smart_writes.h"

#include <gtest/gtest.h>

#include "config/link/frame/encoding_helpers.h"

namespace kav::link {
namespace {

// Pins the register pieces built from one set of scan settings, as exact lists in which order
// counts too.
TEST(SmartWritesTest, ModuleSizeAndRowsPerChannelPieces) {
    cfg::ScanJson scan = BuildDefaultScanJson(false, true, 16, 1, 0);
    scan["MPARA"][0]["M_Width"] = 320;
    // Width 320 is 0x0140, too big for one byte, so 0x40 is expected without its 0x01; height
    // 0x0120 keeps both bytes, low one first.
    scan["MPARA"][0]["M_Height"] = 0x0120;
    scan["MPARA"][0]["RowsPerChn"] = 16;
    const std::vector<TSmartPiece> size = ModuleSizePieces(scan, 256, 64);
    const std::vector<TSmartPiece> expectedSize = {
        {10, {0x20, 0x01}}, {76, {0x00, 0x01, 0x40, 0x00, 0x00, 0x01}}, {2, {16}}, {8, {0x40, 0x00}}};
    EXPECT_EQ(size, expectedSize) << "only the low byte of a module width of 320";
    // Same three pieces here, but 76 comes last.
    const std::vector<TSmartPiece> rows = RowsPerChannelPieces(scan, 256);
    const std::vector<TSmartPiece> expectedRows = {
        {2, {16}}, {8, {0x40, 0x00}}, {76, {0x00, 0x01, 0x40, 0x00, 0x00, 0x01}}};
    EXPECT_EQ(rows, expectedRows);
}

}  // namespace
}  // namespace kav::link
