#pragma once
// Creates area controllers by kind code. Each kind's library registers its creator with the area types
// it plays (one line of the main window's registration table); the renderer creates by the area's
// element type through here and plays the placeholder (TMCtrlPlaceholder) where no controller is
// registered for the type.
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "player/controllers/contract/area_controller.h"
#include "player/controllers/contract/controller_environment.h"

namespace kav::controllers {

// A creator receives the environment, which must outlive the controller.
using ControllerCreator = std::function<std::unique_ptr<TAreaController>(const ControllerEnvironment&)>;
// The element types of the areas a kind plays, as the model's kinds spell them.
using AreaTypes = std::span<const std::string_view>;

class ControllerFactory {
  public:
    // Registers (or replaces) the creator of a kind code and files the kind under each of `areaTypes`.
    void Register(std::string_view kindCode, AreaTypes areaTypes, ControllerCreator creator);
    bool Knows(std::string_view kindCode) const;
    // The kind code registered for an area's element type ("picandtext" gives "1"); empty for a type
    // no kind plays.
    std::string_view KindOf(std::string_view elementType) const;
    // A new controller of the kind; null for a code nothing registered.
    std::unique_ptr<TAreaController> Create(std::string_view kindCode,
                                            const ControllerEnvironment& env) const;
    // The same by the area's element type.
    std::unique_ptr<TAreaController> CreateForElementType(std::string_view elementType,
                                                          const ControllerEnvironment& env) const;

  private:
    std::map<std::string, ControllerCreator, std::less<>> creators_;
    std::map<std::string, std::string, std::less<>> kindOfType_;
};

// Whether `type` is one of `types`.
bool PlaysType(AreaTypes types, std::string_view type);

}  // namespace kav::controllers
