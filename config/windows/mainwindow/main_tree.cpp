#include "config/windows/mainwindow/main_tree.h"

#include <array>
#include <cctype>
#include <utility>

#include "config/model/screen/display_options.h"
#include "config/model/screen/format_text.h"
#include "platform/win/gettext.h"

namespace kav::cfgwin {
namespace {

struct LcidLanguage {
    int lcid;
    int language;
};
constexpr std::array<LcidLanguage, 17> kLcidLanguages = {{
    {1028, 3},
    {1031, 10},
    {1033, 1},
    {1034, 11},
    {1036, 6},
    {1037, 17},
    {1041, 5},
    {1042, 4},
    {1046, 12},
    {1049, 7},
    {1050, 15},
    {1054, 8},
    {1055, 16},
    {1066, 13},
    {1087, 14},
    {2052, 2},
    {14337, 9},
}};

// Locale language (and region where it matters) to the Windows identifier.
struct LocaleLcid {
    const char* prefix;
    int lcid;
};
constexpr std::array<LocaleLcid, 18> kLocaleLcids = {{
    {"zh_TW", 1028},
    {"zh_HK", 1028},
    {"zh", 2052},
    {"de", 1031},
    {"en", 1033},
    {"es", 1034},
    {"fr", 1036},
    {"he", 1037},
    {"ja", 1041},
    {"ko", 1042},
    {"pt", 1046},
    {"ru", 1049},
    {"hr", 1050},
    {"th", 1054},
    {"tr", 1055},
    {"vi", 1066},
    {"kk", 1087},
    {"ar", 14337},
}};

}  // namespace

const char* NodeCaption(TMainNodeKind kind) {
    switch (kind) {
        case TMainNodeKind::SendDevice:
            return "Send device configuration";
        case TMainNodeKind::ReceiverCards:
            return "Receiver card configuration";
        case TMainNodeKind::Screen:
            return "Screen %d";
        case TMainNodeKind::Scan:
            return "Scan configuration";
        case TMainNodeKind::Connection:
            return "Receiver card connection";
        case TMainNodeKind::DisplayParameters:
            return "Display parameter configuration";
        case TMainNodeKind::Firmware:
            return "Firmware maintenance";
        case TMainNodeKind::SendDeviceFirmware:
            return "Send device firmware";
        case TMainNodeKind::ReceiverFirmware:
            return "Receiver card firmware";
        case TMainNodeKind::MfcFirmware:
            return "Multi function card firmware";
    }
    return "";
}

bool RxcPagesAvailable(const cfg::TTx& tx) {
    if (tx.Tx_Mode != cfg::Sync_Mode && tx.Tx_Mode != cfg::QIV_Mode) return true;
    const cfg::RxcBrand* brand = cfg::GetRxcBrand(tx.RxcModeIndex);
    return brand != nullptr && brand->OwnBrand;
}

std::vector<TMainNode> BuildMainTree(const cfg::TTx& tx) {
    std::vector<TMainNode> nodes;
    const auto add = [&](TMainNodeKind kind, int parent, int screen = -1) {
        nodes.push_back({kind, win::_(NodeCaption(kind)), parent, screen});
        return static_cast<int>(nodes.size()) - 1;
    };
    add(TMainNodeKind::SendDevice, -1);
    const bool rxcPages = RxcPagesAvailable(tx);
    if (rxcPages) {
        const int cards = add(TMainNodeKind::ReceiverCards, -1);
        for (int i = 0; i < tx.ScreenCount(); ++i) {
            const int screen = add(TMainNodeKind::Screen, cards, i);
            nodes[static_cast<std::size_t>(screen)].caption =
                cfg::FormatText(win::_("Screen %d"), {std::to_string(i + 1)});
            add(TMainNodeKind::Scan, screen, i);
            add(TMainNodeKind::Connection, screen, i);
            add(TMainNodeKind::DisplayParameters, screen, i);
        }
    }
    const int firmware = add(TMainNodeKind::Firmware, -1);
    if (tx.Tx_Mode == cfg::Sync_Mode) add(TMainNodeKind::SendDeviceFirmware, firmware);
    if (rxcPages) {
        add(TMainNodeKind::ReceiverFirmware, firmware);
        add(TMainNodeKind::MfcFirmware, firmware);
    }
    return nodes;
}

std::optional<TConfigPageKind> PageKindOfNode(TMainNodeKind kind) {
    switch (kind) {
        case TMainNodeKind::SendDevice:
            return TConfigPageKind::SendDevice;
        case TMainNodeKind::Scan:
            return TConfigPageKind::Scan;
        case TMainNodeKind::Connection:
            return TConfigPageKind::Connection;
        case TMainNodeKind::DisplayParameters:
            return TConfigPageKind::DisplayParameters;
        case TMainNodeKind::SendDeviceFirmware:
            return TConfigPageKind::SendDeviceFirmware;
        case TMainNodeKind::ReceiverFirmware:
            return TConfigPageKind::ReceiverFirmware;
        case TMainNodeKind::MfcFirmware:
            return TConfigPageKind::MfcFirmware;
        case TMainNodeKind::ReceiverCards:
        case TMainNodeKind::Screen:
        case TMainNodeKind::Firmware:
            return std::nullopt;
    }
    return std::nullopt;
}

bool NodeNeedsRxcPages(TMainNodeKind kind) {
    switch (kind) {
        case TMainNodeKind::Scan:
        case TMainNodeKind::Connection:
        case TMainNodeKind::DisplayParameters:
        case TMainNodeKind::ReceiverFirmware:
        case TMainNodeKind::MfcFirmware:
            return true;
        default:
            return false;
    }
}

bool PageFilledPerScreen(TConfigPageKind kind) {
    return kind == TConfigPageKind::Scan || kind == TConfigPageKind::Connection ||
           kind == TConfigPageKind::DisplayParameters;
}

std::optional<bool> ScreenCountEnabled(const cfg::TTx& tx) {
    if (tx.Tx_Mode == cfg::Sync_Mode || tx.Tx_Mode == cfg::QIV_Mode) {
        const cfg::RxcBrand* brand = cfg::GetRxcBrand(tx.RxcModeIndex);
        return brand != nullptr && brand->OwnBrand;
    }
    if (tx.Tx_Mode == cfg::Nic_Mode) return true;
    return std::nullopt;
}

std::string RxcPageRefusal(const cfg::TTx& tx, const std::string& nodeCaption) {
    const cfg::RxcBrand* brand = cfg::GetRxcBrand(tx.RxcModeIndex);
    const std::string name = brand != nullptr ? std::string(brand->Name) : std::string();
    const std::string format = tx.Tx_Mode == cfg::QIV_Mode
                                   ? win::_("When video processor %s, it does not support %s operation.")
                                   : win::_("When send card %s, it does not support %s operation.");
    return cfg::FormatText(format, {name, nodeCaption});
}

int LanguageIndexOfLcid(int lcid) {
    for (const auto& entry : kLcidLanguages) {
        if (entry.lcid == lcid) return entry.language;
    }
    return 1;
}

int LcidOfLocaleName(const std::string& locale) {
    for (const auto& entry : kLocaleLcids) {
        const std::string prefix = entry.prefix;
        if (locale.rfind(prefix, 0) != 0) continue;
        // A language alone must not match a longer language code ("he" in "hel").
        if (locale.size() == prefix.size() ||
            !std::isalpha(static_cast<unsigned char>(locale[prefix.size()])))
            return entry.lcid;
    }
    return 1033;
}

int ResolveLanguageIndex(int requested, const std::string& userLocale) {
    if (requested != 0) return requested;
    return LanguageIndexOfLcid(LcidOfLocaleName(userLocale));
}

}  // namespace kav::cfgwin
