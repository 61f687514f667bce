/*
 * Answers questions about area kinds by their number, with the element factory as the one source.
 * A code is first turned into its type string and then into that type's traits, from which the
 * display key, display name and single-element answer are read.
 */
#include "player/mainwindow/editing/area_kinds.h"

#include <algorithm>

#include "platform/win/gettext.h"
#include "player/model/core/element_factory.h"

namespace kav::mainwindow {

namespace {

const kav::model::ElementFactory& Kinds() {
    return kav::model::ProgramElementFactory();
}

}  // namespace

std::vector<int32_t> AreaKindCodes() {
    std::vector<int32_t> codes;
    for (const std::string& type : Kinds().TypeStrings()) {
        const int32_t code = Kinds().Traits(type).number;
        // Types without a number of their own are left out, so the list can be shorter than
        // TypeStrings.
        if (code != kUnknownAreaKind) codes.push_back(code);
    }
    std::sort(codes.begin(), codes.end());
    return codes;
}

std::string AreaTypeOf(int32_t code) {
    // The program kind is answered with an empty type without asking the factory; AreaKindTraits
    // then looks up the traits under that empty type.
    return code == kProgramKind ? std::string() : Kinds().TypeStringOf(code);
}

const kav::model::ElementKindTraits& AreaKindTraits(int32_t code) {
    return Kinds().Traits(AreaTypeOf(code));
}

int32_t ElementTypeCode(std::string_view type) {
    return Kinds().Traits(type).number;
}

const char* AreaDisplayKey(int32_t code) {
    return AreaKindTraits(code).displayName;
}

std::string AreaDisplayName(int32_t code) {
    const char* key = AreaDisplayKey(code);
    // The key is dereferenced, so displayName must not be null. An empty key skips the lookup,
    // since gettext keeps the catalogue's header under it.
    return *key != '\0' ? kav::win::_(key) : std::string();
}

bool IsSingleElementKind(int32_t code) {
    return AreaKindTraits(code).SingleElement();
}

}  // namespace kav::mainwindow
