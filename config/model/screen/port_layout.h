#pragma once
// How a sending card's picture is cut into the bands of its four output ports, and the menu that
// lets the user load receiving cards onto one port.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "config/model/screen/tx.h"

namespace kav::cfg {

// Pixels one port of a sending card can carry.
inline constexpr std::uint32_t kTxcPortCapacity = 655360;

// Divides Resolution_W x Resolution_H over the four ports (X 0 and width W each; Y and height per
// the port capacity) and sets Custom_Port.
void AutoLayoutTxcPorts(TTxc& txc);

// Takes every receiving card off its sending card and port (and its place in the loading order), and
// sets every screen's card order back to custom: what a change of the sending device leaves.
void ResetRxcPlacement(TTx& tx);

// One menu entry as plain data; the window binds its click to its handler.
struct MenuItemData {
    std::string Name;
    std::string Caption;  // translated
    int Index1 = 0;       // sending card, or copy-screen number
    int Index2 = 0;       // port
};

// Port count of a sending-card model; nullopt when the model is not in the controller catalog.
using PortCountLookup = std::function<std::optional<int>(std::uint16_t controlType)>;

// "Txc<b>_Port<d>" items for every port of every sending card (Sync_Mode and QIV_Mode only).
std::vector<MenuItemData> BuildTxcPortMenu(const TTx& tx, const PortCountLookup& portCount);
// The same with the port counts ("Port_Count", default 4) of the library's controller catalog.
std::vector<MenuItemData> BuildTxcPortMenu(const TTx& tx);

// "Port_Count" of a model in the library's controller catalog; nullopt for a model not in it.
std::optional<int> CataloguePortCount(std::uint16_t controlType);

}  // namespace kav::cfg
