#include "player/model/core/element_factory.h"

namespace kav::model {

void ElementFactory::Register(std::string typeString, Creator creator) {
    creators_[std::move(typeString)] = std::move(creator);
}

bool ElementFactory::Knows(std::string_view typeString) const {
    return creators_.find(typeString) != creators_.end();
}

std::unique_ptr<TElement> ElementFactory::Create(std::string_view typeString) const {
    auto it = creators_.find(typeString);
    if (it == creators_.end() || !it->second) return nullptr;
    return it->second();
}

std::vector<std::string> ElementFactory::TypeStrings() const {
    std::vector<std::string> names;
    for (const auto& [name, creator] : creators_)
        names.push_back(name);
    return names;
}

ElementFactory& ProgramElementFactory() {
    static ElementFactory factory;
    return factory;
}

}  // namespace kav::model
