#pragma once
// Creates elements by type string. Element kinds live in their own modules and register their type
// strings here at start-up ("text" -> the text kind, "picture" -> the picture kind, ...), each with the
// kind's traits. Look-ups are exact and case-sensitive.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "player/model/core/element.h"
#include "player/model/core/element_kind.h"
#include "player/model/core/unique_id.h"

namespace kav::model {

class ElementFactory {
  public:
    // Makes an element of one kind carrying the given id.
    using Creator = std::function<std::unique_ptr<TElement>(StoredId)>;
    // Makes an element of one kind with an id of its own (it is then given the wanted one).
    using PlainCreator = std::function<std::unique_ptr<TElement>()>;

    // Registers (or replaces) the creator of one type string, with the kind's traits (or the traits of
    // an unnumbered kind). A kind with traits but no creator has a number but makes no elements.
    void Register(std::string typeString, Creator creator);
    void Register(std::string typeString, PlainCreator creator);
    void Register(std::string typeString, ElementKindTraits traits, Creator creator);
    void Register(std::string typeString, ElementKindTraits traits, PlainCreator creator);
    bool Knows(std::string_view typeString) const;
    // The traits of a type string; those of an unnumbered kind for one that no kind registered.
    const ElementKindTraits& Traits(std::string_view typeString) const;
    // The type string numbered `number`, empty when no kind has that number.
    std::string TypeStringOf(int32_t number) const;
    // A new element of the kind with a new id, or nullptr for a type string that no kind registered.
    std::unique_ptr<TElement> Create(std::string_view typeString) const;
    // The same with the id a project file gives.
    std::unique_ptr<TElement> Create(std::string_view typeString, StoredId id) const;
    std::vector<std::string> TypeStrings() const;

  private:
    struct Kind {
        Creator creator;
        ElementKindTraits traits;
    };
    // Written while the kinds register at start-up, read-only afterwards.
    std::map<std::string, Kind, std::less<>> kinds_;
};

// The program's factory, which the element kinds register into at start-up and play areas use unless
// they are given another.
ElementFactory& ProgramElementFactory();

}  // namespace kav::model
