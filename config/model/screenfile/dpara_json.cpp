/*
 * Converts a screen's display parameters to and from one JSON object, with the driver chip's
 * registers nested under "Pwm_HR". Both directions first ask the chip catalog about the screen's
 * chip, so Chip_ID, Chip_ID_Sub and Chip_ID_Ord must be set on the screen before either is called.
 * Reading creates the register model first, then fills the plain fields with a default for each
 * missing key, limits some timing values, and last loads the registers into the model. Keys and
 * defaults are spelled out separately on each side and must be changed together.
 */
#include "config/model/screenfile/dpara_json.h"

#include <charconv>
#include <string>

#include "config/model/catalogs/chip_catalog.h"
#include "config/model/catalogs/xml_attr.h"
#include "config/model/common/converters.h"
#include "config/model/screen/register_model_factory.h"
#include "config/model/screenfile/json_values.h"

namespace kav::cfg {

namespace {

// Catalog settings of one chip. The initial values match the fallbacks passed in ReadChipFacts, so
// an unknown chip and an entry without these attributes give the same numbers. The node is only a
// handle into the catalog's XML document, which must stay loaded while it is used.
struct ChipFacts {
    pugi::xml_node node;
    std::int64_t pwmRegister = 0;
    std::int64_t rsTableEnabled = 1;
    std::int64_t pwmMode = 0;
    std::int64_t maxChnCount = 32;
    std::int64_t silan = 0;
};

ChipFacts ReadChipFacts(const TScreen& screen, const TScreenListEnv& env) {
    ChipFacts f;
    f.node = FindChipType(env.chips, screen.Chip_ID, screen.Chip_ID_Sub, screen.Chip_ID_Ord).chip;
    if (!f.node) return f;  // an unknown chip reads as one without registers
    f.pwmRegister = ReadXmlIntAttr(f.node, "Pwm_Register", 0);
    f.rsTableEnabled = ReadXmlIntAttr(f.node, "RSTable_Enabled", 1);
    f.pwmMode = ReadXmlIntAttr(f.node, "Pwm_Mode", 0);
    f.maxChnCount = ReadXmlIntAttr(f.node, "Max_ChnCount", 32);
    f.silan = ReadXmlIntAttr(f.node, "Silan", 0);
    return f;
}

std::string JoinGamma(const TGAM_TABLE& table) {
    std::string text;
    for (std::size_t i = 0; i < table.size(); ++i) {
        if (i != 0) text += ',';
        text += std::to_string(table[i]);
    }
    return text;
}

// Turns comma-separated text back into a table, the reverse of JoinGamma. The result always has
// the full table size: entries missing from the text stay 0 and surplus ones are ignored. For
// example "10,,+30" gives 10, 0, 30 and then zeros.
TGAM_TABLE SplitGamma(const std::string& text) {
    TGAM_TABLE table{};
    std::size_t start = 0;
    for (std::size_t i = 0; i < table.size() && start <= text.size(); ++i) {
        std::size_t end = text.find(',', start);
        if (end == std::string::npos) end = text.size();
        long long v = 0;
        const char* first = text.data() + start;
        const char* last = text.data() + end;
        // std::from_chars does not accept a leading plus sign, so it is skipped by hand.
        if (first != last && *first == '+') ++first;
        const auto [ptr, ec] = std::from_chars(first, last, v);
        // The entry counts only if the whole piece is a number: "12x" stops before its end, and "
        // 12" fails because from_chars does not skip spaces. Either leaves a 0 in its own slot, so
        // later entries keep their positions.
        if (ec == std::errc{} && ptr == last && first != last) table[i] = static_cast<std::uint16_t>(v);
        if (end == text.size()) break;
        start = end + 1;
    }
    return table;
}

}  // namespace

void BuildDParaJson(ConfigJson& array, const TScreen& screen, const TScreenListEnv& env) {
    const TRxc_DPARA& d = screen.DPara();
    ConfigJson o = ConfigJson::object();
    o["Display_Mode_HR"] = static_cast<int>(d.Display_Mode_HR);
    o["Gray_Scale_HR"] = d.Gray_Scale_HR;
    o["H_Forward_HR"] = d.H_Forward_HR;
    o["H_En_HR"] = d.H_En_HR;
    o["H_Back_HR"] = d.H_Back_HR;
    o["Freq_L_HR"] = d.Freq_L_HR;
    o["Freq_H_HR"] = d.Freq_H_HR;
    o["Freq_HR"] = d.Freq_HR;
    o["Clk_Phase_HR"] = d.Clk_Phase_HR;
    o["OE_Forward_HR"] = d.OE_Forward_HR;
    o["OE_Min_HR"] = d.OE_Min_HR;
    o["OE_Back_HR"] = d.OE_Back_HR;
    // Starts as an empty array, so the key is present even for a chip without registers.
    o["Pwm_HR"] = ConfigJson::array();
    o["User_Freq_Factor_HR"] = d.User_Freq_Factor_HR;
    o["Scan_Rate_HR"] = d.Scan_Rate_HR;
    o["Custom_GrayTable_HR"] = d.Custom_GrayTable_HR;
    o["BrightMode_HR"] = static_cast<int>(d.BrightMode_HR);
    o["NoSignal_HR"] = d.NoSignal_HR;
    o["Display_Mode"] = static_cast<int>(d.Display_Mode);
    o["Gray_Scale"] = d.Gray_Scale;
    o["H_Forward"] = d.H_Forward;
    o["H_En"] = d.H_En;
    o["H_Back"] = d.H_Back;
    o["Freq_L"] = d.Freq_L;
    o["Freq_H"] = d.Freq_H;
    o["Freq"] = d.Freq;
    o["Clk_Phase"] = d.Clk_Phase;
    o["OE_Forward"] = d.OE_Forward;
    o["OE_Min"] = d.OE_Min;
    o["OE_Back"] = d.OE_Back;
    // The key differs from the field name here and for OE_Min_Mode and Custom_GAMR; the reader
    // looks up the same spelling, and a mismatch would quietly give the default.
    o["OEMin_Auto"] = JsonBoolValue(d.OE_Min_Auto);
    o["OEMin_Mode"] = static_cast<int>(d.OE_Min_Mode);
    o["NoSignal"] = d.NoSignal;
    o["DataGroup"] = d.DataGroup;
    o["Gamma_Type"] = static_cast<int>(d.Gamma_Type);
    o["Gamma_Ad_Type"] = static_cast<int>(d.Gamma_Ad_Type);
    o["Gamma_Mode"] = static_cast<int>(d.Gamma_Mode);
    o["Gamma_Quality"] = static_cast<int>(d.Gamma_Quality);
    o["GAMMA_R"] = d.GAMMA_R;
    o["GAMMA_G"] = d.GAMMA_G;
    o["GAMMA_B"] = d.GAMMA_B;
    o["WhiteBlance_R"] = d.WhiteBlance_R;
    o["WhiteBlance_G"] = d.WhiteBlance_G;
    o["WhiteBlance_B"] = d.WhiteBlance_B;
    // Only this one table is stored, and only for a type other than GammaType_Normal; otherwise
    // the key holds empty text.
    o["GammaValue"] = d.Gamma_Type != GammaType_Normal ? JoinGamma(d.Custom_GAMR) : std::string();
    o["Blanking"] = d.Blanking;
    o["WrapTime"] = d.WrapTime;
    o["EnableAfterglow"] = JsonBoolValue(d.EnableAfterglow);
    o["AfterglowPolarity"] = d.AfterglowPolarity;
    o["AfterglowStart"] = d.AfterglowStart;
    o["AfterglowEnd"] = d.AfterglowEnd;
    array.push_back(std::move(o));

    const ChipFacts chip = ReadChipFacts(screen, env);
    // The object has already been moved into the array, so the registers are added through
    // array.back() and not through the local variable.
    if (chip.pwmRegister == 1 && d.Pwm_HR) array.back()["Pwm_HR"].push_back(BuildPwmRegistersJson(*d.Pwm_HR));
}

int ReadDParaJson(const ConfigJson& array, TScreen& screen, const TScreenListEnv& env) {
    TRxc_DPARA& d = screen.DPara();
    const ChipFacts chip = ReadChipFacts(screen, env);
    // These values come from the catalog and not from the JSON, so a catalog change takes effect
    // at the next read.
    d.RSTable_Enabled_HR = chip.rsTableEnabled == 1;
    d.Silan = static_cast<std::uint8_t>(chip.silan);
    if (chip.pwmRegister == 1) {
        d.Pwm_Register_HR = true;
        const RegisterModelFactory* factory = GetRegisterModelFactory();
        // With no factory, a mode outside 1 to 19, or no model returned, Pwm_HR keeps whatever it
        // held before.
        if (factory != nullptr && chip.pwmMode >= 1 && chip.pwmMode <= 19) {
            // The factory receives the parameters before the JSON fields are read, so it sees the
            // screen's earlier values apart from the chip flags set above.
            auto model = factory->Create(static_cast<int>(chip.pwmMode), screen,
                                         static_cast<std::uint32_t>(chip.maxChnCount), chip.node, d);
            if (model) d.Pwm_HR = std::move(model);
        }
    } else {
        d.Pwm_Register_HR = false;
    }

    static const ConfigJson kNone = ConfigJson::object();
    // Anything but a non-empty array falls back to an empty object, so each lookup below gives its
    // default. It is static so that the reference stays valid.
    const ConfigJson& e = array.is_array() && !array.empty() ? array[0] : kNone;
    d.Display_Mode_HR = IntToDisplayModeHR(JsonInt(e, "Display_Mode_HR", 0));
    d.Gray_Scale_HR = JsonIntAs<std::uint8_t>(e, "Gray_Scale_HR", 12);
    d.H_Forward_HR = JsonIntAs<std::uint8_t>(e, "H_Forward_HR", 6);
    d.H_En_HR = JsonIntAs<std::uint8_t>(e, "H_En_HR", 6);
    d.H_Back_HR = JsonIntAs<std::uint8_t>(e, "H_Back_HR", 6);
    d.Freq_L_HR = JsonIntAs<std::uint8_t>(e, "Freq_L_HR", 3);
    d.Freq_H_HR = JsonIntAs<std::uint8_t>(e, "Freq_H_HR", 3);
    d.Freq_HR = JsonIntAs<std::uint8_t>(e, "Freq_HR", 6);
    d.Clk_Phase_HR = JsonIntAs<std::uint8_t>(e, "Clk_Phase_HR", 0);
    d.OE_Forward_HR = JsonIntAs<std::uint8_t>(e, "OE_Forward_HR", 9);
    d.OE_Min_HR = JsonIntAs<std::uint16_t>(e, "OE_Min_HR", 7);
    d.OE_Back_HR = JsonIntAs<std::uint8_t>(e, "OE_Back_HR", 0);
    d.User_Freq_Factor_HR = JsonIntAs<std::uint32_t>(e, "User_Freq_Factor_HR", 2);
    d.Scan_Rate_HR = JsonIntAs<std::uint32_t>(e, "Scan_Rate_HR", 8);
    d.Custom_GrayTable_HR = JsonText(e, "Custom_GrayTable_HR", DefaultCustomGrayTable());
    d.BrightMode_HR = IntToBrightModeHR(JsonInt(e, "BrightMode_HR", 1));
    d.NoSignal_HR = JsonIntAs<std::uint8_t>(e, "NoSignal_HR", 1);
    // The defaults are not simply a copy of the _HR set: Display_Mode falls back to 1 but
    // Display_Mode_HR to 0, and NoSignal to 0 but NoSignal_HR to 1.
    d.Display_Mode = IntToDisplayMode(JsonInt(e, "Display_Mode", 1));
    d.Gray_Scale = JsonIntAs<std::uint8_t>(e, "Gray_Scale", 12);
    d.H_Forward = JsonIntAs<std::uint8_t>(e, "H_Forward", 6);
    d.H_En = JsonIntAs<std::uint8_t>(e, "H_En", 6);
    d.H_Back = JsonIntAs<std::uint8_t>(e, "H_Back", 6);
    d.Freq_L = JsonIntAs<std::uint8_t>(e, "Freq_L", 3);
    d.Freq_H = JsonIntAs<std::uint8_t>(e, "Freq_H", 3);
    d.Freq = JsonIntAs<std::uint8_t>(e, "Freq", 6);
    d.Clk_Phase = JsonIntAs<std::uint8_t>(e, "Clk_Phase", 0);
    d.OE_Forward = JsonIntAs<std::uint8_t>(e, "OE_Forward", 9);
    d.OE_Min = JsonIntAs<std::uint16_t>(e, "OE_Min", 7);
    d.OE_Back = JsonIntAs<std::uint8_t>(e, "OE_Back", 0);
    d.OE_Min_Auto = JsonBool(e, "OEMin_Auto", true);
    d.OE_Min_Mode = IntToOEMinMode(JsonInt(e, "OEMin_Mode", 0));
    d.NoSignal = JsonIntAs<std::uint8_t>(e, "NoSignal", 0);
    d.DataGroup = JsonIntAs<std::uint8_t>(e, "DataGroup", 0);
    d.Gamma_Type = IntToGammaType(JsonInt(e, "Gamma_Type", 0));
    d.Gamma_Ad_Type = IntToGammaAdType(JsonInt(e, "Gamma_Ad_Type", 0));
    d.Gamma_Mode = IntToGammaMode(JsonInt(e, "Gamma_Mode", 0));
    d.Gamma_Quality = IntToGammaQuality(JsonInt(e, "Gamma_Quality", 0));
    d.GAMMA_R = JsonIntAs<std::uint8_t>(e, "GAMMA_R", 28);
    d.GAMMA_G = JsonIntAs<std::uint8_t>(e, "GAMMA_G", 28);
    d.GAMMA_B = JsonIntAs<std::uint8_t>(e, "GAMMA_B", 28);
    // Depends on Gamma_Type having been read above. For other types Custom_GAMR is left untouched.
    if (d.Gamma_Type == GammaType_Advanced) d.Custom_GAMR = SplitGamma(JsonText(e, "GammaValue", ""));
    d.WhiteBlance_R = JsonIntAs<std::uint8_t>(e, "WhiteBlance_R", 100);
    d.WhiteBlance_G = JsonIntAs<std::uint8_t>(e, "WhiteBlance_G", 100);
    d.WhiteBlance_B = JsonIntAs<std::uint8_t>(e, "WhiteBlance_B", 100);
    d.Blanking = JsonIntAs<std::uint16_t>(e, "Blanking", 20);
    // This lower limit comes before the afterglow check, which subtracts 1 from Blanking; the
    // afterglow limit is therefore at least 4.
    if (d.Blanking < 5) d.Blanking = 5;
    d.WrapTime = JsonIntAs<std::uint8_t>(e, "WrapTime", 0);
    d.EnableAfterglow = JsonBool(e, "EnableAfterglow", true);
    d.AfterglowPolarity = JsonIntAs<std::uint8_t>(e, "AfterglowPolarity", 1);
    d.AfterglowStart = JsonIntAs<std::uint16_t>(e, "AfterglowStart", 0);
    d.AfterglowEnd = JsonIntAs<std::uint16_t>(e, "AfterglowEnd", 10);
    // Keeps the end of the afterglow inside the blanking time: with Blanking 8 and a stored end of
    // 10, the end becomes 7. AfterglowStart is not adjusted.
    if (static_cast<int>(d.AfterglowEnd) > static_cast<int>(d.Blanking) - 1) {
        d.AfterglowEnd = static_cast<std::uint16_t>(d.Blanking - 1);
    }
    if (static_cast<int>(d.WrapTime) > static_cast<int>(d.AfterglowEnd) - 1) {
        d.WrapTime = static_cast<std::uint8_t>(static_cast<int>(d.AfterglowEnd) - 1);
    }
    if (chip.pwmRegister == 1 && d.Pwm_HR) {
        const ConfigJson& pwm = JsonArray(e, "Pwm_HR");
        // An empty or missing "Pwm_HR" leaves the model with the values it was created with.
        if (!pwm.empty()) ReadPwmRegistersJson(pwm[0], *d.Pwm_HR);
    }
    return 1;
}

}  // namespace kav::cfg
