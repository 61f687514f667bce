/*
 * Drives the support library through the bound regulon and writes its answers as text files into
 * the Config folder. The settings live in the library, so ApplySilanScanSettings affects what the
 * later buffer and table calls return. WriteSilanBitTable is the widest path: it fetches the
 * parameter buffer, hands it to WriteSilanDataFiles for the data and gamma files, then adds the
 * bit table. SaveSilanParamFile writes just the first part of the same buffer.
 */
#include "config/model/registers/silan_routines.h"

#include <numeric>
#include <stdexcept>

#include "config/model/common/numbers.h"
#include "config/model/common/shared_data.h"
#include "config/model/registers/pwm_mode17.h"
#include "config/model/regulon/regulon.h"
#include "config/model/regulon/silan_param_file.h"
#include "platform/win/gettext.h"

namespace kav::cfg {

namespace {

// A transfer file in the Config folder. Throws std::logic_error while the library start-up has set no
// Config folder, so that nothing lands in the working directory.
std::filesystem::path ConfigPath(const std::string& name) {
    const std::filesystem::path& folder = SharedData().Paths.ConfigFolder;
    if (folder.empty()) throw std::logic_error("the Config folder is not set");
    return folder / name;
}

const TPWM_Mode17Class& SilanModel(const TRxc_DPARA& DPara) {
    // A missing model and a model of another mode both end as a null pointer here, so one check
    // covers both. The returned reference is valid only while DPara keeps this model.
    const auto* model = dynamic_cast<const TPWM_Mode17Class*>(DPara.Pwm_HR.get());
    if (model == nullptr) throw std::invalid_argument("the display parameters hold no Silan register model");
    return *model;
}

// At least two upper-case hexadecimal digits.
std::string Hex2(std::uint32_t value) {
    return UpperHex(value, 2);
}

// Values [first, first + count) of `words` (as far as they exist) as lines.
void AppendLines(std::string& text, const std::vector<std::uint32_t>& words, std::size_t first,
                 std::size_t count, std::string (*line)(std::uint32_t)) {
    for (std::size_t i = first; i < first + count && i < words.size(); ++i)
        text += line(words[i]);
}

// Percentages from 50 to 100 are kept; anything else, including an unset 0, counts as 100, so 49
// gives full balance rather than a dark colour.
std::uint32_t WhiteBalance(std::uint8_t value) {
    return value >= 50 && value <= 100 ? value : 100;
}

}  // namespace

// Asks for the part lengths first, because the buffer must have its full size before the library
// fills it. With 3 parts and lengths 100, 40, -1 and 7, the lengths become 100, 40, 0 and 0 and
// the buffer gets 140 bytes.
std::vector<std::uint8_t> SilanParamBuffer(std::array<std::int32_t, 4>& lengths) {
    TRegulon& regulon = BoundRegulon();
    std::int32_t parts = 0;
    lengths.fill(0);
    regulon.GetGenParamBufLen6619(4, lengths, parts);
    // The count becomes a start index below; a negative value would turn into a huge unsigned
    // number.
    parts = std::clamp(parts, 0, 4);
    for (std::size_t i = static_cast<std::size_t>(parts); i < lengths.size(); ++i)
        lengths[i] = 0;
    // A negative length would shrink the sum or, converted to an unsigned size, ask for an
    // enormous buffer.
    for (auto& l : lengths)
        l = std::max(l, 0);
    std::vector<std::uint8_t> buffer(
        static_cast<std::size_t>(std::accumulate(lengths.begin(), lengths.end(), 0)));
    regulon.GetGenParamToBuf6619(buffer);
    return buffer;
}

void SaveSilanParamFile(const std::string& FileName) {
    // Without a Config folder this returns quietly, before ConfigPath could throw.
    if (FileName.empty() || SharedData().Paths.ConfigFolder.empty()) return;
    std::array<std::int32_t, 4> lengths{};
    const std::vector<std::uint8_t> buffer = SilanParamBuffer(lengths);
    std::string text;
    // Lengths are in bytes and a line holds one 16-bit word, so a part of 100 bytes gives 50
    // lines.
    AppendLines(text, Words16(buffer), 0, static_cast<std::size_t>(lengths[0] / 2), &Hex4Line);
    WriteSilanTextFile(ConfigPath(FileName), text);
}

void LoadSilanRateLists() {
    TRegulon& regulon = BoundRegulon();
    std::array<std::int32_t, 100> list{};
    std::int32_t count = 0, index = 0;
    regulon.GetRefreshRateList6619(list, count, index);
    // The array is shared by the three queries; clearing it keeps the entries of one list from
    // showing through in the next.
    list.fill(0);
    regulon.GetHighBitsNumList(list, count, index);
    list.fill(0);
    regulon.GetStartRefreshRateList(list, count, index);
}

void ApplySilanScanSettings(std::uint32_t FactoryChipID, std::uint32_t FactoryDecode, std::uint32_t ScanNum,
                            kav::win::Prompter& prompter) {
    TRegulon& regulon = BoundRegulon();
    std::int32_t current = 0;
    // The old number has to be read before the new one is set, or the comparison below could not
    // detect a change.
    regulon.GetScanNum6619(current);
    const auto scan = static_cast<std::int32_t>(ScanNum);
    regulon.SetScanNum6619(scan);
    if (scan != current) {
        if (FactoryChipID == 5) {
            // For chip code 5 a result other than 0 is a refusal. The scan number is already set
            // by then, but the rate lists, decoder mode and total line are not touched.
            if (regulon.SetUnitNum9961(64) != 0) {
                prompter.Warn(kav::win::_("The parameter is out of range, please re-enter!"));
                return;
            }
        } else if (regulon.SetShiftLen6619(64) == 7) {
            // For the other chips only the result 7 stops the routine; other results go on to the
            // settings below.
            return;
        }
    }
    LoadSilanRateLists();
    regulon.SetJianMode(1);
    regulon.Set9739Mode(static_cast<std::int32_t>(FactoryDecode));
    regulon.SetTotalLine(scan);
    // Read back as the settings page does; the values are not used here.
    std::int32_t a = 0, b = 0, c = 0, d = 0;
    regulon.GetGammaMax6619(a);
    regulon.GetContrastness6619(a);
    regulon.GetBrightUtilization6619(a);
    regulon.GetStartScan(a, b, c, d);
    regulon.GetTotalLine(a);
    regulon.GetRowDownTime(a);
    regulon.GetColReleaseTime(a);
    regulon.GetColBankingWaitingTime(a);
    regulon.GetRowPhase(a);
    regulon.GetRowBankVoltage(a, b, c);
    if (FactoryChipID == 4 || FactoryChipID == 6) regulon.GetMaxShiftLen(a);
    regulon.GetDeltaK(a);
}

void WriteSilanDataFiles(const TRxc_DPARA& DPara, std::span<const std::uint8_t> buffer) {
    // Checked first, so that a wrong model throws before any file is written.
    const TPWM_Mode17Class& model = SilanModel(DPara);
    const std::uint32_t balance[3] = {WhiteBalance(DPara.WhiteBlance_R), WhiteBalance(DPara.WhiteBlance_G),
                                      WhiteBalance(DPara.WhiteBlance_B)};
    TRegulon& regulon = BoundRegulon();
    std::array<std::int32_t, 4> lengths{};
    std::int32_t parts = 0;
    // The lengths are asked for again, so `buffer` must come from the library in its present
    // state; otherwise the offsets below cut it in the wrong places.
    regulon.GetGenParamBufLen6619(4, lengths, parts);
    for (auto& l : lengths)
        l = std::max(l, 0);
    const auto L0 = static_cast<std::size_t>(lengths[0]), L1 = static_cast<std::size_t>(lengths[1]),
               L2 = static_cast<std::size_t>(lengths[2]), L3 = static_cast<std::size_t>(lengths[3]);
    const std::uint32_t chip = model.FactoryChipID;
    const bool repeatHead = chip == 1 || chip == 3;
    const std::vector<std::uint32_t> w16 = Words16(buffer);
    const std::vector<std::uint32_t> w32 = Words32(buffer);

    std::string pm, dm0, dm1, dm2;
    // The parts lie back to back, and byte offsets are divided by the word size. With lengths 64,
    // 32, 32 and 16, pm takes 32-bit words 0 to 15, dm0 16-bit words 32 to 47, dm1 16-bit words 48
    // to 63, and dm2 32-bit words 32 to 35.
    AppendLines(pm, w32, 0, L0 / 4, &Hex8Line);
    AppendLines(dm0, w16, L0 / 2, L1 / 2, &Hex4Line);
    // Chips 1 and 3 get as many words again from the start of the buffer, which doubles the file:
    // with L1 = 32, words 0 to 15 follow the part's own 16 lines.
    if (repeatHead) AppendLines(dm0, w16, 0, L1 / 2, &Hex4Line);
    AppendLines(dm1, w16, (L0 + L1) / 2, L2 / 2, &Hex4Line);
    if (repeatHead) AppendLines(dm1, w16, 0, L2 / 2, &Hex4Line);
    AppendLines(dm2, w32, (L0 + L1 + L2) / 4, L3 / 4, &Hex8Line);
    WriteSilanTextFile(ConfigPath("pm.dat"), pm);
    WriteSilanTextFile(ConfigPath("dm0.txt"), dm0);
    WriteSilanTextFile(ConfigPath("dm1.txt"), dm1);
    WriteSilanTextFile(ConfigPath("dm2.txt"), dm2);

    std::int32_t start = 0, step = 0, max = 0;
    regulon.GetGammaStart6619(start);
    regulon.GetGammaStep6619(step);
    regulon.GetGammaMax6619(max);
    const std::uint8_t gammas[3] = {DPara.GAMMA_R, DPara.GAMMA_G, DPara.GAMMA_B};
    const char* names[3] = {"gama_R.dat", "gama_G.dat", "gama_B.dat"};
    std::string tables[3];
    for (int colour = 0; colour < 3; ++colour) {
        // The white balance lowers the top of the curve for its colour: a maximum of 1001 at 50
        // percent is 500.5, rounded to 501.
        const auto m =
            static_cast<std::int32_t>(RoundHalfUp(static_cast<double>(max) * balance[colour] / 100.0));
        // The gamma is stored in tenths, so 28 means 2.8.
        const double g = gammas[colour] / 10.0;
        std::array<std::int32_t, 256> table{};
        // Mode 1 doubles start and step but not the maximum; modes other than 0 and 1 keep them
        // and pass 3 instead of 0 as the fifth argument.
        if (model.GammaMode == 0)
            regulon.CreateGammaTable6619(g, start, step, m, 0, table);
        else if (model.GammaMode == 1)
            regulon.CreateGammaTable6619(g, 2 * start, 2 * step, m, 0, table);
        else
            regulon.CreateGammaTable6619(g, start, step, m, 3, table);
        for (std::int32_t value : table)
            tables[colour] += Hex4Line(static_cast<std::uint32_t>(value));
    }
    // Written only after all three tables exist, so an exception while computing one leaves the
    // old gamma files as they were.
    for (int colour = 0; colour < 3; ++colour)
        WriteSilanTextFile(ConfigPath(names[colour]), tables[colour]);
}

void WriteSilanBitTable(const TRxc_DPARA& DPara) {
    const std::uint32_t chip = SilanModel(DPara).FactoryChipID;
    TRegulon& regulon = BoundRegulon();
    std::array<std::int32_t, 4> lengths{};
    std::int32_t parts = 0;
    regulon.GetGenParamBufLen6619(4, lengths, parts);
    const std::filesystem::path scanFile = ConfigPath("p_wsp.dat");
    // The path is set before the parameter buffer is requested, so that the library already knows
    // where its own scan file belongs.
    regulon.SetScanTxtPath(scanFile.u16string());
    const std::vector<std::uint8_t> buffer = SilanParamBuffer(lengths);
    WriteSilanDataFiles(DPara, buffer);

    std::int32_t A = 0, B = 0, C = 0;
    regulon.GetBitsSubFrameNum(A, B, C);
    // Each factor is limited before the product, so two negative answers cannot multiply to a
    // positive count. An entry takes two bytes: 8 by 4 gives 32 entries and a table of 64 bytes.
    const auto count = static_cast<std::size_t>(std::max(A, 0)) * static_cast<std::size_t>(std::max(B, 0));
    std::vector<std::uint8_t> table(2 * count);
    regulon.GetParaTable(table);
    const std::vector<std::uint32_t> values = Words16(table);

    // Chips 4, 5 and 6 get two more header fields and unshifted values; for the others the low
    // four bits are dropped, so 0x0120 is written as "120" or as "12".
    const bool withControl = chip == 4 || chip == 5 || chip == 6;
    std::string text;
    if (withControl) {
        std::int32_t v0 = 0, v1 = 0, v2 = 0, v3 = 0;
        regulon.GetControlInfor(v0, v1, v2, v3);
        text = Hex2(static_cast<std::uint32_t>(A)) + "," + Hex2(static_cast<std::uint32_t>(B)) + "," +
               Hex2(static_cast<std::uint32_t>(C)) + "," + Hex2(static_cast<std::uint32_t>(v0 + v1)) + "," +
               Hex2(static_cast<std::uint32_t>(v2)) + "\r\n";
    } else {
        text = Hex2(static_cast<std::uint32_t>(A)) + "," + Hex2(static_cast<std::uint32_t>(B)) + "," +
               Hex2(static_cast<std::uint32_t>(C)) + "\r\n";
    }
    for (std::uint32_t value : values)
        text += Hex2(withControl ? value : value >> 4) + ",\r\n";
    WriteSilanTextFile(ConfigPath("bit.txt"), text);
}

}  // namespace kav::cfg
