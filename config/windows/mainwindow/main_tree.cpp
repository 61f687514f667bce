/*
 * Describes the navigation tree of the window as a flat list and answers which page a node leads
 * to. Each entry refers to its parent by index, and the entries depend on the sending device's
 * mode, its receiver brand and its number of screens. The same mode and brand rule decides whether
 * receiver nodes are built, whether a selected one is refused and, in part, whether the screen
 * count may be changed. The functions keep no state, so after a change of the device the list has
 * to be built again.
 */
#include "config/windows/mainwindow/main_tree.h"

#include <utility>

#include "config/model/screen/display_options.h"
#include "config/model/screen/format_text.h"
#include "platform/win/gettext.h"

namespace kav::cfgwin {
// Returns the untranslated text: N_ marks it for the translation catalogue, and BuildMainTree
// translates it when the node is made. The switch has no default, which lets the compiler warn
// when a new kind lacks a caption.
const char* NodeCaption(TMainNodeKind kind) {
    switch (kind) {
        case TMainNodeKind::SendDevice:
            return win::N_("Send device configuration");
        case TMainNodeKind::ReceiverCards:
            return win::N_("Receiver card configuration");
        case TMainNodeKind::Screen:
            // The placeholder is filled by BuildMainTree, which repeats this literal; the two must
            // stay identical to find the same translation.
            return win::N_("Screen %d");
        case TMainNodeKind::Scan:
            return win::N_("Scan configuration");
        case TMainNodeKind::Connection:
            return win::N_("Receiver card connection");
        case TMainNodeKind::DisplayParameters:
            return win::N_("Display parameter configuration");
        case TMainNodeKind::Firmware:
            return win::N_("Firmware maintenance");
        case TMainNodeKind::SendDeviceFirmware:
            return win::N_("Send device firmware");
        case TMainNodeKind::ReceiverFirmware:
            return win::N_("Receiver card firmware");
        case TMainNodeKind::MfcFirmware:
            return win::N_("Multi function card firmware");
    }
    return "";
}

// The brand matters in Sync_Mode and QIV_Mode alone. There an index without a brand entry counts
// as not available, like a foreign brand.
bool RxcPagesAvailable(const cfg::TTx& tx) {
    if (tx.Tx_Mode != cfg::Sync_Mode && tx.Tx_Mode != cfg::QIV_Mode) return true;
    const cfg::RxcBrand* brand = cfg::GetRxcBrand(tx.RxcModeIndex);
    return brand != nullptr && brand->OwnBrand;
}

// A parent is added before its children, so a parent index always points backwards and one forward
// pass can create the items. In Sync_Mode with an own brand and two screens there are 14 nodes: 0
// send device, 1 receiver cards, 2 "Screen 1" with 3 to 5 below it, 6 "Screen 2" with 7 to 9, 10
// firmware with 11 to 13.
std::vector<TMainNode> BuildMainTree(const cfg::TTx& tx) {
    std::vector<TMainNode> nodes;
    // Returns an index and not a reference, because a later push_back may move the elements.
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
            // Replaces the caption that still holds the placeholder. The text counts from 1 while
            // the node's screen field counts from 0.
            nodes[static_cast<std::size_t>(screen)].caption =
                cfg::FormatText(win::_("Screen %d"), {std::to_string(i + 1)});
            add(TMainNodeKind::Scan, screen, i);
            add(TMainNodeKind::Connection, screen, i);
            add(TMainNodeKind::DisplayParameters, screen, i);
        }
    }
    // Added in every mode; in QIV_Mode with a foreign brand it has no children.
    const int firmware = add(TMainNodeKind::Firmware, -1);
    if (tx.Tx_Mode == cfg::Sync_Mode) add(TMainNodeKind::SendDeviceFirmware, firmware);
    if (rxcPages) {
        add(TMainNodeKind::ReceiverFirmware, firmware);
        add(TMainNodeKind::MfcFirmware, firmware);
    }
    return nodes;
}

// An empty result marks a pure grouping node, which Select answers with SelectFirstChild.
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

// The grouping nodes give false as they have no page to refuse. The send device's own pages do not
// depend on the receiver brand.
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

// These are the pages whose nodes BuildMainTree creates once per screen. A kind added here needs a
// node with a screen index, or Select passes on -1.
bool PageFilledPerScreen(TConfigPageKind kind) {
    return kind == TConfigPageKind::Scan || kind == TConfigPageKind::Connection ||
           kind == TConfigPageKind::DisplayParameters;
}

// Unlike RxcPagesAvailable, which says true for the remaining modes, this gives no answer for
// modes other than the three named, and the caller must handle the empty value.
std::optional<bool> ScreenCountEnabled(const cfg::TTx& tx) {
    if (tx.Tx_Mode == cfg::Sync_Mode || tx.Tx_Mode == cfg::QIV_Mode) {
        const cfg::RxcBrand* brand = cfg::GetRxcBrand(tx.RxcModeIndex);
        return brand != nullptr && brand->OwnBrand;
    }
    if (tx.Tx_Mode == cfg::Nic_Mode) return true;
    return std::nullopt;
}

// An unknown brand leaves the name blank instead of failing. Both formats take the brand name
// first and the node caption second.
std::string RxcPageRefusal(const cfg::TTx& tx, const std::string& nodeCaption) {
    const cfg::RxcBrand* brand = cfg::GetRxcBrand(tx.RxcModeIndex);
    const std::string name = brand != nullptr ? std::string(brand->Name) : std::string();
    const std::string format = tx.Tx_Mode == cfg::QIV_Mode
                                   ? win::_("When video processor %s, it does not support %s operation.")
                                   : win::_("When send card %s, it does not support %s operation.");
    return cfg::FormatText(format, {name, nodeCaption});
}

}  // namespace kav::cfgwin
