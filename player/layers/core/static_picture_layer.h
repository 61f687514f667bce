#pragma once
// TVD3D_FrameStaticbmp: one still picture on a textured quad, optionally fitted into its
// rectangle keeping the picture's aspect ratio; its vertex alpha carries the layer's opacity.
#include <mutex>

#include <QByteArray>
#include <QImage>

#include "platform/d3d/d3dx.h"
#include "player/layers/core/quad_layer.h"

namespace kav::layers {

class TVD3D_FrameStaticbmp : public TQuadLayer {
  public:
    // Copies rectangle, device, opacity and colour key; makes no device resource.
    void Create(const sBmpstaticStreamInfo& info);
    // Computes the quad (fitted when aspect_ratio is on) and puts it into a new vertex buffer.
    // Does nothing without a device.
    void Initialize();
    // Turns the picture into the layer's texture: 0 when the texture was made, 1 otherwise.
    kav::d3d::HResult loadpng(QImage png);
    // Draws the picture: 0 when drawn; 1 without device, vertex buffer or picture, or when a call fails.
    kav::d3d::HResult Transition_Render();
    TexturePtr GetCurtexture() const { return m_BMP_Texture; }
    void ondevicelost();
    void ondevicereset();
    void Destory();

    // Published properties beyond the rectangle and Alpha; setters store only (a change takes effect
    // at the next Initialize).
    int32_t bmp_width() const { return m_bmp_width; }
    int32_t bmp_height() const { return m_bmp_height; }
    int32_t transprent_clr() const { return m_transprent_clr; }
    void set_transprent_clr(int32_t v) { m_transprent_clr = v; }
    bool aspect_ratio() const { return m_aspect_ratio; }
    void set_aspect_ratio(bool v) { m_aspect_ratio = v; }

    bool TranstionsComplete = false;  // a picture is in place
    bool render_finish = false;       // the last loadpng call has finished
    TexturePtr original_Texture;
    TexturePtr& BMP_Texture() { return m_BMP_Texture; }
    TexturePtr& back_Texture() { return m_back_Texture; }

    // The quad as computed by the last Initialize.
    using TQuadLayer::vertex_buffer;
    using TQuadLayer::vertices;

  private:
    int32_t m_transprent_clr = kNoColorKey;
    bool m_aspect_ratio = false;
    TexturePtr m_BMP_Texture;
    TexturePtr m_back_Texture;
    int32_t m_bmp_width = 0;
    int32_t m_bmp_height = 0;
    std::mutex FObjectLock;
};

}  // namespace kav::layers
