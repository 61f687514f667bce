#pragma once
// Test helpers: a software device with the player's states and pixel read-back.
#include <memory>

#include <QImage>

#include "platform/d3d/d3dx.h"
#include "platform/d3d/software_device.h"

namespace kav::layers::testing {

inline std::shared_ptr<kav::d3d::SoftwareDevice> PlayerDevice(int w, int h) {
    auto device = kav::d3d::SoftwareDevice::Create({w, h, kav::d3d::Format::A8R8G8B8, nullptr});
    device->SetRenderStates(kav::d3d::RenderStates::Player());
    return device;
}

inline QImage Frame(kav::d3d::Device& device) {
    return kav::d3d::SurfaceToImage(*device.GetRenderTarget());
}

// Resets a lost device the way the renderer does and sets the player's states again.
inline void ResetDevice(kav::d3d::SoftwareDevice& device, int w, int h) {
    device.Reset({w, h, kav::d3d::Format::A8R8G8B8, nullptr});
    device.SetRenderStates(kav::d3d::RenderStates::Player());
}

inline QImage Solid(int w, int h, QRgb colour) {
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

}  // namespace kav::layers::testing
