#pragma once
// The main window's configured screens in screen order: per screen its program tree, the adapters
// over its renderer and its select-play menu (the tree views are the screens' tree views'). Play control sees
// them as its list of play screens. Used on the GUI thread only.
#include <QMenu>

#include <cstdint>
#include <memory>
#include <vector>

#include "player/mainwindow/main/screen_adapters.h"
#include "player/mainwindow/play/play_screen.h"
#include "player/mainwindow/tree/program_tree.h"

namespace kav::mainwindow {

struct ScreenSlot {
    std::unique_ptr<ProgramTree> tree;
    std::unique_ptr<RendererProjectScreen> project;
    std::unique_ptr<RendererPlayScreen> play;
    std::unique_ptr<QMenu> selectMenu;
};

class ScreenSet final : public PlayScreenList {
  public:
    int32_t Count() const override;
    PlayScreen* Screen(int32_t index) override;

    // The screen's slot; nullptr outside 0..Count()-1.
    ScreenSlot* Slot(int32_t screen);
    const ScreenSlot* Slot(int32_t screen) const;
    // Places a screen at `index` (the screens after it move up) or takes it out.
    void Insert(int32_t index, ScreenSlot slot);
    void Erase(int32_t index);
    // The screen whose tree that is; -1 for none.
    int32_t IndexOfTree(const ProgramTree* tree) const;

    std::vector<ScreenSlot>& Slots() { return slots_; }

  private:
    std::vector<ScreenSlot> slots_;
};

}  // namespace kav::mainwindow
