/*
 * Plays long pictures, cut into pages in page pack files, as a scroll or page by page. A load
 * starts with startaddscrllbmpstream, goes on with the Convert methods, which add up the content
 * length and fill page textures or strip images, and ends with finishaddscrllbmpstream, which
 * builds what is still missing and lets playing begin. After that the shazzam methods draw one
 * frame per call: progress and page indexes choose an outgoing and an incoming texture for the
 * effect. Until the load is finished they show the previous picture, m_original_Texture.
 */
#include "player/layers/scroll/scroll_layer.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <optional>

#include "player/foundation/pagepack/page_pack_reader.h"
#include "player/layers/core/gdi_picture.h"
#include "player/layers/core/layer_log.h"
#include "player/layers/core/layer_texture.h"
#include "player/layers/scroll/strip_merge.h"

namespace kav::layers {

using namespace kav::d3d;
using kav::foundation::PagePackReader;

namespace {

constexpr float kSteps[4] = {0.5f, 1.0f, 1.5f, 2.0f};

// Pages for a content length: 1 below one unit, else ceil(total / unit).
int32_t getrealpagecount(int32_t total, int32_t unit) {
    // With a unit of 100, a total of 250 gives 3 pages and 200 gives 2. A total of 0 still gives 1
    // page here, unlike CeilDiv, which gives 0.
    if (unit <= 0) return 0;
    if (total < unit) return 1;
    return (total + unit - 1) / unit;
}

// Content in the last page: the total below one unit, else the remainder, or a whole unit.
int32_t getreallastwh(int32_t total, int32_t unit) {
    // With a unit of 100, a total of 250 leaves 50 in the last page. A total of 200 gives 100 and
    // not 0, so 0 is left to mean that nothing has been added yet.
    if (unit <= 0 || total < unit) return total;
    const int32_t rest = total % unit;
    return rest == 0 ? unit : rest;
}

int32_t CeilDiv(int32_t total, int32_t unit) {
    if (unit <= 0 || total <= 0) return 0;
    return (total + unit - 1) / unit;
}

QImage DecodePicture(const std::vector<std::byte>& bytes) {
    QImage image;
    image.loadFromData(reinterpret_cast<const uchar*>(bytes.data()), static_cast<int>(bytes.size()));
    // Bytes that do not decode, an empty page included, give a null image, and the caller puts a
    // blank page in its place.
    return image.isNull() ? image : image.convertToFormat(QImage::Format_RGBA8888);
}

}  // namespace

// pages has one entry for each page of the head's Count. A page that cannot be read is an empty
// entry, so the index still matches the page's place in the content.
struct TVD3D_FrameBmpScrollMutil::PackPages {
    kav::foundation::TinerFile_head head;
    std::vector<std::vector<std::byte>> pages;
};

float TVD3D_FrameBmpScrollMutil::StepOf(float speed) {
    // A higher speed value means a smaller step: 3 gives index 0 and 0.5 a frame, 0 gives index 3
    // and 2.0. Values outside 0 to 3 take the nearest end, so 5 also gives 0.5.
    const int index = std::clamp(3 - static_cast<int>(std::nearbyint(speed)), 0, 3);
    return kSteps[index];
}

void TVD3D_FrameBmpScrollMutil::Create(const sscrollBmpStreamInfo_ht& sbmpinfo) {
    CopyPlacement(sbmpinfo);
    m_transprent_clr = sbmpinfo.transprent_clr;
    m_rotate = sbmpinfo.rotate;
    m_loop = m_headtail = m_aspect_ratio = false;
    m_loadeffectfile_finish = m_startplay = m_pause = m_playover = m_stop = false;
    // m_cx and m_cy are edges, so the size is a difference. m_u_w and m_u_h are the size of one
    // page as the content sees it: an area 200 wide and 50 high has pages of 50 x 200 when the
    // rotation is 2 or 3.
    m_u_w = m_cx - m_x;
    m_u_h = m_cy - m_y;
    if (m_rotate == 2 || m_rotate == 3) std::swap(m_u_w, m_u_h);
    m_last_pngA = BlankStripImage(m_u_w, m_u_h);
    m_last_pngB = BlankStripImage(m_u_w, m_u_h);
}

void TVD3D_FrameBmpScrollMutil::Destory() {
    m_bmpbuffer.reset();
    m_showlistpng.clear();
    m_lastpng = QImage();
    m_last_pngA = QImage();
    m_last_pngB = QImage();
    m_BMP_Texture_array.clear();
    m_BMP_Texture_last.reset();
    m_original_Texture.reset();
    m_effect.Release();
    // The device reference goes last, after the buffer, the textures and the effect that were made
    // with it.
    m_pd3dDevice.reset();
}

void TVD3D_FrameBmpScrollMutil::Initialize() {
    BuildQuad();
}

TexturePtr TVD3D_FrameBmpScrollMutil::page(int32_t i) const {
    return Slot(i);
}

TexturePtr TVD3D_FrameBmpScrollMutil::Slot(int32_t i) const {
    // An index outside the array gives null instead of failing, as does a page whose picture could
    // not be made.
    if (i < 0 || i >= static_cast<int32_t>(m_BMP_Texture_array.size())) return nullptr;
    return m_BMP_Texture_array[static_cast<size_t>(i)];
}

int TVD3D_FrameBmpScrollMutil::startaddscrllbmpstream() {
    // Clearing m_loadeffectfile_finish makes Prologue draw the previous picture until the load
    // ends. m_original_Texture is kept for that reason and also as the picture the first page
    // scrolls in against.
    m_loadeffectfile_finish = m_TranstionsComplete = m_playover = m_startplay = false;
    m_startinterval = false;
    m_element_count = m_realwh = m_bitmap_pagecount = m_bitmap_index = m_interval_len = 0;
    m_firstlayerindex = m_secondlayerindex = m_bitmap_curindex = 0;
    m_BMP_Texture_array.clear();
    m_BMP_Texture_last.reset();
    m_u_w = m_cx - m_x;
    m_u_h = m_cy - m_y;
    if (m_rotate == 2 || m_rotate == 3) std::swap(m_u_w, m_u_h);
    // AppendStrip counts up before it writes to a new page, so -1 makes its first page index 0.
    m_pngpageindex = -1;
    m_showlastwh = 0;
    m_lastpngwh = 0;
    m_lastwh = 0;
    m_showlistpng.clear();
    m_last_pngA = BlankStripImage(m_u_w, m_u_h);
    m_last_pngB = BlankStripImage(m_u_w, m_u_h);
    const bool horizontal = m_direction == 0 || m_direction == 1 || m_direction == 4;
    // m_showlength is the distance of the current move and shrinks for a short last page;
    // m_showlength_real keeps the whole unit to go back to.
    m_showlength = m_showlength_real = horizontal ? m_u_w : m_u_h;
    return 0;
}

bool TVD3D_FrameBmpScrollMutil::ReadPack(const std::filesystem::path& path, PackPages& out) const {
    std::optional<PagePackReader> reader;
    try {
        // Open has two ways to fail: an exception, which is logged, and an empty result, which is
        // passed over in silence.
        reader = PagePackReader::Open(path);
    } catch (const std::exception&) {
        // A damaged pack is taken like one that cannot be opened.
        LayerLogInfo(path.string() + "_INVALID_HANDLE_VALUE");
        return false;
    }
    if (!reader) return false;  // not a page pack: nothing, no message
    out.head = reader->head();
    out.pages.clear();
    for (int32_t i = 0; i < out.head.Count; ++i) {
        std::vector<std::byte> bytes;
        try {
            // Pages are numbered from 1 in the reader and from 0 in the vector.
            reader->ReadPage(i + 1, bytes);
        } catch (const std::exception&) {
            // Drops bytes that may have been read before the failure. The empty entry is still
            // added, and the pack as a whole counts as read.
            bytes.clear();
        }
        out.pages.push_back(std::move(bytes));
    }
    return true;
}

TexturePtr TVD3D_FrameBmpScrollMutil::maskpngtotexture(const QImage& png) const {
    if (!m_pd3dDevice || png.isNull()) return nullptr;
    // The image is encoded first because TextureFromPicture takes the bytes of a picture file, the
    // same way as for pages read straight from a pack.
    return TextureFromPicture(*m_pd3dDevice, EncodePng(png), m_u_w, m_u_h);
}

void TVD3D_FrameBmpScrollMutil::Convertscrollbmplistfilepngsingle(const std::filesystem::path& showfilename) {
    std::error_code ec;
    if (!std::filesystem::exists(showfilename, ec)) {
        // A missing file still counts as one page with an empty slot, so the page count is not 0.
        m_bitmap_pagecount = 1;
        m_BMP_Texture_array.assign(1, nullptr);
        return;
    }
    PackPages pack;
    if (!ReadPack(showfilename, pack)) return;
    ++m_element_count;
    // Use this for one pack per load: the length adds up over calls, but the array below is made
    // anew and loses the slots of an earlier pack.
    m_realwh += pack.head.realwh;
    const bool horizontal = m_direction == 0 || m_direction == 1 || m_direction == 2;
    m_bitmap_pagecount = CeilDiv(m_realwh, horizontal ? m_u_w : m_u_h);
    m_BMP_Texture_array.assign(static_cast<size_t>(m_bitmap_pagecount), nullptr);
    // Pack pages beyond the page count are left out, and slots without a readable page stay null.
    for (int32_t i = 0; i < m_bitmap_pagecount && i < static_cast<int32_t>(pack.pages.size()); ++i) {
        const auto& bytes = pack.pages[static_cast<size_t>(i)];
        if (!m_pd3dDevice || bytes.empty()) continue;
        m_BMP_Texture_array[static_cast<size_t>(i)] = TextureFromPicture(
            *m_pd3dDevice, std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), m_u_w,
            m_u_h);
    }
    m_bitmap_index = m_bitmap_pagecount;
}

void TVD3D_FrameBmpScrollMutil::Convertscrollpngmutil_A(const std::filesystem::path& showfilename) {
    AppendStrip(showfilename, false);
}

void TVD3D_FrameBmpScrollMutil::Convertscrollpngmutil_B(const std::filesystem::path& showfilename) {
    AppendStrip(showfilename, true);
}

// Joins packs end to end into strip images of one unit each, so that a new pack begins right where
// the last one stopped. With a unit of 100, a first pack of 130 fills page 0 and 30 columns of
// page 1; a second one of 150 goes on at column 30 and ends at column 80 of page 2, as 280 % 100 =
// 80.
void TVD3D_FrameBmpScrollMutil::AppendStrip(const std::filesystem::path& showfilename, bool rightToLeft) {
    std::error_code ec;
    if (!std::filesystem::exists(showfilename, ec)) return;
    PackPages pack;
    if (!ReadPack(showfilename, pack)) return;
    ++m_element_count;
    m_realwh += pack.head.realwh;
    const auto stripLength = static_cast<size_t>(getrealpagecount(m_realwh, m_u_w));
    // The strip only grows, since its last page already holds content of earlier packs.
    if (m_showlistpng.size() < stripLength) m_showlistpng.resize(stripLength);

    std::vector<sourpnglist> pages;
    for (size_t i = 0; i < pack.pages.size(); ++i) {
        sourpnglist page;
        page.w = pack.head.Width;
        // The last page holds just the rest: with a length of 250 and 3 pages of 100 it is 250 -
        // 200 = 50 wide.
        if (i + 1 == pack.pages.size()) page.w = pack.head.realwh - (pack.head.Count - 1) * pack.head.Width;
        page.h = pack.head.Height;
        page.png = DecodePicture(pack.pages[i]);
        // A blank page takes the place of a damaged one, so the pages after it keep their
        // position.
        if (page.png.isNull()) page.png = BlankStripImage(m_u_w, m_u_h);
        pages.push_back(std::move(page));
    }

    // Strip pages are made when first written; pages that would go beyond the strip are dropped.
    auto stripPage = [this](int32_t index) -> QImage* {
        // A null result tells the caller to skip the draw. The pointer is good only while the
        // vector keeps its size, which holds throughout the loop below.
        if (index < 0 || index >= static_cast<int32_t>(m_showlistpng.size())) return nullptr;
        QImage& image = m_showlistpng[static_cast<size_t>(index)];
        if (image.isNull()) image = BlankStripImage(m_u_w, m_u_h);
        return &image;
    };
    // One value serves for the whole pack: a page of full width moves the write position by a
    // whole unit and so ends at the same column of the next strip page. Only the last page can be
    // narrower.
    const int32_t aLeft = m_showlastwh;
    for (const sourpnglist& page : pages) {
        // Only the first pack of a load begins at column 0, and its pages go one to one into strip
        // pages.
        if (aLeft == 0) {
            ++m_pngpageindex;
            if (QImage* strip = stripPage(m_pngpageindex)) MergePNGDraw(*strip, page.png, 0, 0);
            continue;
        }
        if (QImage* strip = stripPage(m_pngpageindex)) {
            if (rightToLeft)
                MergePNGLayernew(*strip, page.png, aLeft, 0);
            else
                MergePNGDraw(*strip, page.png, aLeft, 0);
        }
        if (page.w != m_u_w && page.w + aLeft <= m_u_w) continue;  // the page has fit
        ++m_pngpageindex;
        // Counts the columns of this page that have already been placed: with aLeft 30 and a unit
        // of 100 it is 70, and the other 30 go to the start of the next strip page. After a full
        // page aLeft is 100, so the count is 0 and the page is carried over whole.
        m_lastpngwh = m_u_w - aLeft;
        MergePNGDrawnull(m_lastpng, page.png, 0, 0);
        if (QImage* next = stripPage(m_pngpageindex)) {
            if (rightToLeft)
                MergePNGDraw(*next, m_lastpng, m_lastpngwh, 0);
            else
                MergePNGLayernew(*next, m_lastpng, m_lastpngwh, 0);
        }
    }
    m_bitmap_pagecount = static_cast<int32_t>(m_showlistpng.size());
    // Leaves the starting column for the next pack.
    m_showlastwh = getreallastwh(m_realwh, m_u_w);
}

// The page count must be the one set by AppendStrip, the size of m_showlistpng. Besides the
// textures it leaves copies of the last page in m_last_pngA and of the one before it in
// m_last_pngB, from which makelasttexturepng builds the joint of the loop.
void TVD3D_FrameBmpScrollMutil::convertfiletotexture() {
    const int32_t count = m_bitmap_pagecount;
    m_BMP_Texture_array.assign(static_cast<size_t>(std::max(count, 0)), nullptr);
    if (count <= 0) return;
    for (int32_t i = 0; i < count; ++i) {
        QImage& strip = m_showlistpng[static_cast<size_t>(i)];
        if (strip.isNull()) strip = BlankStripImage(m_u_w, m_u_h);
        m_BMP_Texture_array[static_cast<size_t>(i)] = maskpngtotexture(strip);
    }
    m_last_pngA = BlankStripImage(m_u_w, m_u_h);
    MergePNGDraw(m_last_pngA, m_showlistpng[static_cast<size_t>(count - 1)], 0, 0);
    if (count > 1) {
        m_last_pngB = BlankStripImage(m_u_w, m_u_h);
        MergePNGDraw(m_last_pngB, m_showlistpng[static_cast<size_t>(count - 2)], 0, 0);
    }
}

// Builds the picture that fills the area when the content has reached its end: the last whole unit
// of the strip, put together from two pages. ScrollDraw uses it as the outgoing picture when page
// 0 follows again. Only directions 0 and 1 have one, and direction 1 mirrors 0 because its content
// sits at the right of the page.
void TVD3D_FrameBmpScrollMutil::makelasttexturepng() {
    if (m_direction != 0 && m_direction != 1) return;
    if (m_realwh <= 0 || m_bitmap_pagecount <= 0) return;
    const int32_t u = m_u_w;
    const int32_t r = m_realwh;
    if (m_bitmap_pagecount == 1 && (r < m_u_w || r < m_u_h)) {
        // A short band is repeated until it is longer than one unit, so that the area stays filled.
        const int32_t n = u / r + 1;
        // With a length of 30 and a unit of 100, n is 100 / 30 + 1 = 4 and the band is 120 wide.
        QImage band = BlankStripImage(n * r, m_u_h);
        for (int32_t k = 0; k < n; ++k) {
            if (m_direction == 0)
                CopyColumns(band, k * r, m_last_pngA, 0, r);
            else
                CopyColumns(band, (n - 1 - k) * r, m_last_pngA, u - r, r);
        }
        m_bitmap_pagecount = 2;
        // In the same example 120 % 100 = 20 columns remain for the second page.
        m_lastwh = (n * r) % u;
        QImage first = BlankStripImage(u, m_u_h), second = BlankStripImage(u, m_u_h),
               last = BlankStripImage(u, m_u_h);
        if (m_direction == 0) {
            // For the band of 120 the first page takes columns 0 to 99, the second 100 to 119, and
            // the last picture 20 to 119, which is the view at the band's end.
            CopyColumns(first, 0, band, 0, u);
            CopyColumns(second, 0, band, u, m_lastwh);
            CopyColumns(last, 0, band, m_lastwh, u);
        } else {
            // Mirrored: the first page is the band's right end, columns 20 to 119, the second has
            // columns 0 to 19 at its right edge, and the last picture is columns 0 to 99.
            CopyColumns(first, 0, band, m_lastwh, u);
            CopyColumns(second, u - m_lastwh, band, 0, m_lastwh);
            CopyColumns(last, 0, band, 0, u);
        }
        m_BMP_Texture_array = {maskpngtotexture(first), maskpngtotexture(second)};
        m_BMP_Texture_last = maskpngtotexture(last);
        return;
    }
    // With a length of 250, a unit of 100 and 3 pages this is 50. The last picture then joins
    // columns 50 to 99 of the page before with the first 50 of the last page, that is columns 150
    // to 249 of the strip.
    m_lastwh = r - (m_bitmap_pagecount - 1) * u;
    QImage last = BlankStripImage(u, m_u_h);
    if (m_direction == 0) {
        CopyColumns(last, 0, m_last_pngB, m_lastwh, u - m_lastwh);
        CopyColumns(last, u - m_lastwh, m_last_pngA, 0, m_lastwh);
    } else {
        CopyColumns(last, 0, m_last_pngA, u - m_lastwh, m_lastwh);
        CopyColumns(last, m_lastwh, m_last_pngB, 0, u - m_lastwh);
    }
    m_BMP_Texture_last = maskpngtotexture(last);
}

int TVD3D_FrameBmpScrollMutil::finishaddscrllbmpstream() {
    m_bitmap_curindex = 0;
    m_run_first = false;
    m_progress = 0;
    m_realprogress = 0;
    // The strip images become textures only now, because a later pack may still have written to
    // the last page. The joint comes second, since it needs the page copies that
    // convertfiletotexture leaves.
    if (m_headtail && m_direction != 4) {
        convertfiletotexture();
        makelasttexturepng();
    }
    m_lastpng = QImage();
    load_transitions();
    Initialize();
    // Set after the textures, the effect and the quad are in place: from here on Prologue lets the
    // effect draws through.
    m_loadeffectfile_finish = true;
    m_startplay = true;
    return 0;
}

bool TVD3D_FrameBmpScrollMutil::load_transitions() {
    if (!m_pd3dDevice) return false;
    // If no effect results from this, g_pEffect is unset and Prologue goes on drawing the previous
    // picture.
    return m_effect.load_transitions_scroll(*m_pd3dDevice, FObjectLock, m_showlength);
}

// Draws the previous picture without the effect and gives up at the first call that fails.
void TVD3D_FrameBmpScrollMutil::resetrender() {
    if (!CanDraw()) return;
    // Unlike the plain draw, stage 0 is not set back to null afterwards.
    m_pd3dDevice->SetTexture(nullptr);
    if (Failed(m_pd3dDevice->SetTexture(m_original_Texture))) return;
    if (Failed(m_pd3dDevice->SetStreamSource(m_bmpbuffer, 0, sizeof(TBmpVertex)))) return;
    if (Failed(m_pd3dDevice->SetFVF(kFvfTexturedQuad))) return;
    // Two triangles of a fan over four corners make the rectangle.
    m_pd3dDevice->DrawPrimitive(PrimitiveType::TriangleFan, 0, 2);
}

// True means that the caller may draw with the effect. On false the frame is already dealt with:
// nothing is drawn when stopped or unable to draw, and otherwise the previous picture is.
bool TVD3D_FrameBmpScrollMutil::Prologue() {
    if (m_stop || !CanDraw()) return false;
    if (!m_effect.g_pEffect || !m_loadeffectfile_finish) {
        resetrender();
        return false;
    }
    return true;
}

void TVD3D_FrameBmpScrollMutil::ScrollDraw() {
    // Steps of 0.5 are drawn at whole positions: 0.5, 1.0, 1.5 and 2.0 become 0, 1, 1 and 2, so
    // the picture moves in every second frame.
    m_realprogress = std::trunc(m_progress);
    if (m_TranstionsComplete) {
        DrawPlain(m_original_Texture);
        return;
    }
    TexturePtr incoming, outgoing;
    if (!m_headtail) {
        // The index runs from 0 to the page count, both included: at 0 page 0 replaces the
        // previous picture, at k page k follows page k - 1, and at the count the last page leaves
        // against m_original_Texture.
        outgoing = m_bitmap_curindex == 0 ? m_original_Texture : Slot(m_bitmap_curindex - 1);
        incoming = m_bitmap_curindex == m_bitmap_pagecount ? m_original_Texture : Slot(m_bitmap_curindex);
    } else {
        // When page 0 comes in, the outgoing picture is the previous content on the first run and
        // the joint picture after that, so a loop goes on without a gap.
        outgoing = m_secondlayerindex == 0 ? (m_run_first ? m_BMP_Texture_last : m_original_Texture)
                                           : Slot(m_secondlayerindex - 1);
        incoming = Slot(m_secondlayerindex);
    }
    DrawThroughEffect(m_effect, static_cast<float>(m_realprogress), incoming, outgoing);
}

void TVD3D_FrameBmpScrollMutil::shazzam_effect() {
    if (!Prologue()) return;
    std::lock_guard guard(FObjectLock);
    try {
        if (!m_startplay) return;
        const double step = StepOf(m_speed);
        // A pause holds the position, but the frame is still drawn.
        if (!m_pause) m_progress += step;
        // A move ends one step after its full length, so the end position is shown first. With a
        // length of 100 and a step of 2, positions 2 to 100 are drawn, and at 102 the next page
        // starts at 2.
        if (!(step + m_showlength > m_progress)) {
            m_progress = step;
            if (!m_headtail) {
                ++m_bitmap_curindex;
                if (m_bitmap_curindex > m_bitmap_pagecount) {
                    m_playover = true;
                    if (m_loop) {
                        m_bitmap_curindex = 0;
                        // Undoes the shorter length of the last move; the next round would
                        // otherwise begin with it.
                        m_showlength = m_showlength_real;
                    } else {
                        // The frame ends without a draw. From now on this method returns at the
                        // check of m_startplay, while shazzam_effect_static shows
                        // m_original_Texture plainly.
                        m_startplay = false;
                        m_bitmap_curindex = 0;
                        m_TranstionsComplete = true;
                        return;
                    }
                } else if (m_bitmap_curindex == m_bitmap_pagecount) {
                    // The last page leaves over its own length only: 250 - 2 * 100 = 50.
                    // m_showlength still holds the whole unit at this point.
                    m_showlength = m_realwh - (m_bitmap_pagecount - 1) * m_showlength;
                }
            } else {
                m_run_first = true;
                ++m_bitmap_curindex;
                ++m_firstlayerindex;
                ++m_secondlayerindex;
                // With 3 pages and lengths 100, 100 and 50, the move from page 1 to page 2 has
                // m_firstlayerindex 2 and is only 50 long; the moves before it and the one back to
                // page 0 take the whole unit.
                m_showlength = m_firstlayerindex == m_bitmap_pagecount - 1 ? m_lastwh : m_showlength_real;
                if (m_firstlayerindex > m_bitmap_pagecount) {
                    m_playover = true;
                    if (m_loop) {
                        // Not 0 but 1, since the move into page 0 has just been made from the
                        // joint picture, and the next one brings in page 1.
                        m_firstlayerindex = 1;
                        // The length above was worked out for the index before it was set back.
                        // With 2 pages, index 1 is already the last page, hence m_lastwh.
                        m_showlength = m_bitmap_pagecount <= 2 ? m_lastwh : m_showlength_real;
                    } else {
                        m_startplay = false;
                        m_TranstionsComplete = true;
                        return;
                    }
                }
                // Page 0 follows the last page. m_firstlayerindex is not wrapped here, because it
                // has to pass the count to show that a round is over.
                if (m_secondlayerindex == m_bitmap_pagecount) m_secondlayerindex = 0;
            }
        }
        ScrollDraw();
    } catch (const std::exception&) {
        // The frame is given up and the flag set; the exception does not reach the caller.
        m_error = true;
    }
}

// Draws the current position again without moving on. As m_startplay is not asked, it also draws
// after the end.
void TVD3D_FrameBmpScrollMutil::shazzam_effect_static() {
    if (!Prologue()) return;
    std::lock_guard guard(FObjectLock);
    try {
        ScrollDraw();
    } catch (const std::exception&) {
        m_error = true;
    }
}

// Shows the pages one after the other: a new page is drawn once through the effect, kept in
// m_original_Texture, and drawn plainly from there until its time is up. count says whether this
// call adds to that time.
void TVD3D_FrameBmpScrollMutil::DirectShow(bool count) {
    if (!Prologue()) return;
    std::lock_guard guard(FObjectLock);
    try {
        const int32_t pages = m_bitmap_pagecount;
        if (m_bitmap_curindex > pages) {
            m_playover = true;
            m_TranstionsComplete = true;
            m_startplay = false;
            m_startinterval = false;
            m_interval_len = 0;
            return;
        }
        if (count && m_startinterval && !m_pause) ++m_interval_len;
        // Time is measured in calls: with an interval of 1000 and a frame period of 40 the limit
        // is 25, and the 26th counted call changes the page. The lower bound of 1 avoids a
        // division by zero.
        if (m_interval_len > m_interval / std::max(m_frameperiod, 1)) {
            const int32_t i = m_bitmap_curindex;
            m_bitmap_curindex = i + 1;
            // With the flag cleared, this same call goes on to draw the new page below, so no
            // frame is lost at the change.
            m_startinterval = false;
            m_interval_len = 0;
            // The last page has had its full time. Its texture is kept as the picture to stay on,
            // and then the index goes back to 0 for a loop or rests on the last page.
            if (i + 1 >= pages) {
                m_playover = true;
                if (i >= 0 && i < pages) m_original_Texture = Slot(i);
                if (m_loop) {
                    m_bitmap_curindex = 0;
                } else {
                    m_TranstionsComplete = true;
                    m_bitmap_curindex = std::max(pages - 1, 0);
                }
            }
        }
        if (m_TranstionsComplete) {
            DrawPlain(m_original_Texture);
            return;
        }
        if (!m_startinterval) {
            const TexturePtr current =
                m_bitmap_curindex == pages ? m_original_Texture : Slot(m_bitmap_curindex);
            DrawThroughEffect(m_effect, 100.0f, current);
            m_startinterval = true;
            // With no page at all the previous picture stays.
            if (pages > 0) m_original_Texture = m_bitmap_curindex == pages ? Slot(pages - 1) : current;
            return;
        }
        // Reached while a page is being held, so the effect is used only in the frame that brings
        // a page in.
        DrawPlain(m_original_Texture);
    } catch (const std::exception&) {
        m_error = true;
    }
}

void TVD3D_FrameBmpScrollMutil::shazzam_effect_directshow() {
    DirectShow(true);
}

void TVD3D_FrameBmpScrollMutil::shazzam_effect_directshow_static() {
    // Redraws without counting, so extra draws do not shorten the time a page is shown.
    DirectShow(false);
}

}  // namespace kav::layers
