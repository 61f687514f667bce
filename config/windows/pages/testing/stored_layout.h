#pragma once
// Test support: the configuration a screen keeps in its controllers' flash, where the window's
// read-back finds it (the sending device's and the first receiving card's backup blocks). Header only.
#include <cstdint>
#include <memory>

#include <pugixml.hpp>

#include "config/link/backup/backup_blocks.h"
#include "config/link/search/controller_lookup.h"
#include "config/model/catalogs/controller_catalog.h"
#include "config/model/screen/tx.h"
#include "sim/controller/sim_controller.h"

namespace kav::cfgwin::testing {

// A sending card with one screen of one routed 128 x 64 receiving card.
inline std::unique_ptr<cfg::TTx> OneCardLayout() {
    auto tx = std::make_unique<cfg::TTx>();
    tx->GetTxc(0).Control_Type = sim::kSimSendCardType;
    auto screen = std::make_unique<cfg::TScreen>();
    screen->ColCount = 1;
    screen->RowCount = 1;
    auto card = std::make_unique<cfg::TRxc>();
    card->Width = 128;
    card->Height = 64;
    card->SetOrd = 1;
    card->Seted = true;
    screen->AddRxc(std::move(card));
    tx->AddScreen(std::move(screen));
    return tx;
}

// Writes `stored` into the simulator's flash and marks the sending device as running the system's
// own cards (firmware location 0).
inline void StoreLayoutInFlash(sim::SimController& controller, const cfg::TTx& stored) {
    pugi::xml_document owner;
    const auto& catalog = link::TControllerLookup::Library();
    const pugi::xml_node device = catalog.CopyEntry(sim::kSimSendCardType, owner);
    const pugi::xml_node card = catalog.CopyEntry(sim::kSimReceivingCardType, owner);
    const auto backup = [](pugi::xml_node entry) {
        return static_cast<std::uint32_t>(cfg::ReadControllerAttr(entry, "BackupPC_Addr"));
    };
    controller.Locked([&] {
        controller.SendDevice(0)->version[0] = 0x00;
        controller.SendDevice(0)->flash.Write(backup(device), link::BuildTxcBackupBlock(stored));
        controller.ReceivingCard(0, 0, 0)->flash.Write(backup(card), link::BuildScreenBackupBlock(stored));
    });
}

}  // namespace kav::cfgwin::testing
