/*
 * Holds the fixed table of effect parameters and the map in which effects are registered and
 * looked up. Add and Find turn a name into a map key through the same lower-casing function, so a
 * lookup succeeds whatever the case of its letters. The built-in library is filled by the three
 * Register functions at its first use and handed out as const from then on.
 */
#include "platform/d3d/effect_library.h"

#include <QString>

namespace kav::d3d {

namespace {

struct ParamInfo {
    std::string_view name;
    ParamType type;
};

// Indexed by the Param value, so the rows must keep the order of the enum. The assertion below
// catches a missing row, but not two that are swapped.
constexpr ParamInfo kParams[] = {
    {"base_Tex", ParamType::Texture},   {"base_Texa", ParamType::Texture},
    {"base_Texb", ParamType::Texture},  {"base_Texc", ParamType::Texture},
    {"base_Texd", ParamType::Texture},  {"base_Texcolor", ParamType::Texture},
    {"mask_Input", ParamType::Texture}, {"Progress", ParamType::Float},
    {"Progress_b", ParamType::Float},   {"NumberOfBlinds", ParamType::Int},
    {"Alpha", ParamType::Float},        {"PlayLength", ParamType::Int},
    {"fUseAlphaTexa", ParamType::Bool}, {"fUseAlphaTexb", ParamType::Bool},
    {"NumberOfW", ParamType::Float},    {"NumberOfH", ParamType::Float},
    {"Pagechange", ParamType::Float},
};
static_assert(std::size(kParams) == static_cast<size_t>(Param::Count));

std::string Key(std::string_view name) {
    return QString::fromUtf8(name.data(), name.size()).toLower().toStdString();
}

}  // namespace

std::string_view ParamName(Param p) {
    return kParams[static_cast<size_t>(p)].name;
}

ParamType ParamTypeOf(Param p) {
    return kParams[static_cast<size_t>(p)].type;
}

void EffectLibrary::Add(EffectDefinition definition) {
    std::string key = Key(definition.name);
    // The key has to be made beforehand, since the definition is moved away here together with its
    // name.
    effects_.insert_or_assign(std::move(key), std::move(definition));
}

const EffectDefinition* EffectLibrary::Find(std::string_view name) const {
    const auto it = effects_.find(Key(name));
    return it == effects_.end() ? nullptr : &it->second;
}

std::vector<std::string> EffectLibrary::Names() const {
    std::vector<std::string> names;
    // The order is that of the lower-cased keys, while the names keep the spelling they were
    // registered with.
    for (const auto& [key, definition] : effects_)
        names.push_back(definition.name);
    return names;
}

const EffectLibrary& EffectLibrary::Builtin() {
    static const EffectLibrary library = [] {
        EffectLibrary l;
        RegisterTransitionEffects(l);
        RegisterMovementEffects(l);
        RegisterStereoEffects(l);
        return l;
    }();
    return library;
}

}  // namespace kav::d3d
