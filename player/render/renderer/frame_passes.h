#pragma once
// FramePasses: what the play-window thread draws for one frame, by the renderer's mode: the edit
// preview, program play, the last edit frame while play starts, the screen view while play stops,
// and the blank frame; with the banner, the bad-pixel border and the statistics line. Each frame goes
// to the screen's frame outputs at the stages they take it.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/d3d/device.h"
#include "platform/win/clock.h"
#include "player/output/sink/frame_sink_list.h"
#include "player/render/renderer/draw_thread_choice.h"
#include "player/render/renderer/frame_stats.h"

namespace kav::layers {
class TVD3D_FrameBorder;
}

namespace kav::render {

class RenderDevice;
struct CanvasPainters;
struct PlayFrameState;
struct RendererEnvironment;

// What the passes read; every reference outlives the passes. The play state, the canvas painters and
// the border are read under the frame lock.
struct FrameSources {
    const RendererEnvironment& env;
    kav::win::Clock& clock;
    RenderDevice& device;
    const kav::output::FrameSinkList& sinks;
    const PlayFrameState& play;
    const CanvasPainters& canvas;
    const std::unique_ptr<kav::layers::TVD3D_FrameBorder>& border;
    int32_t screen = 0;  // for the log lines
    std::function<void(const std::string&)> log;
};

// The renderer's modes (fplaymode).
enum class PlayMode : int32_t {
    Edit = 0,      // the edit preview
    Play = 1,      // program play
    Starting = 3,  // play is being entered: the last edit frame stays
    Stopping = 4,  // play is being left: the screen view
};

class FramePasses {
  public:
    explicit FramePasses(FrameSources sources);

    // Play-window thread under the frame lock: draws and presents one frame for `mode`; while an
    // operation runs only the stopping view is drawn. A round that composes no frame tells the outputs
    // so.
    void Run(int32_t mode, bool operation);
    // Play-window thread under the frame lock: releases the textures made on the device.
    void ReleaseDeviceObjects();
    // A new start of play shows no frame of an earlier program (under the frame lock).
    void ForgetProgramFrame() {
        programTex_.reset();
        programGiven_ = false;
        changed_ = true;
    }
    // Something the play pass reads has changed: the next play frame is composed (under the frame
    // lock).
    void MarkChanged() { changed_ = true; }
    // Starts the statistics clock (when the device is made).
    void StartClock();

    bool bchangepro_ok() const { return bchangeproOk_; }
    int FrameCount() const { return frames_; }
    // Play frames shown again unchanged instead of composed.
    int StillFrames() const { return stillFrames_; }
    const FrameStats& Stats() const { return stats_; }

  private:
    void render_play(bool turned, bool kept);
    // After a composed play frame that began at `begun`: the drawing threads for the next frames.
    void ChooseDrawThreads(std::chrono::steady_clock::time_point begun);
    // Shows the play frame of the round before again when nothing it shows has changed since: the
    // areas count the frame instead of drawing it. False when the frame must be composed.
    bool ShowStillFrame(bool kept);
    // The settings the play pass reads at every frame.
    struct PlaySettings {
        bool border = false;
        bool nullPicture = false;
        bool operator==(const PlaySettings&) const = default;
    };
    PlaySettings CurrentPlaySettings() const;
    bool StatisticsShown() const;
    void render_play_update(bool turned);
    // Whether the play pass may hand the program frame on to the back buffer instead of copying it:
    // not while an output draws the kept frame again in this round.
    bool MayGiveProgram() const;
    // While play stops after the program frame was handed on, shows the play window's frame again as a
    // still frame; false when the frame is drawn.
    bool ShowGivenProgram();
    // Hands the frame presented last to the outputs again, unchanged.
    void PresentStillFrame();
    void PresentPass(void (FramePasses::*update)(bool), bool turned, const char* errorText);
    void render_preview_update(bool turned);
    void render_screen_update(bool turned);
    void render_blank_update(bool turned);
    void render_last(bool turned);
    void DrawPlayContent();
    void EndOffscreen();
    void DrawBanner();
    void CommonTail();
    void renderstats();
    bool capturespltscreen(bool turned);
    // The frame as the outputs take it at `stage`.
    void Deliver(kav::output::FrameStage stage, std::function<void()> drawProgram = nullptr,
                 bool still = false);

    FrameSources src_;
    // Play-window thread, or the frame lock's holder.
    std::shared_ptr<kav::d3d::Texture> previewTex_;
    std::shared_ptr<kav::d3d::Texture> programTex_;
    // The last program frame went on to the back buffer and programTex_ holds pixels of no meaning.
    bool programGiven_ = false;
    std::shared_ptr<kav::d3d::Texture> statsTex_;
    std::string statsText_;
    FrameStats stats_;
    std::chrono::steady_clock::time_point timerStart_{};
    std::chrono::steady_clock::time_point lastFrame_{};
    // This round composed a frame; while holdComposed_ is set a pass that is drawn again later in the
    // round (the split screens' first pass) does not count.
    bool composed_ = false;
    bool holdComposed_ = false;
    // The back buffer holds the play frame of the round before, composed for the play window alone,
    // with these settings; changed_ is set when the play state changed since.
    bool playFrameKept_ = false;
    PlaySettings keptSettings_;
    bool changed_ = true;
    // The drawing threads of the play frames, made at the first composed frame on a device; and when
    // the composed frame before began.
    std::optional<DrawThreadChoice> drawThreads_;
    std::chrono::steady_clock::time_point lastComposed_{};
    // Written by the play-window thread, read by any.
    std::atomic<bool> bchangeproOk_{false};
    std::atomic<int> frames_{0};
    std::atomic<int> stillFrames_{0};
};

}  // namespace kav::render
