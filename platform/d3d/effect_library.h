#pragma once
// The effect library: pixel programs written in C++, registered under their effect names with the
// parameters they declare. A software device creates its effects from one library.
#include <array>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/d3d/color.h"
#include "platform/d3d/sampler.h"
#include "platform/d3d/texture.h"
#include "platform/d3d/types.h"

namespace kav::d3d {

// Every parameter an effect may declare, with the value it has until set.
enum class Param {
    BaseTex,         // "base_Tex": incoming picture of a transition
    BaseTexa,        // "base_Texa": incoming picture of a movement
    BaseTexb,        // "base_Texb": outgoing picture
    BaseTexc,        // "base_Texc": mask page of base_Texa
    BaseTexd,        // "base_Texd": mask page of base_Texb
    BaseTexcolor,    // "base_Texcolor": colour picture
    MaskInput,       // "mask_Input": mask picture
    Progress,        // "Progress": percent (transitions) or pixels (movements)
    ProgressB,       // "Progress_b"
    NumberOfBlinds,  // "NumberOfBlinds"
    Alpha,           // "Alpha": opacity of the output
    PlayLength,      // "PlayLength": pixels of one movement step
    UseAlphaTexa,    // "fUseAlphaTexa"
    UseAlphaTexb,    // "fUseAlphaTexb"
    NumberOfW,       // "NumberOfW"
    NumberOfH,       // "NumberOfH"
    PageChange,      // "Pagechange"
    Count
};

enum class ParamType { Texture, Float, Int, Bool };

std::string_view ParamName(Param p);
ParamType ParamTypeOf(Param p);

// The values of one effect's parameters as its pixel program reads them.
struct EffectValues {
    std::array<std::shared_ptr<Texture>, 7> textures{};
    float progress = 0;
    float progressB = 0;
    int numberOfBlinds = 5;
    float alpha = 1;
    int playLength = 0;
    bool useAlphaTexa = false;
    bool useAlphaTexb = false;
    float numberOfW = 0;
    float numberOfH = 0;
    float pageChange = 0;

    const Texture* texture(Param p) const { return textures[static_cast<size_t>(p)].get(); }
};

// What a pixel program sees for one pixel: the interpolated texture coordinates (0..1 over the
// quad), the sampler and the parameter values.
struct PixelInput {
    float u;
    float v;
    const EffectValues& values;
    const Sampler& sampler;

    Color Sample(Param p, float su, float sv) const { return sampler.Sample(values.texture(p), su, sv); }
    Color Sample(Param p) const { return Sample(p, u, v); }
};

struct ShadeSpanArgs;

// An effect's pixel program. Each effect's program is compiled into its own row loop
// (pixel_shader.h), so that a row is shaded without a call per pixel; one pixel at a time is the
// reference the rows equal byte for byte.
class PixelShader {
  public:
    virtual ~PixelShader() = default;
    // The colour of one pixel.
    virtual Color Shade(const PixelInput& in) const = 0;
    // Shades the columns of one row and lays them onto the target, each pixel exactly as Shade and
    // the device's blend would.
    virtual void ShadeSpan(const ShadeSpanArgs& span) const = 0;
};

// What a pixel program computes when it is one of the few shapes that the device can also draw a row
// at a time, with integer vector code, wherever its pictures lie on the target texel for texel. The
// pixel program stays the definition: the rows give the same picture, each channel within two levels
// (a mix, the alpha and the blend are each rounded to a level).
enum class RowShape {
    None,      // only the pixel program
    Page,      // `page` at "Alpha"; with `colourful` its mask page "base_Texc" colours it (below)
    Movement,  // "base_Texb" shifted by "Progress" of "PlayLength", "base_Texa" adjoining, at "Alpha";
               // with `colourful` each page's mask page ("base_Texd", "base_Texc") colours it: a page
               // pixel c under mask alpha k becomes c x (1 - k) + "base_Texcolor" x alpha of c x k
    Fade,      // "base_Texb" (opaque with "fUseAlphaTexb") mixed into "base_Tex" by "Progress" percent
    Mask,      // "base_Tex" where the grey of "mask_Input" is below "Progress" percent, else "base_Texb";
               // the mask picture may be of any size, stretched over the quad (mask_weights.h)
    Choice,    // "base_Tex" or "base_Texb" for each pixel, as `choice` tells (row_choice.h)
    Looks,     // a few samples of "base_Tex" and "base_Texb" for each pixel, as `looks` tells
               // (look_rows.h), wherever the pictures lie; a row that `segments` splits is drawn as a
               // few pieces of one picture each, offset or scaled (look_segments.h)
};

class RowChoice;
class RowDistortion;
class RowLooks;
class RowSegments;

struct RowForm {
    RowShape shape = RowShape::None;
    Param page = Param::BaseTexa;  // Page: the picture shown
    bool horizontal = true;        // Movement: along u (else along v)
    bool forward = true;           // Movement: the pictures move towards lower coordinates
    bool colourful = false;        // Page, Movement: the mask pages colour the pages
    bool darkFirst = true;         // Mask: dark mask pixels show the incoming picture first
    bool soft = false;             // Mask: a soft edge instead of a hard one
    std::shared_ptr<const RowDistortion> distortion = nullptr;  // Looks: whole rows (distortion_rows.h)
    std::shared_ptr<const RowChoice> choice = nullptr;  // Choice: the test the pixel program makes too
    std::shared_ptr<const RowLooks> looks = nullptr;    // Looks: the looks the pixel program shows too
    // Looks: the same rows as segments, where they split so.
    std::shared_ptr<const RowSegments> segments = nullptr;
};

struct EffectDefinition {
    std::string name;
    std::vector<Param> params;
    std::shared_ptr<const PixelShader> shader;
    RowForm rows{};
};

class EffectLibrary {
  public:
    // Registers (or replaces) an effect.
    void Add(EffectDefinition definition);
    // Null when the library has no effect of that name (names compare without case).
    const EffectDefinition* Find(std::string_view name) const;
    std::vector<std::string> Names() const;

    // The library of every effect the player names, built once.
    static const EffectLibrary& Builtin();

  private:
    std::map<std::string, EffectDefinition> effects_;
};

// Registers the transition, movement, page and stereo effects (effects/ folder).
void RegisterTransitionEffects(EffectLibrary& library);
void RegisterMovementEffects(EffectLibrary& library);
void RegisterStereoEffects(EffectLibrary& library);

}  // namespace kav::d3d
