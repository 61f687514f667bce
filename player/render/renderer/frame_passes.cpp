/*
 * Draws one frame per Run call and hands it to the output sinks. Run picks a pass from the play
 * mode, the operation flag and the blanked state; the pass draws into the back buffer, mostly by
 * way of an offscreen texture, and delivers it stage by stage. Play rounds have two shortcuts that
 * present the last frame again without drawing. The flags and textures kept between rounds decide
 * whether these apply, so they must be dropped together when the device objects go.
 */
#include "player/render/renderer/frame_passes.h"

#include <stdexcept>
#include <utility>

#include "player/layers/background/background_layer.h"
#include "player/layers/core/border_layer.h"
#include "player/render/messages/host_form_keys.h"
#include "player/render/renderer/canvas_painters.h"
#include "player/render/renderer/play_frame_state.h"
#include "player/render/renderer/render_device.h"
#include "player/render/renderer/render_output.h"
#include "player/render/renderer/renderer_environment.h"

namespace kav::render {

using namespace kav::d3d;

namespace {

constexpr uint32_t kOpaqueBlack = 0xFF000000u;

kav::controllers::CopyEntry EntryOf(const tagplayelements& e) {
    return {e.pleft, e.ptop, e.pwidth, e.pheight, e.pshowstyle, e.piscopy, e.pcopybkcolor, e.pcopybk};
}

}  // namespace

FramePasses::FramePasses(FrameSources sources) : src_(std::move(sources)) {}

// Sets both time origins of the statistics, the total and the interval, to the same moment.
void FramePasses::StartClock() {
    timerStart_ = src_.clock.Steady();
    lastFrame_ = timerStart_;
}

// Drops the textures along with the flags that speak of their content, so the next play round
// composes a new frame. The thread choice goes too and is set up again after the next composed
// play frame.
void FramePasses::ReleaseDeviceObjects() {
    playFrameKept_ = false;
    changed_ = true;
    previewTex_.reset();
    programTex_.reset();
    programGiven_ = false;
    statsTex_.reset();
    statsText_.clear();
    drawThreads_.reset();
    lastComposed_ = {};
}

// Outside an operation each mode has its pass; during one, only the stopping screen is drawn. A
// round that composed nothing, be it still, failed or without a pass, ends with the Unchanged
// stage, so the sinks still hear of it.
void FramePasses::Run(int32_t mode, bool operation) {
    ++frames_;
    composed_ = false;
    // Cleared in each round because a capture pass that threw would leave it set, and composed
    // frames would then be held back.
    holdComposed_ = false;
    // Only a play round that shows the frame of the play round before keeps it.
    const bool kept = std::exchange(playFrameKept_, false);
    const bool turned = mode == static_cast<int32_t>(PlayMode::Play);
    if (src_.env.mainWindow.blanked && src_.env.mainWindow.blanked()) {
        PresentPass(&FramePasses::render_blank_update, turned, nullptr);
    } else if (!operation) {
        switch (static_cast<PlayMode>(mode)) {
            case PlayMode::Edit:
                PresentPass(&FramePasses::render_preview_update, turned, "render_preview render error");
                break;
            case PlayMode::Play:
                render_play(turned, kept);
                break;
            case PlayMode::Starting:
                render_last(turned);
                break;
            case PlayMode::Stopping:
                PresentPass(&FramePasses::render_screen_update, turned, "render_screen render error");
                break;
        }
    } else if (mode == static_cast<int32_t>(PlayMode::Stopping)) {
        PresentPass(&FramePasses::render_screen_update, turned, "render_screen render error");
    }
    if (!composed_) Deliver(kav::output::FrameStage::Unchanged);
}

// The back buffer is filled in only when there is a swap chain. A drawing function is passed with
// the Program stage alone, and the still mark only with frames shown again.
void FramePasses::Deliver(kav::output::FrameStage stage, std::function<void()> drawProgram, bool still) {
    const RenderDevice& rd = src_.device;
    kav::output::FinishedFrame frame;
    frame.screen = src_.screen;
    frame.device = rd.device().get();
    frame.swapChain = rd.swapChain();
    frame.backBuffer = rd.swapChain() ? rd.backBuffer() : nullptr;
    frame.drawProgram = std::move(drawProgram);
    frame.still = still;
    src_.sinks.Deliver(stage, frame);
}

// Tries the two shortcuts first, then composes. When an output takes the program, the content is
// drawn twice, and such a round is not kept for still frames.
void FramePasses::render_play(bool turned, bool kept) {
    RenderDevice& rd = src_.device;
    try {
        if (!rd.backBuffer()) return;
        // The two shortcuts exclude each other: the first needs play to be running, the second
        // needs it to be stopped.
        if (ShowStillFrame(kept) || ShowGivenProgram()) return;
        const auto begun = src_.clock.Steady();
        if (capturespltscreen(turned)) {
            // The program is drawn a second time for the play window, without the monitor.
            rd.device()->SetRenderTarget(rd.backBuffer());
            render_play_update(turned);
            Deliver(kav::output::FrameStage::Presented);
            ChooseDrawThreads(begun);
            return;
        }
        // Taken before drawing, so a setting changed while the frame is drawn differs from the
        // kept copy and forces a new frame next time.
        const PlaySettings settings = CurrentPlaySettings();
        rd.device()->SetRenderTarget(rd.backBuffer());
        render_play_update(turned);
        if (rd.swapChain()) {
            Deliver(kav::output::FrameStage::Shown);
            Deliver(kav::output::FrameStage::Presented);
            playFrameKept_ = true;
            keptSettings_ = settings;
            changed_ = false;
        }
        ChooseDrawThreads(begun);
    } catch (const std::exception&) {
        // The mark may already be set when a later step throws; clearing it makes the next round
        // compose.
        playFrameKept_ = false;
        src_.log(std::to_string(src_.screen) + "render_play render error");
    }
}

// Feeds the drawing time and the distance between the starts of composed frames to the chooser.
// Still frames do not come here, so the distance can span several rounds; the chooser caps long
// ticks.
void FramePasses::ChooseDrawThreads(std::chrono::steady_clock::time_point begun) {
    RenderDevice& rd = src_.device;
    if (rd.MostDrawThreads() <= 1) return;
    // Stored before the early return below, so the frame that sets up the chooser also gives the
    // next one its starting point.
    const auto before = std::exchange(lastComposed_, begun);
    if (!drawThreads_) {
        // The device may still draw with the threads chosen before a loss.
        drawThreads_.emplace(rd.MostDrawThreads());
        rd.SetDrawThreads(drawThreads_->threads());
        return;
    }
    const int threads = drawThreads_->threads();
    if (drawThreads_->Frame(src_.clock.Steady() - begun, begun - before) != threads)
        rd.SetDrawThreads(drawThreads_->threads());
}

FramePasses::PlaySettings FramePasses::CurrentPlaySettings() const {
    return {src_.env.settings.ledbadborder, src_.env.settings.nullprobk};
}

bool FramePasses::StatisticsShown() const {
    return (src_.env.statistics != nullptr ? *src_.env.statistics : StatisticsFlag()).load();
}

// Shows the last frame again if nothing in it can have changed. The checks come first and have no
// effect on the areas, so a false answer leaves the round free to draw normally.
bool FramePasses::ShowStillFrame(bool kept) {
    using kav::output::FrameStage;
    const PlayFrameState& play = src_.play;
    RenderDevice& rd = src_.device;
    if (!kept || changed_ || !rd.swapChain() || !programTex_ || !play.bstartplay) return false;
    // The banner and the program's background move; the statistics line changes.
    if (play.bnotifi || play.gplaybmpbackground || StatisticsShown()) return false;
    // Outputs that take the program or need every frame composed.
    if (src_.sinks.AnyActive(FrameStage::Program) ||
        src_.sinks.AnyActiveWithout(FrameStage::Composed, FrameStage::Unchanged)) {
        return false;
    }
    if (CurrentPlaySettings() != keptSettings_) return false;
    // The same conditions under which the play pass draws the areas; when it would leave them out,
    // there is no controller to ask.
    const bool areas = play.bchangepro != 1 && !play.bavailplay && !(play.gshowfreepro && !play.bspotplay);
    if (areas) {
        // All controllers are asked before one of them is told to pass a frame. Otherwise some
        // would have passed it already when a later one says no and the frame is drawn after all.
        bool still = true;
        ForEachPlayEntry(play, [&still](kav::controllers::TAreaController& c, const tagplayelements&, bool) {
            still = still && c.StillFrame();
        });
        if (!still) return false;
        ForEachPlayEntry(play, [](kav::controllers::TAreaController& c, const tagplayelements& e, bool own) {
            c.PassStillFrame(EntryOf(e), own);
        });
    }
    PresentStillFrame();
    // Run cleared the mark at the start of this round; setting it again lets a row of still frames
    // go on.
    playFrameKept_ = true;
    return true;
}

void FramePasses::PresentStillFrame() {
    using kav::output::FrameStage;
    // The frame presented last is handed over again as a still frame: the play window keeps showing it
    // without a new copy, and the outputs that send at their own pace are told it is unchanged.
    Deliver(FrameStage::Shown, nullptr, true);
    Deliver(FrameStage::Presented, nullptr, true);
    ++stillFrames_;
}

// Common frame for the simple passes: it binds the back buffer, runs the given update and delivers
// the result. An exception ends only this round and is logged, unless errorText is null, in which
// case it passes silently.
void FramePasses::PresentPass(void (FramePasses::*update)(bool), bool turned, const char* errorText) {
    RenderDevice& rd = src_.device;
    try {
        if (!rd.swapChain() || !rd.backBuffer()) return;
        rd.device()->SetRenderTarget(rd.backBuffer());
        (this->*update)(turned);
        if (rd.swapChain()) Deliver(kav::output::FrameStage::Shown);
        Deliver(kav::output::FrameStage::Presented);
    } catch (const std::exception&) {
        if (errorText != nullptr) src_.log(std::to_string(src_.screen) + errorText);
    }
}

// Shows the last edit view while play starts, with the banner drawn fresh on top.
void FramePasses::render_last(bool turned) {
    RenderDevice& rd = src_.device;
    try {
        if (!rd.backBuffer()) return;
        Device& d = *rd.device();
        d.SetRenderTarget(rd.backBuffer());
        d.Clear({}, kOpaqueBlack);
        d.BeginScene();
        // Without an earlier edit pass there is no kept view yet, so a screen-sized texture is
        // made for it.
        if (!previewTex_) rd.MakeScreenTexture(previewTex_);
        if (previewTex_) rd.DrawFinal(turned, previewTex_);
        DrawBanner();
        CommonTail();
        d.EndScene();
        if (rd.swapChain()) Deliver(kav::output::FrameStage::Shown);
        Deliver(kav::output::FrameStage::Presented);
    } catch (const std::exception&) {
        src_.log(std::to_string(src_.screen) + "render_last render error");
    }
}

// The border goes in before the offscreen pass ends and so becomes part of the frame. The edit
// pass calls the device's own function instead and gets no border.
void FramePasses::EndOffscreen() {
    if (src_.env.settings.ledbadborder && src_.border) src_.border->Render();
    src_.device.EndOffscreen();
}

void FramePasses::DrawBanner() {
    if (src_.play.bnotifi && src_.play.notification) src_.play.notification->draw2DSence(true);
}

// The composed frame is delivered before the statistics line is drawn, so outputs fed at that
// stage get the picture without it.
void FramePasses::CommonTail() {
    if (!holdComposed_) {
        Deliver(kav::output::FrameStage::Composed);
        composed_ = true;
    }
    if (StatisticsShown()) renderstats();
}

// Draws the program, banner and border offscreen, then brings the result to the back buffer. While
// play runs, the offscreen frame becomes the kept program frame; once play has stopped, the kept
// one is drawn over whatever this round rendered.
void FramePasses::render_play_update(bool turned) {
    RenderDevice& rd = src_.device;
    const PlayFrameState& play = src_.play;
    // The window needs no clearing when an opaque frame will be laid over all of it.
    const bool framed = rd.offscreenTexture() && (play.bstartplay || programTex_);
    rd.BeginOffscreen(!(framed && rd.FinalCovers(turned)));
    if (play.bchangepro == 1) {
        // During a program change the content is left out of the frame, and this flag records that
        // a frame was drawn that way.
        bchangeproOk_ = true;
    } else {
        bchangeproOk_ = false;
        if (play.bstartplay && !play.bavailplay) {
            if (play.gshowfreepro && !play.bspotplay) {
                if (src_.env.settings.nullprobk && play.g_nullpro_Texture) {
                    rd.DrawNullPro(play.g_nullpro_Texture);
                }
            } else {
                DrawPlayContent();
            }
        }
    }
    DrawBanner();
    EndOffscreen();
    if (play.bstartplay) {
        // The program frame is kept for when play stops, in place of a copy, unless it goes on to the
        // back buffer in place of the final draw.
        rd.KeepOffscreenIn(programTex_);
        programGiven_ = MayGiveProgram() && rd.GiveFinal(turned, programTex_);
        if (!programGiven_) rd.DrawFinal(turned, programTex_);
    } else if (programTex_ && !programGiven_) {
        // Play is stopped, so the last program frame stays visible. One that was given to the back
        // buffer is not drawn from here.
        rd.DrawFinal(turned, programTex_);
    }
    CommonTail();
    rd.device()->EndScene();
}

bool FramePasses::MayGiveProgram() const {
    // The program outputs draw the kept frame again in this round.
    return !holdComposed_ && !src_.sinks.AnyActive(kav::output::FrameStage::Program);
}

bool FramePasses::ShowGivenProgram() {
    if (!programGiven_ || src_.play.bstartplay || !src_.device.swapChain()) return false;
    // Play stopped for a moment (a program change) after the last program frame went on to the back
    // buffer: the play window keeps showing that frame until play goes on.
    PresentStillFrame();
    return true;
}

// The background is drawn first so that the areas lie over it.
void FramePasses::DrawPlayContent() {
    const PlayFrameState& play = src_.play;
    if (play.gplaybmpbackground) play.gplaybmpbackground->shazzam_effect();
    ForEachPlayEntry(play, [](kav::controllers::TAreaController& c, const tagplayelements& e, bool own) {
        c.DrawEntry(EntryOf(e), own);
    });
}

void FramePasses::render_preview_update(bool turned) {
    RenderDevice& rd = src_.device;
    Device& d = *rd.device();
    rd.BeginOffscreen();
    if (src_.canvas.preview) src_.canvas.preview(d);
    rd.EndOffscreen();
    // Copied before the banner is drawn, because the starting pass adds its own banner to this
    // copy and would otherwise show it twice.
    rd.CopyOffscreenTo(previewTex_);
    rd.DrawFinal(turned, rd.offscreenTexture());
    DrawBanner();
    CommonTail();
    d.EndScene();
}

// Draws straight into the back buffer, without the offscreen texture, so the turn has no effect
// here.
void FramePasses::render_screen_update(bool) {
    Device& d = *src_.device.device();
    d.Clear({}, kOpaqueBlack);
    d.BeginScene();
    if (src_.canvas.screen) src_.canvas.screen(d);
    DrawBanner();
    CommonTail();
    d.EndScene();
}

// Begins and ends the offscreen pass with nothing but the optional border between. It does not use
// the common tail, so neither banner nor statistics appear on a blanked window.
void FramePasses::render_blank_update(bool turned) {
    RenderDevice& rd = src_.device;
    Device& d = *rd.device();
    rd.BeginOffscreen();
    EndOffscreen();
    if (src_.play.bstartplay) {
        // While play runs, the blank frame takes the place of the kept program frame. It is drawn,
        // not given, so the mark is cleared below.
        rd.KeepOffscreenIn(programTex_);
        rd.DrawFinal(turned, programTex_);
        programGiven_ = false;
    } else if (programTex_ && !programGiven_) {
        rd.DrawFinal(turned, programTex_);
    }
    Deliver(kav::output::FrameStage::Composed);
    composed_ = true;
    d.EndScene();
}

// The interval runs from the last time the line was drawn, since only this method moves that mark.
void FramePasses::renderstats() {
    const auto now = src_.clock.Steady();
    const double absolute = std::chrono::duration<double>(now - timerStart_).count();
    const double elapsed = std::chrono::duration<double>(now - lastFrame_).count();
    lastFrame_ = now;
    stats_.updatestats(absolute, elapsed);
    DrawStatsText(*src_.device.device(), stats_.g_fps(), statsText_, statsTex_);
}

// Draws the program once for the outputs that take it and returns false, with nothing drawn, when
// there are none. The caller must then draw again for the play window.
bool FramePasses::capturespltscreen(bool turned) {
    if (!src_.sinks.AnyActive(kav::output::FrameStage::Program)) return false;
    RenderDevice& rd = src_.device;
    rd.device()->SetRenderTarget(rd.backBuffer());
    // The play window's pass draws the program again and hands the frame on.
    holdComposed_ = true;
    // With the hold set, this pass neither delivers the Composed stage, which would otherwise come
    // twice in the round, nor gives the program texture away. The outputs' drawing function below
    // still needs that texture.
    render_play_update(turned);
    holdComposed_ = false;
    // The play pass kept its frame in programTex_.
    Deliver(kav::output::FrameStage::Program, [&] { rd.DrawFinal(turned, programTex_); });
    return true;
}

}  // namespace kav::render
