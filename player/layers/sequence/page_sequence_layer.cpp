/*
 * Loads the pages of a pack into m_pages and plays them frame by frame. A load runs
 * startaddbmpstream, one of the Convert calls, then finishaddbmpstream; pages read from the pack
 * are mostly kept as encoded bytes and become textures through page(). Each drawn frame enters at
 * shazzam_effect_all, which steps either the transition-and-hold sequence or the continuous
 * movement. m_original_Texture carries the picture being left, m_bitmap_curindex the page being
 * shown. Loading and drawing may overlap, so m_loadeffectfile_finish keeps the effect unused until
 * a load allows it.
 */
#include "player/layers/sequence/page_sequence_layer.h"

#include <cmath>
#include <exception>

#include <QBuffer>
#include <QPainter>
#include <QTransform>

#include "player/foundation/pagepack/page_pack_reader.h"
#include "player/layers/core/gdi_picture.h"
#include "player/layers/core/layer_texture.h"
#include "player/layers/sequence/error_picture.h"
#include "player/layers/sequence/rotated_bitmap.h"

namespace kav::layers {

using namespace kav::d3d;
using kav::foundation::PagePackError;
using kav::foundation::PagePackReader;

namespace {

// A page picture drawn over the whole of a w x h picture, either over opaque black or over
// transparency.
QImage StretchPicture(const QImage& source, int w, int h, bool fillBlack) {
    // An undecodable page or an empty area gives a null picture, which LoadFirstPage tests before
    // making a texture.
    if (source.isNull() || w <= 0 || h <= 0) return {};
    QImage target(w, h, QImage::Format_ARGB32_Premultiplied);
    target.fill(fillBlack ? 0xFF000000u : 0u);
    {
        QPainter painter(&target);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRect(0, 0, w, h), source);
    }
    return target;
}

// Bytes that are no readable picture give a null QImage; StretchPicture and TurnPageOntoArea both
// check for it.
QImage DecodePicture(const std::vector<std::byte>& bytes) {
    QImage image;
    image.loadFromData(reinterpret_cast<const uchar*>(bytes.data()), static_cast<int>(bytes.size()));
    return image;
}

}  // namespace

// The turn comes before the stretch, so the picture is fitted in its final position: a 1080 x 1920
// page becomes 1920 x 1080 and is then drawn over the whole area, whatever the area's proportions.
QByteArray TVD3D_FrameBmpMutil::TurnPageOntoArea(const QImage& page, int b_Alpha, int B_Width, int B_height) {
    if (page.isNull() || B_Width <= 0 || B_height <= 0) return {};
    const QImage turned = page.transformed(QTransform().rotate(90));
    QImage target(B_Width, B_height, QImage::Format_ARGB32_Premultiplied);
    target.fill(0u);
    {
        QPainter painter(&target);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.setOpacity(AlphaFactor(b_Alpha));
        painter.drawImage(QRect(0, 0, B_Width, B_height), turned);
    }
    return EncodePng(target);
}

TVD3D_FrameBmpMutil::TVD3D_FrameBmpMutil(Kind kind)
    : TPictureSequenceLayer(kind == Kind::Pages ? "BmpMutil" : "BmpMutilVti"), m_kind(kind) {}

// Resets the play counters only. The pages and the growing state stay until startaddbmpstream, and
// the area size is not known until Initialize has run.
void TVD3D_FrameBmpMutil::Create(const sBmplistStreamInfo& info) {
    CopyRecord(info);
    m_bitmap_pagecount = 0;
    m_bitmap_curindex = 0;
    m_interval_len = 0;
    m_progress = 0;
    m_startplay = false;
    m_startinterval = false;
    m_pause = false;
    m_loop = false;
}

// The list is kept as a bare pointer and must outlive its use here. A null list falls back to the
// shared one; a null random source is replaced at the first resetsethadereffect and then kept.
void TVD3D_FrameBmpMutil::set_TransitionChoice(const kav::foundation::TransitionList* list,
                                               std::shared_ptr<kav::foundation::RandomSource> random) {
    m_transitions = list;
    m_random = std::move(random);
}

// Uses the area size at the moment of decoding, so Initialize must have set it before a page is
// asked for.
TexturePtr TVD3D_FrameBmpMutil::DecodePage(const QByteArray& encoded) const {
    if (!m_pd3dDevice) return nullptr;
    return TextureFromPicture(*m_pd3dDevice, encoded, m_realwidth, m_realheight);
}

TexturePtr TVD3D_FrameBmpMutil::page(int32_t i) {
    // Checked before the cast: -1, which pagecount - 1 gives for an empty sequence, would become a
    // huge size_t.
    if (i < 0) return nullptr;
    return m_pages.Page(static_cast<size_t>(i), [this](const QByteArray& b) { return DecodePage(b); });
}

void TVD3D_FrameBmpMutil::PrepareNextPage() {
    m_pages.PrepareNext([this](const QByteArray& b) { return DecodePage(b); });
}

void TVD3D_FrameBmpMutil::FollowGrowingPack() {
    if (!m_growing) return;
    std::error_code ec;
    const auto stamp = std::filesystem::last_write_time(m_filename, ec);
    // The time is taken before the pack is opened, so a write that lands in between shows as a
    // newer time on the next call and the pack is read again.
    if (ec || stamp == m_packStamp) return;
    std::optional<PagePackReader> reader;
    try {
        reader = PagePackReader::Open(m_filename);
    } catch (const std::exception&) {
        return;  // tried again when the file changes next
    }
    if (!reader) return;
    // Stored only after a successful open; a failed one leaves the old stamp, so the next call
    // tries again.
    m_packStamp = stamp;
    const auto& head = reader->head();
    const int32_t have = m_bitmap_pagecount;
    // With 10 pages known and 14 in the pack, the list grows to 14 and indexes 10 to 13 are filled
    // from pack pages 11 to 14, as ReadPage counts from 1. A page that fails here is still
    // counted, so later calls do not read it again.
    if (head.Count > have) {
        m_pages.Grow(static_cast<size_t>(head.Count));
        std::vector<std::byte> bytes;
        for (int32_t i = have; i < head.Count; ++i) {
            try {
                reader->ReadPage(i + 1, bytes);
            } catch (const std::exception&) {
                bytes.clear();  // an unreadable page stays empty
            }
            if (m_pd3dDevice && !bytes.empty())
                SetEncodedPage(i, QByteArray(reinterpret_cast<const char*>(bytes.data()),
                                             static_cast<qsizetype>(bytes.size())));
        }
        // The pages are there before the draw may go to them.
        m_bitmap_pagecount = head.Count;
    }
    // Once the pack no longer carries the growing mark, later calls return at the first test
    // without touching the file.
    m_growing = head.effect == kav::foundation::kPackGrowing;
}

void TVD3D_FrameBmpMutil::ResetPages(int32_t count) {
    m_pages.Reset(static_cast<size_t>(std::max(count, 0)));
}

void TVD3D_FrameBmpMutil::SetEncodedPage(int32_t i, QByteArray encoded) {
    if (i >= 0) m_pages.SetEncoded(static_cast<size_t>(i), std::move(encoded));
}

void TVD3D_FrameBmpMutil::SetPage(int32_t i, TexturePtr texture) {
    if (i >= 0) m_pages.SetTexture(static_cast<size_t>(i), std::move(texture));
}

// m_cx and m_cy are the right and bottom edges, not sizes: x 100 and cx 740 give a width of 640.
// This must run before startaddbmpstream, which takes the scroll length from these sizes.
void TVD3D_FrameBmpMutil::Initialize() {
    m_BMP_Texture.reset();
    m_realwidth = m_cx - m_x;
    m_realheight = m_cy - m_y;
    BuildQuad();
}

void TVD3D_FrameBmpMutil::startaddbmpstream() {
    m_loadeffectfile_finish = false;
    m_TranstionsComplete = false;
    m_startinterval = false;
    m_drewHeld = false;
    m_bitmap_pagecount = 0;
    m_growing = false;
    m_interval_len = 0;
    m_showlength = 0;
    m_lastblankheight = 0;
    if (IsMovement()) {
        // Only the page layer moves sideways. In a 1920 x 1080 area movement 25 travels 1920 and
        // movement 26 travels 1080; the vertical-text layer uses the height for every movement.
        const bool horizontal = m_kind == Kind::Pages && (m_stunt == 25 || m_stunt == 27);
        m_showlength = horizontal ? m_realwidth : m_realheight;
    }
    m_length = m_showlength;
    m_bitmap_curindex = 0;
    m_frame_rate = 0.25f;
    m_progress = 0;
    m_pages.Clear();
    m_BMP_Texture_scrolllast.reset();
    if (!m_pd3dDevice) return;
    if (!IsMovement())
        m_effect.load_transitions(*m_pd3dDevice, FObjectLock, m_bAlpha, m_showAlpha_b);
    else
        m_effect.load_transitions_scroll(*m_pd3dDevice, FObjectLock, m_showlength);
}

QByteArray TVD3D_FrameBmpMutil::ComposeGenerated(const QImage& source) const {
    if (m_kind == Kind::VerticalText)
        return SetBMP_GDIPicture(source, m_rotate, 100, m_realwidth, m_realheight,
                                 PictureBackground::KeyBlack);
    // Generated pictures are opaque for pictures and documents, see-through for texts.
    const bool opaque = m_filestyle == 1 || m_filestyle == 2 || m_filestyle == 3 || m_filestyle == 11;
    return SetBMP_GDIPicture(source, m_rotate, 100, m_realwidth, m_realheight,
                             opaque ? PictureBackground::OpaqueBlack : PictureBackground::KeyBlack);
}

// Replaces the whole page list by one ready texture but leaves m_bitmap_pagecount alone; ErrorPage
// sets the count for a failed load.
void TVD3D_FrameBmpMutil::errorbitmap() {
    const QString text =
        m_kind == Kind::Pages ? QStringLiteral("Error file") : QStringLiteral("Error vti file");
    const QByteArray png = ComposeGenerated(ErrorPicture(m_realwidth, m_realheight, text));
    ResetPages(1);
    if (m_pd3dDevice) SetPage(0, TextureFromPicture(*m_pd3dDevice, png));
}

void TVD3D_FrameBmpMutil::ErrorPage() {
    m_bitmap_pagecount = 1;
    m_FrameTimeArr = static_cast<uint32_t>(m_interval / 2);
    errorbitmap();
}

// Makes the picture that follows the last page of a movement and that the first page comes in
// after. It goes through ComposeGenerated, so the file style decides for the page layer whether it
// is opaque black or see-through.
void TVD3D_FrameBmpMutil::makescroll_lasttexture() {
    m_BMP_Texture_scrolllast.reset();
    QImage black(std::max(m_realwidth, 1), std::max(m_realheight, 1), QImage::Format_RGB32);
    black.fill(0xFF000000u);
    if (m_kind == Kind::VerticalText) {
        // Laid on its side and turned back: always keyed out, so a finished scroll leaves the area empty.
        QImage side(std::max(m_realheight, 1), std::max(m_realwidth, 1), QImage::Format_RGB32);
        side.fill(0xFF000000u);
        black = CreateRotatedBitmap(side, -90, 0);
    }
    const QByteArray png = ComposeGenerated(black);
    if (m_pd3dDevice) m_BMP_Texture_scrolllast = TextureFromPicture(*m_pd3dDevice, png);
}

void TVD3D_FrameBmpMutil::Convertpnglistfile() {
    LoadPages(false);
}

// The two ways of failing end differently. A missing or damaged file leaves one error page, which
// plays like any page; a file that is no page pack leaves the count at the 0 set by
// startaddbmpstream, so finishaddbmpstream ends the sequence at once.
std::optional<PagePackReader> TVD3D_FrameBmpMutil::OpenPages() {
    std::optional<PagePackReader> reader;
    try {
        if (!std::filesystem::exists(m_filename)) {
            ErrorPage();
            return std::nullopt;
        }
        reader = PagePackReader::Open(m_filename);
    } catch (const std::exception&) {
        // A damaged pack is shown like a missing one, so that the area goes on.
        ErrorPage();
        return std::nullopt;
    }
    if (!reader) return std::nullopt;  // not a page pack: no page
    const int32_t count = reader->head().Count;
    m_FrameTimeArr = static_cast<uint32_t>(m_interval / 2);
    m_bitmap_pagecount = count;
    // A pack of the first pages of a document still being written is followed as it grows; movements
    // run their pages as one band of a known length, and are not written so.
    m_growing =
        m_kind == Kind::Pages && !IsMovement() && reader->head().effect == kav::foundation::kPackGrowing;
    if (m_growing) {
        std::error_code ec;
        // If the time cannot be read the stamp is the lowest file time, so the next time
        // FollowGrowingPack can read differs from it and the pack is opened again.
        m_packStamp = std::filesystem::last_write_time(m_filename, ec);
    }
    ResetPages(count);
    m_lastblankheight = 0;
    return reader;
}

void TVD3D_FrameBmpMutil::LoadPages(bool turn) {
    std::optional<PagePackReader> reader = OpenPages();
    if (!reader) return;
    const auto& head = reader->head();
    std::vector<std::byte> bytes;
    for (int32_t i = 0; i < head.Count; ++i) {
        try {
            reader->ReadPage(i + 1, bytes);
        } catch (const std::exception&) {
            bytes.clear();  // an unreadable page stays empty
        }
        // Works out how far the tail picture must travel. Vertically that is realwh less the full
        // pages before the last: with Height 1080, realwh 2500 and 3 pages, 1080 + 2500 - 3240 =
        // 340. It stands outside the try, so an unreadable last page does not lose it.
        if (IsMovement() && i == head.Count - 1) {
            const bool horizontal = m_kind == Kind::Pages && (m_stunt == 25 || m_stunt == 27);
            m_lastblankheight =
                horizontal ? m_realwidth : head.Height + head.realwh - head.Height * head.Count;
        }
        // Kept encoded; a page is decoded when it is shown (page()).
        if (m_pd3dDevice && !bytes.empty()) {
            // Turned pages are decoded, drawn at the area size and encoded again here; the others
            // keep the pack's own bytes.
            SetEncodedPage(i, turn ? TurnPageOntoArea(DecodePicture(bytes), 100, m_realwidth, m_realheight)
                                   : QByteArray(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<qsizetype>(bytes.size())));
        }
        // Long packs start playing while their remaining pages load.
        if (head.Count > 20 && i > 10) {
            m_loadeffectfile_finish = true;
            m_startplay = true;
        }
    }
    if (IsMovement()) makescroll_lasttexture();
}

// With bpng true the page keeps its transparency; with false it is laid over opaque black.
void TVD3D_FrameBmpMutil::Convertpiclistfile(bool bpng) {
    LoadFirstPage(!bpng);
}

void TVD3D_FrameBmpMutil::LoadFirstPage(bool fillBlack) {
    std::optional<PagePackReader> reader = OpenPages();
    if (!reader) return;
    std::vector<std::byte> bytes;
    try {
        reader->ReadPage(1, bytes);
    } catch (const std::exception&) {
        // The page count stays as OpenPages set it; only the picture of page 0 is absent.
        return;
    }
    // Made straight from the drawn picture: the page is shown as drawn, without a round trip through
    // an encoded picture.
    const QImage page = StretchPicture(DecodePicture(bytes), m_realwidth, m_realheight, fillBlack);
    if (m_pd3dDevice && !page.isNull()) SetPage(0, TextureFromImage(*m_pd3dDevice, page));
}

void TVD3D_FrameBmpMutil::finishaddbmpstream() {
    // The first page of a movement comes in after the tail picture, so this needs
    // makescroll_lasttexture to have run already.
    if (IsMovement()) m_original_Texture = m_BMP_Texture_scrolllast;
    if (m_bitmap_pagecount <= 0) {
        // Nothing to play: the sequence is over at once, so the owner goes on to its next element.
        m_TranstionsComplete = true;
        m_startplay = false;
        m_loadeffectfile_finish = true;
        return;
    }
    m_loadeffectfile_finish = true;
    m_startplay = true;
}

TexturePtr TVD3D_FrameBmpMutil::GetCurtexture() {
    std::lock_guard guard(FObjectLock);
    if (m_bitmap_pagecount <= 0) return nullptr;
    m_BMP_Texture = IsMovement() ? m_BMP_Texture_scrolllast : page(m_bitmap_pagecount - 1);
    return m_BMP_Texture;
}

// Clears the finish flag first, so a draw that sees it meanwhile falls back to the plain picture.
// When no transition is picked, the names already in m_effect are kept and loaded again.
void TVD3D_FrameBmpMutil::resetsethadereffect() {
    m_loadeffectfile_finish = false;
    const auto& list = m_transitions ? *m_transitions : kav::foundation::SharedTransitionList();
    if (!m_random) m_random = std::make_shared<kav::foundation::ReseededRandomSource>();
    kav::foundation::PickedTransition picked;
    if (kav::foundation::PickTransition(list, m_stunt, 0, *m_random, picked)) {
        m_effect.m_fxname = picked.FxName;
        m_effect.m_ResMaskfile = picked.MaskName;
    }
    m_effect.Release();
    if (m_pd3dDevice) m_effect.load_transitions(*m_pd3dDevice, FObjectLock, m_bAlpha, m_showAlpha_b);
    m_loadeffectfile_finish = true;
}

HResult TVD3D_FrameBmpMutil::resetrender() {
    if (!CanDraw()) return 1;
    return DrawPlainOnClearedStage(m_original_Texture);
}

HResult TVD3D_FrameBmpMutil::DrawTransition(float progress) {
    m_effect.SetFrameParameters(progress, page(m_bitmap_curindex), m_original_Texture);
    m_effect.SetMaskParameter();
    return DrawThroughEffect(m_effect);
}

// A hold time of 5000 with a frame period of 25 gives 200 frames. The lower bound of 1 prevents a
// division by zero and keeps a negative period from turning into a huge unsigned divisor.
int32_t TVD3D_FrameBmpMutil::HoldFrames() const {
    return static_cast<int32_t>(m_FrameTimeArr / static_cast<uint32_t>(std::max(m_frameperiod, 1)));
}

// Foretells what shazzam_effect would do, so its tests must stay in step with that method. With
// 200 hold frames it is true at count 199 and false at 200, where the next count would turn the
// page. While paused nothing is added, so the held page stays valid.
bool TVD3D_FrameBmpMutil::HeldFrame() const {
    if (!m_drewHeld || !m_startinterval || m_TranstionsComplete || IsMovement() || !CanDraw()) return false;
    if (!m_effect.g_pEffect || !m_loadeffectfile_finish) return false;
    // The hold ends at the frame whose count passes the hold time.
    return m_interval_len + (m_pause ? 0 : 1) <= HoldFrames();
}

// Counts just as shazzam_effect does; otherwise frames shown again would lengthen the hold.
void TVD3D_FrameBmpMutil::PassHeldFrame() {
    if (m_startinterval && !m_pause) ++m_interval_len;
}

int TVD3D_FrameBmpMutil::shazzam_effect_all() {
    // Cleared for each frame and set again only where shazzam_effect draws a held page, so
    // HeldFrame is false after a transition, a scroll step or an early return.
    m_drewHeld = false;
    try {
        return IsMovement() ? shazzam_effect_scroll() : shazzam_effect();
    } catch (const std::exception&) {
        m_error = true;
        return 0;
    }
}

// One frame of the cycle: a transition runs m_progress up to 100, the page is then held while
// m_interval_len counts, and the page turns. With 200 hold frames the page is drawn plain 200
// times; call 201 turns it and already draws the first step of the next transition.
int TVD3D_FrameBmpMutil::shazzam_effect() {
    if (!CanDraw()) return 1;
    if (!m_effect.g_pEffect || !m_loadeffectfile_finish) {
        resetrender();
        return 1;
    }
    // The vertical-text layer holds its lock for the whole frame step; it lets go only while a new
    // random transition loads, since loading takes the same lock.
    std::unique_lock guard(FObjectLock, std::defer_lock);
    if (m_kind == Kind::VerticalText) guard.lock();
    const int32_t q = HoldFrames();
    if (m_startinterval && !m_pause) ++m_interval_len;
    // The next page of a growing pack is still being written: the current one stays until it is there.
    if (m_interval_len > q && m_growing && m_bitmap_curindex + 1 >= m_bitmap_pagecount) m_interval_len = q;
    if (m_interval_len > q) {
        // The page being left must be saved before the index moves, as the transition draws the
        // new page over it. On a loop this makes the last page the background of the first.
        m_original_Texture = page(m_bitmap_curindex);
        ++m_bitmap_curindex;
        m_startinterval = false;
        m_interval_len = 0;
        m_progress = 0;
        if (m_bitmap_curindex >= m_bitmap_pagecount) {
            m_interval_len = 0;
            m_bitmap_curindex = 0;
            if (m_loop) {
                // Only effect number 0 picks anew for each round; other numbers keep the loaded
                // effect.
                if (m_stunt == 0) {
                    if (guard.owns_lock()) guard.unlock();
                    resetsethadereffect();
                    if (m_kind == Kind::VerticalText) guard.lock();
                    if (!m_effect.g_pEffect) {
                        resetrender();
                        return 1;
                    }
                }
            } else {
                // m_original_Texture already holds the last page, so resetrender leaves that page
                // standing after the end.
                m_startplay = false;
                m_TranstionsComplete = true;
                resetrender();
                return 1;
            }
        }
    }
    if (m_TranstionsComplete) {
        resetrender();
        return 0;
    }
    if (!m_startinterval) {
        // Caps an overshoot: at speed 28 the step is 7, so 98 is followed by 105, which is drawn
        // as 100.
        if (std::trunc(m_progress) > 100) m_progress = 100;
        DrawTransition(static_cast<float>(m_progress));
        const double step = m_speed * 0.25;
        if (!m_pause) m_progress += step;
        // Waiting for 100 plus one step makes sure the full transition has been drawn. At speed 4
        // the step is 1: 100 is drawn, progress becomes 101 and the hold begins.
        if (m_progress >= 100 + step) {
            if (m_kind == Kind::Pages) {
                m_progress = 100;
                DrawTransition(100.0f);
            }
            m_startinterval = true;
        }
        return 0;
    }
    DrawPlain(page(m_bitmap_curindex));
    m_drewHeld = true;
    return 0;
}

// Runs the pages as a strip. With 3 pages, indexes 0 to 2 bring in the pages, index 3 brings in
// the tail picture, and the step to 4 starts over or ends the sequence.
int TVD3D_FrameBmpMutil::shazzam_effect_scroll() {
    if (!CanDraw()) return 1;
    if (!m_effect.g_pEffect || !m_loadeffectfile_finish) {
        resetrender();
        return 1;
    }
    std::lock_guard guard(FObjectLock);
    const double s = m_speed * m_frame_rate;
    if (!m_pause) m_progress += s;
    // The extra step lets the whole length be drawn first: with length 1080 and s = 2, progress
    // 1080 is still shown and 1082 moves to the next page.
    if (m_progress >= m_length + s) {
        // The vertical-text layer starts each page at 0, the page layer one step in.
        m_progress = m_kind == Kind::Pages ? s : 0;
        ++m_bitmap_curindex;
        if (m_bitmap_curindex < m_bitmap_pagecount) {
            m_original_Texture = page(m_bitmap_curindex - 1);
        } else if (m_bitmap_curindex == m_bitmap_pagecount) {
            m_original_Texture = m_BMP_Texture_scrolllast;
            // The tail covers only the distance worked out in LoadPages; the loop branch sets the
            // full length back for the first page.
            m_length = m_lastblankheight;
        } else if (m_loop) {
            m_original_Texture = m_BMP_Texture_scrolllast;
            m_bitmap_curindex = 0;
            m_progress = 0;
            m_length = m_showlength;
        } else {
            m_startplay = false;
            m_TranstionsComplete = true;
            m_bitmap_curindex = 0;
            m_original_Texture = m_BMP_Texture_scrolllast;
            resetrender();
            return 1;
        }
    }
    if (m_TranstionsComplete) {
        resetrender();
        return 0;
    }
    TexturePtr incoming, outgoing;
    // During the tail the roles change: m_original_Texture, elsewhere the picture going out, is
    // now the one coming in, and the last page goes out.
    if (m_bitmap_curindex == m_bitmap_pagecount) {
        incoming = m_original_Texture;
        outgoing = page(m_bitmap_pagecount - 1);
    } else {
        incoming = page(m_bitmap_curindex);
        outgoing = m_original_Texture;
    }
    // Progress keeps its fraction between frames but is drawn in whole steps: at 0.5 a frame the
    // picture moves on every second frame.
    DrawThroughEffect(m_effect, static_cast<float>(std::trunc(m_progress)), incoming, outgoing);
    return 0;
}

// Lets go of the device last, after the textures and the effect. From then on DecodePage returns
// null until Create brings a device again.
void TVD3D_FrameBmpMutil::Destory() {
    m_bmpbuffer.reset();
    m_effect.Release();
    m_effect.m_pTexture_mask.reset();
    m_pages.Clear();
    m_original_Texture.reset();
    m_BMP_Texture.reset();
    m_BMP_Texture_scrolllast.reset();
    m_pd3dDevice.reset();
}

}  // namespace kav::layers
