/*
 * Computes a video timing and writes it into an EDID block. A constructor fills in the sizes,
 * blanking, rate and starting block; Get_Edid then checks the ranges, lowers the rate until the
 * clock fits, and writes the descriptor followed by the checksum. The fields are public and may be
 * changed between construction and Get_Edid, which is why the ranges are checked there.
 */
#include "config/model/edid/edid.h"

#include <array>
#include <stdexcept>
#include <string>

namespace kav::cfg {
namespace {

struct MaxPixelClock {
    std::int32_t code;
    std::int32_t mhz;
};

constexpr std::array<MaxPixelClock, 4> kMaxPixelClockTable{{{0, 108}, {1, 130}, {2, 165}, {3, 265}}};

constexpr std::array<std::uint8_t, kEdidBlockSize> kEdidTemplate{
    0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x6A, 0x91, 0x34, 0x02, 0x00, 0x00, 0x00, 0x00,  //
    0xFF, 0x18, 0x01, 0x04, 0xA1, 0x22, 0x00, 0x01, 0x07, 0xDE, 0x50, 0xA3, 0x54, 0x4C, 0x99, 0x26,  //
    0x0F, 0x50, 0x54, 0x21, 0x08, 0x00, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01,  //
    0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x64, 0x19, 0x00, 0x64, 0x50, 0x00, 0x10, 0x30, 0x28, 0x14,  //
    0x64, 0x00, 0x2C, 0xE6, 0x10, 0x00, 0x00, 0x18, 0x00, 0x00, 0x00, 0xFC, 0x00, 0x5A, 0x55, 0x54,  //
    0x45, 0x51, 0x5F, 0x4C, 0x45, 0x44, 0x0A, 0x20, 0x20, 0x20, 0x00, 0x00, 0x00, 0xFD, 0x00, 0x32,  //
    0x4B, 0x19, 0x46, 0x09, 0x00, 0x0A, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x00, 0x00, 0x00, 0xF7,  //
    0x00, 0x0A, 0x00, 0x02, 0x80, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x25,
};

std::uint8_t Low(std::int64_t v) {
    return static_cast<std::uint8_t>(v & 0xFF);
}

}  // namespace

std::int32_t MaxPixelClockForVersion(std::int32_t versionCode) {
    for (const auto& entry : kMaxPixelClockTable) {
        if (entry.code == versionCode) return entry.mhz;
    }
    // With a maximum of 0, Get_Edid lowers the rate all the way to 0.
    return 0;
}

std::span<const std::uint8_t, kEdidBlockSize> EdidTemplate() {
    return kEdidTemplate;
}

TEdid::TEdid(std::int32_t nwidth, std::int32_t nheight, std::int32_t txcVersionSub, std::int32_t curFP)
    : HA(nwidth),
      HBB(24),
      HF(24),
      HW(8),
      VA(nheight),
      VBB(6),
      VF(6),
      VW(4),
      FP(curFP),
      Max_ClkFreq(MaxPixelClockForVersion(txcVersionSub & 0x0F)),
      Edid_Data(kEdidTemplate.begin(), kEdidTemplate.end()),
      Edid_Data_Len(kEdidBlockSize) {}

TEdid::TEdid(std::int32_t nwidth, std::int32_t nheight, std::int32_t txcVersionSub, std::int32_t curFP,
             std::span<const std::uint8_t> EdidData)
    : HA(nwidth),
      HBB(70),
      HF(46),
      HW(44),
      VA(nheight),
      VBB(38),
      VF(2),
      VW(5),
      FP(curFP),
      Max_ClkFreq(MaxPixelClockForVersion(txcVersionSub)),
      Edid_Data(EdidData.begin(), EdidData.end()),
      Edid_Data_Len(static_cast<std::int32_t>(EdidData.size())) {
    // WriteTimingDescriptor indexes up to byte 127 without checking, so a shorter block must not
    // get past construction.
    if (EdidData.size() < static_cast<std::size_t>(kEdidBlockSize)) {
        throw std::invalid_argument("EDID block of " + std::to_string(EdidData.size()) +
                                    " bytes; at least 128 are needed");
    }
}

void TEdid::CalcTiming() {
    // Multiplied as double because the product can exceed 32 bits.
    ClkFreq =
        static_cast<double>(FP) * static_cast<double>(Htotal()) * static_cast<double>(Vtotal()) / 1000000.0;
}

std::uint8_t TEdid::Checksum(std::span<const std::uint8_t> data, int n) {
    if (n < 2) return 0;
    unsigned sum = 0;
    for (int i = 0; i <= n - 2; ++i)
        sum += data[static_cast<std::size_t>(i)];
    // Adding this byte brings the sum of the block to a multiple of 256. The outer mask turns
    // 0x100 into 0 when the sum already is one.
    return static_cast<std::uint8_t>((0x100 - (sum & 0xFF)) & 0xFF);
}

void TEdid::WriteTimingDescriptor() {
    auto& d = Edid_Data;
    // In units of 10 kHz, stored low byte first: 1976 x 1096 x 60 gives 12994 = 0x32C2, so bytes
    // 0xC2, 0x32.
    const std::int64_t clock = static_cast<std::int64_t>(Htotal()) * static_cast<std::int64_t>(Vtotal()) *
                               static_cast<std::int64_t>(FP) / 10000;
    const std::int32_t hblank = Hblank();
    const std::int32_t vblank = Vblank();
    d[54] = Low(clock);
    d[55] = Low(clock >> 8);
    d[56] = Low(HA);
    d[57] = Low(hblank);
    // Bits 8-11 of both values share one byte, active size in the upper half: 1920 (0x780) with
    // blanking 56 gives 0x70.
    d[58] = Low(((HA & 0xF00) >> 4) + ((hblank & 0xF00) >> 8));
    d[59] = Low(VA);
    d[60] = Low(vblank);
    d[61] = Low(((VA & 0xF00) >> 4) + ((vblank & 0xF00) >> 8));
    d[62] = Low(HF);
    d[63] = Low(HW);
    d[64] = Low(((VF & 0x0F) << 4) + (VW & 0x0F));
    // The bits that did not fit in bytes 62 to 64, two for each value, from HF at the top down to
    // VW.
    d[65] = Low(((HF & 0x300) >> 2) + ((HW & 0x300) >> 4) + ((VF & 0x30) >> 2) + ((VW & 0x30) >> 4));
    // Must come last, since it covers the bytes written above.
    d[127] = Checksum(d, kEdidBlockSize);
}

bool TEdid::TimingInRange() const {
    // Parts are tested before their sums, so Hblank() and Vblank() add only small values, and a
    // negative part cannot hide in a sum that fits.
    const auto within = [](std::int32_t v, std::int32_t most) { return v >= 0 && v <= most; };
    // Active sizes up to the 16 bits a card's input size has: the descriptor keeps their low 12 bits,
    // which is how 4096-wide inputs have always been written. Blanking as the descriptor holds it
    // (12, 10 and 6 bits).
    return within(HA, kMaxEdidActiveSize) && within(VA, kMaxEdidActiveSize) && within(HBB, 0xFFF) &&
           within(VBB, 0xFFF) && within(HF, 0x3FF) && within(HW, 0x3FF) && within(VF, 0x3F) &&
           within(VW, 0x3F) && within(Hblank(), 0xFFF) && within(Vblank(), 0xFFF) &&
           within(FP, kMaxEdidFrameRate);
}

bool TEdid::Get_Edid() {
    if (!TimingInRange()) {
        FP = 0;
        ClkFreq = 0.0;
        return false;
    }
    CalcTiming();
    // Ends at the latest at rate 0, where the clock is 0 and the table's maxima are not negative.
    while (Max_ClkFreq < ClkFreq) {
        --FP;
        CalcTiming();
    }
    // The descriptor's pixel clock is a 16-bit count of 10 kHz.
    if (static_cast<std::int64_t>(Htotal()) * Vtotal() * FP / 10000 > 0xFFFF) {
        FP = 0;
        ClkFreq = 0.0;
        return false;
    }
    WriteTimingDescriptor();
    // ClkFreq is not recalculated: a fitted 59 is reported as 58 with the clock of 59.
    if (FP % 2 != 0) --FP;
    return true;
}

}  // namespace kav::cfg
