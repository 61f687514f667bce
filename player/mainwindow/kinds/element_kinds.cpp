#include "player/mainwindow/kinds/element_kinds.h"

#include "player/mainwindow/kinds/area_kinds_table.h"
#include "player/model/core/element_factory.h"

namespace kav::mainwindow {

void RegisterElementKinds() {
    ProgramAreaKinds::RegisterElements(kav::model::ProgramElementFactory());
}

}  // namespace kav::mainwindow
