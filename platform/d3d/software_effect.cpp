/*
 * Holds the values set on one effect definition and shades pixels from them. Each setter turns its
 * handle back into a parameter the definition declares, then stores the value, for numbers and
 * flags through a slot table of that type. Shade hands the stored values to the definition's
 * shader. Drawing runs through Begin, BeginPass, EndPass and End in that order, and between
 * BeginPass and EndPass the device is given a plain pointer to this effect, so the effect must
 * outlive the pass.
 */
#include "platform/d3d/software_effect.h"

#include <algorithm>

#include "platform/d3d/software_device.h"

namespace kav::d3d {

namespace {

// Where the value of each float, int and bool parameter is kept.
template <typename T>
struct ValueSlot {
    Param param;
    // A pointer to member, so one Store template can write any field of the matching type.
    T EffectValues::*member;
};

// A float parameter without a row here is refused by SetFloat even when the effect declares it.
constexpr ValueSlot<float> kFloatSlots[] = {
    {Param::Progress, &EffectValues::progress},   {Param::ProgressB, &EffectValues::progressB},
    {Param::Alpha, &EffectValues::alpha},         {Param::NumberOfW, &EffectValues::numberOfW},
    {Param::NumberOfH, &EffectValues::numberOfH}, {Param::PageChange, &EffectValues::pageChange},
};
constexpr ValueSlot<int> kIntSlots[] = {
    {Param::NumberOfBlinds, &EffectValues::numberOfBlinds},
    {Param::PlayLength, &EffectValues::playLength},
};
constexpr ValueSlot<bool> kBoolSlots[] = {
    {Param::UseAlphaTexa, &EffectValues::useAlphaTexa},
    {Param::UseAlphaTexb, &EffectValues::useAlphaTexb},
};

// Stores `value` in the slot of `param`; kInvalidCall when the parameter has no slot of that type.
template <typename T, size_t N>
HResult Store(const ValueSlot<T> (&table)[N], EffectValues& values, Param param, T value) {
    for (const ValueSlot<T>& slot : table) {
        if (slot.param == param) {
            values.*slot.member = value;
            return kOk;
        }
    }
    // Reached on a type mismatch: SetInt with the handle of Alpha searches kIntSlots, finds no row
    // and leaves the values unchanged.
    return kInvalidCall;
}

}  // namespace

SoftwareEffect::SoftwareEffect(std::weak_ptr<SoftwareDevice> device, const EffectDefinition& definition)
    : device_(std::move(device)), definition_(definition) {}

bool SoftwareEffect::HasTechnique(std::string_view name) const {
    return name == kTechniqueName;
}

bool SoftwareEffect::SetTechnique(std::string_view name) {
    // Nothing is stored, since one technique name is accepted.
    return HasTechnique(name);
}

bool SoftwareEffect::Declares(Param p) const {
    return std::find(definition_.params.begin(), definition_.params.end(), p) != definition_.params.end();
}

ParamHandle SoftwareEffect::GetParameterByName(std::string_view name) const {
    for (Param p : definition_.params) {
        // The handle is the enum value itself, not a position in this effect's list, so
        // DeclaredParam must check it again: a handle from another effect may name a parameter not
        // declared here.
        if (ParamName(p) == name) return static_cast<int>(p);
    }
    return std::nullopt;
}

std::optional<Param> SoftwareEffect::DeclaredParam(ParamHandle handle) const {
    if (!handle || !Declares(static_cast<Param>(*handle))) return std::nullopt;
    return static_cast<Param>(*handle);
}

HResult SoftwareEffect::SetFloat(ParamHandle handle, float value) {
    const auto p = DeclaredParam(handle);
    return p ? Store(kFloatSlots, values_, *p, value) : kInvalidCall;
}

HResult SoftwareEffect::SetInt(ParamHandle handle, int value) {
    const auto p = DeclaredParam(handle);
    return p ? Store(kIntSlots, values_, *p, value) : kInvalidCall;
}

HResult SoftwareEffect::SetBool(ParamHandle handle, bool value) {
    const auto p = DeclaredParam(handle);
    return p ? Store(kBoolSlots, values_, *p, value) : kInvalidCall;
}

HResult SoftwareEffect::SetTexture(ParamHandle handle, std::shared_ptr<Texture> texture) {
    const auto p = DeclaredParam(handle);
    if (!p || ParamTypeOf(*p) != ParamType::Texture) return kInvalidCall;
    values_.textures[static_cast<size_t>(*p)] = std::move(texture);
    return kOk;
}

HResult SoftwareEffect::Begin(uint32_t* passes, uint32_t) {
    // After OnLostDevice this fails until OnResetDevice; a second Begin fails until End.
    if (lost_ || begun_) return kInvalidCall;
    begun_ = true;
    if (passes != nullptr) *passes = 1;
    return kOk;
}

HResult SoftwareEffect::BeginPass(uint32_t pass) {
    if (!begun_ || inPass_ || pass != 0) return kInvalidCall;
    auto device = device_.lock();
    if (!device) return kInvalidCall;
    // Set only once the device is locked, so a failed call leaves no pass open.
    inPass_ = true;
    device->SetActiveEffect(this);
    return kOk;
}

HResult SoftwareEffect::EndPass() {
    if (!inPass_) return kInvalidCall;
    // Cleared even when the device is gone, so that End can still finish.
    inPass_ = false;
    if (auto device = device_.lock()) device->SetActiveEffect(nullptr);
    return kOk;
}

HResult SoftwareEffect::End() {
    if (!begun_) return kInvalidCall;
    // Closes an open pass, so the device does not keep pointing at this effect after End.
    if (inPass_) EndPass();
    begun_ = false;
    return kOk;
}

HResult SoftwareEffect::OnLostDevice() {
    lost_ = true;
    return kOk;
}

HResult SoftwareEffect::OnResetDevice() {
    lost_ = false;
    return kOk;
}

Color SoftwareEffect::Shade(float u, float v, const Sampler& sampler) const {
    return definition_.shader->Shade(PixelInput{u, v, values_, sampler});
}

}  // namespace kav::d3d
