/*
 * Converts the screens of a configuration, with their receiving cards and sending-card areas, to
 * JSON and back. Only original cards are stored; reading adds them to the screen and then lets
 * ExpandCopyScreens recreate the copies. Reading is strict where a value could damage the model:
 * too many screens, copies or cards, or a card number out of range, throws and so rejects the
 * whole file. Each screen is completed, matched with the scan library and given its chip
 * parameters before tx takes it over.
 */
#include "config/model/screenfile/screens_json.h"

#include <stdexcept>
#include <string>

#include "config/model/common/converters.h"
#include "config/model/scan/scan_library.h"
#include "config/model/screen/copy_screens.h"
#include "config/model/screen/hardware_limits.h"
#include "config/model/screenfile/dpara_json.h"
#include "config/model/screenfile/json_values.h"

namespace kav::cfg {

namespace {

// Taken from the table type itself, so the reading limit follows if the type changes size.
constexpr std::size_t kDataOffsetCount = std::tuple_size_v<TDATA_OFFSET>;

const ConfigJson& FirstElement(const ConfigJson& array) {
    // Static, so that the returned reference stays valid after the call. From this empty object
    // the readers take their defaults, which saves callers a check for an absent or empty array.
    static const ConfigJson kNone = ConfigJson::object();
    return array.is_array() && !array.empty() ? array[0] : kNone;
}

ConfigJson BuildChMux(const TRxc_ChMux& mux) {
    ConfigJson o = ConfigJson::object();
    o["Normal"] = JsonBoolValue(mux.Normal);
    o["Odd_Even"] = JsonBoolValue(mux.Odd_Even);
    o["ReverseOrd"] = JsonBoolValue(mux.ReverseOrd);
    // The members run from "Ch0_Mux" to "Ch31_Mux"; ReadChMux builds the same names, so both loops
    // have to change together.
    for (int ch = 0; ch < 32; ++ch)
        o["Ch" + std::to_string(ch) + "_Mux"] = mux.ChMux(ch);
    return o;
}

// `what` names the card in the message when a channel value does not fit its byte.
void ReadChMux(const ConfigJson& o, TRxc_ChMux& mux, std::string_view what) {
    mux.Normal = JsonBool(o, "Normal", false);
    mux.Odd_Even = JsonBool(o, "Odd_Even", false);
    mux.ReverseOrd = JsonBool(o, "ReverseOrd", false);
    for (int ch = 0; ch < 32; ++ch)
        mux.ChMux(ch) = JsonIntIn<std::uint8_t>(o, "Ch" + std::to_string(ch) + "_Mux", 0, what);
}

// All four parameters have the same type, so a swapped argument compiles unnoticed: the order is
// x, y, bottom, right, not right before bottom.
ConfigJson BuildArea(std::uint32_t x, std::uint32_t y, std::uint32_t bottom, std::uint32_t right) {
    ConfigJson o = ConfigJson::object();
    o["X"] = x;
    o["Y"] = y;
    o["Bottom"] = bottom;
    o["Right"] = right;
    return o;
}

// Corrects the scan class and number to a scan the library holds and takes its decode type.
void MatchLibraryScan(TScreen& screen, const TScreenListEnv& env) {
    // Without a library the scan stays as the file gave it.
    if (env.scanLibrary == nullptr) return;
    ScanJson scan;
    std::uint32_t routeSeq = 0;
    if (!GetLibraryScan(screen.ModuleType, screen.Scan, screen.Conf_Num, scan, *env.scanLibrary, routeSeq))
        return;
    // The decode type is not written to the file, so it is derived here at each load. The route
    // sequence the look-up reports is dropped, and the screen keeps the one from its file.
    screen.Decode = JsonIntAs<std::uint32_t>(FirstElement(JsonArray(scan, "MPARA")), "Decode", 0);
}

}  // namespace

// Counts the cards with copy number 0 and then writes that many from the front, which relies on
// the originals standing before all copies. With 4 originals and 2 copy screens the list holds 12
// cards, and cards 0 to 3 are written.
void BuildRxcsJson(ConfigJson& array, const TScreen& screen) {
    int stored = 0;
    for (int i = 0; i < screen.RxcCount(); ++i) {
        if (screen.GetRxc(i).CopyScreenOrd == 0) ++stored;
    }
    for (int i = 0; i < stored; ++i) {
        const TRxc& c = screen.GetRxc(i);
        ConfigJson o = ConfigJson::object();
        o["Empty"] = JsonBoolValue(c.Empty);
        o["Seted"] = JsonBoolValue(c.Seted);
        o["TxcOrd"] = c.TxcOrd;
        o["TxcPortOrd"] = c.TxcPortOrd;
        o["X"] = c.X;
        o["Y"] = c.Y;
        o["Width"] = c.Width;
        o["Height"] = c.Height;
        o["SetOrd"] = c.SetOrd;
        o["RealOrd"] = c.RealOrd;
        o["ChEx_Controller"] = c.ChEx_Controller;
        o["OutputCount"] = c.OutputCount;
        o["DataGroupCount"] = c.DataGroupCount;
        o["Rxc_ChMuxGUI"] = JsonBoolValue(c.Rxc_ChMuxGUI);
        o["GroupReverseOrd"] = JsonBoolValue(c.GroupReverseOrd);
        o["DoorNum"] = c.DoorNum;
        // Created even when nothing follows, so a card without doors is stored with [] rather than
        // without the member.
        o["Rxc_Doors"] = ConfigJson::array();
        o["Rxc_ChMux"] = ConfigJson::array();
        o["Data_Offset_Ch"] = JsonBoolValue(c.Data_Offset_Ch);
        o["Data_Offset_None"] = JsonBoolValue(c.Data_Offset_None);
        o["DataOffsetTable"] = ConfigJson::array();
        for (int d = 0; d < c.Rxc_DoorCount(); ++d) {
            const TRxc_Door& door = c.GetRxc_Door(d);
            ConfigJson od = ConfigJson::object();
            od["SOutput_Ord"] = door.SOutput_Ord;
            od["EOutput_Ord"] = door.EOutput_Ord;
            od["DoorWidth"] = door.DoorWidth;
            o["Rxc_Doors"].push_back(std::move(od));
        }
        // A list with a single element; the reader takes it back with FirstElement.
        o["Rxc_ChMux"].push_back(BuildChMux(c.Rxc_ChMux()));
        // With Data_Offset_None set the table stays empty in the file, and the reader skips it
        // under the same flag. Otherwise the full table is written, one object per value.
        if (!c.Data_Offset_None) {
            for (const std::uint16_t v : c.Data_Offset)
                o["DataOffsetTable"].push_back(ConfigJson{{"DataOffset", v}});
        }
        array.push_back(std::move(o));
    }
}

// Stores the area of each sending card with the areas of its ports nested inside. The ports'
// RealRxcCount is not stored; the reader sets it to 0.
void BuildTxcInfosJson(ConfigJson& array, const TScreen& screen) {
    for (int i = 0; i < screen.TxcInfoCount(); ++i) {
        const TTxcInfo& info = screen.GetTxcInfo(i);
        ConfigJson o = BuildArea(info.X, info.Y, info.Bottom, info.Right);
        o["TxcPortInfos"] = ConfigJson::array();
        for (int p = 0; p < info.TxcPortInfoCount(); ++p) {
            const TTxcPortInfo& port = info.GetTxcPortInfo(p);
            o["TxcPortInfos"].push_back(BuildArea(port.X, port.Y, port.Bottom, port.Right));
        }
        array.push_back(std::move(o));
    }
}

void BuildScreensJson(ConfigJson& array, const TTx& tx, const TScreenListEnv& env) {
    for (int i = 0; i < tx.ScreenCount(); ++i) {
        const TScreen& s = tx.GetScreen(i);
        ConfigJson o = ConfigJson::object();
        o["Guid"] = s.Guid;
        o["X"] = s.X;
        o["Y"] = s.Y;
        o["ModuleType"] = s.ModuleType;
        o["Scan_Mode"] = s.Scan_Mode;
        o["Scan"] = s.Scan;
        o["Conf_Num"] = s.Conf_Num;
        o["RouteSeq"] = s.RouteSeq;
        o["Chip_ID"] = s.Chip_ID;
        o["Chip_ID_Sub"] = s.Chip_ID_Sub;
        o["Chip_ID_Ord"] = s.Chip_ID_Ord;
        o["DA"] = s.DA;
        o["OE"] = s.OE;
        o["Red_MUX"] = s.Red_MUX;
        o["Green_MUX"] = s.Green_MUX;
        o["Blue_MUX"] = s.Blue_MUX;
        o["DPARA"] = ConfigJson::array();
        o["Connect"] = static_cast<int>(s.Connect);
        o["ConnectStanded_Ad"] = JsonBoolValue(s.ConnectStanded_Ad);
        o["Sort"] = static_cast<int>(s.Sort);
        o["ColCount"] = s.ColCount;
        o["RowCount"] = s.RowCount;
        o["CopyScreenEnable"] = JsonBoolValue(s.CopyScreenEnable);
        // Written even while copying is switched off, so the number survives; the reader applies
        // it only when CopyScreenEnable is set.
        o["CopyScreenCount"] = s.CopyScreenCount;
        o["Rxcs"] = ConfigJson::array();
        o["TxcInfos"] = ConfigJson::array();
        // Each builder fills an array created above, so a list without entries is still saved as
        // an array.
        BuildDParaJson(o["DPARA"], s, env);
        BuildTxcInfosJson(o["TxcInfos"], s);
        BuildRxcsJson(o["Rxcs"], s);
        array.push_back(std::move(o));
    }
}

int ReadRxcsJson(const ConfigJson& array, TScreen& screen, const TTx& tx) {
    // Every number of a card must fit its field: a card of garbage values refuses the file.
    constexpr std::int64_t kCoordinate = 0xFFFF;
    std::size_t number = 0;
    for (const auto& e : array) {
        // Counts from 1 so that an error message names the card as a user would count it: the
        // first entry is "receiving card 1".
        const std::string what = "receiving card " + std::to_string(++number);
        auto c = std::make_unique<TRxc>();
        c->Empty = JsonBool(e, "Empty", false);
        c->Seted = JsonBool(e, "Seted", false);
        // The upper limit is included, so a number equal to kMaxTxcCount is still accepted.
        c->TxcOrd =
            JsonIntIn<std::uint32_t>(e, "TxcOrd", 0, what, 0, static_cast<std::int64_t>(kMaxTxcCount));
        c->TxcPortOrd = JsonIntIn<std::uint32_t>(e, "TxcPortOrd", 0, what, 0, 0xFF);
        c->X = JsonIntIn<std::uint32_t>(e, "X", 0, what, 0, kCoordinate);
        c->Y = JsonIntIn<std::uint32_t>(e, "Y", 0, what, 0, kCoordinate);
        c->Width = JsonIntIn<std::uint32_t>(e, "Width", 0, what, 0, kCoordinate);
        c->Height = JsonIntIn<std::uint32_t>(e, "Height", 0, what, 0, kCoordinate);
        c->SetOrd = JsonIntIn<std::uint32_t>(e, "SetOrd", 0, what, 0, kMaxRxcCountPerScreen);
        c->RealOrd = JsonIntIn<std::uint32_t>(e, "RealOrd", 0, what, 0, kMaxRxcCountPerScreen);
        c->ChEx_Controller = JsonIntIn<std::uint8_t>(e, "ChEx_Controller", 0, what);
        c->OutputCount = JsonIntIn<std::uint8_t>(e, "OutputCount", 16, what);
        c->DataGroupCount = JsonIntIn<std::uint8_t>(e, "DataGroupCount", 2, what);
        c->Rxc_ChMuxGUI = JsonBool(e, "Rxc_ChMuxGUI", false);
        c->GroupReverseOrd = JsonBool(e, "GroupReverseOrd", false);
        c->DoorNum = JsonIntIn<std::uint32_t>(e, "DoorNum", 0, what, 0, 8);
        // The range check above admits 0 to 8, and 1 lies inside it, so it needs a check of its
        // own.
        if (c->DoorNum == 1)
            throw std::runtime_error(what + ": \"DoorNum\" is 1, a card has no doors or 2 to 8");
        // Marks the card as an original, which is what BuildRxcsJson counts when the screen is
        // saved again.
        c->CopyScreenOrd = 0;
        for (const auto& d : JsonArray(e, "Rxc_Doors")) {
            auto door = std::make_unique<TRxc_Door>();
            door->SOutput_Ord = JsonIntIn<std::uint8_t>(d, "SOutput_Ord", 0, what);
            door->EOutput_Ord = JsonIntIn<std::uint8_t>(d, "EOutput_Ord", 11, what);
            door->DoorWidth = JsonIntIn<std::uint16_t>(d, "DoorWidth", 384, what);
            c->AddRxc_Door(std::move(door));
        }
        ReadChMux(FirstElement(JsonArray(e, "Rxc_ChMux")), c->Rxc_ChMux(), what);
        c->Data_Offset_Ch = JsonBool(e, "Data_Offset_Ch", false);
        c->Data_Offset_None = JsonBool(e, "Data_Offset_None", false);
        // Starts as zeros: a list shorter than the table leaves the remaining entries 0, and
        // values past its end are ignored. With Data_Offset_None set the whole table stays zero.
        TDATA_OFFSET table{};
        if (!c->Data_Offset_None) {
            const ConfigJson& values = JsonArray(e, "DataOffsetTable");
            for (std::size_t i = 0; i < values.size() && i < kDataOffsetCount; ++i) {
                table[i] = JsonIntIn<std::uint16_t>(values[i], "DataOffset", 0, what);
            }
        }
        c->Data_Offset = table;
        screen.AddRxc(std::move(c));
    }
    // Runs once after the last original is in place, which keeps the originals at the front of the
    // list as BuildRxcsJson expects.
    ExpandCopyScreens(screen, tx);
    return 1;
}

int ReadTxcInfosJson(const ConfigJson& array, TScreen& screen) {
    for (const auto& e : array) {
        auto info = std::make_unique<TTxcInfo>();
        info->X = JsonIntAs<std::uint32_t>(e, "X", 0);
        info->Y = JsonIntAs<std::uint32_t>(e, "Y", 0);
        info->Bottom = JsonIntAs<std::uint32_t>(e, "Bottom", 0);
        info->Right = JsonIntAs<std::uint32_t>(e, "Right", 0);
        const ConfigJson& ports = JsonArray(e, "TxcPortInfos");
        // The number of ports comes from the new TTxcInfo, not from the file. Extra stored ports
        // are ignored, and ports missing in the file keep the values they were created with.
        for (int p = 0; p < info->TxcPortInfoCount() && static_cast<std::size_t>(p) < ports.size(); ++p) {
            TTxcPortInfo& port = info->GetTxcPortInfo(p);
            const ConfigJson& o = ports[static_cast<std::size_t>(p)];
            port.X = JsonIntAs<std::uint32_t>(o, "X", 0);
            port.Y = JsonIntAs<std::uint32_t>(o, "Y", 0);
            port.Bottom = JsonIntAs<std::uint32_t>(o, "Bottom", 0);
            port.Right = JsonIntAs<std::uint32_t>(o, "Right", 0);
            port.RealRxcCount = 0;
        }
        screen.AddTxcInfo(std::move(info));
    }
    return 1;
}

int ReadScreensJson(const ConfigJson& array, TTx& tx, const TScreenListEnv& env) {
    // Checked before any screen is built, so an oversized file is refused without reading its
    // entries.
    if (array.size() > kMaxScreenCount)
        throw std::runtime_error("the file has " + std::to_string(array.size()) + " screens, at most " +
                                 std::to_string(kMaxScreenCount) + " are possible");
    for (const auto& e : array) {
        auto s = std::make_unique<TScreen>();
        s->Guid = JsonText(e, "Guid", "");
        s->X = JsonIntAs<std::uint32_t>(e, "X", 0);
        s->Y = JsonIntAs<std::uint32_t>(e, "Y", 0);
        s->ModuleType = JsonIntAs<std::uint8_t>(e, "ModuleType", 0);
        s->Scan_Mode = JsonIntAs<std::uint8_t>(e, "Scan_Mode", 0);
        s->Scan = JsonIntAs<std::uint32_t>(e, "Scan", 0);
        s->Conf_Num = JsonIntAs<std::uint32_t>(e, "Conf_Num", 0);
        s->RouteSeq = JsonIntAs<std::uint32_t>(e, "RouteSeq", 0);
        s->Chip_ID = JsonIntAs<std::uint32_t>(e, "Chip_ID", 0);
        s->Chip_ID_Sub = JsonIntAs<std::uint32_t>(e, "Chip_ID_Sub", 0);
        s->Chip_ID_Ord = JsonIntAs<std::uint32_t>(e, "Chip_ID_Ord", 0);
        s->DA = JsonIntAs<std::uint8_t>(e, "DA", 0);
        s->OE = JsonIntAs<std::uint8_t>(e, "OE", 0);
        s->Red_MUX = JsonIntAs<std::uint8_t>(e, "Red_MUX", 0);
        // Together with the red default of 0, the defaults 1 and 2 give each colour a different
        // source when the members are absent.
        s->Green_MUX = JsonIntAs<std::uint8_t>(e, "Green_MUX", 1);
        s->Blue_MUX = JsonIntAs<std::uint8_t>(e, "Blue_MUX", 2);
        s->Connect = IntToRxcConnect(JsonInt(e, "Connect", 0));
        s->ConnectStanded_Ad = JsonBool(e, "ConnectStanded_Ad", false);
        s->Sort = IntToRxcSort(JsonInt(e, "Sort", 0));
        s->ColCount = JsonIntAs<std::uint32_t>(e, "ColCount", 0);
        s->RowCount = JsonIntAs<std::uint32_t>(e, "RowCount", 0);
        s->CopyScreenEnable = JsonBool(e, "CopyScreenEnable", false);
        s->CopyScreenCount = JsonIntAs<std::uint16_t>(e, "CopyScreenCount", 0);
        // A stored count has no effect while copying is disabled, neither on the limit here nor on
        // the card total below.
        const std::size_t copies = s->CopyScreenEnable ? s->CopyScreenCount : 0;
        if (copies > kMaxCopyScreens)
            throw std::runtime_error("a screen has " + std::to_string(copies) + " copy screens, at most " +
                                     std::to_string(kMaxCopyScreens) + " are possible");
        // Counts the originals plus one full set per copy: 300 cards with 3 copies make 300 * 4 =
        // 1200. Checking the product before reading the cards stops a small file from growing past
        // the card numbers during expansion.
        if (JsonArray(e, "Rxcs").size() * (copies + 1) > kMaxRxcCountPerScreen)
            throw std::runtime_error("a screen has more receiving cards than card numbers reach (" +
                                     std::to_string(kMaxRxcCountPerScreen) + " with its copies)");
        // Comes after the copy settings are stored in the screen, because the cards are expanded
        // at the end of this call.
        ReadRxcsJson(JsonArray(e, "Rxcs"), *s, tx);
        ReadTxcInfosJson(JsonArray(e, "TxcInfos"), *s);
        // Needs ModuleType, Scan and Conf_Num from above and may correct them, so it runs before
        // the chip parameters are read into the same screen.
        MatchLibraryScan(*s, env);
        ReadDParaJson(JsonArray(e, "DPARA"), *s, env);
        // Handed over last: if a reader above throws, the unfinished screen is freed and never
        // reaches tx.
        tx.AddScreen(std::move(s));
    }
    return 1;
}

}  // namespace kav::cfg
