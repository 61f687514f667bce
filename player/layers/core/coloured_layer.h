#pragma once
// TColouredLayer: what the untextured layers (border and rectangle) keep alike: the device, the
// outer rectangle and the opacity, with their published properties. Nothing here is virtual.
#include "player/layers/core/layer_types.h"

namespace kav::layers {

class TColouredLayer {
  public:
    // Published properties; the setters store only, the owner calls Initialize after changing them.
    int32_t X() const { return m_x; }
    int32_t Y() const { return m_y; }
    int32_t cx() const { return m_cx; }
    int32_t cy() const { return m_cy; }
    int32_t Alpha() const { return m_bAlpha; }
    void set_X(int32_t v) { m_x = v; }
    void set_Y(int32_t v) { m_y = v; }
    void set_cx(int32_t v) { m_cx = v; }
    void set_cy(int32_t v) { m_cy = v; }
    void set_Alpha(int32_t v) { m_bAlpha = v; }

  protected:
    explicit TColouredLayer(int32_t alpha) : m_bAlpha(alpha) {}
    ~TColouredLayer() = default;

    // The device, rectangle and opacity of a creation record.
    template <class Info>
    void CopyPlacement(const Info& info) {
        m_x = info.X;
        m_y = info.Y;
        m_cx = info.cx;
        m_cy = info.cy;
        m_pd3dDevice = info.d3dd;
        m_bAlpha = info.calpha;
    }

    int32_t m_x = 0;
    int32_t m_y = 0;
    int32_t m_cx = 0;
    int32_t m_cy = 0;
    int32_t m_bAlpha;
    DevicePtr m_pd3dDevice;
};

}  // namespace kav::layers
