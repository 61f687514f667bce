#pragma once
// Result codes, formats, pools and the small value types of the Direct3D-like device.
#include <cstdint>

namespace kav::d3d {

using HResult = int32_t;

inline constexpr HResult kOk = 0;
inline constexpr HResult kFalse = 1;
inline constexpr HResult kFail = static_cast<HResult>(0x80004005u);
inline constexpr HResult kPointer = static_cast<HResult>(0x80004003u);
inline constexpr HResult kOutOfMemory = static_cast<HResult>(0x8007000Eu);
inline constexpr HResult kInvalidCall = static_cast<HResult>(0x8876086Cu);
inline constexpr HResult kDeviceLost = static_cast<HResult>(0x88760868u);
inline constexpr HResult kDeviceNotReset = static_cast<HResult>(0x88760869u);
inline constexpr HResult kDriverInternalError = static_cast<HResult>(0x88760827u);
// The effect library has no effect of the requested name.
inline constexpr HResult kNotFound = static_cast<HResult>(0x88760B59u);

constexpr bool Succeeded(HResult hr) {
    return hr >= 0;
}
constexpr bool Failed(HResult hr) {
    return hr < 0;
}

enum class Format {
    Unknown,
    A8R8G8B8,  // premultiplied alpha
    X8R8G8B8,  // alpha ignored, read as opaque
    YV12,      // planar: Y plane, then V, then U at half resolution
};

// The four-character code of YV12, first character in the lowest byte.
inline constexpr uint32_t kFourCcYv12 = 'Y' | ('V' << 8) | ('1' << 16) | ('2' << 24);

enum class Pool {
    Default,    // lost with the device: must be released and created again after a reset
    Managed,    // survives device loss
    SystemMem,  // CPU memory, survives device loss
};

enum Usage : uint32_t {
    kUsageNone = 0,
    kUsageRenderTarget = 0x1,
    kUsageWriteOnly = 0x8,
    kUsageDynamic = 0x200,
};

// Flexible vertex formats the layers use.
inline constexpr uint32_t kFvfXyzRhw = 0x004;
inline constexpr uint32_t kFvfDiffuse = 0x040;
inline constexpr uint32_t kFvfTex1 = 0x100;
inline constexpr uint32_t kFvfTexturedQuad = kFvfXyzRhw | kFvfDiffuse | kFvfTex1;  // 0x144, 28 bytes
inline constexpr uint32_t kFvfColoured = kFvfXyzRhw | kFvfDiffuse;                 // 0x44, 20 bytes

enum class PrimitiveType { TriangleList, TriangleStrip, TriangleFan };

enum class TextureFilter { None, Point, Linear };

enum class TextureAddress { Wrap, Clamp };

enum class Blend { Zero, One, SrcAlpha, InvSrcAlpha };

// How texture stage 0 combines its arguments.
enum class TextureOp {
    SelectArg1,  // the texture
    SelectArg2,  // the diffuse colour
    Modulate,    // texture times diffuse
};

struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool Empty() const { return right <= left || bottom <= top; }
    friend bool operator==(const Rect&, const Rect&) = default;
};

// 0xAARRGGBB from its four channels.
constexpr uint32_t Argb(uint32_t a, uint32_t r, uint32_t g, uint32_t b) {
    return ((a & 0xFF) << 24) | ((r & 0xFF) << 16) | ((g & 0xFF) << 8) | (b & 0xFF);
}

// The render, texture-stage and sampler states that the software device honours.
struct RenderStates {
    bool alphaBlend = false;
    Blend srcBlend = Blend::One;
    Blend destBlend = Blend::Zero;
    TextureOp colorOp = TextureOp::Modulate;
    TextureOp alphaOp = TextureOp::SelectArg1;
    TextureFilter magFilter = TextureFilter::Point;
    TextureFilter minFilter = TextureFilter::Point;
    TextureAddress addressU = TextureAddress::Wrap;
    TextureAddress addressV = TextureAddress::Wrap;

    friend bool operator==(const RenderStates&, const RenderStates&) = default;

    // The states the player sets after creating or resetting a device: no culling, lighting or depth
    // test; alpha blending source alpha over inverse source alpha; colour from the texture, alpha
    // texture times diffuse; clamped, linear sampling.
    static RenderStates Player() {
        RenderStates s;
        s.alphaBlend = true;
        s.srcBlend = Blend::SrcAlpha;
        s.destBlend = Blend::InvSrcAlpha;
        s.colorOp = TextureOp::SelectArg1;
        s.alphaOp = TextureOp::Modulate;
        s.magFilter = TextureFilter::Linear;
        s.minFilter = TextureFilter::Linear;
        s.addressU = TextureAddress::Clamp;
        s.addressV = TextureAddress::Clamp;
        return s;
    }
};

}  // namespace kav::d3d
