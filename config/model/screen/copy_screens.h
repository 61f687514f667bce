#pragma once
// Copy screens: further screens that show the same picture, made of copies of the screen's cards.
#include <vector>

#include "config/model/screen/port_layout.h"
#include "config/model/screen/tx.h"

namespace kav::cfg {

// Appends a copy of every card per copy screen (CopyScreenOrd 1 .. CopyScreenCount) and numbers
// each copied card after the first chain on the same sending card and port. Nothing happens without
// cards or with copy screens off. `tx` gives the transport mode and the sending cards.
void ExpandCopyScreens(TScreen& screen, const TTx& tx);

// "CopyScreen<n>" items for n = 0 .. CopyScreenCount (at most 16 copies).
std::vector<MenuItemData> BuildCopyScreenMenu(const TScreen& screen);

}  // namespace kav::cfg
