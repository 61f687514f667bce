#pragma once
// An effect: a named technique whose pixel program draws the quad, with parameters set by name
// through handles. A handle is empty when the effect does not declare the parameter.
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "platform/d3d/texture.h"
#include "platform/d3d/types.h"

namespace kav::d3d {

using ParamHandle = std::optional<int>;

// The one technique every effect offers.
inline constexpr std::string_view kTechniqueName = "Screen_AlignedQuad";

class Effect {
  public:
    virtual ~Effect() = default;

    // Makes the technique current; false when the effect has no technique of that name.
    virtual bool SetTechnique(std::string_view name) = 0;
    virtual bool HasTechnique(std::string_view name) const = 0;
    virtual ParamHandle GetParameterByName(std::string_view name) const = 0;

    // Setters answer kInvalidCall for an empty handle or a parameter of another type.
    virtual HResult SetFloat(ParamHandle handle, float value) = 0;
    virtual HResult SetInt(ParamHandle handle, int value) = 0;
    virtual HResult SetBool(ParamHandle handle, bool value) = 0;
    virtual HResult SetTexture(ParamHandle handle, std::shared_ptr<Texture> texture) = 0;

    // Begin answers the number of passes; each pass draws with the effect's pixel program in place of
    // the fixed texture stage until EndPass.
    virtual HResult Begin(uint32_t* passes, uint32_t flags = 0) = 0;
    virtual HResult BeginPass(uint32_t pass) = 0;
    virtual HResult EndPass() = 0;
    virtual HResult End() = 0;

    virtual HResult OnLostDevice() = 0;
    virtual HResult OnResetDevice() = 0;
};

}  // namespace kav::d3d
