/*
 * Declares a TRegulon that keeps its whole state in ordinary members, so a call's effect lasts
 * until another call changes it. Setters either store a value or refuse it with a non-zero code,
 * and queries write their answers through references. iniDLL6619 discards earlier loads and
 * settings, so it belongs before loadConfigBuffer6619 and the setters.
 */
#pragma once
// Our own implementation of the Silan support library: a parameter buffer of four parts, a scan
// number and the settings the configuration library changes, gamma curves and a bit/sub-frame table
// derived from them. Its inner values are its own; the calls behave as the callers rely on.
#include <vector>

#include "config/model/regulon/regulon.h"

namespace kav::cfg {

// Usable straight after construction, since the constructor fills in the same defaults that
// iniDLL6619 restores, only without a chip code.
class TRegulonStandIn final : public TRegulon {
  public:
    TRegulonStandIn();

    std::int32_t uniniDLL6619(std::int32_t mode) override;
    std::int32_t iniDLL6619(std::int32_t chipCode) override;
    // Returns the number of bytes taken, so a non-zero result is not an error here. The same holds
    // for GetGenParamToBuf6619.
    std::int32_t loadConfigBuffer6619(std::span<const std::uint8_t> buffer) override;
    std::int32_t GetGenParamBufLen6619(std::int32_t count, std::array<std::int32_t, 4>& lengths,
                                       std::int32_t& parts) override;
    std::int32_t GetGenParamToBuf6619(std::span<std::uint8_t> buffer) override;
    // Writes the file at once using the current scan number; a later change of that number does
    // not update it.
    std::int32_t SetScanTxtPath(const std::u16string& path) override;
    std::int32_t GetScanNum6619(std::int32_t& scanNum) override;
    std::int32_t SetScanNum6619(std::int32_t scanNum) override;
    std::int32_t SetUnitNum9961(std::int32_t unitNum) override;
    std::int32_t SetShiftLen6619(std::int32_t shiftLen) override;
    std::int32_t Set9739Mode(std::int32_t mode) override;
    std::int32_t SetJianMode(std::int32_t mode) override;
    std::int32_t SetTotalLine(std::int32_t lines) override;
    std::int32_t GetRefreshRateList6619(std::span<std::int32_t, 100> list, std::int32_t& count,
                                        std::int32_t& index) override;
    std::int32_t GetHighBitsNumList(std::span<std::int32_t, 100> list, std::int32_t& count,
                                    std::int32_t& index) override;
    std::int32_t GetStartRefreshRateList(std::span<std::int32_t, 100> list, std::int32_t& count,
                                         std::int32_t& index) override;
    std::int32_t GetGammaStart6619(std::int32_t& start) override;
    std::int32_t GetGammaStep6619(std::int32_t& step) override;
    std::int32_t GetGammaMax6619(std::int32_t& max) override;
    // Depends on its arguments alone; nothing from the loaded buffer or the settings enters the
    // curve.
    std::int32_t CreateGammaTable6619(double gamma, std::int32_t start, std::int32_t step, std::int32_t max,
                                      std::int32_t mode, std::span<std::int32_t, 256> table) override;
    std::int32_t GetBitsSubFrameNum(std::int32_t& a, std::int32_t& b, std::int32_t& c) override;
    std::int32_t GetParaTable(std::span<std::uint8_t> buffer) override;
    std::int32_t GetControlInfor(std::int32_t& v0, std::int32_t& v1, std::int32_t& v2,
                                 std::int32_t& v3) override;
    std::int32_t GetContrastness6619(std::int32_t& value) override;
    std::int32_t GetBrightUtilization6619(std::int32_t& value) override;
    std::int32_t GetStartScan(std::int32_t& v0, std::int32_t& v1, std::int32_t& v2,
                              std::int32_t& v3) override;
    std::int32_t GetTotalLine(std::int32_t& lines) override;
    std::int32_t GetRowDownTime(std::int32_t& value) override;
    std::int32_t GetColReleaseTime(std::int32_t& value) override;
    std::int32_t GetColBankingWaitingTime(std::int32_t& value) override;
    std::int32_t GetRowPhase(std::int32_t& value) override;
    std::int32_t GetRowBankVoltage(std::int32_t& v0, std::int32_t& v1, std::int32_t& v2) override;
    std::int32_t GetMaxShiftLen(std::int32_t& value) override;
    std::int32_t GetDeltaK(std::int32_t& value) override;

    // Byte lengths of the four parts of the parameter buffer.
    static constexpr std::array<std::int32_t, 4> kPartLengths = {256, 128, 128, 64};
    // Upper limit for SetShiftLen6619, inclusive, and the answer of GetMaxShiftLen.
    static constexpr std::int32_t kMaxShiftLen = 256;
    // Inclusive as well: SetUnitNum9961 takes 1 to 64.
    static constexpr std::int32_t kMaxUnitNum = 64;

  private:
    // Restores the buffer and all settings except chipCode_. Its values repeat the member
    // initialisers below, so change both together.
    void Reset();

    // Kept apart from the buffer's first word: loading a parameter file may overwrite that word
    // but does not change this.
    std::int32_t chipCode_ = 0;
    // Stays at the sum of kPartLengths. iniDLL6619 relies on this when it writes the first two
    // bytes, and loads never resize it.
    std::vector<std::uint8_t> buffer_;
    // Read by the scan file, GetBitsSubFrameNum and GetControlInfor.
    std::int32_t scanNum_ = 32;
    std::int32_t shiftLen_ = 64;
    std::int32_t unitNum_ = 64;
    std::int32_t decodeMode_ = 0;
    std::int32_t jianMode_ = 0;
    // Set and read back independently of scanNum_, though both start at 32.
    std::int32_t totalLine_ = 32;
};

}  // namespace kav::cfg
