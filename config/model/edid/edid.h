#pragma once
// EDID block of a synchronous sending card's DVI input: the video timing of a chosen input size and
// frame rate, lowered until the pixel clock fits the card, written into a 128-byte EDID 1.4 block.
#include <cstdint>
#include <span>
#include <vector>

namespace kav::cfg {

using TEdid_Data = std::vector<std::uint8_t>;

// Size of an EDID base block; `Get_Edid` writes up to its last byte.
inline constexpr int kEdidBlockSize = 128;

// The highest frame rate a timing may ask for (the sending card's rate is a 16-bit value).
inline constexpr std::int32_t kMaxEdidFrameRate = 0xFFFF;

// The widest and tallest input a timing may ask for (a sending card's input size is a 16-bit value).
inline constexpr std::int32_t kMaxEdidActiveSize = 0xFFFF;

// The card's maximum pixel clock in MHz for a version code; 0 for a code without an entry.
std::int32_t MaxPixelClockForVersion(std::int32_t versionCode);

// The fixed EDID block the timing is written into.
std::span<const std::uint8_t, kEdidBlockSize> EdidTemplate();

class TEdid {
  public:
    // Default blanking (24/24/8, 6/6/4) on the built-in template; only the low four bits of
    // `txcVersionSub` select the maximum pixel clock.
    TEdid(std::int32_t nwidth, std::int32_t nheight, std::int32_t txcVersionSub, std::int32_t curFP);
    // Blanking 70/46/44, 38/2/5 on the caller's block; the whole `txcVersionSub` selects the clock.
    // Throws std::invalid_argument when the block is shorter than 128 bytes.
    TEdid(std::int32_t nwidth, std::int32_t nheight, std::int32_t txcVersionSub, std::int32_t curFP,
          std::span<const std::uint8_t> EdidData);

    // Lowers `FP` until `ClkFreq` fits `Max_ClkFreq`, writes the first detailed timing descriptor and
    // the checksum, then evens an odd `FP` (the block keeps the odd rate's clock). A size, blanking
    // or rate out of range (negative, a size above kMaxEdidActiveSize, blanking beyond what the
    // descriptor holds, a rate above kMaxEdidFrameRate, or a fitted clock beyond the descriptor's
    // 16 bits) is refused: false, `FP` and `ClkFreq` 0 and the block unchanged.
    bool Get_Edid();

    // Htotal x Vtotal x FP in MHz.
    void CalcTiming();
    // Two's complement of the sum of bytes 0 .. n-2; 0 when n < 2.
    static std::uint8_t Checksum(std::span<const std::uint8_t> data, int n);

    std::int32_t Htotal() const { return HA + HBB + HF + HW; }
    std::int32_t Vtotal() const { return VA + VBB + VF + VW; }
    std::int32_t Hblank() const { return HBB + HF + HW; }
    std::int32_t Vblank() const { return VBB + VF + VW; }

    std::int32_t HA = 0;
    std::int32_t HBB = 0;
    std::int32_t HF = 0;
    std::int32_t HW = 0;
    std::int32_t VA = 0;
    std::int32_t VBB = 0;
    std::int32_t VF = 0;
    std::int32_t VW = 0;
    std::int32_t FP = 0;
    double ClkFreq = 0.0;
    std::int32_t Max_ClkFreq = 0;
    TEdid_Data Edid_Data;
    std::int32_t Edid_Data_Len = 0;

  private:
    bool TimingInRange() const;
    void WriteTimingDescriptor();
};

}  // namespace kav::cfg
