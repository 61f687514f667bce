/*
 * Converts the sending cards and the two daily schedules of a TTx to JSON arrays and back. The
 * Build functions append one object per item in list order; the Read functions clear the list in
 * the TTx and refill it from the array, giving a default for each member they read. Values that
 * follow from the controller catalog or from other members, such as Port_MinWidth and DVI_Clk, are
 * not written, and ReadTxcsJson works them out again for each card. One macro lists the port
 * members for both directions, so a port member added there is written and read alike.
 */
#include <stdexcept>
#include <string>

#include "config/model/screenfile/txcs_json.h"

#include "config/model/catalogs/controller_catalog.h"
#include "config/model/catalogs/xml_attr.h"
#include "config/model/edid/edid.h"
#include "config/model/screen/hardware_limits.h"
#include "config/model/screenfile/json_values.h"

namespace kav::cfg {

namespace {

// Members 3 to 23 of a card after "Addr" and "Control_Type": X(member, field).
// clang-format off
#define KAV_TXC_PORT_MEMBERS(X) \
    X("Port1_X", Port1_X)       \
    X("Port1_Y", Port1_Y)       \
    X("Port1_W", Port1_W)       \
    X("Port1_H", Port1_H)       \
    X("Port2_X", Port2_X)       \
    X("Port2_Y", Port2_Y)       \
    X("Port2_W", Port2_W)       \
    X("Port2_H", Port2_H)       \
    X("Port3_X", Port3_X)       \
    X("Port3_Y", Port3_Y)       \
    X("Port3_W", Port3_W)       \
    X("Port3_H", Port3_H)       \
    X("Port4_X", Port4_X)       \
    X("Port4_Y", Port4_Y)       \
    X("Port4_W", Port4_W)       \
    X("Port4_H", Port4_H)
// clang-format on

}  // namespace

// Appends to `array` without clearing it, so a caller who wants a fresh list passes an empty one.
// The member names must match those in ReadTxcsJson exactly, or the value is lost on the way back
// and the default takes its place.
void BuildTxcsJson(ConfigJson& array, const TTx& tx) {
    for (int i = 0; i < tx.TxcCount(); ++i) {
        const TTxc& c = tx.GetTxc(i);
        ConfigJson o = ConfigJson::object();
        o["Addr"] = c.Addr;
        o["Control_Type"] = c.Control_Type;
        o["Resolution_Custom"] = JsonBoolValue(c.Resolution_Custom);
        o["Resolution_X"] = c.Resolution_X;
        o["Resolution_Y"] = c.Resolution_Y;
        o["Resolution_W"] = c.Resolution_W;
        o["Resolution_H"] = c.Resolution_H;
#define X(key, field) o[key] = c.field;
        KAV_TXC_PORT_MEMBERS(X)
#undef X
        o["Version_Sub"] = c.Version_Sub;
        o["DVI_Frame"] = c.DVI_Frame;
        o["Enable_3D"] = JsonBoolValue(c.Enable_3D);
        o["Signal_3D"] = c.Signal_3D;
        o["DelayTime_3D"] = c.DelayTime_3D;
        array.push_back(std::move(o));
    }
}

void BuildTimerSwitchsJson(ConfigJson& array, const TTx& tx) {
    for (int i = 0; i < tx.TimerSwitchCount(); ++i) {
        const TTimerSwitch& t = tx.GetTimerSwitch(i);
        ConfigJson o = ConfigJson::object();
        o["ON_Hour"] = t.ON_Hour;
        o["ON_Minute"] = t.ON_Minute;
        o["OFF_Hour"] = t.OFF_Hour;
        o["OFF_Minute"] = t.OFF_Minute;
        array.push_back(std::move(o));
    }
}

void BuildTimerBrightsJson(ConfigJson& array, const TTx& tx) {
    for (int i = 0; i < tx.TimerBrightCount(); ++i) {
        const TTimerBright& t = tx.GetTimerBright(i);
        ConfigJson o = ConfigJson::object();
        o["Hour"] = t.Hour;
        o["Minute"] = t.Minute;
        o["BrightLevel"] = t.BrightLevel;
        array.push_back(std::move(o));
    }
}

int ReadTxcsJson(const ConfigJson& array, TTx& tx, const TScreenListEnv& env) {
    // The count is checked before TxcClear, so an array that is too long throws while `tx` still
    // holds its old cards.
    if (array.size() > kMaxTxcCount)
        throw std::runtime_error("the file has " + std::to_string(array.size()) + " sending cards, at most " +
                                 std::to_string(kMaxTxcCount) + " are possible");
    tx.TxcClear();
    for (const auto& e : array) {
        auto c = std::make_unique<TTxc>();
        c->Addr = JsonIntAs<std::uint16_t>(e, "Addr", 0xF000);
        c->Control_Type = JsonIntAs<std::uint16_t>(e, "Control_Type", 0x0A00);
        // Control_Type must be read before this lookup. An empty node means that no controller
        // matches; the card is kept all the same, with the Port_MinWidth it was constructed with
        // and Support_3D false. A controller without the width attribute gives 256.
        const pugi::xml_node entry = FindControllerByType(env.controllers, c->Control_Type).controller;
        if (entry)
            c->Port_MinWidth = static_cast<std::uint16_t>(ReadXmlIntAttr(entry, "Txc_Port_MinWidth", 256));
        c->Resolution_Custom = JsonBool(e, "Resolution_Custom", false);
        c->Resolution_X = JsonIntAs<std::uint16_t>(e, "Resolution_X", 0);
        c->Resolution_Y = JsonIntAs<std::uint16_t>(e, "Resolution_Y", 0);
        c->Resolution_W = JsonIntAs<std::uint16_t>(e, "Resolution_W", 0);
        c->Resolution_H = JsonIntAs<std::uint16_t>(e, "Resolution_H", 0);
#define X(key, field) c->field = JsonIntAs<std::uint16_t>(e, key, 0);
        KAV_TXC_PORT_MEMBERS(X)
#undef X
        c->Version_Sub = JsonIntAs<std::uint8_t>(e, "Version_Sub", 1);
        c->DVI_Frame = JsonIntAs<std::uint16_t>(e, "DVI_Frame", 60);
        // Support comes from the catalog and only the value 1 counts, whereas Enable_3D is taken
        // from the array as it stands, even where the controller has no support.
        c->Support_3D = entry && ReadXmlIntAttr(entry, "Support_3D", 0) == 1;
        c->Enable_3D = JsonBool(e, "Enable_3D", false);
        c->Signal_3D = JsonIntAs<std::uint8_t>(e, "Signal_3D", 0);
        c->DelayTime_3D = JsonIntAs<std::uint16_t>(e, "DelayTime_3D", 0);
        // The clock depends on the width, height, Version_Sub and frame rate, so these four must
        // be set before this point. ClkFreq is read after Get_Edid has run.
        TEdid edid(c->Resolution_W, c->Resolution_H, c->Version_Sub, c->DVI_Frame);
        edid.Get_Edid();
        c->DVI_Clk = edid.ClkFreq;
        tx.AddTxc(std::move(c));
    }
    // Runs once, when all cards are in place. The count test keeps GetTxc(0) from being called on
    // an empty list, and the last test allows for a callback that is not set.
    if (tx.Tx_Mode == Nic_Mode && tx.TxcCount() > 0 && env.frameRate) env.frameRate(tx.GetTxc(0).DVI_Frame);
    return 1;
}

// Replaces the whole list, so an empty array leaves no switch times. An object without members
// becomes on at 8:00 and off at 20:00.
int ReadTimerSwitchsJson(const ConfigJson& array, TTx& tx) {
    tx.TimerSwitchClear();
    for (const auto& e : array) {
        auto t = std::make_unique<TTimerSwitch>();
        t->ON_Hour = JsonIntAs<std::uint8_t>(e, "ON_Hour", 8);
        t->ON_Minute = JsonIntAs<std::uint8_t>(e, "ON_Minute", 0);
        t->OFF_Hour = JsonIntAs<std::uint8_t>(e, "OFF_Hour", 20);
        t->OFF_Minute = JsonIntAs<std::uint8_t>(e, "OFF_Minute", 0);
        tx.AddTimerSwitch(std::move(t));
    }
    return 1;
}

// Replaces the list as ReadTimerSwitchsJson does. An object without members becomes level 255, the
// highest an 8-bit value can hold, at 8:00.
int ReadTimerBrightsJson(const ConfigJson& array, TTx& tx) {
    tx.TimerBrightClear();
    for (const auto& e : array) {
        auto t = std::make_unique<TTimerBright>();
        t->Hour = JsonIntAs<std::uint8_t>(e, "Hour", 8);
        t->Minute = JsonIntAs<std::uint8_t>(e, "Minute", 0);
        t->BrightLevel = JsonIntAs<std::uint8_t>(e, "BrightLevel", 255);
        tx.AddTimerBright(std::move(t));
    }
    return 1;
}

}  // namespace kav::cfg
