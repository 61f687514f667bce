#pragma once
// Creates area controllers by kind code. Each kind's library registers its creator (one line of the
// main window's registration table); the renderer creates by the area's element type through here and
// plays the placeholder (TMCtrlPlaceholder) where no controller is registered for the kind.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "player/controllers/contract/area_controller.h"
#include "player/controllers/contract/controller_environment.h"

namespace kav::controllers {

// A creator receives the environment, which must outlive the controller.
using ControllerCreator = std::function<std::unique_ptr<TAreaController>(const ControllerEnvironment&)>;

class ControllerFactory {
  public:
    // Registers (or replaces) the creator of a kind code.
    void Register(std::string_view kindCode, ControllerCreator creator);
    bool Knows(std::string_view kindCode) const;
    // A new controller of the kind; null for a code nothing registered.
    std::unique_ptr<TAreaController> Create(std::string_view kindCode,
                                            const ControllerEnvironment& env) const;
    // The same by the area's element type.
    std::unique_ptr<TAreaController> CreateForElementType(std::string_view elementType,
                                                          const ControllerEnvironment& env) const;

  private:
    std::map<std::string, ControllerCreator, std::less<>> creators_;
};

}  // namespace kav::controllers
