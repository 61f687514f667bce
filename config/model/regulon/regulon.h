#pragma once
// The driver-chip support library for Silan chips. It holds the chip's complete parameter state for
// the whole process: it is initialised for a chip code, loaded with a parameter buffer, queried and
// changed through its entry points, and gives the parameter buffer, gamma tables and bit/sub-frame
// table from which the transfer files are written. Integers are 32-bit; outputs go through references.
#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace kav::cfg {

class TRegulon {
  public:
    virtual ~TRegulon() = default;

    virtual std::int32_t uniniDLL6619(std::int32_t mode) = 0;
    // Initialises the state for a chip code.
    virtual std::int32_t iniDLL6619(std::int32_t chipCode) = 0;
    // Takes the values of a parameter file.
    virtual std::int32_t loadConfigBuffer6619(std::span<const std::uint8_t> buffer) = 0;
    // The byte lengths of the buffer's parts (at most `count`) and the number of parts.
    virtual std::int32_t GetGenParamBufLen6619(std::int32_t count, std::array<std::int32_t, 4>& lengths,
                                               std::int32_t& parts) = 0;
    // The parts one after another, as many bytes as `buffer` holds.
    virtual std::int32_t GetGenParamToBuf6619(std::span<std::uint8_t> buffer) = 0;
    // The library writes its scan file at this path.
    virtual std::int32_t SetScanTxtPath(const std::u16string& path) = 0;

    virtual std::int32_t GetScanNum6619(std::int32_t& scanNum) = 0;
    virtual std::int32_t SetScanNum6619(std::int32_t scanNum) = 0;
    // Non-zero: the value is refused.
    virtual std::int32_t SetUnitNum9961(std::int32_t unitNum) = 0;
    // 7: the value is refused.
    virtual std::int32_t SetShiftLen6619(std::int32_t shiftLen) = 0;
    virtual std::int32_t Set9739Mode(std::int32_t mode) = 0;
    virtual std::int32_t SetJianMode(std::int32_t mode) = 0;
    virtual std::int32_t SetTotalLine(std::int32_t lines) = 0;

    // Lists of up to 100 values with their count and current position.
    virtual std::int32_t GetRefreshRateList6619(std::span<std::int32_t, 100> list, std::int32_t& count,
                                                std::int32_t& index) = 0;
    virtual std::int32_t GetHighBitsNumList(std::span<std::int32_t, 100> list, std::int32_t& count,
                                            std::int32_t& index) = 0;
    virtual std::int32_t GetStartRefreshRateList(std::span<std::int32_t, 100> list, std::int32_t& count,
                                                 std::int32_t& index) = 0;

    virtual std::int32_t GetGammaStart6619(std::int32_t& start) = 0;
    virtual std::int32_t GetGammaStep6619(std::int32_t& step) = 0;
    virtual std::int32_t GetGammaMax6619(std::int32_t& max) = 0;
    // Fills the 256 entries of `table` (highest index 255).
    virtual std::int32_t CreateGammaTable6619(double gamma, std::int32_t start, std::int32_t step,
                                              std::int32_t max, std::int32_t mode,
                                              std::span<std::int32_t, 256> table) = 0;

    virtual std::int32_t GetBitsSubFrameNum(std::int32_t& a, std::int32_t& b, std::int32_t& c) = 0;
    // 2 x A x B bytes: the bit/sub-frame table as 16-bit little-endian values, row by row.
    virtual std::int32_t GetParaTable(std::span<std::uint8_t> buffer) = 0;
    virtual std::int32_t GetControlInfor(std::int32_t& v0, std::int32_t& v1, std::int32_t& v2,
                                         std::int32_t& v3) = 0;

    // Queries that the scan settings read back.
    virtual std::int32_t GetContrastness6619(std::int32_t& value) = 0;
    virtual std::int32_t GetBrightUtilization6619(std::int32_t& value) = 0;
    virtual std::int32_t GetStartScan(std::int32_t& v0, std::int32_t& v1, std::int32_t& v2,
                                      std::int32_t& v3) = 0;
    virtual std::int32_t GetTotalLine(std::int32_t& lines) = 0;
    virtual std::int32_t GetRowDownTime(std::int32_t& value) = 0;
    virtual std::int32_t GetColReleaseTime(std::int32_t& value) = 0;
    virtual std::int32_t GetColBankingWaitingTime(std::int32_t& value) = 0;
    virtual std::int32_t GetRowPhase(std::int32_t& value) = 0;
    virtual std::int32_t GetRowBankVoltage(std::int32_t& v0, std::int32_t& v1, std::int32_t& v2) = 0;
    virtual std::int32_t GetMaxShiftLen(std::int32_t& value) = 0;
    virtual std::int32_t GetDeltaK(std::int32_t& value) = 0;
};

// Binds the library once per process (our own implementation); 1 when this call bound it, 0 when it
// was bound already. It stays bound until the process ends.
int BindRegulon();
// Replaces the bound library (tests bind a scripted one; null unbinds). Not owned.
void BindRegulonInstance(TRegulon* regulon);
// The bound library; binds our own first when none is bound, so the entry points are always there.
TRegulon& BoundRegulon();

}  // namespace kav::cfg
