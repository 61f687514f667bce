#pragma once
// TVD3D_FrameStaticPreview: one area of the selected program on the edit canvas. It draws the area's
// background, then the area's still picture through an area-sized back texture over a fill colour
// that marks empty areas, then the border lines (or a dotted guide frame) over the whole area.
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string_view>
#include <vector>

#include <QByteArray>
#include <QImage>
#include <QString>

#include "player/layers/core/layer_types.h"
#include "player/layers/preview/pic_transition.h"
#include "player/layers/preview/preview_stereo.h"

namespace kav::layers {

struct sBmpPreviewStreamInfo {
    DevicePtr d3dd;
    int32_t x = 0;
    int32_t y = 0;
    int32_t cx = 0;  // right edge, exclusive
    int32_t cy = 0;  // bottom edge, exclusive
    int32_t transprent_clr = 0;
    int32_t rotate = 0;        // 0 none, 1 half turn, 2 quarter turn clockwise, 3 anticlockwise
    int32_t calpha = 100;      // percent
    int32_t border = 0;        // border width, 0..3
    uint32_t bordercolor = 0;  // 0x00BBGGRR
    bool showborder = false;   // dotted guide frame around areas without border
    int32_t areastyle = 0;     // element type number of the area
};

// Background of the area's current element.
struct TAreabackground {
    QString FBkPicName;
    int32_t FBkShowMode = 4;     // 0 still texture, 1 animated texture, 2 gradient, 3 picture file, 4 colour
    int32_t FBkPicShowMode = 0;  // 0 stretch, 1 fit, 2 centre
    uint32_t FBkColor = 0;
    int32_t FBkAlpha = 100;  // percent
    bool FBkground = false;
    int32_t FBKlomaraA = 1;
    int32_t FBKlomaraB = 1;
    int32_t FBKgradientstyle = 0;
    std::array<uint32_t, 7> FBKgradient{};  // colours a .. g
};

// Reads a built-in texture ("jt" or "dt" and a number); nothing when there is none.
using AreaTextureSource = std::function<std::optional<std::vector<uint8_t>>(std::string_view name)>;

// The border picture of an area of width x height on black: a dotted white guide frame (when
// showborder) for no border, else solid lines of the border colour and width.
QImage BorderPicture(int width, int height, int32_t border, uint32_t bordercolor, bool showborder);

// The area background of W x H (transparent where nothing is drawn): textures and gradients tiled,
// a picture file by its fit, or one colour. Pictures are turned by `rotate` first.
QImage AreaBackgroundPicture(const TAreabackground& background, int W, int H, int32_t rotate,
                             const AreaTextureSource& textures);

// Clear colour (0xAARRGGBB) of the back texture: clear for live elements (date, time, timer, sensor,
// weather, copy) and when fill colours are off, else white for areas with elements and half-transparent
// blue for empty ones.
uint32_t AreaFillColour(int32_t areastyle, bool areaFillColorSetting, bool hasitem);

// The live quad of an area (x, y) - (cx, cy): inset by the border, its corners placed by the rotation
// code (0 upright, 1 upside down, 2 a quarter turn clockwise, 3 anticlockwise) so that the live
// picture's top edge lands on the top, bottom, right or left side. Other codes keep `previous`.
TQuadVertices MakeLiveQuadVertices(const TQuadVertices& previous, int32_t x, int32_t y, int32_t cx,
                                   int32_t cy, int32_t border, int32_t rotate, uint32_t color);

class TVD3D_FrameStaticPreview {
  public:
    TVD3D_FrameStaticPreview() = default;
    TVD3D_FrameStaticPreview(const TVD3D_FrameStaticPreview&) = delete;
    TVD3D_FrameStaticPreview& operator=(const TVD3D_FrameStaticPreview&) = delete;

    void Create(const sBmpPreviewStreamInfo& info);
    void Destory();
    void Initialize();            // content quad
    void Initializeborder();      // border quad
    void Initializebackground();  // background quad
    void Initializevideo();       // live quad
    // Makes the content texture from a PNG; true when none was made (the previous content stays).
    bool loadstream(const QByteArray& png);
    void loadbackground(const TAreabackground& background);
    void nullbackground();
    // A new rectangle, opacity, border and rotation: the border picture and back texture are rebuilt.
    void modifyproper(const sBmpPreviewStreamInfo& info);
    void modifyborder();
    // Draws the area with its still content into the device's current render target.
    void finalrender_static();
    // Draws the area's background alone (under a live clock, timer or sensor picture); false when a
    // draw failed.
    bool renderbackground();
    // The picture's entry effect (the picture channel): configures the transition, then draws the
    // area with the transition running over the white fill. `picture` is the content drawn.
    void setpic_shadereffect(int32_t stunt, int32_t direction, int32_t speed, int32_t interval, bool change);
    int32_t finalrender_picdyn();
    // The live picture of a preview channel, drawn straight into the area by its rotation, then the
    // border; 1 when the layer is not ready.
    int32_t videoRender();
    // A stereo pair through the effect of the 3D output mode (set3Dshadereffect first).
    void set3Dshadereffect(int32_t mode);
    int32_t videoRender_3D();
    void ondevicelost();
    void ondevicereset();

    void set_TextureSource(AreaTextureSource source) { m_textures = std::move(source); }
    // The [Settings] key AreaFillColor.
    void set_AreaFillColor(bool value) { m_areafillcolor = value; }
    // The live picture (m_video_Texture) and the stereo pair the renderer hands over before a live
    // draw; the layer only holds references.
    void set_video_Texture(TexturePtr texture);
    void set_stereo_pair(TexturePtr left, TexturePtr right);
    void set_picker(TransitionPicker picker);

    // Written by the canvas before drawing (user thread, under the canvas lock).
    bool m_hasitem = false;
    bool m_changfile = false;
    bool m_showborder = false;

    // Read-only views.
    int32_t x() const { return m_x; }
    int32_t y() const { return m_y; }
    int32_t cx() const { return m_cx; }
    int32_t cy() const { return m_cy; }
    TexturePtr background_Texture() const { return m_background_Texture; }
    const TQuadVertices& video_vertices() const { return f_video_vertices; }
    const TPreviewPicTransition& pictransition() const { return m_pictransition; }
    const TPreviewStereo& stereo() const { return m_stereo; }

  private:
    void CopyRecord(const sBmpPreviewStreamInfo& info);
    void makeborderbmp(int width, int height);
    void createstatic_backtexture();
    // The background quad, under FObjectLock; false when the draw failed.
    bool DrawBackground(kav::d3d::Device& device);
    int32_t Width() const { return m_cx - m_x; }
    int32_t Height() const { return m_cy - m_y; }

    // --- Owned by the canvas's thread; textures and buffers also under FObjectLock while drawing.
    int32_t m_x = 0, m_y = 0, m_cx = 0, m_cy = 0;
    int32_t m_border = 0;
    uint32_t m_bordercolor = 0;
    int32_t m_rotate = 0;
    int32_t m_transprent_clr = 0;
    int32_t m_bAlpha = 100;
    int32_t m_bkAlpha = 100;
    int32_t m_areastyle = 0;
    bool m_areafillcolor = true;
    DevicePtr m_pd3dDevice;
    TQuadVertices f_bmp_vertices{}, f_bmpborder_vertices{}, f_bmpbackground_vertices{}, f_final_vertices{};
    TQuadVertices f_video_vertices{};
    VertexBufferPtr m_bmpbuffer, m_bmpborderbuffer, m_backgroundbuffer, g_final_image, m_videobuffer;
    TexturePtr m_static_bmp_Texture, m_source_texture, m_tmp_Texture, m_static_Texture;
    TexturePtr m_border_Texture, m_background_Texture, m_staticback_Texture;
    AreaTextureSource m_textures;
    // --- Guarded by FObjectLock: handed over by the user thread, drawn by the play-window thread.
    TexturePtr m_video_Texture, m_video_Texture3DL, m_video_Texture3DR;
    TPreviewPicTransition m_pictransition;
    TPreviewStereo m_stereo;
    std::mutex FObjectLock;
};

}  // namespace kav::layers
