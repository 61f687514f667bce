/*
 * Stands in for the support library in tests, with no logic of its own behind the answers. A test
 * fills the script fields, binds the object through BindRegulonInstance, runs the code and then
 * inspects the record. Every override passes through Log, directly or by way of Query, so calls
 * holds the exact order of use. Results are 0 except for the two refusable setters, whose codes
 * are scripted.
 */
#pragma once
// A scripted Silan support library for tests: every call is recorded as "Name(arguments)" and the
// answers come from the public fields.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "config/model/regulon/regulon.h"

namespace kav::cfg::test {

// Binding does not transfer ownership, so the test must keep the object alive while it is bound
// and unbind it afterwards.
class FakeRegulon final : public TRegulon {
  public:
    // Script.
    std::array<std::int32_t, 4> partLengths = {8, 4, 4, 8};
    // Reported whatever count the caller asks for, and not tied to the size of partLengths or of
    // buffer.
    std::int32_t partCount = 4;
    std::vector<std::uint8_t> buffer;  // what GetGenParamToBuf6619 gives (zero beyond)
    // Both script and record: SetScanNum6619 overwrites it, so a later query returns the new
    // number.
    std::int32_t scanNum = 32;
    // Set this to a non-zero code to script a refused unit number, and shiftLenResult to 7 for a
    // refused shift length.
    std::int32_t unitNumResult = 0;
    std::int32_t shiftLenResult = 0;
    std::int32_t gammaStart = 0, gammaStep = 1, gammaMax = 1000;
    // The first two give the size of the table a caller should request: 2 x 16 x 4 = 128 bytes by
    // default.
    std::int32_t bitsA = 16, bitsB = 4, bitsC = 32;
    std::vector<std::uint16_t> paraTable;  // GetParaTable values (zero beyond)
    std::array<std::int32_t, 4> controlInfo = {3, 5, 7, 9};
    // Gamma table entry i for a call; by default the mode times 1000 plus i.
    std::function<std::int32_t(std::size_t i, double gamma, std::int32_t max, std::int32_t mode)> gammaEntry =
        [](std::size_t i, double, std::int32_t, std::int32_t mode) {
            // Makes entries traceable to their call: mode 3, entry 5 gives 3005.
            return mode * 1000 + static_cast<std::int32_t>(i);
        };

    // Record.
    std::vector<std::string> calls;
    // Kept apart from buffer, so loading bytes does not change what GetGenParamToBuf6619 returns.
    std::vector<std::uint8_t> loaded;  // the last buffer given to loadConfigBuffer6619
    std::u16string scanTxtPath;

    // Needs the complete recorded text, arguments included, such as "SetScanNum6619(32)".
    bool Called(const std::string& call) const {
        return std::find(calls.begin(), calls.end(), call) != calls.end();
    }
    // Matches the start of the text only, so a short prefix may cover several entry points:
    // "SetScan" counts both SetScanNum6619 and SetScanTxtPath.
    std::size_t CountCalls(const std::string& prefix) const {
        return static_cast<std::size_t>(std::count_if(
            calls.begin(), calls.end(), [&](const std::string& c) { return c.rfind(prefix, 0) == 0; }));
    }

    std::int32_t uniniDLL6619(std::int32_t mode) override {
        return Log("uniniDLL6619(" + std::to_string(mode) + ")");
    }
    std::int32_t iniDLL6619(std::int32_t chipCode) override {
        return Log("iniDLL6619(" + std::to_string(chipCode) + ")");
    }
    std::int32_t loadConfigBuffer6619(std::span<const std::uint8_t> data) override {
        // Copied because the span refers to the caller's memory; each load replaces the previous
        // one.
        loaded.assign(data.begin(), data.end());
        return Log("loadConfigBuffer6619(" + std::to_string(data.size()) + ")");
    }
    std::int32_t GetGenParamBufLen6619(std::int32_t count, std::array<std::int32_t, 4>& lengths,
                                       std::int32_t& parts) override {
        lengths = partLengths;
        parts = partCount;
        return Log("GetGenParamBufLen6619(" + std::to_string(count) + ")");
    }
    std::int32_t GetGenParamToBuf6619(std::span<std::uint8_t> out) override {
        // Fills the whole output, unlike a copy limited to the scripted bytes, so the caller never
        // sees leftovers from its own memory.
        for (std::size_t i = 0; i < out.size(); ++i)
            out[i] = i < buffer.size() ? buffer[i] : 0;
        return Log("GetGenParamToBuf6619(" + std::to_string(out.size()) + ")");
    }
    std::int32_t SetScanTxtPath(const std::u16string& path) override {
        scanTxtPath = path;
        // Recorded without the path; tests compare scanTxtPath instead.
        return Log("SetScanTxtPath");
    }
    std::int32_t GetScanNum6619(std::int32_t& value) override {
        value = scanNum;
        return Log("GetScanNum6619");
    }
    std::int32_t SetScanNum6619(std::int32_t value) override {
        scanNum = value;
        return Log("SetScanNum6619(" + std::to_string(value) + ")");
    }
    std::int32_t SetUnitNum9961(std::int32_t value) override {
        // Log's 0 is dropped in favour of the scripted code, and the call is recorded even when it
        // is refused.
        Log("SetUnitNum9961(" + std::to_string(value) + ")");
        return unitNumResult;
    }
    std::int32_t SetShiftLen6619(std::int32_t value) override {
        Log("SetShiftLen6619(" + std::to_string(value) + ")");
        return shiftLenResult;
    }
    std::int32_t Set9739Mode(std::int32_t v) override {
        return Log("Set9739Mode(" + std::to_string(v) + ")");
    }
    std::int32_t SetJianMode(std::int32_t v) override {
        return Log("SetJianMode(" + std::to_string(v) + ")");
    }
    std::int32_t SetTotalLine(std::int32_t v) override {
        return Log("SetTotalLine(" + std::to_string(v) + ")");
    }
    std::int32_t GetRefreshRateList6619(std::span<std::int32_t, 100>, std::int32_t& count,
                                        std::int32_t& index) override {
        // An empty list: the count is 0 and the caller's 100 entries are left as they were. The
        // two list queries below do the same.
        count = index = 0;
        return Log("GetRefreshRateList6619");
    }
    std::int32_t GetHighBitsNumList(std::span<std::int32_t, 100>, std::int32_t& count,
                                    std::int32_t& index) override {
        count = index = 0;
        return Log("GetHighBitsNumList");
    }
    std::int32_t GetStartRefreshRateList(std::span<std::int32_t, 100>, std::int32_t& count,
                                         std::int32_t& index) override {
        count = index = 0;
        return Log("GetStartRefreshRateList");
    }
    std::int32_t GetGammaStart6619(std::int32_t& v) override {
        v = gammaStart;
        return Log("GetGammaStart6619");
    }
    std::int32_t GetGammaStep6619(std::int32_t& v) override {
        v = gammaStep;
        return Log("GetGammaStep6619");
    }
    std::int32_t GetGammaMax6619(std::int32_t& v) override {
        v = gammaMax;
        return Log("GetGammaMax6619");
    }
    std::int32_t CreateGammaTable6619(double gamma, std::int32_t start, std::int32_t step, std::int32_t max,
                                      std::int32_t mode, std::span<std::int32_t, 256> table) override {
        // Start and step do not reach gammaEntry; they show up only in the recorded call.
        for (std::size_t i = 0; i < table.size(); ++i)
            table[i] = gammaEntry(i, gamma, max, mode);
        // Three characters of the gamma are kept: 2.8 prints as "2.800000" and is recorded as
        // "2.8", giving "CreateGammaTable6619(2.8,0,1,1000,3)". The text is cut, not rounded, so
        // 2.25 appears as "2.2".
        return Log("CreateGammaTable6619(" + std::to_string(gamma).substr(0, 3) + "," +
                   std::to_string(start) + "," + std::to_string(step) + "," + std::to_string(max) + "," +
                   std::to_string(mode) + ")");
    }
    std::int32_t GetBitsSubFrameNum(std::int32_t& a, std::int32_t& b, std::int32_t& c) override {
        a = bitsA;
        b = bitsB;
        c = bitsC;
        return Log("GetBitsSubFrameNum");
    }
    std::int32_t GetParaTable(std::span<std::uint8_t> out) override {
        // Writes low byte first, the order of the real table. The size comes from the caller's
        // buffer and not from bitsA and bitsB, and an odd last byte is skipped.
        for (std::size_t i = 0; i + 1 < out.size(); i += 2) {
            const std::uint16_t v = i / 2 < paraTable.size() ? paraTable[i / 2] : 0;
            out[i] = static_cast<std::uint8_t>(v & 0xFF);
            out[i + 1] = static_cast<std::uint8_t>(v >> 8);
        }
        return Log("GetParaTable(" + std::to_string(out.size()) + ")");
    }
    std::int32_t GetControlInfor(std::int32_t& v0, std::int32_t& v1, std::int32_t& v2,
                                 std::int32_t& v3) override {
        // Four distinct defaults, 3, 5, 7 and 9, so that swapped values show up in a test.
        v0 = controlInfo[0];
        v1 = controlInfo[1];
        v2 = controlInfo[2];
        v3 = controlInfo[3];
        return Log("GetControlInfor");
    }
    std::int32_t GetContrastness6619(std::int32_t& v) override { return Query("GetContrastness6619", v); }
    std::int32_t GetBrightUtilization6619(std::int32_t& v) override {
        return Query("GetBrightUtilization6619", v);
    }
    std::int32_t GetStartScan(std::int32_t& v0, std::int32_t& v1, std::int32_t& v2,
                              std::int32_t& v3) override {
        v0 = v1 = v2 = v3 = 0;
        return Log("GetStartScan");
    }
    std::int32_t GetTotalLine(std::int32_t& v) override { return Query("GetTotalLine", v); }
    std::int32_t GetRowDownTime(std::int32_t& v) override { return Query("GetRowDownTime", v); }
    std::int32_t GetColReleaseTime(std::int32_t& v) override { return Query("GetColReleaseTime", v); }
    std::int32_t GetColBankingWaitingTime(std::int32_t& v) override {
        return Query("GetColBankingWaitingTime", v);
    }
    std::int32_t GetRowPhase(std::int32_t& v) override { return Query("GetRowPhase", v); }
    std::int32_t GetRowBankVoltage(std::int32_t& v0, std::int32_t& v1, std::int32_t& v2) override {
        v0 = v1 = v2 = 0;
        return Log("GetRowBankVoltage");
    }
    std::int32_t GetMaxShiftLen(std::int32_t& v) override { return Query("GetMaxShiftLen", v); }
    std::int32_t GetDeltaK(std::int32_t& v) override { return Query("GetDeltaK", v); }

  private:
    // Returning 0 lets an override record the call and report success in one statement.
    std::int32_t Log(std::string call) {
        calls.push_back(std::move(call));
        return 0;
    }
    // Shared by the single-value queries whose answer is fixed at 0; it sets the output so that
    // callers do not read an uninitialised variable.
    std::int32_t Query(const char* name, std::int32_t& v) {
        v = 0;
        return Log(name);
    }
};

}  // namespace kav::cfg::test
