#pragma once
// TPictureSequenceLayer: an effect layer that shows a sequence of area-sized pictures one after
// another (the frames of a GIF, the pages of a page pack). It keeps what such a layer takes from its
// creation record (colour key, rotation, picture size), the loop and speed settings and the picture
// last handed out, with their published properties.
#include <string>

#include "player/layers/core/effect_quad_layer.h"

namespace kav::layers {

class TPictureSequenceLayer : public TEffectQuadLayer {
  public:
    // Published properties.
    bool loop() const { return m_loop; }
    void set_loop(bool v) { m_loop = v; }
    int32_t runspeed() const { return m_speed; }
    void set_runspeed(int32_t v) { m_speed = v; }
    const std::string& ResMaskfile() const { return m_effect.m_ResMaskfile; }
    void set_ResMaskfile(std::string v) { m_effect.m_ResMaskfile = std::move(v); }
    int32_t rotate() const { return m_rotate; }
    void set_rotate(int32_t v) { m_rotate = v; }
    // The size of every picture: the rectangle's size when the layer was created.
    int32_t bmp_width() const { return m_realwidth; }
    int32_t bmp_height() const { return m_realheight; }
    int32_t transprent_clr() const { return m_transprent_clr; }
    void set_transprent_clr(int32_t v) { m_transprent_clr = v; }
    TexturePtr BMP_Texture() const { return m_BMP_Texture; }

  protected:
    using TEffectQuadLayer::TEffectQuadLayer;
    ~TPictureSequenceLayer() = default;

    // Device, rectangle, opacity, colour key and rotation of the creation record; the picture size
    // from the rectangle.
    void CopyRecord(const sBmplistStreamInfo& info) {
        CopyPlacement(info);
        m_transprent_clr = info.transprent_clr;
        m_rotate = info.rotate;
        m_realwidth = m_cx - m_x;
        m_realheight = m_cy - m_y;
    }

    bool m_loop = false;
    int32_t m_speed = 0;
    int32_t m_rotate = 0;
    int32_t m_realwidth = 0;
    int32_t m_realheight = 0;
    int32_t m_transprent_clr = kNoColorKey;
    TexturePtr m_BMP_Texture;  // the picture last handed out by GetCurtexture
};

}  // namespace kav::layers
