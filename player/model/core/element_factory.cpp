/*
 * Keeps one map from type string to creator and traits, and makes elements from it. The Register
 * overloads all end in the one that writes the map; plain creators are wrapped on the way, so
 * Create calls both sorts alike.
 */
#include "player/model/core/element_factory.h"

namespace kav::model {

namespace {

ElementFactory::Creator WithId(ElementFactory::PlainCreator plain) {
    // An empty creator must stay empty: wrapped, it would pass the check in Create and throw when
    // called.
    if (!plain) return {};
    return [plain = std::move(plain)](StoredId id) {
        std::unique_ptr<TElement> element = plain();
        if (element) element->SetUniqulid(std::move(id.text));
        return element;
    };
}

}  // namespace

void ElementFactory::Register(std::string typeString, Creator creator) {
    Register(std::move(typeString), ElementKindTraits{}, std::move(creator));
}

void ElementFactory::Register(std::string typeString, PlainCreator creator) {
    Register(std::move(typeString), ElementKindTraits{}, WithId(std::move(creator)));
}

void ElementFactory::Register(std::string typeString, ElementKindTraits traits, Creator creator) {
    kinds_[std::move(typeString)] = Kind{std::move(creator), std::move(traits)};
}

void ElementFactory::Register(std::string typeString, ElementKindTraits traits, PlainCreator creator) {
    Register(std::move(typeString), std::move(traits), WithId(std::move(creator)));
}

bool ElementFactory::Knows(std::string_view typeString) const {
    return kinds_.find(typeString) != kinds_.end();
}

const ElementKindTraits& ElementFactory::Traits(std::string_view typeString) const {
    // Static, so the returned reference stays valid after the call.
    static const ElementKindTraits kUnnumbered;
    auto it = kinds_.find(typeString);
    return it == kinds_.end() ? kUnnumbered : it->second.traits;
}

std::string ElementFactory::TypeStringOf(int32_t number) const {
    // Unnumbered kinds share this value; without the check the first of them in the map would be
    // returned.
    if (number == kNoKindNumber) return {};
    for (const auto& [name, kind] : kinds_)
        if (kind.traits.number == number) return name;
    return {};
}

std::unique_ptr<TElement> ElementFactory::Create(std::string_view typeString) const {
    auto it = kinds_.find(typeString);
    // A kind registered without a creator is in the map too, so Knows can be true where this gives
    // nullptr.
    if (it == kinds_.end() || !it->second.creator) return nullptr;
    return it->second.creator(StoredId{NewUniqueId()});
}

std::unique_ptr<TElement> ElementFactory::Create(std::string_view typeString, StoredId id) const {
    auto it = kinds_.find(typeString);
    if (it == kinds_.end() || !it->second.creator) return nullptr;
    return it->second.creator(std::move(id));
}

std::vector<std::string> ElementFactory::TypeStrings() const {
    std::vector<std::string> names;
    for (const auto& [name, kind] : kinds_)
        names.push_back(name);
    return names;
}

ElementFactory& ProgramElementFactory() {
    // Built on the first call, so kinds that register during static initialisation find it ready
    // whatever the order of their modules.
    static ElementFactory factory;
    return factory;
}

}  // namespace kav::model
