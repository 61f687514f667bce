#include "platform/d3d/software_effect.h"

#include <algorithm>

#include "platform/d3d/software_device.h"

namespace kav::d3d {

SoftwareEffect::SoftwareEffect(std::weak_ptr<SoftwareDevice> device, const EffectDefinition& definition)
    : device_(std::move(device)), definition_(definition) {}

bool SoftwareEffect::HasTechnique(std::string_view name) const {
    return name == kTechniqueName;
}

bool SoftwareEffect::SetTechnique(std::string_view name) {
    return HasTechnique(name);
}

bool SoftwareEffect::Declares(Param p) const {
    return std::find(definition_.params.begin(), definition_.params.end(), p) != definition_.params.end();
}

ParamHandle SoftwareEffect::GetParameterByName(std::string_view name) const {
    for (Param p : definition_.params) {
        if (ParamName(p) == name) return static_cast<int>(p);
    }
    return std::nullopt;
}

HResult SoftwareEffect::SetFloat(ParamHandle handle, float value) {
    if (!handle || !Declares(static_cast<Param>(*handle))) return kInvalidCall;
    switch (static_cast<Param>(*handle)) {
        case Param::Progress:
            values_.progress = value;
            return kOk;
        case Param::ProgressB:
            values_.progressB = value;
            return kOk;
        case Param::Alpha:
            values_.alpha = value;
            return kOk;
        case Param::NumberOfW:
            values_.numberOfW = value;
            return kOk;
        case Param::NumberOfH:
            values_.numberOfH = value;
            return kOk;
        case Param::PageChange:
            values_.pageChange = value;
            return kOk;
        default:
            return kInvalidCall;
    }
}

HResult SoftwareEffect::SetInt(ParamHandle handle, int value) {
    if (!handle || !Declares(static_cast<Param>(*handle))) return kInvalidCall;
    switch (static_cast<Param>(*handle)) {
        case Param::NumberOfBlinds:
            values_.numberOfBlinds = value;
            return kOk;
        case Param::PlayLength:
            values_.playLength = value;
            return kOk;
        default:
            return kInvalidCall;
    }
}

HResult SoftwareEffect::SetBool(ParamHandle handle, bool value) {
    if (!handle || !Declares(static_cast<Param>(*handle))) return kInvalidCall;
    switch (static_cast<Param>(*handle)) {
        case Param::UseAlphaTexa:
            values_.useAlphaTexa = value;
            return kOk;
        case Param::UseAlphaTexb:
            values_.useAlphaTexb = value;
            return kOk;
        default:
            return kInvalidCall;
    }
}

HResult SoftwareEffect::SetTexture(ParamHandle handle, std::shared_ptr<Texture> texture) {
    if (!handle || !Declares(static_cast<Param>(*handle))) return kInvalidCall;
    const auto p = static_cast<Param>(*handle);
    if (ParamTypeOf(p) != ParamType::Texture) return kInvalidCall;
    values_.textures[static_cast<size_t>(p)] = std::move(texture);
    return kOk;
}

HResult SoftwareEffect::Begin(uint32_t* passes, uint32_t) {
    if (lost_ || begun_) return kInvalidCall;
    begun_ = true;
    if (passes != nullptr) *passes = 1;
    return kOk;
}

HResult SoftwareEffect::BeginPass(uint32_t pass) {
    if (!begun_ || inPass_ || pass != 0) return kInvalidCall;
    auto device = device_.lock();
    if (!device) return kInvalidCall;
    inPass_ = true;
    device->SetActiveEffect(this);
    return kOk;
}

HResult SoftwareEffect::EndPass() {
    if (!inPass_) return kInvalidCall;
    inPass_ = false;
    if (auto device = device_.lock()) device->SetActiveEffect(nullptr);
    return kOk;
}

HResult SoftwareEffect::End() {
    if (!begun_) return kInvalidCall;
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
    return definition_.program(PixelInput{u, v, values_, sampler});
}

}  // namespace kav::d3d
