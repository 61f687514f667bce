#pragma once
// An effect of the software device: one definition of the effect library plus the values set on it.
#include <memory>
#include <mutex>
#include <optional>

#include "platform/d3d/effect.h"
#include "platform/d3d/effect_library.h"

namespace kav::d3d {

class SoftwareDevice;

class SoftwareEffect final : public Effect {
  public:
    SoftwareEffect(std::weak_ptr<SoftwareDevice> device, const EffectDefinition& definition);

    bool SetTechnique(std::string_view name) override;
    bool HasTechnique(std::string_view name) const override;
    ParamHandle GetParameterByName(std::string_view name) const override;
    HResult SetFloat(ParamHandle handle, float value) override;
    HResult SetInt(ParamHandle handle, int value) override;
    HResult SetBool(ParamHandle handle, bool value) override;
    HResult SetTexture(ParamHandle handle, std::shared_ptr<Texture> texture) override;
    HResult Begin(uint32_t* passes, uint32_t flags = 0) override;
    HResult BeginPass(uint32_t pass) override;
    HResult EndPass() override;
    HResult End() override;
    HResult OnLostDevice() override;
    HResult OnResetDevice() override;

    const EffectDefinition& definition() const { return definition_; }
    // The colour of one pixel; called by the device while a pass of this effect is active.
    Color Shade(float u, float v, const Sampler& sampler) const;
    const EffectValues& values() const { return values_; }

  private:
    bool Declares(Param p) const;
    // The parameter of a handle when this effect declares it.
    std::optional<Param> DeclaredParam(ParamHandle handle) const;

    std::weak_ptr<SoftwareDevice> device_;
    const EffectDefinition& definition_;
    EffectValues values_;
    bool begun_ = false;
    bool inPass_ = false;
    bool lost_ = false;
};

}  // namespace kav::d3d
