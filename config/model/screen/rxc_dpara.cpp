/*
 * Builds, splits and copies a screen's display parameters. The normal and the _HR values sit side
 * by side in one object and Assign copies both sets field by field, so a field added to the class
 * must be added there as well. The register model is the exception: a copy passes on its register
 * values without creating, replacing or freeing a model.
 */
#include "config/model/screen/rxc_dpara.h"

namespace kav::cfg {

void TRxc_RSTableItem::Assign(const TPersistent& Source) {
    RSTableItem = AssignSource<TRxc_RSTableItem>(Source, *this).RSTableItem;
}

void TWordItem::Assign(const TPersistent& Source) {
    WordItem = AssignSource<TWordItem>(Source, *this).WordItem;
}

// Built once, on the first call, and then shared by reference. Rows are joined with ';' and pairs
// with ','; the rows differ at most in their first pair, since the other eleven come from kRest.
const std::string& DefaultCustomGrayTable() {
    static const std::string kTable = [] {
        static constexpr const char* kFirstPairs[8] = {"[0-0]", "[1-1]", "[2-1]", "[2-1]",
                                                       "[3-1]", "[3-1]", "[3-1]", "[3-1]"};
        static constexpr const char* kRest =
            "[9-5],[4-1],[9-5],[5-1],[8-4],[5-1],[8-4],[6-2],[7-3],[6-2],[7-3]";
        std::string text;
        for (int row = 0; row < 8; ++row) {
            if (row > 0) text += ';';
            text += kFirstPairs[row];
            text += ',';
            text += kRest;
        }
        return text;
    }();
    return kTable;
}

TRxc_DPARA::TRxc_DPARA() : Custom_GrayTable_HR(DefaultCustomGrayTable()) {}

TRxc_DPARA::~TRxc_DPARA() = default;

void TRxc_DPARA::Free_PWM() {
    Pwm_HR.reset();
}

// The masks keep each half inside its nibble, so an oversized part cannot spill over: Freq_H 3 and
// Freq_L 3 give 0x33, which is 51.
std::uint8_t TRxc_DPARA::GetFreqValue() const {
    return static_cast<std::uint8_t>(((Freq_H << 4) & 0xF0) + (Freq_L & 0x0F));
}

// 0x33 splits into 3 and 3, so this undoes GetFreqValue for parts up to 15.
void TRxc_DPARA::SplitFreq(std::uint8_t FreqValue) {
    Freq_L = FreqValue & 0x0F;
    Freq_H = FreqValue >> 4;
}

// Both objects need a register model for its values to be copied. With one missing, that step is
// skipped and this object's Pwm_HR stays as it was, so a caller that wants the registers must
// create the model first, as TScreen::Assign does through GiveRegisterModel.
void TRxc_DPARA::Assign(const TPersistent& Source) {
    const auto& s = AssignSource<TRxc_DPARA>(Source, *this);
    if (&s == this) return;
    // The model object stays; only its register values follow the source's. Done first so that a
    // model of another class is refused before anything here has changed.
    if (s.Pwm_HR && Pwm_HR) Pwm_HR->Assign(*s.Pwm_HR);

    Display_Mode_HR = s.Display_Mode_HR;
    Gray_Scale_HR = s.Gray_Scale_HR;
    H_Forward_HR = s.H_Forward_HR;
    H_En_HR = s.H_En_HR;
    H_Back_HR = s.H_Back_HR;
    Freq_L_HR = s.Freq_L_HR;
    Freq_H_HR = s.Freq_H_HR;
    Freq_HR = s.Freq_HR;
    Clk_Phase_HR = s.Clk_Phase_HR;
    OE_Forward_HR = s.OE_Forward_HR;
    OE_Min_HR = s.OE_Min_HR;
    OE_Back_HR = s.OE_Back_HR;

    FRSTable_HR.AssignCopies(s.FRSTable_HR);
    FRowOrder_HR.AssignCopies(s.FRowOrder_HR);

    RSTable_Enabled_HR = s.RSTable_Enabled_HR;
    Pwm_Register_HR = s.Pwm_Register_HR;
    Silan = s.Silan;

    NoSignal_HR = s.NoSignal_HR;
    User_Freq_Factor_HR = s.User_Freq_Factor_HR;
    Scan_Rate_HR = s.Scan_Rate_HR;
    Scan_Num_HR = s.Scan_Num_HR;
    Scene_Time_HR = s.Scene_Time_HR;
    Custom_GrayTable_HR = s.Custom_GrayTable_HR;
    BrightMode_HR = s.BrightMode_HR;
    Display_Mode = s.Display_Mode;
    Gray_Scale = s.Gray_Scale;
    H_Forward = s.H_Forward;
    H_En = s.H_En;
    H_Back = s.H_Back;
    Freq_L = s.Freq_L;
    Freq_H = s.Freq_H;
    Freq = s.Freq;
    Clk_Phase = s.Clk_Phase;
    OE_Forward = s.OE_Forward;
    OE_Min = s.OE_Min;
    OE_Back = s.OE_Back;
    OE_Min_Min = s.OE_Min_Min;
    OE_Min_Max = s.OE_Min_Max;
    OE_Min_Auto = s.OE_Min_Auto;
    OE_Min_Mode = s.OE_Min_Mode;
    NoSignal = s.NoSignal;

    FRSTable.AssignCopies(s.FRSTable);
    FRowOrder.AssignCopies(s.FRowOrder);

    DataGroup = s.DataGroup;
    Gamma_Type = s.Gamma_Type;
    Gamma_Ad_Type = s.Gamma_Ad_Type;
    Gamma_Mode = s.Gamma_Mode;
    Gamma_Quality = s.Gamma_Quality;
    GAMMA_R = s.GAMMA_R;
    GAMMA_G = s.GAMMA_G;
    GAMMA_B = s.GAMMA_B;
    Custom_GAMR = s.Custom_GAMR;
    Custom_GAMG = s.Custom_GAMG;
    Custom_GAMB = s.Custom_GAMB;
    GAMMA_Custom_File = s.GAMMA_Custom_File;
    WhiteBlance_R = s.WhiteBlance_R;
    WhiteBlance_G = s.WhiteBlance_G;
    WhiteBlance_B = s.WhiteBlance_B;
    Blanking = s.Blanking;
    WrapTime = s.WrapTime;
    EnableAfterglow = s.EnableAfterglow;
    AfterglowPolarity = s.AfterglowPolarity;
    AfterglowStart = s.AfterglowStart;
    AfterglowEnd = s.AfterglowEnd;
}

}  // namespace kav::cfg
