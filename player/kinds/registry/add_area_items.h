#pragma once
// How the user adds an area of a type: its item in the Edit menu, its item in the program tree's
// pop-up menu and its button on the editing tool bar. The kinds state their items where they register
// their element kinds; the menus list them in the order of the program's table of kinds, the tool bar
// in the order of its own list of kinds beside that table (each kind's buttons in the order it states
// them).
#include <cstdint>
#include <string_view>
#include <vector>

namespace kav::kinds {

struct AddAreaItem {
    std::string_view areaType = {};
    std::string_view menuName = {};      // object name of the Edit menu's item; empty: the menu has none
    std::string_view menuCaption = {};   // catalog key of its caption
    std::string_view popupName = {};     // object name of the pop-up menu's item
    std::string_view popupCaption = {};  // catalog key of its caption
    std::string_view toolButton = {};    // object name of the tool bar's add-area button; empty: none
    // The pop-up's item stays hidden until a program or an area is selected (a copy area copies one).
    bool needsSelection = false;
    // Areas of the type cannot be made: the pop-up lists the item but never shows it.
    bool addable = true;
};

class AddAreaItems {
  public:
    void Add(const AddAreaItem& item) { items_.push_back(item); }
    const std::vector<AddAreaItem>& Items() const { return items_; }

  private:
    std::vector<AddAreaItem> items_;
};

}  // namespace kav::kinds
