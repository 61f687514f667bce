/*
 * Computes door counts, load widths and output ranges for receiving cards and for a screen's card
 * defaults. The load check and the screen's maximum width measure a card through DoorSpanWidth, so
 * a split into doors can lower the load they see. SetupRxcDoors first trims surplus door records,
 * then fills the rest through SetRxcDoor in rising order. A card's DoorNum and its number of door
 * records are separate values that can differ.
 */
#include "config/model/screen/rxc_doors.h"

#include <algorithm>
#include <array>

#include "config/model/screen/screen.h"
#include "config/model/screen/tx.h"

namespace kav::cfg {

std::uint32_t ModuleTypeDoorWidth(std::int64_t moduleType) {
    return moduleType == 2 ? 1024 : 384;
}

std::uint32_t ClampDoorCount(std::int64_t n) {
    if (n < 2) return 0;
    if (n > 8) return 8;
    return static_cast<std::uint32_t>(n);
}

// Reads no more records than exist, so a DoorNum above the record count cannot index past the
// list. With two doors of 128, a load of 256 gives 128, while a load of 100 fits door 0 and stays
// 100.
std::uint32_t DoorSpanWidth(const TRxc& card, std::uint32_t loadWidth) {
    const int doors = std::min<std::int64_t>(card.DoorNum, card.Rxc_DoorCount());
    if (card.DoorNum == 0 || doors == 0) return loadWidth;
    std::uint32_t widest = 0;
    for (int i = 0; i < doors; ++i)
        widest = std::max<std::uint32_t>(widest, card.GetRxc_Door(i).DoorWidth);
    if (loadWidth <= card.GetRxc_Door(0).DoorWidth) return loadWidth;
    return widest;
}

namespace {
void FillDoor(TRxc_Door& door, std::uint8_t first, std::uint16_t width, std::uint8_t last) {
    door.SOutput_Ord = first;
    door.DoorWidth = width;
    door.EOutput_Ord = last;
}

// At 384 per door, two doors give 768, while three would give 1152 and are cut to 1024.
std::uint32_t MaxWidthForDoors(std::int64_t moduleType, std::uint32_t doorNum) {
    const std::uint32_t doors = doorNum <= 1 ? 1 : doorNum;
    return std::min<std::uint32_t>(ModuleTypeDoorWidth(moduleType) * doors, 1024);
}
}  // namespace

std::uint32_t CalcRxcMaxWidth(const TRxc& card, std::int64_t moduleType) {
    return MaxWidthForDoors(moduleType, card.DoorNum);
}

std::uint32_t CalcScreenDefMaxWidth(const TScreen& screen) {
    return MaxWidthForDoors(screen.ModuleType, screen.def_DoorNum);
}

// Appending adds one record at the end whatever the index, so doors must be set in rising order:
// index 5 on a card with two records creates record 2.
void SetRxcDoor(TRxc& card, int index, std::uint8_t first, std::uint16_t width, std::uint8_t last) {
    if (card.Rxc_DoorCount() < index + 1) {
        auto door = std::make_unique<TRxc_Door>();
        FillDoor(*door, first, width, last);
        card.AddRxc_Door(std::move(door));
        return;
    }
    FillDoor(card.GetRxc_Door(index), first, width, last);
}

void SetScreenDefDoor(TScreen& screen, int index, std::uint8_t first, std::uint16_t width,
                      std::uint8_t last) {
    if (screen.def_Rxc_DoorCount() < index + 1) {
        auto door = std::make_unique<TRxc_Door>();
        FillDoor(*door, first, width, last);
        screen.Adddef_Rxc_Door(std::move(door));
        return;
    }
    FillDoor(screen.Getdef_Rxc_Door(index), first, width, last);
}

void SetupRxcDoors(TRxc& card, std::uint16_t w0, std::uint16_t w1, std::uint16_t w2, std::uint16_t w3,
                   std::uint16_t w4, std::uint16_t w5, std::uint16_t w6, std::uint16_t w7) {
    const std::array<std::uint16_t, 8> widths{w0, w1, w2, w3, w4, w5, w6, w7};
    const std::uint32_t n = card.DoorNum;
    if (n == 0) {
        while (card.Rxc_DoorCount() > 1)
            card.DeleteRxc_Door(card.Rxc_DoorCount() - 1);
        return;
    }
    if (n < 2 || n > 8) return;
    while (card.Rxc_DoorCount() > static_cast<int>(n))
        card.DeleteRxc_Door(card.Rxc_DoorCount() - 1);
    const int per = card.OutputCount / static_cast<int>(n);
    for (int k = 0; k < static_cast<int>(n); ++k) {
        const int first = k * per;
        // The last door also takes the remainder of the division: 16 outputs over 3 doors give
        // 0-4, 5-9 and 10-15.
        const int last = (k == static_cast<int>(n) - 1) ? card.OutputCount - 1 : (k + 1) * per - 1;
        SetRxcDoor(card, k, static_cast<std::uint8_t>(first), widths[static_cast<std::size_t>(k)],
                   static_cast<std::uint8_t>(last));
    }
}

bool IsDefaultChMux(const TRxc_ChMux& mux) {
    for (int ch = 0; ch < 24; ++ch) {
        if (mux.ChMux(ch) != ch) return false;
    }
    for (int ch = 24; ch < 32; ++ch) {
        if (mux.ChMux(ch) != ch && mux.ChMux(ch) != 255) return false;
    }
    return true;
}

std::uint32_t GetScreenMaxWidth(TTx& tx, int index) {
    return tx.GetScreen(index).GetMaxWidth();
}

}  // namespace kav::cfg
