#pragma once
// A texture with one level: its level-0 surface holds the picture.
#include <memory>

#include "platform/d3d/surface.h"

namespace kav::d3d {

class Texture {
  public:
    explicit Texture(std::shared_ptr<Surface> level0) : level0_(std::move(level0)) {}

    int width() const { return level0_->width(); }
    int height() const { return level0_->height(); }
    Format format() const { return level0_->format(); }
    Pool pool() const { return level0_->pool(); }
    uint32_t usage() const { return level0_->usage(); }

    // The surface of level 0 (the only level), shared with the texture.
    std::shared_ptr<Surface> GetSurfaceLevel() const { return level0_; }
    Surface& surface() const { return *level0_; }
    LockedRect Lock(const Rect* rect = nullptr) { return level0_->Lock(rect); }

  private:
    std::shared_ptr<Surface> level0_;
};

}  // namespace kav::d3d
