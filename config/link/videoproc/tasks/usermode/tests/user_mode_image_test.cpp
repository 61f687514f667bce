/*
 * Checks the byte layout of a saved user mode, the address of its flash sector and the decoding of
 * the mode status byte. Image entries take four bytes each, a 16-bit value followed by two zero
 * bytes.
 */
#include "config/link/videoproc/tasks/usermode/user_mode_image.h"

#include <gtest/gtest.h>

namespace kav::vp {
namespace {

// Puts entry i together low byte first: bytes 0x34, 0x12 give 0x1234.
std::uint16_t Entry(const QIVModeImage& image, std::size_t i) {
    return static_cast<std::uint16_t>(image[4 * i] | image[4 * i + 1] << 8);
}

TEST(UserModeImage, EntriesCarryTheParametersAndZeroPadding) {
    cfg::TQIV_para p;
    p.Win1_W = 0x1234;
    p.Brightness = 77;
    p.Out_Switch = false;
    p.Win2_Type = 0x0100;
    p.Cut_Switch = 3;
    p.Audio_Status = true;
    p.Graphic_Switch = 0;
    p.ColorTemp_B = 0x0201;
    p.VGA_X = -2;
    p.Win1_Source = 0x0103;
    p.Win2_Source = 0x0205;
    p.Select_Window = 1;
    const QIVModeImage image = BuildQIVModeSaveImage(p);

    // Entry 46 holds VGA_X, where -2 becomes 0xFFFE. Entry 53 joins the low bytes of both window
    // sources: 0x0103 and 0x0205 give 0x0305.
    const struct {
        std::size_t entry;
        std::uint16_t value;
    } cases[] = {
        {0, 0x1234},  {5, 77},      {13, 0},      {18, 1}, {23, 1}, {29, 1}, {33, 0},
        {36, 0x0201}, {46, 0xFFFE}, {53, 0x0305}, {54, 1}, {9, 0},  {43, 0}, {60, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Entry(image, c.entry), c.value) << "entry " << c.entry;
    for (std::size_t i = 0; i < kQIVModeImageSize / 4; ++i) {
        EXPECT_EQ(image[4 * i + 2], 0) << i;
        EXPECT_EQ(image[4 * i + 3], 0) << i;
    }
}

TEST(UserModeImage, SectorAddressAndModeStatus) {
    // Sectors are 0x1000 apart: 0x98000 + 2 * 0x1000 = 0x9A000.
    EXPECT_EQ(QIVModeSectorAddress(0x98000, 2), 0x9A000u);
    EXPECT_EQ(QIVModeSectorAddress(0x98000, 3), 0x9B000u);
    EXPECT_TRUE(QIVModeLoaded(DecodeQIVModeStatus(0x83), 3));
    EXPECT_FALSE(QIVModeLoaded(DecodeQIVModeStatus(0xC3), 3));  // still busy
    EXPECT_FALSE(QIVModeLoaded(DecodeQIVModeStatus(0x03), 3));  // no mode active
    EXPECT_FALSE(QIVModeLoaded(DecodeQIVModeStatus(0x82), 3));  // another mode
}

}  // namespace
}  // namespace kav::vp
