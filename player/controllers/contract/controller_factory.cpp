/*
 * Files creators under kind codes and kind codes under element types, so making a controller for
 * an element takes two lookups, KindOf and then Create. A miss in either one ends in a null
 * pointer, not an exception.
 */
#include "player/controllers/contract/controller_factory.h"

#include <algorithm>

namespace kav::controllers {

void ControllerFactory::Register(std::string_view kindCode, AreaTypes areaTypes, ControllerCreator creator) {
    // Registering a code again replaces its creator, but types filed earlier stay under that code
    // even if the new list omits them.
    creators_.insert_or_assign(std::string(kindCode), std::move(creator));
    for (std::string_view type : areaTypes)
        kindOfType_.insert_or_assign(std::string(type), std::string(kindCode));
}

bool ControllerFactory::Knows(std::string_view kindCode) const {
    return creators_.find(kindCode) != creators_.end();
}

std::string_view ControllerFactory::KindOf(std::string_view elementType) const {
    const auto it = kindOfType_.find(elementType);
    // The view points into the map's own string, so it must not be kept across a new registration
    // of that type.
    return it == kindOfType_.end() ? std::string_view() : std::string_view(it->second);
}

std::unique_ptr<TAreaController> ControllerFactory::Create(std::string_view kindCode,
                                                           const ControllerEnvironment& env) const {
    const auto it = creators_.find(kindCode);
    // Calling an empty std::function would throw, so an empty creator gives null here, although
    // Knows still answers true for its code.
    if (it == creators_.end() || !it->second) return nullptr;
    return it->second(env);
}

std::unique_ptr<TAreaController> ControllerFactory::CreateForElementType(
    std::string_view elementType, const ControllerEnvironment& env) const {
    const std::string_view code = KindOf(elementType);
    if (code.empty()) return nullptr;
    return Create(code, env);
}

bool PlaysType(AreaTypes types, std::string_view type) {
    return std::find(types.begin(), types.end(), type) != types.end();
}

}  // namespace kav::controllers
