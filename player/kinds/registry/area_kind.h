#pragma once
// An area kind as the program joins it: a type in its own folder under player/kinds with three static
// functions, one per layer it joins,
//
//   static void RegisterElements(kav::model::ElementFactory&);           // its element kinds and traits
//   static void RegisterAddAreaItems(AddAreaItems&);                     // its add-area menu items
//   static void RegisterControllers(kav::controllers::ControllerFactory&);  // what plays its areas
//   static void RegisterFramePages(AreaFramePages&);                     // its property frames
//
// and one line in the program's table of kinds (player/mainwindow/kinds/area_kinds_table.h). The
// functions of each layer live in a library of their own (the first two in the kind's elements
// library), so code that only needs the kinds' elements links the model and nothing above it.
// This header names the three registries only, so that it costs the model-only code nothing.
#include <concepts>

#include "player/kinds/registry/add_area_items.h"

namespace kav::model {
class ElementFactory;
}
namespace kav::controllers {
class ControllerFactory;
}

namespace kav::kinds {

class AreaFramePages;  // area_frame_pages.h

template <typename Kind>
concept AreaKind = requires(kav::model::ElementFactory& elements, AddAreaItems& items,
                            kav::controllers::ControllerFactory& controllers, AreaFramePages& pages) {
    { Kind::RegisterElements(elements) } -> std::same_as<void>;
    { Kind::RegisterAddAreaItems(items) } -> std::same_as<void>;
    { Kind::RegisterControllers(controllers) } -> std::same_as<void>;
    { Kind::RegisterFramePages(pages) } -> std::same_as<void>;
};

// For a kind whose areas no controller plays (they show the placeholder).
struct NoControllers {
    static void RegisterControllers(kav::controllers::ControllerFactory&) {}
};

// For a kind whose areas have no property frame.
struct NoFramePages {
    static void RegisterFramePages(AreaFramePages&) {}
};

// A table of area kinds. Each use names only the functions of the layer it needs.
template <AreaKind... Kinds>
struct AreaKindList {
    static void RegisterElements(kav::model::ElementFactory& factory) {
        (Kinds::RegisterElements(factory), ...);
    }
    static void RegisterAddAreaItems(AddAreaItems& items) { (Kinds::RegisterAddAreaItems(items), ...); }
    static void RegisterControllers(kav::controllers::ControllerFactory& factory) {
        (Kinds::RegisterControllers(factory), ...);
    }
    static void RegisterFramePages(AreaFramePages& pages) { (Kinds::RegisterFramePages(pages), ...); }
    // Calls `visit.template operator()<Kind>()` for each kind, in the table's order.
    template <typename Visit>
    static void ForEach(Visit&& visit) {
        (visit.template operator()<Kinds>(), ...);
    }
};

}  // namespace kav::kinds
