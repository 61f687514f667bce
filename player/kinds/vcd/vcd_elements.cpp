/*
 * Registers the VCD/DVD kind under its number and name and gives it a popup entry only.
 */
#include "player/kinds/vcd/vcd_area_kind.h"

#include <string>
#include <string_view>

#include "platform/win/gettext.h"
#include "player/model/core/element_factory.h"

namespace kav::kinds {

namespace {

// Shared by both registrations below, so that they name the same kind.
constexpr std::string_view kVcdAreaType = "vcd";

}  // namespace

void VcdAreaKind::RegisterElements(kav::model::ElementFactory& factory) {
    // The empty Creator registers the number and name without a way to make elements.
    factory.Register(std::string(kVcdAreaType),
                     kav::model::ElementKindTraits{.number = 10, .displayName = kav::win::N_("VCD/DVD")},
                     kav::model::ElementFactory::Creator{});
}

void VcdAreaKind::RegisterAddAreaItems(AddAreaItems& items) {
    items.Add({.areaType = kVcdAreaType,
               .popupName = "VCDDVD1",
               .popupCaption = kav::win::N_("VCD/DVD"),
               .addable = false});
}

}  // namespace kav::kinds
