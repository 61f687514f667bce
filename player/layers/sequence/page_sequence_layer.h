#pragma once
// TVD3D_FrameBmpMutil: the pages of one page pack shown one after another inside an area, each
// coming in over the picture before it through a transition effect and then held for the element's
// interval, or all of them passing through the area as one strip (continuous movements 25 to 28).
// Pacing is by drawn frames against the frame period; nothing reads a clock.
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <QByteArray>
#include <QImage>

#include "player/foundation/shared/random_source.h"
#include "player/foundation/shared/transition_list.h"
#include "player/layers/core/picture_sequence_layer.h"
#include "player/layers/sequence/page_store.h"

namespace kav::foundation {
class PagePackReader;
}

namespace kav::layers {

class TVD3D_FrameBmpMutil : public TPictureSequenceLayer {
  public:
    TVD3D_FrameBmpMutil() : TVD3D_FrameBmpMutil(Kind::Pages) {}
    TVD3D_FrameBmpMutil(const TVD3D_FrameBmpMutil&) = delete;
    TVD3D_FrameBmpMutil& operator=(const TVD3D_FrameBmpMutil&) = delete;

    // Copies rectangle, device, opacity, colour key and rotation; makes no device resource.
    void Create(const sBmplistStreamInfo& info);
    // Recomputes the quad from the rectangle and makes a new vertex buffer with it.
    void Initialize();

    // One load: startaddbmpstream (owner's main thread), Convertpnglistfile or Convertpiclistfile,
    // finishaddbmpstream (owner's loading thread).
    void startaddbmpstream();
    void Convertpnglistfile();
    void Convertpiclistfile(bool bpng);
    void finishaddbmpstream();

    // Draws one frame and advances the sequence: 0 when drawn, 1 when nothing was drawn or the
    // sequence has just ended.
    int shazzam_effect_all();
    // The picture shown once the sequence is over: the last page, or the tail picture of a movement.
    TexturePtr GetCurtexture();
    // The next shazzam_effect_all draws the page the last one drew, held as it was: the frame would
    // not change.
    bool HeldFrame() const;
    // In place of shazzam_effect_all on a frame that is shown again while HeldFrame: counts the frame
    // towards the hold.
    void PassHeldFrame();
    // A new transition for the next round (effect number 0 picks at random).
    void resetsethadereffect();
    // Draws original_Texture without effect.
    kav::d3d::HResult resetrender();
    void errorbitmap();
    void makescroll_lasttexture();

    void Destory();

    // Published properties beyond those of a picture sequence. Hold times in milliseconds are divided
    // by FramePeriod.
    int32_t runstunt() const { return m_stunt; }
    void set_runstunt(int32_t v) { m_stunt = v; }
    bool showAlpha_b() const { return m_showAlpha_b; }
    void set_showAlpha_b(bool v) { m_showAlpha_b = v; }
    const std::filesystem::path& FileName() const { return m_filename; }
    void set_FileName(std::filesystem::path v) { m_filename = std::move(v); }
    int32_t showfilestyle() const { return m_filestyle; }
    void set_showfilestyle(int32_t v) { m_filestyle = v; }

    // Where resetsethadereffect takes its transitions and random choices from (by default the
    // program's transition list and a freshly seeded generator).
    void set_TransitionChoice(const kav::foundation::TransitionList* list,
                              std::shared_ptr<kav::foundation::RandomSource> random);

    // Read-only view of the play state.
    int32_t pagecount() const { return m_bitmap_pagecount; }
    int32_t curindex() const { return m_bitmap_curindex; }
    double progress() const { return m_progress; }
    int32_t interval_len() const { return m_interval_len; }
    bool holding() const { return m_startinterval; }
    uint32_t FrameTimeArr() const { return m_FrameTimeArr; }
    int32_t showlength() const { return m_showlength; }
    int32_t lastblankheight() const { return m_lastblankheight; }
    // Page i, decoded now when it is not among the few kept decoded; null when out of range.
    TexturePtr page(int32_t i);
    // Decodes the page the sequence shows next, so that the draw finds it ready (the owner's page
    // thread calls it between frames).
    void PrepareNextPage();
    // A pack whose first pages were put in place while its writer goes on (kPackGrowing) is followed:
    // the pages put in place since it was read join the sequence, which holds its page meanwhile
    // rather than go past the pages it has. The owner's page thread calls it between frames.
    void FollowGrowingPack();
    bool growing() const { return m_growing; }
    // Pages held decoded at the moment, beside the pages made as pictures (an error page).
    size_t DecodedPages() const { return m_pages.DecodedCount(); }
    TexturePtr scrolllast() const { return m_BMP_Texture_scrolllast; }
    using TQuadLayer::vertex_buffer;
    using TQuadLayer::vertices;

  protected:
    // The vertical-text layer is the same sequence with its pages stored on their side.
    enum class Kind { Pages, VerticalText };
    explicit TVD3D_FrameBmpMutil(Kind kind);

    // Opens FileName and sizes the page list and hold time for its pages; nothing when it is no page
    // pack, or when it is missing or damaged (the error page is then the only page).
    std::optional<kav::foundation::PagePackReader> OpenPages();
    // Reads the pages of FileName; `turn` turns each page 90 degrees clockwise onto the area first.
    void LoadPages(bool turn);
    void LoadFirstPage(bool fillBlack);
    // Error page as page 0 when the file cannot be read.
    void ErrorPage();
    QByteArray ComposeGenerated(const QImage& source) const;
    // A page stored on its side turned 90 degrees clockwise and stretched over a transparent
    // B_Width x B_height picture at b_Alpha percent; PNG bytes, empty when the page cannot be read.
    static QByteArray TurnPageOntoArea(const QImage& page, int b_Alpha, int B_Width, int B_height);
    // The page list of `count` empty pages; a page made as a texture; a page kept encoded, decoded
    // when it is shown (of the layer's size).
    void ResetPages(int32_t count);
    void SetPage(int32_t i, TexturePtr texture);
    void SetEncodedPage(int32_t i, QByteArray encoded);
    TexturePtr DecodePage(const QByteArray& encoded) const;

    int shazzam_effect();
    int shazzam_effect_scroll();
    kav::d3d::HResult DrawTransition(float progress);
    int32_t HoldFrames() const;
    bool IsMovement() const { return m_stunt > 24; }

    Kind m_kind;

    std::filesystem::path m_filename;
    int32_t m_stunt = 0;
    uint32_t m_FrameTimeArr = 0;
    int32_t m_filestyle = 0;
    bool m_showAlpha_b = false;

    // Filled by the loading thread while a long pack may already play; read by the draw. Locks itself.
    PageStore m_pages;
    std::atomic<int32_t> m_bitmap_pagecount{0};
    // Set by the loading thread while the pack read is still being written; read by the draw.
    std::atomic<bool> m_growing{false};
    // The loading thread's: when the growing pack's file was last read.
    std::filesystem::file_time_type m_packStamp{};
    int32_t m_bitmap_curindex = 0;
    TexturePtr m_BMP_Texture_scrolllast;
    double m_progress = 0;
    float m_frame_rate = 0.25f;
    int32_t m_interval_len = 0;
    bool m_startinterval = false;
    // The last frame drew the current page held, without transition.
    bool m_drewHeld = false;
    int32_t m_showlength = 0;
    int32_t m_length = 0;
    int32_t m_lastblankheight = 0;

    const kav::foundation::TransitionList* m_transitions = nullptr;
    std::shared_ptr<kav::foundation::RandomSource> m_random;
};

}  // namespace kav::layers
