/*
 * Takes an area's picture from its own render target to the frame. Setup stores the geometry that
 * the other calls rely on, and create_areatexture makes the target. In a frame, BeginArea
 * redirects drawing to the area texture, the content is drawn, and FinishArea makes a copy if
 * asked, goes back to the saved target and draws the final quad. ShowWhole, called in between,
 * replaces the drawn content for that one frame. The copy settings and the quad persist until they
 * are set again.
 */
#include "player/controllers/contract/area_surface.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "player/layers/core/quad.h"

namespace kav::controllers {

using namespace kav::d3d;
using kav::layers::TexturePtr;

namespace {
constexpr uint32_t kOpaqueBlack = 0xFF000000u;
}

Rect aroutrect(int32_t W, int32_t H, int32_t width, int32_t height) {
    // A zero height counts as ratio 1 to avoid the division. For a 200 x 200 box and an area of
    // 400 x 200, r is 2, the full width fits, and the result is (0, 50) to (200, 150).
    const float r = height == 0 ? 1.0f : static_cast<float>(width) / static_cast<float>(height);
    float fw = 0, fh = 0;
    if (static_cast<float>(H) >= static_cast<float>(W) / r) {
        fw = static_cast<float>(W);
        fh = static_cast<float>(W) / r;
    } else {
        fw = static_cast<float>(H) * r;
        fh = static_cast<float>(H);
    }
    const double left = (static_cast<double>(W) - fw) / 2.0;
    const double top = (static_cast<double>(H) - fh) / 2.0;
    // Each edge is rounded on its own, halves to even, so a side can gain a pixel: a 4 x 3 box
    // with ratio 1 has fw 3 and left 0.5, which gives the edges 0 and 4.
    return Rect{kav::layers::RoundHalfEven(left), kav::layers::RoundHalfEven(top),
                kav::layers::RoundHalfEven(fw + left), kav::layers::RoundHalfEven(fh + top)};
}

float AreaAlphaUnit(int32_t alphaPercent) {
    return static_cast<float>(kav::layers::RoundTwoDecimals(alphaPercent / 100.0));
}

void TAreaSurface::Setup(kav::layers::DevicePtr device, int32_t left, int32_t top, int32_t width,
                         int32_t height, int32_t alphaPercent) {
    device_ = std::move(device);
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    alphaPercent_ = alphaPercent;
    fdisplayRect_ = Rect{0, 0, width, height};
    g_copyareainfo.showrect = Rect{left, top, left + width, top + height};
}

void TAreaSurface::InitializefinalTexture() {
    if (!device_) return;
    // Fully opaque; the area's opacity enters the quad only with refreshfinalposition.
    g_final_vertices =
        kav::layers::MakeQuadVertices(left_, top_, left_ + width_, top_ + height_, Argb(255, 255, 0, 0));
    g_finalbuffer = kav::layers::CreateQuadBuffer(*device_, g_final_vertices);
}

TexturePtr TAreaSurface::MakeTarget(int32_t w, int32_t h) const {
    TexturePtr texture;
    // Null stands for no device, an empty size or a failed creation alike, so callers test the
    // result before they use it.
    if (!device_ || w <= 0 || h <= 0) return nullptr;
    if (Failed(device_->CreateTexture(w, h, kUsageRenderTarget, Format::A8R8G8B8, Pool::Default, texture))) {
        return nullptr;
    }
    return texture;
}

void TAreaSurface::create_areatexture() {
    g_area_texture = MakeTarget(width_, height_);
    if (g_area_texture) device_->ColorFill(g_area_texture->surface(), nullptr, kOpaqueBlack);
}

void TAreaSurface::setcopyinfo(int32_t p_left, int32_t p_top, int32_t p_width, int32_t p_height,
                               int32_t p_style, bool p_iscopy, bool pcopybk, int32_t pcopybkcolor) {
    g_copyareainfo.showrect = Rect{p_left, p_top, p_left + p_width, p_top + p_height};
    g_copyareainfo.showstyle = p_style;
    g_copyareainfo.showcopy = p_iscopy;
    g_copyareainfo.showbk = pcopybk;
    g_copyareainfo.showbkcolor = pcopybkcolor;
    fdstdisplayRect_ = Rect{0, 0, p_width, p_height};
    if (p_style == 1) {
        // A is the picture's place between the bars, B the same size moved to the origin, which is
        // also the size of the work texture. With A from (0, 50) to (200, 150), B is (0, 0) to
        // (200, 100).
        fdstdisplayRectA_ = aroutrect(p_width, p_height, width_, height_);
        fdstdisplayRectB_ = Rect{0, 0, fdstdisplayRectA_.Width(), fdstdisplayRectA_.Height()};
    }
}

void TAreaSurface::refreshfinalposition(int32_t p_left, int32_t p_top, int32_t p_width, int32_t p_height) {
    if (!device_) return;
    const double a = AreaAlphaUnit(alphaPercent_);
    // The opacity travels in the vertex alpha: 50 percent gives 0.5, then 127.5, rounded to 128.
    const auto alpha = static_cast<uint32_t>(kav::layers::RoundHalfEven(a * 255.0));
    g_final_vertices = kav::layers::MakeQuadVertices(p_left, p_top, p_left + p_width, p_top + p_height,
                                                     Argb(alpha, 255, 0, 0));
    g_finalbuffer = kav::layers::CreateQuadBuffer(*device_, g_final_vertices);
}

void TAreaSurface::create_areacopytexture() {
    const int32_t cw = fdstdisplayRect_.Width(), ch = fdstdisplayRect_.Height();
    if (g_copyareainfo.showstyle == 1) {
        const int32_t ww = fdstdisplayRectB_.Width(), wh = fdstdisplayRectB_.Height();
        // Remade only when the size changes, since this runs for each copied frame.
        if (!g_areacopy_temp_texture || g_areacopy_temp_texture->width() != ww ||
            g_areacopy_temp_texture->height() != wh) {
            g_areacopy_temp_texture = MakeTarget(ww, wh);
        }
    } else if (g_copyareainfo.showstyle == 2) {
        // The smaller of each side, so the same rectangle lies inside both textures and nothing is
        // scaled: an area of 200 x 150 and a copy of 300 x 100 give 200 x 100.
        fdstdisplayRectC_ = Rect{0, 0, std::min(cw, width_), std::min(ch, height_)};
    }
    if (!g_areacopy_texture || g_areacopy_texture->width() != cw || g_areacopy_texture->height() != ch) {
        g_areacopy_texture = MakeTarget(cw, ch);
    }
    // Every copied frame starts from the copy background colour when one is set (red in the GDI
    // colour's low byte), else from opaque black.
    uint32_t fill = kOpaqueBlack;
    if (g_copyareainfo.showbk) {
        const auto c = static_cast<uint32_t>(g_copyareainfo.showbkcolor);
        fill = Argb(255, c & 0xFFu, (c >> 8) & 0xFFu, (c >> 16) & 0xFFu);
    }
    // Styles 1 and 2 may leave part of the copy uncovered; without this fill, an earlier frame's
    // pixels would show there.
    if (g_areacopy_texture) device_->ColorFill(g_areacopy_texture->surface(), nullptr, fill);
    if (g_areacopy_temp_texture) device_->ColorFill(g_areacopy_temp_texture->surface(), nullptr, fill);
}

bool TAreaSurface::BeginArea() {
    if (!device_ || !g_area_texture) return false;
    // FinishArea restores what is saved here, so it belongs after a BeginArea that returned true.
    // A second BeginArea in between would save the area surface and lose the frame's target.
    savedTarget_ = device_->GetRenderTarget();
    device_->SetRenderTarget(g_area_texture->GetSurfaceLevel());
    return true;
}

void TAreaSurface::ClearArea(uint32_t argb) {
    if (!device_ || !g_area_texture) return;
    // Clear works on the current target, so the area surface is set again in case the content draw
    // left another one in place.
    device_->SetRenderTarget(g_area_texture->GetSurfaceLevel());
    device_->Clear({}, argb);
}

bool TAreaSurface::ShowWhole(kav::layers::TexturePtr texture) {
    // X8R8G8B8 has no alpha to let the area surface show through, and equal size means the final
    // quad maps it just as it would the area texture. A refused texture also clears one accepted
    // earlier.
    const bool whole = texture && g_area_texture && texture->format() == Format::X8R8G8B8 &&
                       texture->width() == g_area_texture->width() &&
                       texture->height() == g_area_texture->height();
    whole_ = whole ? std::move(texture) : nullptr;
    return whole;
}

void TAreaSurface::FinishArea() {
    if (!device_) return;
    // Taken out at once, so that the next frame does not show it again unless ShowWhole is called
    // anew.
    const TexturePtr whole = std::exchange(whole_, nullptr);
    if (whole && !g_copyareainfo.showcopy) {
        device_->SetRenderTarget(savedTarget_);
        savedTarget_.reset();
        if (g_finalbuffer) kav::layers::DrawTexturedQuad(*device_, g_finalbuffer, whole);
        return;
    }
    if (whole && g_area_texture) {
        // The copy is made from the area surface: the picture goes there after all.
        const Rect all{0, 0, g_area_texture->width(), g_area_texture->height()};
        device_->StretchRect(whole->surface(), &all, g_area_texture->surface(), &all, TextureFilter::None);
    }
    if (g_copyareainfo.showcopy && g_area_texture) {
        create_areacopytexture();
        if (g_areacopy_texture) {
            Surface& area = g_area_texture->surface();
            Surface& copy = g_areacopy_texture->surface();
            switch (g_copyareainfo.showstyle) {
                case 0:
                    device_->StretchRect(area, &fdisplayRect_, copy, &fdstdisplayRect_, TextureFilter::None);
                    break;
                case 1:
                    // Fitting takes two steps: the area is scaled into the work texture, then
                    // moved unscaled to its place between the bars.
                    if (g_areacopy_temp_texture) {
                        Surface& work = g_areacopy_temp_texture->surface();
                        device_->StretchRect(area, &fdisplayRect_, work, &fdstdisplayRectB_,
                                             TextureFilter::None);
                        device_->StretchRect(work, &fdstdisplayRectB_, copy, &fdstdisplayRectA_,
                                             TextureFilter::None);
                    }
                    break;
                case 2:
                    device_->StretchRect(area, &fdstdisplayRectC_, copy, &fdstdisplayRectC_,
                                         TextureFilter::None);
                    break;
                // With no style, nothing is copied and the copy texture keeps its fill colour.
                default:
                    break;
            }
        }
    }
    // The target must change back before the quad is drawn: the quad belongs in the frame, and a
    // texture cannot be sampled while it is the render target.
    device_->SetRenderTarget(savedTarget_);
    savedTarget_.reset();
    const TexturePtr& texture = g_copyareainfo.showcopy ? g_areacopy_texture : g_area_texture;
    if (texture && g_finalbuffer) kav::layers::DrawTexturedQuad(*device_, g_finalbuffer, texture);
}

void TAreaSurface::ondevicelost() {
    // Default-pool textures must be released before the device can be reset. The rectangles, copy
    // settings and vertices stay, and ondevicereset rebuilds from them.
    g_area_texture.reset();
    g_areacopy_texture.reset();
    g_areacopy_temp_texture.reset();
    g_finalbuffer.reset();
}

void TAreaSurface::ondevicereset() {
    // The new texture holds only black until the area is drawn again.
    create_areatexture();
    if (g_copyareainfo.showcopy) create_areacopytexture();
    // Uses the kept vertices, so the quad returns at its last place and opacity.
    if (device_) g_finalbuffer = kav::layers::CreateQuadBuffer(*device_, g_final_vertices);
}

void TAreaSurface::Release() {
    ondevicelost();
    savedTarget_.reset();
}

}  // namespace kav::controllers
