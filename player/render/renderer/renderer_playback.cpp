// Program playback of a renderer: the playback object with its host hooks, the play timers, what
// the play pass draws, and the host form's placement for play and for editing.
#include <algorithm>
#include <chrono>
#include <utility>

#include <spdlog/spdlog.h>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>

#include "platform/d3d/d3dx.h"
#include "player/controllers/contract/controller_factory.h"
#include "player/controllers/contract/element_background_info.h"
#include "player/controllers/contract/placeholder_controller.h"
#include "player/layers/background/background_layer.h"
#include "player/model/core/play_page.h"
#include "player/output/window/play_window.h"
#include "player/render/messages/render_messages.h"
#include "player/render/playback/null_program_picture.h"
#include "player/render/playback/program_playback.h"
#include "player/render/prerender/content_prerender.h"
#include "player/render/renderer/play_d3d_render.h"
#include "player/render/schedule/program_availability.h"

namespace kav::render {

// Fills the host with callbacks into this renderer, then builds the playback object and its two
// timers. The stop flags are chosen first because the controller environment falls back on them,
// and the host must be complete before it is moved into the playback. Window, device and host
// panel are taken as they stand at the time of the call.
void TPlayD3DRender::MakePlayback() {
    stopFlags_ = env_.stopFlags != nullptr ? env_.stopFlags : &kav::controllers::gPlayStopFlags();
    controllerEnv_ = env_.controllerEnvironment ? *env_.controllerEnvironment
                                                : kav::controllers::ProgramControllerEnvironment();
    // The test looks at the environment that was given, not at the copy: when none was given, the
    // renderer's clock replaces the one in the program's environment even if that is set. The stop
    // flags follow the same rule, while the log line is filled in only when it is empty.
    if (!env_.controllerEnvironment || env_.controllerEnvironment->clock == nullptr)
        controllerEnv_.clock = &clock_;
    if (!env_.controllerEnvironment || env_.controllerEnvironment->stopFlags == nullptr)
        controllerEnv_.stopFlags = stopFlags_;
    if (!controllerEnv_.logInfo)
        controllerEnv_.logInfo = [this](std::string_view text) { LogInfo(std::string(text)); };

    playback::PlaybackHost host;
    host.createController = [this](std::string_view elementType) { return CreateController(elementType); };
    host.openArgs.Parenthwnd = static_cast<kav::win::WindowHandle>(playWindowId_);
    host.openArgs.d3dDevice = device_.device();
    host.openArgs.hostPanel = placement_.HostForm() != nullptr
                                  ? static_cast<kav::win::WindowHandle>(placement_.HostForm()->Handle())
                                  : 0;
    host.log = [this](const std::string& text) { LogInfo(text); };
    host.postToSelf = [this](uint32_t m, kav::win::WParam wp, kav::win::LParam lp) {
        kav::win::PostMessage(FWinHandle(), m, wp, lp);
    };
    host.postToMain = [this](uint32_t m, kav::win::WParam wp, kav::win::LParam lp) {
        kav::win::PostMessage(Fmainhandle_, m, wp, lp);
    };
    host.waitpumping = [this](std::chrono::milliseconds ms) { waitpumping(ms); };
    // Copies the callback set above, so host.log has to be assigned first.
    host.refresh.log = host.log;
    host.playinit = [this] { playinit(); };
    host.convertPlayFiles = [this] { ConvertPlayFiles(); };
    host.systemInPlayState = env_.mainWindow.systemInPlayState;
    host.proOneRewind = env_.settings.proOneRewind;
    // createMusic wins over the ready-made hooks. The background music is kept aside before the
    // host is moved away, because RunPlayback hands it to the playback again at each step.
    host.music = env_.createMusic ? env_.createMusic(FWinHandle()) : env_.music;
    backGroundMusic_ = host.music.backGroundMusic;
    host.setPlayMode = [this](int32_t mode) { fplaymode_ = mode; };
    host.setOperation = [this](bool value) { set_foperation(value); };
    host.stateChanged = [this] { PublishPlayState(); };
    // Waits for the frame lock, so a frame being drawn is finished before the screen counts as no
    // longer playing.
    host.leaveAreas = [this] {
        auto lock = LockFrame();
        play_.bstartplay = false;
    };
    host.makenullproimage = [this] { makenullproimage(); };
    host.programBackground = [this](const kav::model::TPlayD3DBillList& program) {
        MakeProgramBackground(program);
    };
    playback_ = std::make_unique<playback::ProgramPlayback>(ftagid_, FWinHandle(), fPlayBillList_,
                                                            std::move(host), *stopFlags_, clock_);
    // Ticks take the same way as the operator's commands: through RunPlayback they also refresh
    // the settings, publish the new state and let the timers follow it.
    timerPlay_ =
        std::make_unique<PlayTimerDriver>([this] { RunPlayback([](auto& pb) { pb.Timer_PlayTimer(); }); });
    timerProject_ =
        std::make_unique<PlayTimerDriver>([this] { RunPlayback([](auto& pb) { pb.Timer_ProjectTimer(); }); });
}

// Returns null only when there is no factory. A kind the factory cannot serve gets a placeholder
// controller instead, so the area still has something to show.
std::unique_ptr<kav::controllers::TAreaController> TPlayD3DRender::CreateController(
    std::string_view elementType) {
    if (env_.controllerFactory == nullptr) return nullptr;
    if (auto controller = env_.controllerFactory->CreateForElementType(elementType, controllerEnv_))
        return controller;
    // The insertion succeeds only the first time a kind is seen, so three areas of one unknown
    // kind give one log line, not three.
    if (typesWithoutController_.insert(std::string(elementType)).second) {
        LogInfo("No controller plays areas of kind \"" + std::string(elementType) +
                "\"; they show the placeholder");
    }
    return std::make_unique<kav::controllers::TMCtrlPlaceholder>(controllerEnv_);
}

// Takes play apart in a fixed order: the banner, the timers that would step the playback, the
// frame pass's references, the playback itself and last the background layer. Pointers are tested
// before use, so it can also run when playback was not made or is already gone.
void TPlayD3DRender::FreePlayback() {
    if (bnotifi_ || play_.notification) StopBanner();
    if (timerPlay_) timerPlay_->Stop();
    if (timerProject_) timerProject_->Stop();
    {
        // The frame pass lets go of the controllers before playback stops them.
        auto lock = LockFrame();
        play_.bstartplay = false;
        play_.FCommPlayCtrlList.clear();
        play_.playelements.clear();
    }
    playback_.reset();
    timerPlay_.reset();
    timerProject_.reset();
    std::shared_ptr<kav::layers::TVD3D_FrameBmpBackground> background;
    {
        auto lock = LockFrame();
        play_.FCommPlayCtrlList.clear();
        play_.playelements.clear();
        play_.gplaybmpbackground.reset();
        // Both references to the layer are dropped under the lock, and the layer is stopped after
        // it: the frame pass can no longer reach it and is not held up while it shuts down.
        background = std::move(D3D_bmpBackground_);
    }
    if (background) {
        background->stop();
        background->Destory();
    }
}

// The common path for commands and timer ticks; without a playback it does nothing. Settings go in
// before the step so that the step already works with the current values, and the state is
// published after it so that the frame pass sees its result. A direct call on playback_ would skip
// these and leave the timers as they were.
template <typename F>
void TPlayD3DRender::RunPlayback(F&& f) {
    if (!playback_) return;
    playback_->UpdateSettings(env_.settings.proOneRewind, backGroundMusic_);
    f(*playback_);
    PublishPlayState();
    FollowTimers();
}

// Copies what the frame pass needs out of the playback, so that drawing works on its own snapshot
// and not on the playback's live tables. The copy is built before the gate is entered, which keeps
// the time the frame pass is held off short.
void TPlayD3DRender::PublishPlayState() {
    if (!playback_) return;
    const playback::ProgramPlayback& pb = *playback_;
    std::vector<tagplayelements> table;
    table.reserve(pb.playelements().size());
    for (const playback::tagplayelements& r : pb.playelements()) {
        table.push_back({r.playindex, r.sameindex, r.pleft, r.ptop, r.pwidth, r.pheight, r.pshowstyle,
                         r.piscopy, r.pcopybk, r.pcopybkcolor});
    }
    auto controllers = pb.Controllers();
    PlayFrameState next;
    next.playelements = std::move(table);
    next.FCommPlayCtrlList = std::move(controllers);
    next.bstartplay = pb.bstartplay.load();
    next.bavailplay = pb.bavailplay;
    next.gshowfreepro = pb.gshowfreepro;
    next.bspotplay = pb.bspotplay;
    next.bchangepro = pb.bchangepro ? 1 : 0;
    auto lock = frameGate_.Enter();
    // The playback only says whether a background is wanted; the layer itself belongs to the
    // renderer. A layer that MakeProgramBackground has prepared is therefore not handed to the
    // frame pass until the playback asks for it.
    next.gplaybmpbackground = pb.gplaybmpbackground ? D3D_bmpBackground_ : nullptr;
    // Published at every playback step; the frame is composed anew only when something changed.
    if (PublishedPartDiffers(play_, next)) passes_.MarkChanged();
    // The banner and the null-program picture are not published here: they stay.
    next.notification = std::move(play_.notification);
    next.bnotifi = play_.bnotifi;
    next.g_nullpro_Texture = std::move(play_.g_nullpro_Texture);
    play_ = std::move(next);
}

// The timers are used without a test of their own: MakePlayback creates them together with the
// playback, and FreePlayback destroys the playback before them. Keep that order, or this needs its
// own checks.
void TPlayD3DRender::FollowTimers() {
    if (!playback_) return;
    timerPlay_->Follow(playback_->Timer_Play);
    timerProject_->Follow(playback_->Timer_Project);
}

// Blocks the caller for the given time but keeps the event loop turning, so windows still react.
// Handlers run inside the wait and may change the renderer's state, so callers must not rely on
// what they read before it. The wait can last longer than asked when a handler is slow, and a wait
// of zero handles no events.
void TPlayD3DRender::waitpumping(std::chrono::milliseconds ms) {
    const auto end = clock_.Steady() + ms;
    while (clock_.Steady() < end) {
        QCoreApplication::processEvents();
        clock_.SleepFor(std::chrono::milliseconds(1));
    }
}

void TPlayD3DRender::ConvertPlayFiles() {
    if (env_.playStart.convertPlayFiles) {
        env_.playStart.convertPlayFiles();
    } else {
        kav::render::Convert_playfile(fPlayBillList_);
    }
}

// ---------------------------------------------------------------- the operations

void TPlayD3DRender::playinit() {
    placement_.PlaceForPlay();
    fplaymode_ = static_cast<int32_t>(PlayMode::Starting);
    if (env_.playStart.stopEditPreviews) env_.playStart.stopEditPreviews();
    createspltscreen();
}

void TPlayD3DRender::playstart() {
    RunPlayback([this](playback::ProgramPlayback& pb) {
        // A paused program keeps its last frame on the screen; only a start that is not out of a
        // pause forgets it.
        if (!pb.bpauseplay) {
            // A new start shows no frame of an earlier program.
            auto lock = LockFrame();
            passes_.ForgetProgramFrame();
        }
        // The lock has already been released here, because the callbacks given in MakePlayback
        // take it themselves.
        pb.playstart();
    });
}

void TPlayD3DRender::playstart_memu() {
    RunPlayback([](playback::ProgramPlayback& pb) { pb.playstart_memu(); });
}

void TPlayD3DRender::playstart_memu_select(int32_t proid) {
    RunPlayback([proid](playback::ProgramPlayback& pb) { pb.playstart_memu_select(proid); });
}

void TPlayD3DRender::playpause() {
    RunPlayback([](playback::ProgramPlayback& pb) { pb.playpause(); });
}

void TPlayD3DRender::playselectpause() {
    RunPlayback([](playback::ProgramPlayback& pb) { pb.playselectpause(); });
}

void TPlayD3DRender::playnextmusic() {
    RunPlayback([](playback::ProgramPlayback& pb) { pb.playnextmusic(); });
}

void TPlayD3DRender::onprogramchange(int32_t code, int32_t program) {
    RunPlayback([code, program](playback::ProgramPlayback& pb) { pb.onprogramchange(code, program); });
}

void TPlayD3DRender::playlistmenuclick(size_t item) {
    RunPlayback([item](playback::ProgramPlayback& pb) { pb.playlistmenuclick(item); });
}

// Leaves play and returns to editing. The operation flag is up from the first line to the last,
// and the mode passes through Stopping to Edit, which is set only after the playback has stopped
// and its state is published.
void TPlayD3DRender::playstop() {
    set_foperation(true);
    fplaymode_ = static_cast<int32_t>(PlayMode::Stopping);
    // The play window comes back in place of split screens.
    THostForm* form = placement_.HostForm();
    // The close command comes first in the condition so that it is sent even without a host form.
    // The form is shown again only when the command succeeded.
    if (ControlOutput(kav::output::FrameOutputId::Split, kav::output::OutputCommand::Close) &&
        form != nullptr)
        form->ShowForm();
    resetplaywindow();
    RunPlayback([](playback::ProgramPlayback& pb) { pb.playstop(); });
    selection_.fnowselectlevel = 0;
    fplaymode_ = static_cast<int32_t>(PlayMode::Edit);
    set_foperation(false);
}

// Marks play as ended before the actual stop: the start flag falls, this screen's stop flag goes
// up, and publishing lets the frame pass know at once. Only then does playstop do the slower work.
void TPlayD3DRender::playstop_memu() {
    if (playback_) playback_->bstartplay = false;
    stopFlags_->Set(ftagid_, true);
    PublishPlayState();
    playstop();
}

bool TPlayD3DRender::hasspotpro() const {
    return kav::render::hasspotpro(fPlayBillList_);
}

bool TPlayD3DRender::hasnullpro() const {
    return kav::render::hasnullpro(fPlayBillList_);
}

int32_t TPlayD3DRender::fplaymode_style() const {
    return playback_ ? playback_->fplaymode_style : 0;
}

bool TPlayD3DRender::bpauseplay() const {
    return playback_ && playback_->bpauseplay;
}

std::vector<playback::PlayListItem> TPlayD3DRender::PlayListMenu() const {
    return playback_ ? playback_->playListMenu : std::vector<playback::PlayListItem>{};
}

void TPlayD3DRender::freeproject() {
    // The programs are what playback plays: leave play first so no controller or thread keeps one.
    if (fplaymode_ != 0) playstop_memu();
    std::vector<std::unique_ptr<kav::model::TPlayD3DBillList>> gone;
    {
        auto lock = LockFrame();
        // The list is emptied and the selection reset under one lock, so the frame pass sees
        // either the old programs or none. Freeing them happens afterwards, from the last to the
        // first, without holding up frames.
        gone = std::move(fPlayBillList_);
        fPlayBillList_.clear();
        selection_ = EditSelection{};
    }
    while (!gone.empty()) {
        if (gone.back()) gone.back()->freeresouce();
        gone.pop_back();
    }
    fPlayCount_ = 0;
}

void TPlayD3DRender::clearallproject() {
    if (env_.playStart.stopEditPreviews) env_.playStart.stopEditPreviews();
    freeproject();
}

void TPlayD3DRender::restoreplaywindow() {
    placement_.PlaceForEdit();
}

// ---------------------------------------------------------------- the notification banner

std::atomic<int32_t>& gnotifistopcount() {
    // One counter for the whole process, shared by the renderers; the local static is initialised
    // once even when several threads call first.
    static std::atomic<int32_t> count{0};
    return count;
}

// Starts a new banner and puts it in place of the one showing. Without a banner maker, or when it
// returns null, the present banner stays untouched.
void TPlayD3DRender::playnotifi_info() {
    if (!env_.createBanner) return;
    std::shared_ptr<kav::controllers::TAreaController> banner =
        env_.createBanner(PlayWindowProcHandle(), device_.device());
    if (!banner) return;
    kav::controllers::ControllerIdentity identity = banner->Identity();
    identity.Formid = ftagid_;
    banner->SetIdentity(identity);
    // The identity is set before this call, and the banner is playing before the frame pass gets
    // it.
    banner->play();
    std::shared_ptr<kav::controllers::TAreaController> previous;
    {
        auto lock = LockFrame();
        previous = std::exchange(play_.notification, banner);
        play_.bnotifi = true;
    }
    bnotifi_ = true;
    // A banner that was still showing is replaced, not left running.
    if (previous) previous->Stop_new();
}

void TPlayD3DRender::StopBanner() {
    bnotifi_ = false;
    std::shared_ptr<kav::controllers::TAreaController> banner;
    {
        // The frame pass lets go of the banner before it is stopped.
        auto lock = LockFrame();
        play_.bnotifi = false;
        banner = std::move(play_.notification);
    }
    if (banner) banner->Stop_new();
}

// Counts the request even when no banner was showing. FreePlayback calls StopBanner directly, so
// taking a renderer down does not raise the count.
void TPlayD3DRender::stopnotifi_info() {
    StopBanner();
    ++gnotifistopcount();
}

// ---------------------------------------------------------------- pictures of play

void TPlayD3DRender::makenullproimage() {
    if (!env_.settings.nullprobk || !device_.device()) return;
    makenullproquad();
    const std::string file = env_.settings.nullprobkfile;
    const QByteArray png =
        playback::picturetopngstream(file, std::string(), geometry_.height, geometry_.width, 0);
    std::shared_ptr<kav::d3d::Texture> texture;
    const auto* bytes = reinterpret_cast<const uint8_t*>(png.constData());
    if (kav::d3d::Failed(kav::d3d::CreateTextureFromFileInMemoryEx(
            *device_.device(), std::span(bytes, static_cast<size_t>(png.size())), geometry_.width,
            geometry_.height, 0, kav::d3d::Format::Unknown, kav::d3d::Pool::Managed,
            kav::d3d::TextureFilter::None, 0, nullptr, texture))) {
        // A picture that cannot be loaded leaves a null texture, which then replaces the earlier
        // one.
        texture.reset();
    }
    // Reading and decoding are done by now; the lock covers only the exchange of the pointer.
    auto lock = LockFrame();
    play_.g_nullpro_Texture = std::move(texture);
}

void TPlayD3DRender::MakeProgramBackground(const kav::model::TPlayD3DBillList& program) {
    if (!device_.device()) return;
    kav::layers::sbkBmpStreamInfo geometry{device_.device(), 0, 0,     geometry_.width,
                                           geometry_.height, 0, 100.0f};
    const kav::layers::sbkbmpfileinfo info = kav::controllers::BackgroundFileInfo(program);
    // The frame pass may be drawing the layer: it is rebuilt while the pass is held off.
    auto lock = LockFrame();
    // The layer is created on first use, with the screen's size at that time, and then reused: a
    // later program only gives it new file information. After FreePlayback has dropped it, the
    // next program creates a new one.
    if (!D3D_bmpBackground_) {
        D3D_bmpBackground_ = std::make_shared<kav::layers::TVD3D_FrameBmpBackground>();
        D3D_bmpBackground_->Create(geometry);
    }
    D3D_bmpBackground_->Initialize();
    D3D_bmpBackground_->initbkfileinfro(info);
    D3D_bmpBackground_->Convertbackgroundfile();
}

}  // namespace kav::render
