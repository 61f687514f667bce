/*
 * Turns a parameter record into the 244-byte block that the save task writes into the device's
 * memory. Each value goes to a fixed entry number, and entries without a value, such as 9 to 12,
 * stay zero because the array starts cleared.
 */
#include "config/link/videoproc/tasks/usermode/user_mode_image.h"

namespace kav::vp {

namespace {

std::uint16_t Flag(bool set) {
    return set ? 1 : 0;
}

}  // namespace

QIVModeImage BuildQIVModeSaveImage(const cfg::TQIV_para& p) {
    QIVModeImage image{};
    // Stores the low byte first in the first two bytes of a four-byte entry and leaves the other
    // two zero: 1920 (0x0780) in entry 0 gives 80 07 00 00. The highest entry used, 54, ends well
    // inside the array.
    const auto put = [&image](std::size_t entry, std::uint16_t value) {
        image[4 * entry] = static_cast<std::uint8_t>(value & 0xFF);
        image[4 * entry + 1] = static_cast<std::uint8_t>(value >> 8);
    };
    put(0, p.Win1_W);
    put(1, p.Win1_H);
    put(2, p.Win1_X);
    put(3, p.Win1_Y);
    put(4, p.ResoOut_Ord);
    put(5, p.Brightness);
    put(6, p.Contrast);
    put(7, p.Saturation);
    put(8, p.Dycontrast);
    put(13, Flag(p.Out_Switch));
    put(14, p.ResoOut_L);
    put(15, p.ResoOut_V);
    put(16, p.ResoOut_Freq);
    put(17, Flag(p.ResoOut_Mode));
    put(18, Flag(p.Win2_Type != 0));
    put(19, p.Win2_W);
    put(20, p.Win2_H);
    put(21, p.Win2_X);
    put(22, p.Win2_Y);
    put(23, Flag(p.Cut_Switch != 0));
    put(24, p.Cut_X);
    put(25, p.Cut_Y);
    put(26, p.Cut_W);
    put(27, p.Cut_H);
    put(29, Flag(p.Audio_Status));
    put(30, p.Audio_Volume);
    put(31, p.Audio_Volume_H);
    put(32, p.Audio_Volume_L);
    put(33, Flag(p.Graphic_Switch != 0));
    put(34, p.Graphic_BackColor);
    put(35, p.ColorTemp_R);
    put(36, p.ColorTemp_B);
    put(37, p.ColorTemp_G);
    put(38, p.ColorTemp_Type);
    put(39, p.LED_W);
    put(40, p.LED_H);
    put(41, p.LED_Freq);
    put(42, p.Win1_HotSpare);
    put(44, p.Switch_Effect);
    put(46, static_cast<std::uint16_t>(p.VGA_X));
    put(47, static_cast<std::uint16_t>(p.VGA_Y));
    put(52, p.Language);
    // Both sources share one entry, window 1 in the high byte: Win1_Source 2 and Win2_Source 5
    // give 0x0205.
    put(53, static_cast<std::uint16_t>((p.Win2_Source & 0xFF) | (p.Win1_Source & 0xFF) << 8));
    put(54, p.Select_Window);
    return image;
}

}  // namespace kav::vp
