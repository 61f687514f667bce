#pragma once
// The area texture of a controller and the way it reaches the play window's frame: everything of the
// area is drawn into a render-target texture of the area's size, which the final quad then puts at
// the entry's place, at the area's opacity, either as it is or through a copy texture of another size
// (stretched, fitted with black bars, or unscaled and cut).
#include <cstdint>
#include <mutex>

#include "platform/d3d/device.h"
#include "player/layers/core/layer_types.h"

namespace kav::controllers {

struct tcopyareaplayinfo {
    kav::d3d::Rect showrect;
    int32_t showstyle = -1;  // -1 none, 0 stretch, 1 fit with bars, 2 unscaled and cut
    bool showcopy = false;
    bool showbk = false;
    int32_t showbkcolor = 0;
};

// The rectangle of a box W x H that fits the aspect ratio width / height, centred, relative to the
// box's top-left corner.
kav::d3d::Rect aroutrect(int32_t W, int32_t H, int32_t width, int32_t height);

// The area's opacity percent as the 0..1 value the layers and quads use (two decimals).
float AreaAlphaUnit(int32_t alphaPercent);

class TAreaSurface {
  public:
    // Keeps the device and the area's rectangle and opacity; showrect is the area's own place.
    void Setup(kav::layers::DevicePtr device, int32_t left, int32_t top, int32_t width, int32_t height,
               int32_t alphaPercent);
    // The final quad over the area's own rectangle with the opening colour, in a new buffer.
    void InitializefinalTexture();
    // The area texture, filled with opaque black.
    void create_areatexture();

    // `pcopybk` and `pcopybkcolor` (a GDI colour) are taken by the kinds with a copy background of their
    // own: the copy textures then start from that colour instead of black.
    void setcopyinfo(int32_t p_left, int32_t p_top, int32_t p_width, int32_t p_height, int32_t p_style,
                     bool p_iscopy, bool pcopybk = false, int32_t pcopybkcolor = 0);
    // The final quad at (p_left, p_top) with the given size and the area's opacity, in a new buffer.
    void refreshfinalposition(int32_t p_left, int32_t p_top, int32_t p_width, int32_t p_height);

    // Makes the area surface the render target, keeping the current one. False without area surface.
    bool BeginArea();
    // Clears the whole area surface (after a failed content draw: opaque cyan).
    void ClearArea(uint32_t argb);
    // This frame the area shows `texture` whole instead of what was drawn into the area surface: an
    // opaque texture of the area's size that would be drawn over all of it texel for texel. Without a
    // copy to make, FinishArea puts it on the frame itself, saving the copy through the area surface.
    // False, with nothing kept, for a texture that is not such (the caller draws it as usual).
    bool ShowWhole(kav::layers::TexturePtr texture);
    // Makes the copy when asked, restores the kept render target and draws the final quad.
    void FinishArea();

    void ondevicelost();
    void ondevicereset();
    void Release();

    const tcopyareaplayinfo& copyareainfo() const { return g_copyareainfo; }
    const kav::layers::TexturePtr& area_texture() const { return g_area_texture; }
    const kav::layers::TexturePtr& copy_texture() const { return g_areacopy_texture; }
    const kav::layers::TQuadVertices& final_vertices() const { return g_final_vertices; }
    const kav::layers::VertexBufferPtr& final_buffer() const { return g_finalbuffer; }
    kav::d3d::Rect fdstdisplayRect() const { return fdstdisplayRect_; }
    kav::d3d::Rect fdstdisplayRectA() const { return fdstdisplayRectA_; }
    kav::d3d::Rect fdstdisplayRectB() const { return fdstdisplayRectB_; }
    kav::d3d::Rect fdstdisplayRectC() const { return fdstdisplayRectC_; }
    int32_t width() const { return width_; }
    int32_t height() const { return height_; }

  private:
    void create_areacopytexture();
    kav::layers::TexturePtr MakeTarget(int32_t w, int32_t h) const;

    kav::layers::DevicePtr device_;
    int32_t left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    int32_t alphaPercent_ = 100;
    tcopyareaplayinfo g_copyareainfo;
    kav::d3d::Rect fdisplayRect_;
    kav::d3d::Rect fdstdisplayRect_, fdstdisplayRectA_, fdstdisplayRectB_, fdstdisplayRectC_;
    kav::layers::TexturePtr g_area_texture;
    // Render thread: the texture this frame shows whole in place of the area surface (ShowWhole).
    kav::layers::TexturePtr whole_;
    kav::layers::TexturePtr g_areacopy_texture;
    kav::layers::TexturePtr g_areacopy_temp_texture;
    kav::layers::TQuadVertices g_final_vertices{};
    kav::layers::VertexBufferPtr g_finalbuffer;
    std::shared_ptr<kav::d3d::Surface> savedTarget_;
};

}  // namespace kav::controllers
