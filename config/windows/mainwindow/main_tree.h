#pragma once
// The tree of the parameter-setting window as plain data: the node kinds, which nodes the sending
// device gives, which pages are available.
#include <optional>
#include <string>
#include <vector>

#include "config/model/screen/tx.h"
#include "config/windows/pages/config_page.h"

namespace kav::cfgwin {

// The kind of a tree node, fixed when the node is made.
enum class TMainNodeKind : int {
    SendDevice,          // "Send device configuration"
    ReceiverCards,       // "Receiver card configuration"
    Screen,              // "Screen %d"
    Scan,                // "Scan configuration"
    Connection,          // "Receiver card connection"
    DisplayParameters,   // "Display parameter configuration"
    Firmware,            // "Firmware maintenance"
    SendDeviceFirmware,  // "Send device firmware"
    ReceiverFirmware,    // "Receiver card firmware"
    MfcFirmware,         // "Multi function card firmware"
};

struct TMainNode {
    TMainNodeKind kind = TMainNodeKind::SendDevice;
    std::string caption;  // translated
    int parent = -1;      // index of the parent node, -1 at the top
    int screen = -1;      // 0-based screen index of screen nodes and their children
};

// The English caption of a kind ("Screen %d" for screens).
const char* NodeCaption(TMainNodeKind kind);

// True when the receiving-card pages can be used: the chosen receiving-card brand is the system's own,
// or the sending device is a gigabit network card.
bool RxcPagesAvailable(const cfg::TTx& tx);

// The nodes in tree order (parents before their children).
std::vector<TMainNode> BuildMainTree(const cfg::TTx& tx);

// The page kind a node shows; nullopt for the nodes that only group others.
std::optional<TConfigPageKind> PageKindOfNode(TMainNodeKind kind);
// True for the nodes whose page needs the receiving-card pages.
bool NodeNeedsRxcPages(TMainNodeKind kind);
// True for the pages filled for their screen on every selection (the others are filled once).
bool PageFilledPerScreen(TConfigPageKind kind);

// Whether the screen-count drop-down is enabled for the device; nullopt: leave it as it is.
std::optional<bool> ScreenCountEnabled(const cfg::TTx& tx);

// The refusal shown when a receiving-card page is chosen without receiving-card pages (translated).
std::string RxcPageRefusal(const cfg::TTx& tx, const std::string& nodeCaption);

}  // namespace kav::cfgwin
