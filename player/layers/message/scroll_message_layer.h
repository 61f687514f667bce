#pragma once
// TVD3D_FrameBmpScrollMessage: the text of the notification banner. The whole message arrives as one
// pre-rendered strip on black; the layer cuts it into banner-sized pages, turns each page into a
// texture (black keyed out, the text's opacity applied) and draws one frame at a time either as a
// continuous scroll to the left or right or as a row of pages held in turn. It counts the passes
// through the text and reports when the set number is done.
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include <QByteArray>
#include <QImage>

#include "player/layers/core/layer_effect.h"
#include "player/layers/core/quad_layer.h"

namespace kav::layers {

// Creation record of the message layer: the quad as left, top, right and bottom edges.
struct sscrollBmpStreamInfo {
    DevicePtr d3dd;
    int32_t x = 0;
    int32_t y = 0;
    int32_t cx = 0;
    int32_t cy = 0;
    int32_t transprent_clr = 0;
    int32_t rotate = 0;
    float calpha = 1.0f;  // text opacity 0..1
};

// Run styles of the layer.
inline constexpr int32_t kStuntStaticPages = 23;
inline constexpr int32_t kStuntScrollLeft = 24;
inline constexpr int32_t kStuntScrollRight = 26;
// Frames per unit of the static hold time.
inline constexpr int32_t kHoldFramesPerUnit = 33;

class TVD3D_FrameBmpScrollMessage : private TQuadLayer {
  public:
    TVD3D_FrameBmpScrollMessage() = default;
    TVD3D_FrameBmpScrollMessage(const TVD3D_FrameBmpScrollMessage&) = delete;
    TVD3D_FrameBmpScrollMessage& operator=(const TVD3D_FrameBmpScrollMessage&) = delete;

    // Copies rectangle, device and opacity; clears the loop, hold, play and pause state.
    void Create(const sscrollBmpStreamInfo& sbmpinfo);
    // Releases the device objects and the pages.
    void Destory();
    // Clears the static hold, computes the quad and recreates its vertex buffer.
    void Initialize();

    void SetLoadeffectfile_finish(bool value) { m_loadeffectfile_finish = value; }
    void SetTranstionsComplete(bool value) { m_TranstionsComplete = value; }
    void Settransprent_clr(int32_t value) { m_transprent_clr = value; }
    void Setaspect_ratio(bool value) { m_aspect_ratio = value; }

    // Loads a strip (an encoded picture, BMP or PNG) and starts play: pads or cuts it to the banner
    // height, cuts it into pages by `m_stunt`, loads the effect `m_fxname` and makes the page
    // textures. False when the stream holds no picture (nothing changes then).
    bool loadscrollstream(const QByteArray& showstream);
    bool loadscrollstream(const QImage& strip);

    // One frame of the continuous scroll (stunts 24 and 26) / of the static pages (stunt 23).
    void shazzam_effect_normal();
    void shazzam_effect_static();
    // Draws the blank (or held) texture on the quad without an effect.
    void resetrender();

    void ondevicelost();
    void ondevicereset();

    // Written by the banner controller and its worker before a strip is loaded.
    std::string m_fxname;
    int32_t m_stunt = 0;
    float m_speed = 0;
    int32_t m_interval = 0;
    int32_t m_looptimes = 0;  // 0: endless
    std::atomic<bool> m_startplay{false};
    std::atomic<bool> m_pause{false};

    // The blank texture shown before and after the text (in static mode: the held page).
    void set_original_Texture(TexturePtr texture);
    TexturePtr original_Texture() const;

    // Read-only view of the loaded strip and the play state.
    bool Loadeffectfile_finish() const { return m_loadeffectfile_finish; }
    bool TranstionsComplete() const { return m_TranstionsComplete; }
    bool Alive() const { return m_pd3dDevice != nullptr; }
    int32_t pagecount() const { return m_bitmap_pagecount; }
    int32_t curindex() const { return m_bitmap_curindex; }
    int32_t realwh() const { return m_realwh; }
    int32_t showlength() const { return m_showlength; }
    double progress() const { return m_progress; }
    double realprogress() const { return m_realprogress; }
    int32_t loop_len() const { return m_loop_len; }
    int32_t interval_len() const { return m_interval_len; }
    bool startinterval() const { return m_startinterval; }
    float frame_rate() const { return m_frame_rate; }
    using TQuadLayer::Alpha;
    const QImage& strip() const { return m_bitmap; }
    TexturePtr page(int32_t i) const;
    using TQuadLayer::vertices;
    bool HasEffect() const { return m_effect.g_pEffect != nullptr; }

  private:
    // One frame under the object lock: nothing without device or vertex buffer; the blank texture
    // when there is no effect, nothing is loaded or play is over; otherwise `step`. An exception
    // skips the frame.
    template <class Step>
    void RunFrame(Step step);
    // Ends a pass: false when play has ended (all passes done).
    bool PassCheck(bool clearHold);
    void load_transitions();
    void splitpagetextures();
    // The texture on the quad without effect; kFail without device or vertex buffer.
    kav::d3d::HResult DrawPicture(const TexturePtr& texture);
    TexturePtr PageOrBlank(int32_t i) const;

    int32_t m_transprent_clr = 0;
    bool m_aspect_ratio = false;

    int32_t m_loop_len = 0;
    int32_t m_interval_len = 0;
    bool m_startinterval = false;
    float m_frame_rate = 0.25f;
    std::vector<TexturePtr> m_BMP_Texture_array;
    std::atomic<bool> m_TranstionsComplete{false};
    TexturePtr m_original_Texture;
    double m_progress = 0;
    double m_realprogress = 0;
    int32_t m_showlength = 0;
    int32_t m_showlen_start = 0;
    int32_t m_realwh = 0;
    TLayerEffect m_effect{"BmpScrollMessage"};
    mutable std::mutex FObjectLock;
    std::atomic<bool> m_loadeffectfile_finish{false};
    QImage m_bitmap;
    int32_t m_bitmap_pagecount = 0;
    int32_t m_bitmap_curindex = 0;
};

}  // namespace kav::layers
