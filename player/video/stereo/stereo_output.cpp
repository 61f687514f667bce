/*
 * Turns decoded stereo pictures into one output texture by way of an effect. CopyEyes cuts each
 * frame into the two eye textures and queues them as a pair; draw3DScene takes a pair from the
 * queue, binds it to the effect and draws; RenderOutput wraps that pass with its own render target
 * and copies the result into the texture it returns. create3Dtexture has to come before
 * load3Deffect, which passes on the show size stored there, and SetupEyes before CopyEyes. The
 * queue holds references to the same two eye textures again and again, not copies of their pixels.
 */
#include "player/video/stereo/stereo_output.h"

#include "player/layers/core/layer_log.h"
#include "player/layers/core/quad.h"

namespace kav::playcontrol {

using namespace kav::d3d;

namespace {

TexturePtr RenderTargetTexture(Device& device, int w, int h, Format format) {
    TexturePtr texture;
    // Callers treat a null texture as not available, so an empty size ends here without asking the
    // device.
    if (w <= 0 || h <= 0) return nullptr;
    device.CreateTexture(w, h, kUsageRenderTarget, format, Pool::Default, texture);
    return texture;
}

}  // namespace

void TStereoOutput::create3Dtexture(Device& device, int32_t showWidth, int32_t showHeight) {
    m_showwidth = showWidth;
    m_showheight = showHeight;
    m_video_3DTexture = RenderTargetTexture(device, showWidth, showHeight, Format::A8R8G8B8);
    m_video_3DTexturedst = RenderTargetTexture(device, showWidth, showHeight, Format::A8R8G8B8);
    m_video_3Dsurface = m_video_3DTexture ? m_video_3DTexture->GetSurfaceLevel() : nullptr;
    m_video_3Dsurfacedst = m_video_3DTexturedst ? m_video_3DTexturedst->GetSurfaceLevel() : nullptr;
}

HResult TStereoOutput::load3Deffect(Device& device) {
    // The old effect goes first, so a failed load leaves HasEffect false instead of keeping an
    // effect of an earlier output method.
    free3Deffect();
    kav::layers::TStereoEffectHandles loaded;
    const HResult hr =
        kav::layers::LoadStereoEffect(device, m_stereo3doutput, m_showwidth, m_showheight, loaded);
    if (Failed(hr)) {
        kav::layers::LayerLogInfo(StereoEffectName(m_stereo3doutput) + " FFmpeg effectx create error!" + "_" +
                                  std::to_string(hr));
        return hr;
    }
    g_ffmpeg3DpEffect = loaded.effect;
    g_ffmpeg3DTextureA = loaded.textureA;
    g_ffmpeg3DTextureB = loaded.textureB;
    g_ffmpeg3DNumberOfW = loaded.numberOfW;
    g_ffmpeg3DNumberOfH = loaded.numberOfH;
    g_ffmpeg3DPageF = loaded.pageF;
    // draw3DScene inverts the flag before using it, so starting from true makes the first pass
    // send 0.
    if (m_stereo3doutput == kStereoPageFlipping) g_video3Dpagechanged = true;
    return hr;
}

void TStereoOutput::free3Deffect() {
    g_ffmpeg3DpEffect.reset();
    g_ffmpeg3DTextureA = g_ffmpeg3DTextureB = g_ffmpeg3DNumberOfW = g_ffmpeg3DNumberOfH = g_ffmpeg3DPageF =
        std::nullopt;
}

void TStereoOutput::CreateEyeTextures(Device& device) {
    // Both old textures are released before new ones are made, so the two sets need not fit in
    // video memory together, except where the queue or the effect still refers to the old ones.
    m_Texture3DL.reset();
    m_Texture3DR.reset();
    m_Texture3DL =
        RenderTargetTexture(device, m_eyes.m_3Dvideowidth, m_eyes.m_3Dvideoheight, Format::X8R8G8B8);
    m_Texture3DR =
        RenderTargetTexture(device, m_eyes.m_3Dvideowidth, m_eyes.m_3Dvideoheight, Format::X8R8G8B8);
}

void TStereoOutput::SetupEyes(Device& device, int32_t w, int32_t h) {
    m_eyes = StereoEyes(m_stereo3dinput, w, h);
    CreateEyeTextures(device);
}

void TStereoOutput::CopyEyes(Device& device, Surface& frame, Surface& scratch, const Rect& scratchRect) {
    if (!m_Texture3DL || !m_Texture3DR) return;
    // Each eye takes two steps, from its half of the frame onto scratchRect and from there to eye
    // size. Both eyes share the scratch surface, so the first must reach its texture before the
    // second half overwrites it.
    device.StretchRect(frame, &m_eyes.m_areaArect, scratch, &scratchRect, TextureFilter::Linear);
    device.StretchRect(scratch, &scratchRect, m_Texture3DL->surface(), &m_eyes.m_area3Drect,
                       TextureFilter::Linear);
    device.StretchRect(frame, &m_eyes.m_areaBrect, scratch, &scratchRect, TextureFilter::Linear);
    device.StretchRect(scratch, &scratchRect, m_Texture3DR->surface(), &m_eyes.m_area3Drect,
                       TextureFilter::Linear);
    // Only a pass drains the queue: without an effect nothing is queued.
    if (!g_ffmpeg3DpEffect) return;
    // Room is made for the new pair by dropping whole pairs: at 6 entries 6 + 2 exceeds the limit,
    // so two go and the push brings it back to 6. Dropping a single entry would swap the eyes for
    // every later pass.
    while (m_ffplayframe_Queue.size() + 2 > kQueueLimit) {
        m_ffplayframe_Queue.pop_front();
        m_ffplayframe_Queue.pop_front();
    }
    // Queue order decides the binding: the first entry of a pair goes to texture A and the second
    // to texture B, so swapping the eyes only means pushing them the other way round.
    if (m_stereo3dswap) {
        m_ffplayframe_Queue.push_back(m_Texture3DR);
        m_ffplayframe_Queue.push_back(m_Texture3DL);
    } else {
        m_ffplayframe_Queue.push_back(m_Texture3DL);
        m_ffplayframe_Queue.push_back(m_Texture3DR);
    }
}

HResult TStereoOutput::draw3DScene(Device& device, const VertexBufferPtr& quad) {
    if (!g_ffmpeg3DpEffect) return kPointer;
    Effect& effect = *g_ffmpeg3DpEffect;
    if (m_stereo3doutput == kStereoPageFlipping && g_ffmpeg3DPageF) {
        g_video3Dpagechanged = !g_video3Dpagechanged;
        effect.SetFloat(g_ffmpeg3DPageF, g_video3Dpagechanged ? 1.0f : 0.0f);
    }
    // Two pairs always stay behind. Copying and drawing in turn, the queue grows to 2, 4 and 6, so
    // the third pass is the first to bind a pair and leaves 4. A pass that finds 4 or fewer
    // entries binds nothing new and draws with the textures the effect already has.
    if (m_ffplayframe_Queue.size() > 4 && m_ffplayframe_Queue.size() % 2 == 0) {
        TexturePtr first = m_ffplayframe_Queue.front();
        m_ffplayframe_Queue.pop_front();
        TexturePtr second = m_ffplayframe_Queue.front();
        m_ffplayframe_Queue.pop_front();
        if (g_ffmpeg3DTextureA) effect.SetTexture(g_ffmpeg3DTextureA, first);
        if (g_ffmpeg3DTextureB) effect.SetTexture(g_ffmpeg3DTextureB, second);
    }
    if (!quad) return kInvalidCall;
    return kav::layers::DrawQuadThroughEffect(device, effect, quad);
}

TexturePtr TStereoOutput::RenderOutput(Device& device, const VertexBufferPtr& quad, bool aspect,
                                       const Rect& areaRect, const Rect& fitRect) {
    if (!m_video_3Dsurfacedst || !m_video_3Dsurface) return m_video_3DTexture;
    // The caller's render target is put back right after the pass, before the copies, which name
    // their surfaces themselves.
    const std::shared_ptr<Surface> previous = device.GetRenderTarget();
    device.SetRenderTarget(m_video_3Dsurfacedst);
    // In spite of its name, the dst surface is what the pass draws into and what the copies below
    // read from; the returned texture is the one behind m_video_3Dsurface.
    device.Clear({}, 0x00FFFF00u);
    draw3DScene(device, quad);
    device.SetRenderTarget(previous);
    if (aspect) {
        // fitRect may leave borders uncovered, so the whole surface is painted black first, or the
        // previous picture would show there.
        device.ColorFill(*m_video_3Dsurface, nullptr, 0xFF000000u);
        device.StretchRect(*m_video_3Dsurfacedst, &areaRect, *m_video_3Dsurface, &fitRect,
                           TextureFilter::Linear);
    } else {
        device.StretchRect(*m_video_3Dsurfacedst, &areaRect, *m_video_3Dsurface, &areaRect,
                           TextureFilter::Linear);
    }
    return m_video_3DTexture;
}

void TStereoOutput::ondevicelost() {
    // Direct3D 9 refuses to reset a device while default-pool resources exist, so each reference
    // has to go: textures, their surfaces, the queue entries and the effect's parameters.
    m_video_3DTexture.reset();
    m_video_3DTexturedst.reset();
    m_video_3Dsurface.reset();
    m_video_3Dsurfacedst.reset();
    m_Texture3DL.reset();
    m_Texture3DR.reset();
    m_ffplayframe_Queue.clear();
    if (g_ffmpeg3DpEffect) {
        // The effect still holds the eye textures it was given; they are given again after the reset.
        if (g_ffmpeg3DTextureA) g_ffmpeg3DpEffect->SetTexture(g_ffmpeg3DTextureA, nullptr);
        if (g_ffmpeg3DTextureB) g_ffmpeg3DpEffect->SetTexture(g_ffmpeg3DTextureB, nullptr);
        g_ffmpeg3DpEffect->OnLostDevice();
    }
}

void TStereoOutput::ondevicereset(Device& device) {
    // The show size and m_eyes survive the loss and are enough to make the textures again. The
    // effect object is kept and not loaded anew, but the queue is empty, so three more frames must
    // be copied before a pair is bound.
    create3Dtexture(device, m_showwidth, m_showheight);
    if (EyesKnown()) CreateEyeTextures(device);
    if (g_ffmpeg3DpEffect) g_ffmpeg3DpEffect->OnResetDevice();
}

}  // namespace kav::playcontrol
