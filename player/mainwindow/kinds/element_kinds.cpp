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

}  // namespace kav::mainwindow
