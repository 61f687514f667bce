/*
 * Keeps the screen slots in a vector whose positions are the screen numbers, with bad numbers
 * answered by nullptr or ignored.
 */
#include "player/mainwindow/main/screen_set.h"

#include <algorithm>

namespace kav::mainwindow {

int32_t ScreenSet::Count() const {
    return static_cast<int32_t>(slots_.size());
}

PlayScreen* ScreenSet::Screen(int32_t index) {
    ScreenSlot* slot = Slot(index);
    return slot ? slot->play.get() : nullptr;
}

ScreenSlot* ScreenSet::Slot(int32_t screen) {
    return screen >= 0 && screen < Count() ? &slots_[static_cast<size_t>(screen)] : nullptr;
}

const ScreenSlot* ScreenSet::Slot(int32_t screen) const {
    return screen >= 0 && screen < Count() ? &slots_[static_cast<size_t>(screen)] : nullptr;
}

void ScreenSet::Insert(int32_t index, ScreenSlot slot) {
    // With three screens, index 9 appends at 3 and -1 goes first. Slot pointers obtained earlier
    // are invalid afterwards.
    slots_.insert(slots_.begin() + std::clamp(index, 0, Count()), std::move(slot));
}

void ScreenSet::Erase(int32_t index) {
    // Later screens move down by one.
    if (Slot(index)) slots_.erase(slots_.begin() + index);
}

int32_t ScreenSet::IndexOfTree(const ProgramTree* tree) const {
    for (int32_t i = 0; i < Count(); ++i)
        if (slots_[static_cast<size_t>(i)].tree.get() == tree) return i;
    return -1;
}

}  // namespace kav::mainwindow
