#include "player/model/core/element_factory.h"

namespace kav::model {

void ElementFactory::Register(std::string typeString, Creator creator) {
    creators_[std::move(typeString)] = std::move(creator);
}

void ElementFactory::Register(std::string typeString, PlainCreator creator) {
    if (!creator) {
        creators_[std::move(typeString)] = Creator{};
        return;
    }
    creators_[std::move(typeString)] = [plain = std::move(creator)](StoredId id) {
        std::unique_ptr<TElement> element = plain();
        if (element) element->SetUniqulid(std::move(id.text));
        return element;
    };
}

bool ElementFactory::Knows(std::string_view typeString) const {
    return creators_.find(typeString) != creators_.end();
}

std::unique_ptr<TElement> ElementFactory::Create(std::string_view typeString) const {
    auto it = creators_.find(typeString);
    if (it == creators_.end() || !it->second) return nullptr;
    return it->second(StoredId{NewUniqueId()});
}

std::unique_ptr<TElement> ElementFactory::Create(std::string_view typeString, StoredId id) const {
    auto it = creators_.find(typeString);
    if (it == creators_.end() || !it->second) return nullptr;
    return it->second(std::move(id));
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
