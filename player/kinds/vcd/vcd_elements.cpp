#include "player/kinds/vcd/vcd_area_kind.h"

#include "platform/win/gettext.h"
#include "player/model/core/element_factory.h"

namespace kav::kinds {

void VcdAreaKind::RegisterElements(kav::model::ElementFactory& factory) {
    factory.Register("vcd",
                     kav::model::ElementKindTraits{.number = 10, .displayName = kav::win::N_("VCD/DVD")},
                     kav::model::ElementFactory::Creator{});
}

}  // namespace kav::kinds
