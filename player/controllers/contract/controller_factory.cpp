#include "player/controllers/contract/controller_factory.h"

#include "player/controllers/contract/controller_kinds.h"

namespace kav::controllers {

void ControllerFactory::Register(std::string_view kindCode, ControllerCreator creator) {
    creators_.insert_or_assign(std::string(kindCode), std::move(creator));
}

bool ControllerFactory::Knows(std::string_view kindCode) const {
    return creators_.find(kindCode) != creators_.end();
}

std::unique_ptr<TAreaController> ControllerFactory::Create(std::string_view kindCode,
                                                           const ControllerEnvironment& env) const {
    const auto it = creators_.find(kindCode);
    if (it == creators_.end() || !it->second) return nullptr;
    return it->second(env);
}

std::unique_ptr<TAreaController> ControllerFactory::CreateForElementType(
    std::string_view elementType, const ControllerEnvironment& env) const {
    const std::string_view code = ControllerKindOf(elementType);
    if (code.empty()) return nullptr;
    return Create(code, env);
}

}  // namespace kav::controllers
