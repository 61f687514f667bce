/*
 * Shows a still picture made with the area's name while a thread times it and reports the end of
 * play. Open builds the picture layer, Start launches the thread, and Stop ends the thread before
 * tearing the layer down. Both sides share running_, which Start sets and a callback handed to the
 * thread clears.
 */
#include "player/controllers/pictext/placeholder_player.h"

#include "player/controllers/contract/area_pictures.h"
#include "player/controllers/contract/controller_kinds.h"

namespace kav::controllers {

using namespace std::chrono_literals;

namespace {

constexpr auto kStopStep = 10ms;

}  // namespace

PlaceholderPlayer::PlaceholderPlayer(PicTextStage& stage, std::string areaName,
                                     std::function<PlaceholderTiming()> timing,
                                     std::function<void()> onPlayOver)
    : stage_(stage),
      areaName_(std::move(areaName)),
      timing_(std::move(timing)),
      onPlayOver_(std::move(onPlayOver)) {}

PlaceholderPlayer::~PlaceholderPlayer() {
    Terminate();
    thread_.reset();
}

void PlaceholderPlayer::Terminate() {
    if (thread_) thread_->Worker().Terminate();
}

void PlaceholderPlayer::Open() {
    const PicTextGeometry& g = stage_.Geometry();
    // Without a device no layer is made, so the other methods test layer_ first.
    if (!g.device) return;
    const int32_t B = g.border;
    layer_ = std::make_unique<kav::layers::TVD3D_FrameStaticbmp>();
    layer_->Create({g.device, B, B, g.width - B, g.height - B, kav::layers::kNoColorKey, g.alpha});
    layer_->set_aspect_ratio(false);
    layer_->set_transprent_clr(kav::layers::kNoColorKey);
    layer_->Initialize();
    // With width 40 and border 2, the picture is 36 wide, spanning 2 to 38.
    layer_->loadpng(showplaceholder(g.width - 2 * B, g.height - 2 * B, B, areaName_));
}

void PlaceholderPlayer::Start(int32_t, int32_t) {
    stage_.SetBusy(true);
    PlaceholderTiming timing = timing_();
    timing.areaNullTime = stage_.Env().areaNullTime;
    // Set before the thread exists: set after Start, it could overwrite the callback's false and
    // keep Stop waiting.
    running_ = true;
    thread_ =
        std::make_unique<threadnullshow>(stage_.Env(), timing, onPlayOver_, [this] { running_ = false; });
    thread_->Start();
}

void PlaceholderPlayer::Draw(bool) {
    if (layer_) layer_->Transition_Render();
}

void PlaceholderPlayer::SetPause(bool paused) {
    if (thread_) thread_->set_pause(paused);
}

void PlaceholderPlayer::Stop() {
    if (!thread_) return;
    const ControllerEnvironment& env = stage_.Env();
    // Posted only while running; a repeated Stop skips it and finds the wait already met.
    if (running_) thread_->Queue().Post(kMsgLeavePlaceholder);
    WaitUntil(env, kStopStep, [this] { return !running_.load(); });
    thread_->Worker().TerminateAndWait(env);
    if (layer_) layer_->Destory();
}

void PlaceholderPlayer::ondevicelost() {
    if (thread_) thread_->set_pause(true);
    if (layer_) layer_->ondevicelost();
}

void PlaceholderPlayer::ondevicereset() {
    if (layer_) layer_->ondevicereset();
    // A stage that is still paused keeps its thread paused through the reset.
    if (thread_ && !stage_.Paused()) thread_->set_pause(false);
}

}  // namespace kav::controllers
