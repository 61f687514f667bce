/*
 * Converts the PWM register models to and from JSON through one shared list of members.
 * BuildPwmRegistersJson and ReadPwmRegistersJson each create a Members object for their direction
 * and pass it to VisitMembers, which selects a branch by the model's runtime class and names each
 * key, field and default there. Small templates cover the groups of fields that several classes
 * have in common. As the JSON type keeps insertion order, the order of calls in a branch is also
 * the order of keys in the written object.
 */
#include <spdlog/spdlog.h>

#include <type_traits>

#include "config/model/registers/pwm_mode1.h"
#include "config/model/registers/pwm_mode10.h"
#include "config/model/registers/pwm_mode11.h"
#include "config/model/registers/pwm_mode12.h"
#include "config/model/registers/pwm_mode13.h"
#include "config/model/registers/pwm_mode14.h"
#include "config/model/registers/pwm_mode15.h"
#include "config/model/registers/pwm_mode16.h"
#include "config/model/registers/pwm_mode17.h"
#include "config/model/registers/pwm_mode18.h"
#include "config/model/registers/pwm_mode19.h"
#include "config/model/registers/pwm_mode2.h"
#include "config/model/registers/pwm_mode3.h"
#include "config/model/registers/pwm_mode4.h"
#include "config/model/registers/pwm_mode5.h"
#include "config/model/registers/pwm_mode6.h"
#include "config/model/registers/pwm_mode7.h"
#include "config/model/registers/pwm_mode8.h"
#include "config/model/registers/pwm_mode9.h"
#include "config/model/screenfile/dpara_json.h"
#include "config/model/screenfile/json_values.h"

namespace kav::cfg {

namespace {

// One pass over a model's stored members: writing builds the object, reading fills the fields.
class Members {
  public:
    // One pointer is given and the other is null. A non-null `out` means writing; otherwise `in`
    // is dereferenced without a check. Both objects must outlive this one.
    Members(ConfigJson* out, const ConfigJson* in) : out_(out), in_(in) {}

    // Handles one member in the current direction; `def` matters only when reading. A Boolean
    // default arrives as an integer, so `true` is passed on as 1.
    template <class F>
    void operator()(const char* key, F& field, std::int64_t def = 0) {
        if (out_ != nullptr) {
            // Booleans need their own case because the JSON library would store them as true/false
            // instead of -1/0.
            if constexpr (std::is_same_v<F, bool>) {
                (*out_)[key] = JsonBoolValue(field);
            } else if constexpr (std::is_same_v<F, std::string>) {
                (*out_)[key] = field;
            } else {
                (*out_)[key] = field;
            }
            return;
        }
        // bool counts as an integral type, so it must be tested before the general integer case. A
        // stored -1 is not 0 and reads as true.
        if constexpr (std::is_same_v<F, bool>) {
            field = JsonBool(*in_, key, def != 0);
        } else if constexpr (std::is_integral_v<F>) {
            // The value is cut to the width of the field: 65537 read into a 16-bit unsigned field
            // gives 1. Fields that are neither Boolean nor integral are left untouched here, which
            // is why texts go through TextField.
            field = JsonIntAs<F>(*in_, key, def);
        }
    }
    void TextField(const char* key, std::string& field, const char* def) {
        if (out_ != nullptr) {
            (*out_)[key] = field;
        } else {
            // A member of another kind arrives as its JSON text: the number 5 becomes "5".
            field = JsonText(*in_, key, def);
        }
    }
    // A member that is written and never read back.
    void WriteOnly(const char* key, std::uint32_t value) {
        if (out_ != nullptr) (*out_)[key] = value;
    }
    // Lets VisitMembers do follow-up work that must not happen while writing.
    bool reading() const { return out_ == nullptr; }

  private:
    ConfigJson* out_;
    const ConfigJson* in_;
};

// A template, so that the model classes need only have fields of the same names, not a common base
// that declares them. With no stored members the sync flag and the three channel flags read as
// set, and Enable_Gain_Reset as clear.
template <class M>
void GainResets(Members& m, M& x) {
    m("reg1_Gain_Sync", x.reg1_Gain_Sync, true);
    m("Enable_Gain_Reset", x.Enable_Gain_Reset, false);
    m("Gain_Reset_R", x.Gain_Reset_R, true);
    m("Gain_Reset_G", x.Gain_Reset_G, true);
    m("Gain_Reset_B", x.Gain_Reset_B, true);
}

// The default is shared by the three channels and depends on the class: 63 for Mode1 and Mode2, 31
// for Mode3.
template <class M>
void Gains(Members& m, M& x, std::int64_t def) {
    m("reg1_CurrentGain_R", x.reg1_CurrentGain_R, def);
    m("reg1_CurrentGain_G", x.reg1_CurrentGain_G, def);
    m("reg1_CurrentGain_B", x.reg1_CurrentGain_B, def);
}

// Handles one value per colour channel under keys formed from the prefix: "reg2" gives "reg2_Red",
// "reg2_Green" and "reg2_Blue". The three fields must have the same type, as M is deduced from
// each of them.
template <class M>
void Words(Members& m, const char* prefix, M& r, M& g, M& b, std::int64_t dr, std::int64_t dg,
           std::int64_t db) {
    const std::string p = prefix;
    // The joined key is a temporary that lives until the end of the full statement, so the pointer
    // stays valid throughout the call.
    m((p + "_Red").c_str(), r, dr);
    m((p + "_Green").c_str(), g, dg);
    m((p + "_Blue").c_str(), b, db);
}

// For classes that hold the two levels as fields. Classes that offer them as functions use
// WriteOnly instead.
template <class M>
void Levels(Members& m, M& x, std::int64_t def) {
    m("GClk_LevelL", x.GClk_LevelL, def);
    m("GClk_LevelH", x.GClk_LevelH, def);
}

// Only a name that stays inside the Silan folder is accepted from the file.
bool IsPlainFileName(const std::string& name) {
    // Both kinds of slash are refused on each platform. A zero character is refused because a C
    // string would end there, leaving a different name from the one checked. "Silan_1.dat" passes,
    // "../x.dat" does not.
    return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\") == std::string::npos &&
           name.find('\0') == std::string::npos;
}

// Walks the stored members of `model` by its class; false for a class without stored members.
bool VisitMembers(Members& m, TPersistent& model) {
    // The first matching class wins, so a class derived from another one in this chain would have
    // to be tested before its base.
    if (auto* x = dynamic_cast<TPWM_Mode1Class*>(&model)) {
        Gains(m, *x, 63);
        GainResets(m, *x);
        // The key lacks the "reg1_" of the field name; changing it would make existing files fall
        // back to the default.
        m("Reserved0", x->reg1_Reserved0);
        Words(m, "reg2", x->reg2_Red, x->reg2_Green, x->reg2_Blue, 0, 0, 0);
        Levels(m, *x, 0);
        m("Decrease", x->Decrease);
    } else if (auto* x2 = dynamic_cast<TPWM_Mode2Class*>(&model)) {
        Gains(m, *x2, 63);
        GainResets(m, *x2);
        Words(m, "reg2", x2->reg2_Red, x2->reg2_Green, x2->reg2_Blue, 0, 0, 0);
        m("Low_Ash1", x2->Low_Ash1);
        m("Low_Ash2", x2->Low_Ash2);
        // An absent key reads as set here, unlike the Low_Ash members above, which fall back to 0.
        m("Enabled_Open_Circ", x2->Enabled_Open_Circ, true);
        m("Normal_Mode", x2->Normal_Mode, true);
        Levels(m, *x2, 0);
        m("Decrease", x2->Decrease);
    } else if (auto* x3 = dynamic_cast<TPWM_Mode3Class*>(&model)) {
        Gains(m, *x3, 31);
        GainResets(m, *x3);
        m("reg1_DataUpdateMode", x3->reg1_DataUpdateMode);
        m("reg1_OEUpdateMode", x3->reg1_OEUpdateMode);
        m("reg1_Red_Compensation", x3->reg1_Red_Compensation);
        m("reg1_Red_Crossflow", x3->reg1_Red_Crossflow);
        m("reg1_Red_Blanking", x3->reg1_Red_Blanking);
        m("reg1_Green_Compensation", x3->reg1_Green_Compensation);
        m("reg1_Green_Crossflow", x3->reg1_Green_Crossflow);
        m("reg1_Green_Blanking", x3->reg1_Green_Blanking);
        m("reg1_Blue_Compensation", x3->reg1_Blue_Compensation);
        m("reg1_Blue_Crossflow", x3->reg1_Blue_Crossflow);
        m("reg1_Blue_Blanking", x3->reg1_Blue_Blanking);
        // The levels are functions in this class, so there is no field to fill: their results go
        // into the file and are ignored on reading.
        m.WriteOnly("GClk_LevelL", x3->GClk_LevelL());
        m.WriteOnly("GClk_LevelH", x3->GClk_LevelH());
        m("Decrease", x3->Decrease);
    } else if (auto* x4 = dynamic_cast<TPWM_Mode4Class*>(&model)) {
        m("reg2_bBlanking", x4->reg2_bBlanking);
        Words(m, "reg2", x4->reg2_Red, x4->reg2_Green, x4->reg2_Blue, 0, 0, 0);
        Levels(m, *x4, 0);
        m("Decrease", x4->Decrease);
    } else if (auto* x5 = dynamic_cast<TPWM_Mode5Class*>(&model)) {
        Words(m, "reg2", x5->reg2_Red, x5->reg2_Green, x5->reg2_Blue, 0, 0, 0);
        Levels(m, *x5, 0);
        m("Decrease", x5->Decrease);
    } else if (auto* x6 = dynamic_cast<TPWM_Mode6Class*>(&model)) {
        Words(m, "reg1", x6->reg1_Red, x6->reg1_Green, x6->reg1_Blue, 0, 0, 0);
        GainResets(m, *x6);
        Words(m, "reg2", x6->reg2_Red, x6->reg2_Green, x6->reg2_Blue, 0, 0, 0);
        Words(m, "reg3", x6->reg3_Red, x6->reg3_Green, x6->reg3_Blue, 0, 0, 0);
        m("Normal_Mode", x6->Normal_Mode, true);
        Levels(m, *x6, 0);
        m("Decrease", x6->Decrease);
    } else if (auto* x7 = dynamic_cast<TPWM_Mode7Class*>(&model)) {
        Words(m, "reg1", x7->reg1_Red, x7->reg1_Green, x7->reg1_Blue, 0x0F70, 0x0F70, 0x0F70);
        m("reg2_IGain_Sync", x7->reg2_IGain_Sync, true);
        // The defaults differ by channel and apply to each missing key separately: with only
        // "reg2_Red" stored, green still becomes 0xF39B and blue 0xDF9B.
        Words(m, "reg2", x7->reg2_Red, x7->reg2_Green, x7->reg2_Blue, 0xFF9B, 0xF39B, 0xDF9B);
        Words(m, "reg3", x7->reg3_Red, x7->reg3_Green, x7->reg3_Blue, 0x4007, 0x4007, 0x4007);
        Words(m, "reg4", x7->reg4_Red, x7->reg4_Green, x7->reg4_Blue, 0x0040, 0x0050, 0x0040);
        m("Normal_Mode", x7->Normal_Mode, true);
        // The levels default to 3 here and in Mode9, Mode11 and Mode19, but to 0 in the other
        // classes that store them.
        Levels(m, *x7, 3);
    } else if (auto* x8 = dynamic_cast<TPWM_Mode8Class*>(&model)) {
        Words(m, "reg1", x8->reg1_Red, x8->reg1_Green, x8->reg1_Blue, 0x06B0, 0x06B0, 0x06B0);
        // As in Mode3, the levels come from functions and are not read back.
        m.WriteOnly("GClk_LevelL", x8->GClk_LevelL());
        m.WriteOnly("GClk_LevelH", x8->GClk_LevelH());
        m("Decrease", x8->Decrease);
    } else if (auto* x9 = dynamic_cast<TPWM_Mode9Class*>(&model)) {
        m("reg1_IGain_Sync", x9->reg1_IGain_Sync, true);
        Words(m, "reg1", x9->reg1_Red, x9->reg1_Green, x9->reg1_Blue, 0xEF2B, 0xEF2B, 0xEF2B);
        // Only the red channel has a default other than 0.
        Words(m, "reg2", x9->reg2_Red, x9->reg2_Green, x9->reg2_Blue, 0x0200, 0, 0);
        Words(m, "reg3", x9->reg3_Red, x9->reg3_Green, x9->reg3_Blue, 0xC003, 0x5003, 0x4003);
        m("Normal_Mode", x9->Normal_Mode, true);
        Levels(m, *x9, 3);
    } else if (auto* x10 = dynamic_cast<TPWM_Mode10Class*>(&model)) {
        Words(m, "reg1", x10->reg1_Red, x10->reg1_Green, x10->reg1_Blue, 0x02B0, 0x02B0, 0x02B0);
        m.WriteOnly("GClk_LevelL", x10->GClk_LevelL());
        m.WriteOnly("GClk_LevelH", x10->GClk_LevelH());
        m("Decrease", x10->Decrease);
    } else if (auto* x11 = dynamic_cast<TPWM_Mode11Class*>(&model)) {
        Words(m, "reg1", x11->reg1_Red, x11->reg1_Green, x11->reg1_Blue, 0x7F39, 0x7F39, 0x7F39);
        Words(m, "reg2", x11->reg2_Red, x11->reg2_Green, x11->reg2_Blue, 0xF403, 0xE403, 0xC403);
        Words(m, "reg3", x11->reg3_Red, x11->reg3_Green, x11->reg3_Blue, 0x7900, 0x7900, 0x7900);
        m("Normal_Mode", x11->Normal_Mode, true);
        Levels(m, *x11, 3);
    } else if (auto* x12 = dynamic_cast<TPWM_Mode12Class*>(&model)) {
        Words(m, "reg1", x12->reg1_Red, x12->reg1_Green, x12->reg1_Blue, 0xA041, 0xB8C5, 0xB8C5);
        Words(m, "reg2", x12->reg2_Red, x12->reg2_Green, x12->reg2_Blue, 0xA01D, 0xA01D, 0xA01D);
    } else if (auto* x13 = dynamic_cast<TPWM_Mode13Class*>(&model)) {
        Words(m, "reg1", x13->reg1_Red, x13->reg1_Green, x13->reg1_Blue, 0xFF40, 0xFF40, 0xFF40);
        Words(m, "reg2", x13->reg2_Red, x13->reg2_Green, x13->reg2_Blue, 0x0060, 0x0060, 0x0060);
    } else if (auto* x14 = dynamic_cast<TPWM_Mode14Class*>(&model)) {
        // Green and blue have different defaults here, whereas they are equal in Mode12 and
        // Mode16.
        Words(m, "reg1", x14->reg1_Red, x14->reg1_Green, x14->reg1_Blue, 0xA041, 0xB8C5, 0xB0C5);
    } else if (auto* x15 = dynamic_cast<TPWM_Mode15Class*>(&model)) {
        Words(m, "reg1", x15->reg1_Red, x15->reg1_Green, x15->reg1_Blue, 0x8200, 0xA602, 0xA602);
    } else if (auto* x16 = dynamic_cast<TPWM_Mode16Class*>(&model)) {
        Words(m, "reg1", x16->reg1_Red, x16->reg1_Green, x16->reg1_Blue, 0xA041, 0xB8C5, 0xB8C5);
        Words(m, "reg2", x16->reg2_Red, x16->reg2_Green, x16->reg2_Blue, 0xA01D, 0xA01D, 0xA01D);
    } else if (auto* x17 = dynamic_cast<TPWM_Mode17Class*>(&model)) {
        // The name is read as it stands in the file and checked only in the reading step below,
        // once the other stored members have been handled.
        m.TextField("SilanFile", x17->SilanFile, "Silan_0.dat");
        m.WriteOnly("GammaMode", x17->GammaMode);
        m("FactoryChipID", x17->FactoryChipID, 4);
        m("FactoryDecode", x17->FactoryDecode, 1);
        // Skipped when writing. BuildPwmRegistersJson casts away const to get here, so nothing
        // that runs while writing may change the model.
        if (m.reading()) {
            // The check must precede the initialisation below, which receives the name. An absent
            // member passes it, because its default is a plain name.
            if (!IsPlainFileName(x17->SilanFile)) {
                spdlog::warn("screen configuration: Silan file name \"{}\" refused, \"Silan_0.dat\" used",
                             x17->SilanFile);
                x17->SilanFile = "Silan_0.dat";
            }
            // Whatever GammaMode the file holds, the model restarts at 0.
            x17->GammaMode = 0;
            // Comes last, when the name has been checked and the other members of this class are
            // set.
            x17->Init_PWM_Mode17_Info(x17->SilanFile);
        }
    } else if (auto* x18 = dynamic_cast<TPWM_Mode18Class*>(&model)) {
        Words(m, "reg1", x18->reg1_Red, x18->reg1_Green, x18->reg1_Blue, 0x74FF, 0x55FF, 0x45FF);
    } else if (auto* x19 = dynamic_cast<TPWM_Mode19Class*>(&model)) {
        Words(m, "reg1", x19->reg1_Red, x19->reg1_Green, x19->reg1_Blue, 0x6F39, 0x6F39, 0x6F39);
        Words(m, "reg2", x19->reg2_Red, x19->reg2_Green, x19->reg2_Blue, 0x700B, 0x700B, 0x700B);
        Words(m, "reg3", x19->reg3_Red, x19->reg3_Green, x19->reg3_Blue, 0xCC40, 0xCC40, 0xCC40);
        Words(m, "reg4", x19->reg4_Red, x19->reg4_Green, x19->reg4_Blue, 0, 0, 0);
        m("Normal_Mode", x19->Normal_Mode, true);
        Levels(m, *x19, 3);
    } else {
        // No member has been visited at this point: the JSON object stays empty when writing, and
        // the model stays unchanged when reading.
        return false;
    }
    return true;
}

}  // namespace

// A class unknown to VisitMembers yields an empty object, not null.
ConfigJson BuildPwmRegistersJson(const TPersistent& model) {
    ConfigJson o = ConfigJson::object();
    Members m(&o, nullptr);
    // Writing only reads the fields.
    VisitMembers(m, const_cast<TPersistent&>(model));
    return o;
}

// The result is 1 in each case, even for a class without stored members. If `object` is not a JSON
// object, the members read through Members take their defaults.
int ReadPwmRegistersJson(const ConfigJson& object, TPersistent& model) {
    Members m(nullptr, &object);
    VisitMembers(m, model);
    return 1;
}

}  // namespace kav::cfg
