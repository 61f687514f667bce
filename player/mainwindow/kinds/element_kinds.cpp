/*
 * Passes the kind table on to the element factory and to the add-area lists. Registration writes
 * to the program-wide factory, while the two lists are built once and returned by reference to
 * statics, so callers may keep the references.
 */
#include "player/mainwindow/kinds/element_kinds.h"

#include "player/mainwindow/kinds/area_kinds_table.h"
#include "player/model/core/element_factory.h"

namespace kav::mainwindow {

void RegisterElementKinds() {
    ProgramAreaKinds::RegisterElements(kav::model::ProgramElementFactory());
}

const std::vector<kav::kinds::AddAreaItem>& ProgramAddAreaItems() {
    // Made on first use and read-only afterwards.
    static const kav::kinds::AddAreaItems items = [] {
        kav::kinds::AddAreaItems all;
        ProgramAreaKinds::RegisterAddAreaItems(all);
        return all;
    }();
    return items.Items();
}

const std::vector<kav::kinds::AddAreaItem>& ProgramAddAreaButtons() {
    // Made on first use and read-only afterwards.
    static const std::vector<kav::kinds::AddAreaItem> buttons = [] {
        std::vector<kav::kinds::AddAreaItem> all;
        ToolBarAreaKinds::ForEach([&all]<typename Kind>() {
            // A fresh list per kind keeps the buttons in the tool bar's order: clock comes before
            // art text here, though the program table has them the other way round.
            kav::kinds::AddAreaItems items;
            Kind::RegisterAddAreaItems(items);
            for (const kav::kinds::AddAreaItem& item : items.Items())
                if (!item.toolButton.empty()) all.push_back(item);
        });
        return all;
    }();
    return buttons;
}

}  // namespace kav::mainwindow
