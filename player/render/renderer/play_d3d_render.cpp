#include "player/render/renderer/play_d3d_render.h"

#include <future>
#include <stdexcept>

#include <spdlog/spdlog.h>
#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>

#include "platform/d3d/software_device.h"
#include "platform/win/gettext.h"
#include "player/foundation/logging/configure_logging.h"
#include "player/layers/background/background_layer.h"
#include "player/layers/core/quad.h"
#include "player/model/core/play_page.h"
#include "player/render/messages/host_form_keys.h"
#include "player/render/messages/render_messages.h"
#include "player/render/playback/program_playback.h"
#include "player/render/renderer/area_fit.h"
#include "player/render/renderer/frame_readback.h"
#include "player/render/renderer/monitor_screen.h"
#include "player/render/renderer/play_window.h"
#include "player/render/renderer/render_output.h"
#include "player/render/renderer/split_screen.h"

namespace kav::render {

using namespace kav::d3d;

namespace {

constexpr uint32_t kOpaqueBlack = 0xFF000000u;

std::atomic<int32_t>& NextRendererNumber() {
    static std::atomic<int32_t> next{1};
    return next;
}

// Runs `f` in the GUI thread and waits for it (a direct call when already there).
void RunInGuiThread(const std::function<void()>& f) {
    QCoreApplication* app = QCoreApplication::instance();
    if (app == nullptr || QThread::currentThread() == app->thread()) {
        f();
        return;
    }
    QMetaObject::invokeMethod(app, f, Qt::BlockingQueuedConnection);
}

}  // namespace

// The play-window thread: makes the play window and the device, then serves its event loop, where
// each render-event signal arrives as one queued call.
class D3DRenderTHREAD final : public QThread {
  public:
    explicit D3DRenderTHREAD(TPlayD3DRender& owner) : fhandle(owner) {}

    // Queues `f` to the thread's loop; false when the loop does not run.
    bool Post(std::function<void()> f, Qt::ConnectionType type = Qt::QueuedConnection) {
        std::lock_guard lock(contextMutex_);
        if (context_ == nullptr) return false;
        return QMetaObject::invokeMethod(context_, std::move(f), type);
    }
    bool IsCurrent() const { return QThread::currentThread() == this; }

    std::atomic<bool> f_over{false};

  protected:
    void run() override {
        QObject context;
        {
            std::lock_guard lock(contextMutex_);
            context_ = &context;
        }
        if (fhandle.StartPlayWindow()) exec();
        {
            std::lock_guard lock(contextMutex_);
            context_ = nullptr;
        }
        // Calls queued after the loop ended are dropped (their waiters are released).
        QCoreApplication::removePostedEvents(&context);
        fhandle.FinishPlayWindow();
        f_over = true;
    }

  private:
    TPlayD3DRender& fhandle;
    std::mutex contextMutex_;
    QObject* context_ = nullptr;
};

TPlayD3DRender::TPlayD3DRender(const RendererCreateArgs& args, RendererEnvironment env)
    : env_(std::move(env)),
      clock_(env_.clock != nullptr ? *env_.clock : kav::win::SystemClock()),
      logger_(env_.logger != nullptr ? env_.logger : kav::foundation::ProgramLogger()) {
    FWinHandle_ = std::make_unique<kav::win::MessageWindow>();
    ftagid_ = args.id;
    frotate_ = args.rotate;
    Fmainhandle_ = args.mainhandle;
    fwindowtitile_ = args.ledname;
    FLeft_ = args.showrect.left;
    FTop_ = args.showrect.top;
    FWidth_ = args.showrect.width();
    FHeight_ = args.showrect.height();
    fshowrect_ = QRect(args.showrect.left, args.showrect.top, args.showrect.width(), args.showrect.height());
    InstallMessages();

    if (env_.createHostForm) {
        g_frmscrollbar_ = env_.createHostForm();
        if (g_frmscrollbar_) {
            g_frmscrollbar_->HideForm();
            g_frmscrollbar_->SetBounds(FLeft_, FTop_, FWidth_, FHeight_);
            g_frmscrollbar_->SetKeyTarget(FWinHandle());
        }
    }

    QEventLoop wait;
    D3D_Thread_ = std::make_unique<D3DRenderTHREAD>(*this);
    QObject::connect(D3D_Thread_.get(), &QThread::finished, &wait, &QEventLoop::quit);
    createWait_ = &wait;
    D3D_Thread_->start();
    while (!g_createok_ && !g_createfailed_)
        wait.exec();
    createWait_ = nullptr;
    QObject::disconnect(D3D_Thread_.get(), nullptr, &wait, nullptr);
    if (!g_createok_) {
        D3D_Thread_->wait();
        D3D_Thread_.reset();
        if (Fd3dWindow_ != nullptr) delete Fd3dWindow_;
        Fd3dWindow_ = nullptr;
        throw std::runtime_error("the play window's device could not be created");
    }
    MakePlayback();
}

TPlayD3DRender::~TPlayD3DRender() {
    // Playback first: its controllers stop while the device and the play-window thread still run.
    FreePlayback();
    fmanulstop_ = true;
    if (D3D_Thread_) {
        FreeMonitor();
        freespltscreen();
        // Wakes the thread as the next render event would.
        D3D_Thread_->quit();
        D3D_Thread_->wait();
        D3D_Thread_.reset();
    }
    freeledbadborder();
    // The play window first: a host form that embeds it only watches it.
    delete Fd3dWindow_;
    Fd3dWindow_ = nullptr;
    g_frmscrollbar_.reset();
    FWinHandle_.reset();
}

kav::win::WindowHandle TPlayD3DRender::FWinHandle() const {
    return FWinHandle_ ? FWinHandle_->handle() : 0;
}

kav::win::WindowHandle TPlayD3DRender::PlayWindowProcHandle() const {
    return playWndProc_ ? playWndProc_->handle() : 0;
}

void TPlayD3DRender::InstallMessages() {
    RendererCommands commands = commands_;
    commands.onrendercreated = [this] { onrendercreated(); };
    commands.capturebmp = [this] { capturebmp(); };
    commands.onprogramchange = [this](kav::win::WParam code, kav::win::LParam program) {
        onprogramchange(static_cast<int32_t>(code), static_cast<int32_t>(program));
    };
    commands.playstop = [this] { playstop(); };
    commands.playstart_memu = [this] { playstart_memu(); };
    commands.playstop_memu = [this] { playstop_memu(); };
    commands.playnextmusic = [this] { playnextmusic(); };
    if (!commands.Convert_playfile) commands.Convert_playfile = [this] { ConvertPlayFiles(); };
    InstallRendererMessages(*FWinHandle_, std::move(commands), [this] { return bcreate_.load(); });

    // The play window's own messages, handled on the main thread like the commands; made once, so
    // that a banner keeps the handle it was given.
    if (playWndProc_) return;
    playWndProc_ = std::make_unique<kav::win::MessageWindow>();
    playWndProc_->Bind(kMsgPlayWindowChangeProgram, [this](kav::win::WParam, kav::win::LParam) {
        if (playback_) playback_->bchangepro = true;
        auto lock = LockFrame();
        play_.bchangepro = 1;
        return kav::win::LResult{0};
    });
    playWndProc_->Bind(kMsgPlayWindowNotificationDone, [this](kav::win::WParam, kav::win::LParam) {
        stopnotifi_info();
        return kav::win::LResult{0};
    });
}

void TPlayD3DRender::SetCommands(RendererCommands commands) {
    commands_ = std::move(commands);
    InstallMessages();
}

void TPlayD3DRender::SetCanvasPainters(CanvasPainters painters) {
    auto lock = LockFrame();
    canvas_ = std::move(painters);
}

bool TPlayD3DRender::StartPlayWindow() {
    Fclasshandle_ = NextRendererNumber().fetch_add(1);
    const int width = FWidth_;
    const int height = FHeight_;
    int32_t windowId = 0;
    RunInGuiThread([&] {
        Fd3dWindow_ = new PlayWindow();
        Fd3dWindow_->setTitle(QString::fromStdString(kav::win::_("Play Window")));
        Fd3dWindow_->setGeometry(0, 0, width, height);
        windowId = static_cast<int32_t>(Fd3dWindow_->winId());
        playWindowId_ = windowId;
        if (g_frmscrollbar_) g_frmscrollbar_->SetPanelSize(width, height);
    });
    if (env_.screens != nullptr && ftagid_ >= 0 && ftagid_ < static_cast<int>(env_.screens->size())) {
        auto& entry = (*env_.screens)[static_cast<size_t>(ftagid_)];
        entry.ihandle = windowId;
        entry.iclasshandle = Fclasshandle_;
        entry.iparenthandle = 0;
    }
    if (Failed(created3ddevice())) {
        g_createfailed_ = true;
        if (createWait_ != nullptr)
            QMetaObject::invokeMethod(createWait_.load(), "quit", Qt::QueuedConnection);
        return false;
    }
    g_created3d_state_ = true;
    kav::win::SendMessage(FWinHandle(), kMsgRenderCreated);
    bcreate_ = true;
    g_createok_ = true;
    if (createWait_ != nullptr) QMetaObject::invokeMethod(createWait_.load(), "quit", Qt::QueuedConnection);
    return true;
}

void TPlayD3DRender::FinishPlayWindow() {
    auto lock = LockFrame();
    freed3ddevice();
}

HResult TPlayD3DRender::created3ddevice() {
    if (g_pd3dDevice_) return kOk;
    std::shared_ptr<Presenter> presenter;
    if (env_.output == RendererOutput::Image) {
        imageOutput_ = std::make_shared<ImagePresenter>();
        presenter = imageOutput_;
    } else {
        presenter = std::make_shared<WindowPresenter>(Fd3dWindow_);
    }
    g_D3DPresentpp_ = PresentParameters{FWidth_, FHeight_, Format::X8R8G8B8, presenter};
    PresentParameters implicit = g_D3DPresentpp_;
    implicit.presenter = nullptr;
    g_pd3dDevice_ = env_.createDevice ? env_.createDevice(implicit) : SoftwareDevice::Create(implicit);
    if (!g_pd3dDevice_) return kFail;
    if (Failed(g_pd3dDevice_->CreateAdditionalSwapChain(g_D3DPresentpp_, g_D3DSwapChain9_)) ||
        !g_D3DSwapChain9_) {
        g_pd3dDevice_.reset();
        return kFail;
    }
    g_D3DSwapChainBackBuffer_ = g_D3DSwapChain9_->GetBackBuffer();
    g_pd3dDevice_->SetRenderStates(RenderStates::Player());
    g_pd3dDevice_->CreateOffscreenPlainSurface(FWidth_, FHeight_, Format::X8R8G8B8, Pool::SystemMem,
                                               pCapgibit_Surface_);
    MakeRenderTargets();
    MakeFinalQuads();
    timerStart_ = clock_.Steady();
    lastFrame_ = timerStart_;
    return kOk;
}

HResult TPlayD3DRender::MakeRenderTargets() {
    Device& d = *g_pd3dDevice_;
    if (Failed(d.CreateTexture(FWidth_, FHeight_, kUsageRenderTarget, Format::X8R8G8B8, Pool::Default,
                               g_pBackupTex_))) {
        g_pBackupTex_.reset();
    }
    g_pBackupSur_ = g_pBackupTex_ ? g_pBackupTex_->GetSurfaceLevel() : nullptr;
    if (Failed(d.CreateTexture(FWidth_, FHeight_, kUsageRenderTarget, Format::X8R8G8B8, Pool::Default,
                               g_pRenderTex_))) {
        g_pRenderTex_.reset();
    }
    g_pRenderSur_ = g_pRenderTex_ ? g_pRenderTex_->GetSurfaceLevel() : nullptr;
    return g_pRenderTex_ ? kOk : kFail;
}

HResult TPlayD3DRender::MakeFinalQuads() {
    final_showpoint_ = calcrotatepoints(frotate_, 0, 0, FWidth_, FHeight_);
    const FinalVertices v = makefinalvertices(final_showpoint_, FWidth_, 255, FHeight_);
    g_final_image_.reset();
    g_final_normal_image_.reset();
    g_final_image_ = kav::layers::CreateQuadBuffer(*g_pd3dDevice_, v.rotated);
    if (!g_final_image_) return kFail;
    g_final_normal_image_ = kav::layers::CreateQuadBuffer(*g_pd3dDevice_, v.normal);
    return g_final_normal_image_ ? kOk : kFail;
}

void TPlayD3DRender::freed3ddevice() {
    ReleaseDeviceObjects();
    g_pd3dDevice_.reset();
    g_created3d_state_ = false;
}

void TPlayD3DRender::ReleaseDeviceObjects() {
    pCapgibit_Surface_.reset();
    g_PreviewTex_.reset();
    g_ProgramTex_.reset();
    g_pBackupTex_.reset();
    g_pBackupSur_.reset();
    g_pRenderTex_.reset();
    g_pRenderSur_.reset();
    g_final_image_.reset();
    g_final_normal_image_.reset();
    g_nullpro_image_.reset();
    g_D3DSwapChainBackBuffer_.reset();
    g_D3DSwapChain9_.reset();
    g_statsTex_.reset();
    if (d3d_ledbadborder_) d3d_ledbadborder_->ondevicelost();
}

void TPlayD3DRender::setrenderevent() {
    if (eventSet_.exchange(true)) return;  // already signalled: one frame for both
    if (!D3D_Thread_ || !D3D_Thread_->Post([this] { OnRenderEvent(); })) eventSet_ = false;
}

void TPlayD3DRender::set_foperation(bool value) {
    foperation_ = value;
    if (!value && eventSet_ && D3D_Thread_) D3D_Thread_->Post([this] { OnRenderEvent(); });
}

void TPlayD3DRender::PostQuit() {
    // Queued behind the calls already waiting, like a quit message in the thread's queue.
    if (D3D_Thread_) {
        D3D_Thread_->Post([this] {
            quitTaken_ = true;
            D3D_Thread_->quit();
        });
    }
}

namespace {

// Fulfils its promise when dropped: after the call ran, or when the call was discarded because the
// thread's loop had ended.
struct CallDone {
    std::promise<void> done;
    ~CallDone() { done.set_value(); }
};

}  // namespace

void TPlayD3DRender::RunOnPlayThread(const std::function<void()>& f) {
    if (!D3D_Thread_) return;
    if (D3D_Thread_->IsCurrent()) {
        f();
        return;
    }
    std::future<void> finished;
    {
        auto guard = std::make_shared<CallDone>();
        finished = guard->done.get_future();
        if (!D3D_Thread_->Post([guard, f] { f(); })) return;
    }
    finished.wait();
}

void TPlayD3DRender::OnRenderEvent() {
    if (quitTaken_) return;
    if (fmanulstop_) {
        D3D_Thread_->quit();
        return;
    }
    if (foperation_) return;  // the event stays signalled until the operation ends
    eventSet_ = false;
    if (g_resize_) return;
    try {
        TestDeviceAndRender();
    } catch (const std::exception&) {
        LogInfo("devicelost error .....");
    }
}

std::shared_ptr<Device> TPlayD3DRender::getd3ddevice() const {
    return g_pd3dDevice_;
}

void TPlayD3DRender::LogInfo(const std::string& text) const {
    if (logger_) logger_->info(text);
}

void TPlayD3DRender::TestDeviceAndRender() {
    auto lock = LockFrame();
    if (!g_pd3dDevice_) return;
    const HResult hr = g_pd3dDevice_->TestCooperativeLevel();
    if (hr == kOk) {
        renderframe();
    } else if (hr == kDeviceLost) {
        if (!g_devicelost_) {
            g_devicelost_ = true;
            LogInfo("devicelost start.....");
        }
    } else if (hr == kDeviceNotReset) {
        ondevicelost();
        if (Succeeded(g_pd3dDevice_->Reset(g_D3DPresentpp_))) {
            ondevicereset();
            LogInfo("devicelost reset ok .....");
            g_devicelost_ = false;
        }
    } else if (hr == kDriverInternalError) {
        LogInfo("devicelost need restart .....");
    }
}

// ---------------------------------------------------------------- start-up and the border

void TPlayD3DRender::onrendercreated() {
    makeledbadborder();
    if (commands_.onrendercreated) commands_.onrendercreated();
}

void TPlayD3DRender::makeledbadborder() {
    if (d3d_ledbadborder_ || !g_pd3dDevice_) return;
    int32_t width = env_.ledbadborderwidth ? env_.ledbadborderwidth() : 1;
    if (width == 0) width = 1;
    kav::layers::sFrameInfo info;
    info.d3dd = g_pd3dDevice_;
    info.X = 0;
    info.Y = 0;
    info.cx = FWidth_;
    info.cy = FHeight_;
    info.calpha = 255;
    info.clr = 0;
    info.border = width;
    d3d_ledbadborder_ = std::make_unique<kav::layers::TVD3D_FrameBorder>();
    d3d_ledbadborder_->Create(info);
    d3d_ledbadborder_->Initialize();
}

void TPlayD3DRender::freeledbadborder() {
    if (!d3d_ledbadborder_) return;
    d3d_ledbadborder_->Destory();
    d3d_ledbadborder_.reset();
}

// ---------------------------------------------------------------- frame passes

void TPlayD3DRender::renderframe() {
    if (!g_created3d_state_ || !g_pd3dDevice_) return;
    ++frames_;
    const int mode = fplaymode_;
    if (env_.blanked && env_.blanked()) {
        render_blank();
    } else if (!foperation_) {
        switch (mode) {
            case 0:
                render_preview();
                break;
            case 1:
                render_play();
                break;
            case 3:
                render_last();
                break;
            case 4:
                render_screen();
                break;
            default:
                break;
        }
    } else if (mode == 4) {
        render_screen();
    }
    DeliverGigabit();
}

void TPlayD3DRender::DeliverGigabit() {
    if (!env_.gigabitActive || !env_.gigabitActive()) return;
    Device& d = *g_pd3dDevice_;
    if (!pCapgibit_Surface_ && g_D3DSwapChain9_ && g_D3DSwapChainBackBuffer_) {
        if (Succeeded(d.CreateOffscreenPlainSurface(FWidth_, FHeight_, Format::X8R8G8B8, Pool::SystemMem,
                                                    pCapgibit_Surface_))) {
            d.GetRenderTargetData(*g_D3DSwapChainBackBuffer_, *pCapgibit_Surface_);
        }
    }
    if (!pCapgibit_Surface_) return;
    LockedRect locked = pCapgibit_Surface_->Lock();
    if (!locked || locked.pitch() <= 0) return;
    const size_t length = static_cast<size_t>(locked.pitch()) * pCapgibit_Surface_->height();
    std::vector<uint8_t> rgb =
        PackFrameRgb(std::span<const uint8_t>(locked.bits(), length), pCapgibit_Surface_->width(),
                     pCapgibit_Surface_->height(), locked.pitch());
    locked.Unlock();
    if (!rgb.empty() && env_.gigabitDelivery && env_.gigabitDelivery() && env_.putGigabitScreenFrame) {
        env_.putGigabitScreenFrame(ftagid_, rgb);
    }
}

void TPlayD3DRender::PresentPlayWindow() {
    if (g_D3DSwapChain9_) g_D3DSwapChain9_->Present();
}

void TPlayD3DRender::render_play() {
    try {
        if (!g_D3DSwapChainBackBuffer_) return;
        if (capturespltscreen()) {
            // The program is drawn a second time for the play window, without the monitor.
            g_pd3dDevice_->SetRenderTarget(g_D3DSwapChainBackBuffer_);
            render_play_update();
            PresentPlayWindow();
            return;
        }
        g_pd3dDevice_->SetRenderTarget(g_D3DSwapChainBackBuffer_);
        render_play_update();
        if (g_D3DSwapChain9_) {
            DrawMonitor();
            PresentPlayWindow();
        }
    } catch (const std::exception&) {
        LogInfo(std::to_string(ftagid_) + "render_play render error");
    }
}

void TPlayD3DRender::PresentPass(void (TPlayD3DRender::*update)(), const char* errorText) {
    try {
        if (!g_D3DSwapChain9_ || !g_D3DSwapChainBackBuffer_) return;
        g_pd3dDevice_->SetRenderTarget(g_D3DSwapChainBackBuffer_);
        (this->*update)();
        DrawMonitor();
        PresentPlayWindow();
    } catch (const std::exception&) {
        if (errorText != nullptr) LogInfo(std::to_string(ftagid_) + errorText);
    }
}

void TPlayD3DRender::render_preview() {
    PresentPass(&TPlayD3DRender::render_preview_update, "render_preview render error");
}

void TPlayD3DRender::render_screen() {
    PresentPass(&TPlayD3DRender::render_screen_update, "render_screen render error");
}

void TPlayD3DRender::render_blank() {
    PresentPass(&TPlayD3DRender::render_blank_update, nullptr);
}

void TPlayD3DRender::render_last() {
    try {
        if (!g_D3DSwapChainBackBuffer_) return;
        Device& d = *g_pd3dDevice_;
        d.SetRenderTarget(g_D3DSwapChainBackBuffer_);
        d.Clear({}, kOpaqueBlack);
        d.BeginScene();
        if (!g_PreviewTex_) {
            d.CreateTexture(FWidth_, FHeight_, kUsageRenderTarget, Format::A8R8G8B8, Pool::Default,
                            g_PreviewTex_);
        }
        if (g_PreviewTex_) drawfinalquad(d, g_PreviewTex_);
        DrawBanner();
        CommonTail();
        d.EndScene();
        DrawMonitor();
        PresentPlayWindow();
    } catch (const std::exception&) {
        LogInfo(std::to_string(ftagid_) + "render_last render error");
    }
}

void TPlayD3DRender::BeginOffscreen() {
    Device& d = *g_pd3dDevice_;
    d.Clear({}, kOpaqueBlack);
    d.BeginScene();
    g_pBackupSur_ = d.GetRenderTarget();
    if (g_pRenderSur_) {
        d.SetRenderTarget(g_pRenderSur_);
        d.Clear({}, kOpaqueBlack);
    }
}

void TPlayD3DRender::EndOffscreen() {
    Device& d = *g_pd3dDevice_;
    if (env_.ledbadborder && env_.ledbadborder() && d3d_ledbadborder_) d3d_ledbadborder_->Render();
    d.SetRenderTarget(g_pBackupSur_);
    g_pRenderSur_ = g_pRenderTex_ ? g_pRenderTex_->GetSurfaceLevel() : nullptr;
}

void TPlayD3DRender::CopyToTexture(std::shared_ptr<Texture>& texture) {
    Device& d = *g_pd3dDevice_;
    if (!texture) {
        d.CreateTexture(FWidth_, FHeight_, kUsageRenderTarget, Format::A8R8G8B8, Pool::Default, texture);
    }
    if (texture && g_pRenderSur_) {
        d.StretchRect(*g_pRenderSur_, nullptr, texture->surface(), nullptr, TextureFilter::Linear);
    }
}

void TPlayD3DRender::DrawBanner() {
    if (play_.bnotifi && play_.notification) play_.notification->draw2DSence(true);
}

void TPlayD3DRender::CommonTail() {
    Device& d = *g_pd3dDevice_;
    if (env_.gigabitActive && env_.gigabitActive() && g_D3DSwapChain9_ && pCapgibit_Surface_ &&
        g_D3DSwapChainBackBuffer_) {
        d.GetRenderTargetData(*g_D3DSwapChainBackBuffer_, *pCapgibit_Surface_);
    }
    const bool statistics = env_.statistics ? env_.statistics() : StatisticsFlag().load();
    if (statistics) renderstats();
}

void TPlayD3DRender::render_play_update() {
    Device& d = *g_pd3dDevice_;
    BeginOffscreen();
    if (play_.bchangepro == 1) {
        bchangepro_ok_ = true;
    } else {
        bchangepro_ok_ = false;
        if (play_.bstartplay && !play_.bavailplay) {
            if (play_.gshowfreepro && !play_.bspotplay) {
                if (env_.nullprobk && env_.nullprobk() && play_.g_nullpro_Texture) {
                    drawnullproquad(d, play_.g_nullpro_Texture);
                }
            } else {
                DrawPlayContent();
            }
        }
    }
    DrawBanner();
    EndOffscreen();
    if (play_.bstartplay) {
        CopyToTexture(g_ProgramTex_);
        drawfinalquad(d, g_pRenderTex_);
    } else if (g_ProgramTex_) {
        drawfinalquad(d, g_ProgramTex_);
    }
    CommonTail();
    d.EndScene();
}

void TPlayD3DRender::DrawPlayContent() {
    if (play_.gplaybmpbackground) play_.gplaybmpbackground->shazzam_effect();
    if (play_.FCommPlayCtrlList.empty()) return;
    const auto& list = play_.FCommPlayCtrlList;
    const auto& table = play_.playelements;
    for (const tagplayelements& e : table) {
        int32_t index = e.playindex;
        if (e.sameindex != -1) {
            if (e.sameindex < 0 || e.sameindex >= static_cast<int32_t>(table.size())) continue;
            index = table[static_cast<size_t>(e.sameindex)].playindex;
        }
        if (index < 0 || index >= static_cast<int32_t>(list.size())) continue;
        kav::controllers::TAreaController* c = list[static_cast<size_t>(index)].get();
        if (c == nullptr) continue;
        const bool own = e.sameindex == -1;
        c->DrawEntry(
            {e.pleft, e.ptop, e.pwidth, e.pheight, e.pshowstyle, e.piscopy, e.pcopybkcolor, e.pcopybk}, own);
    }
}

void TPlayD3DRender::render_preview_update() {
    Device& d = *g_pd3dDevice_;
    BeginOffscreen();
    if (canvas_.preview) canvas_.preview(d);
    d.SetRenderTarget(g_pBackupSur_);
    g_pRenderSur_ = g_pRenderTex_ ? g_pRenderTex_->GetSurfaceLevel() : nullptr;
    CopyToTexture(g_PreviewTex_);
    drawfinalquad(d, g_pRenderTex_);
    DrawBanner();
    CommonTail();
    d.EndScene();
}

void TPlayD3DRender::render_screen_update() {
    Device& d = *g_pd3dDevice_;
    d.Clear({}, kOpaqueBlack);
    d.BeginScene();
    if (canvas_.screen) canvas_.screen(d);
    DrawBanner();
    CommonTail();
    d.EndScene();
}

void TPlayD3DRender::render_blank_update() {
    Device& d = *g_pd3dDevice_;
    BeginOffscreen();
    EndOffscreen();
    if (play_.bstartplay) {
        CopyToTexture(g_ProgramTex_);
        drawfinalquad(d, g_pRenderTex_);
    } else if (g_ProgramTex_) {
        drawfinalquad(d, g_ProgramTex_);
    }
    if (env_.gigabitActive && env_.gigabitActive()) {
        if (g_D3DSwapChain9_ && pCapgibit_Surface_ && g_D3DSwapChainBackBuffer_) {
            d.GetRenderTargetData(*g_D3DSwapChainBackBuffer_, *pCapgibit_Surface_);
        }
    } else {
        pCapgibit_Surface_.reset();
    }
    d.EndScene();
}

HResult TPlayD3DRender::drawfinalquad(Device& device, const std::shared_ptr<Texture>& texture) {
    if (!texture) return kPointer;
    const auto& quad = fplaymode_ == 1 ? g_final_image_ : g_final_normal_image_;
    if (!quad) return kInvalidCall;
    return kav::layers::DrawTexturedQuad(device, quad, texture);
}

void TPlayD3DRender::makenullproquad() {
    auto lock = LockFrame();
    g_nullpro_image_.reset();
    if (!g_pd3dDevice_) return;
    const FinalVertices v =
        makefinalvertices(calcrotatepoints(0, 0, 0, FWidth_, FHeight_), FWidth_, 255, FHeight_);
    g_nullpro_image_ = kav::layers::CreateQuadBuffer(*g_pd3dDevice_, v.normal);
}

HResult TPlayD3DRender::drawnullproquad(Device& device, const std::shared_ptr<Texture>& texture) {
    if (!texture) return kPointer;
    if (!g_nullpro_image_) return kInvalidCall;
    return kav::layers::DrawTexturedQuad(device, g_nullpro_image_, texture);
}

// ---------------------------------------------------------------- device loss

void TPlayD3DRender::ondevicelost() {
    // The free-time quad is made again at the reset only when there was one.
    if (g_nullpro_image_) nullproBeforeLoss_ = true;
    ReleaseDeviceObjects();
    g_statsText_.clear();
    if (canvas_.devicelost) canvas_.devicelost();
    if (play_.bnotifi && play_.notification) play_.notification->ondevicelost();
    if (fplaymode_ == 1) playdevicelost();
}

void TPlayD3DRender::ondevicereset() {
    Device& d = *g_pd3dDevice_;
    if (Succeeded(d.CreateAdditionalSwapChain(g_D3DPresentpp_, g_D3DSwapChain9_)) && g_D3DSwapChain9_) {
        g_D3DSwapChainBackBuffer_ = g_D3DSwapChain9_->GetBackBuffer();
    }
    d.SetRenderStates(RenderStates::Player());
    MakeRenderTargets();
    MakeFinalQuads();
    if (nullproBeforeLoss_) {
        makenullproquad();
        nullproBeforeLoss_ = false;
    }
    if (d3d_ledbadborder_) d3d_ledbadborder_->ondevicereset();
    if (canvas_.devicereset) canvas_.devicereset();
    if (play_.bnotifi && play_.notification) play_.notification->ondevicereset();
    if (fplaymode_ == 1) playdevicereset();
}

namespace {

template <typename F>
void ForEachEntryController(const PlayFrameState& play, F f) {
    const auto& list = play.FCommPlayCtrlList;
    const auto& table = play.playelements;
    if (list.empty()) return;
    for (const tagplayelements& e : table) {
        int32_t index = e.playindex;
        if (e.sameindex != -1) {
            if (e.sameindex < 0 || e.sameindex >= static_cast<int32_t>(table.size())) continue;
            index = table[static_cast<size_t>(e.sameindex)].playindex;
        }
        if (index < 0 || index >= static_cast<int32_t>(list.size())) continue;
        if (auto* c = list[static_cast<size_t>(index)].get()) f(*c);
    }
}

}  // namespace

void TPlayD3DRender::playdevicelost() {
    if (play_.gplaybmpbackground) play_.gplaybmpbackground->ondevicelost();
    ForEachEntryController(play_, [](kav::controllers::TAreaController& c) { c.ondevicelost(); });
}

void TPlayD3DRender::playdevicereset() {
    if (play_.gplaybmpbackground) play_.gplaybmpbackground->ondevicereset();
    ForEachEntryController(play_, [](kav::controllers::TAreaController& c) { c.ondevicereset(); });
}

// ---------------------------------------------------------------- statistics

void TPlayD3DRender::renderstats() {
    const auto now = clock_.Steady();
    const double absolute = std::chrono::duration<double>(now - timerStart_).count();
    const double elapsed = std::chrono::duration<double>(now - lastFrame_).count();
    lastFrame_ = now;
    stats_.updatestats(absolute, elapsed);
    DrawStatsText(*g_pd3dDevice_, stats_.g_fps(), g_statsText_, g_statsTex_);
}

// ---------------------------------------------------------------- showing, size and position

void TPlayD3DRender::PlaceOnMonitor() {
    const int monitor = (env_.displayCount ? env_.displayCount() : 1) < 2
                            ? 0
                            : (env_.backgroundPlayMonitor ? env_.backgroundPlayMonitor() : 0);
    QWindow* window = g_frmscrollbar_ ? g_frmscrollbar_->FormWindow() : Fd3dWindow_;
    PlaceWindowOnMonitor(window, monitor, FLeft_, FTop_, FWidth_, FHeight_);
}

void TPlayD3DRender::show() {
    if (Fd3dWindow_ == nullptr) return;
    if (g_frmscrollbar_) {
        g_frmscrollbar_->SetCaption(fwindowtitile_);
        g_frmscrollbar_->ShowForm();
        g_frmscrollbar_->EmbedPlayWindow(Fd3dWindow_);
    }
    Fd3dWindow_->show();
    PlaceOnMonitor();
}

void TPlayD3DRender::ScreenVisible(bool hide) {
    if (fplaymode_ == 1 && gsplitactive_ && gsplitpcount_ > 0 && !gspltScreen_.empty()) {
        showspltscreen(hide);
    } else if (g_frmscrollbar_) {
        if (hide) {
            g_frmscrollbar_->HideForm();
        } else {
            g_frmscrollbar_->ShowForm();
        }
    } else if (Fd3dWindow_ != nullptr) {
        Fd3dWindow_->setVisible(!hide);
    }
}

void TPlayD3DRender::setscreenrotate() {
    auto lock = LockFrame();
    if (!g_pd3dDevice_) return;
    final_showpoint_ = calcrotatepoints(frotate_, 0, 0, FWidth_, FHeight_);
    const FinalVertices v = makefinalvertices(final_showpoint_, FWidth_, 255, FHeight_);
    g_final_image_.reset();
    g_final_image_ = kav::layers::CreateQuadBuffer(*g_pd3dDevice_, v.rotated);
}

void TPlayD3DRender::setrenderlt(int x, int y) {
    FLeft_ = x;
    FTop_ = y;
    if (g_frmscrollbar_) {
        g_frmscrollbar_->MoveTo(x, y);
    } else if (Fd3dWindow_ != nullptr) {
        Fd3dWindow_->setPosition(x, y);
    }
}

void TPlayD3DRender::rsetrendersize(int x, int y, int w, int h, bool newcreate) {
    fshowrect_ = QRect(x, y, w, h);
    if (!newcreate) {
        if (g_frmscrollbar_) {
            g_frmscrollbar_->MoveTo(x, y);
        } else if (Fd3dWindow_ != nullptr) {
            Fd3dWindow_->setPosition(x, y);
        }
        FLeft_ = x;
        FTop_ = y;
        FWidth_ = w;
        FHeight_ = h;
        return;
    }
    g_resize_ = true;
    {
        // Waits for a frame under way, then holds the play-window thread off.
        auto lock = LockFrame();
        FLeft_ = x;
        FTop_ = y;
        FWidth_ = w;
        FHeight_ = h;
        if (g_frmscrollbar_) {
            g_frmscrollbar_->HideForm();
            g_frmscrollbar_->SetBounds(x, y, w, h);
        }
        if (Fd3dWindow_ != nullptr) Fd3dWindow_->setGeometry(0, 0, w, h);
        g_D3DPresentpp_.backBufferWidth = w;
        g_D3DPresentpp_.backBufferHeight = h;
        if (g_pd3dDevice_) {
            ondevicelost();
            g_pd3dDevice_->Reset(g_D3DPresentpp_);
            ondevicereset();
        }
        kav::render::fitareastoscreen(fPlayBillList_, w, h);
        if (d3d_ledbadborder_) {
            d3d_ledbadborder_->set_cx(w);
            d3d_ledbadborder_->set_cy(h);
            d3d_ledbadborder_->Initialize();
        }
        if (Fd3dWindow_ != nullptr && g_frmscrollbar_) {
            g_frmscrollbar_->SetCaption(fwindowtitile_);
            g_frmscrollbar_->ShowForm();
            PlaceOnMonitor();
        }
        g_created3d_state_ = true;
    }
    g_resize_ = false;
}

// ---------------------------------------------------------------- outputs

void TPlayD3DRender::CreateMonitor() {
    if (g_MonitorScreen_) return;
    auto monitor = std::make_unique<TMonitorScreen>(ftagid_, fwindowtitile_, FWidth_, FHeight_, Fmainhandle_,
                                                    env_.mainWindowRect ? env_.mainWindowRect() : QRect());
    auto lock = LockFrame();
    g_MonitorScreen_ = std::move(monitor);
    g_MonitorStart_ = true;
}

void TPlayD3DRender::FreeMonitor() {
    std::unique_ptr<TMonitorScreen> monitor;
    {
        auto lock = LockFrame();
        if (!g_MonitorScreen_) return;
        monitor = std::move(g_MonitorScreen_);
        g_MonitorStart_ = false;
    }
    monitor->set_editmode(true);
    monitor.reset();
    kav::win::PostMessage(Fmainhandle_, kMsgMonitorFreed);
}

void TPlayD3DRender::DrawMonitor() {
    if (g_MonitorScreen_ && g_D3DSwapChain9_ && g_D3DSwapChainBackBuffer_) {
        std::lock_guard surfaceLock(g_D3DSwapChainBackBuffer_->mutex());
        g_MonitorScreen_->Present(*g_D3DSwapChainBackBuffer_);
    }
}

void TPlayD3DRender::capturebmp() {
    std::shared_ptr<Surface> surface;
    RunOnPlayThread([&] { surface = pCapgibit_Surface_; });
    if (surface) SaveCaptureBmp(*surface, ftagid_);
}

void TPlayD3DRender::createspltscreen() {
    bcreate_splitter_ = false;
    SplitReadyFlag() = false;
    const kav::foundation::TScreenSplitShow split =
        env_.splitSettings ? env_.splitSettings() : kav::foundation::TScreenSplitShow{};
    gsplitpcount_ = split.splitcount;
    gsplitactive_ = split.splitactive;
    if (gsplitpcount_ < 1 || !gsplitactive_) return;
    if (g_frmscrollbar_) g_frmscrollbar_->HideForm();
    int sw = FWidth_;
    int sh = FHeight_;
    if (env_.screens != nullptr && ftagid_ >= 0 && ftagid_ < static_cast<int>(env_.screens->size())) {
        sw = (*env_.screens)[static_cast<size_t>(ftagid_)].iwidth;
        sh = (*env_.screens)[static_cast<size_t>(ftagid_)].iheight;
    }
    auto toRect = [](const kav::foundation::WinRect& r) {
        return QRect(r.left, r.top, r.width(), r.height());
    };
    std::vector<std::unique_ptr<TSplitScreen>> made;
    for (int i = 0; i < gsplitpcount_ && i < static_cast<int>(split.splitarea.size()); ++i) {
        const auto& area = split.splitarea[static_cast<size_t>(i)];
        made.push_back(std::make_unique<TSplitScreen>(i, sw, sh, toRect(area.source_rect),
                                                      toRect(area.dest_rect), g_pd3dDevice_));
    }
    auto lock = LockFrame();
    gspltScreen_ = std::move(made);
    bcreate_splitter_ = true;
}

void TPlayD3DRender::freespltscreen() {
    std::vector<std::unique_ptr<TSplitScreen>> gone;
    {
        auto lock = LockFrame();
        bcreate_splitter_ = false;
        gone = std::move(gspltScreen_);
        gspltScreen_.clear();
    }
    for (auto it = gone.rbegin(); it != gone.rend(); ++it)
        (*it)->showvisible(true);
    while (!gone.empty())
        gone.pop_back();
}

void TPlayD3DRender::showspltscreen(bool vis) {
    if (!gsplitactive_ || gsplitpcount_ <= 0) return;
    for (auto& split : gspltScreen_)
        split->showvisible(vis);
}

bool TPlayD3DRender::capturespltscreen() {
    if (gspltScreen_.empty() || !gsplitactive_) return false;
    if (!SplitReadyFlag()) {
        bool all = true;
        for (const auto& split : gspltScreen_)
            all = all && split->g_createok();
        SplitReadyFlag() = all;
    }
    if (!bcreate_splitter_ || !SplitReadyFlag()) return false;
    Device& d = *g_pd3dDevice_;
    d.SetRenderTarget(g_D3DSwapChainBackBuffer_);
    render_play_update();
    for (auto& split : gspltScreen_) {
        try {
            split->Renderstart();
            d.Clear({}, kOpaqueBlack);
            d.BeginScene();
            drawfinalquad(d, play_.bstartplay ? g_pRenderTex_ : g_ProgramTex_);
            d.EndScene();
        } catch (const std::exception&) {
        }
        split->Renderend();
    }
    return true;
}

// ---------------------------------------------------------------- the list

TPlayFormList::~TPlayFormList() {
    while (FCount_ > 0)
        DeleteForm_d3d(FCount_ - 1);
}

void TPlayFormList::AddForm_d3d(std::unique_ptr<TPlayD3DRender> form) {
    std::lock_guard lock(mutex_);
    FMyformlist_.push_back(std::move(form));
    FCount_ = static_cast<int>(FMyformlist_.size());
}

TPlayD3DRender* TPlayFormList::GetForm_d3d(int index) const {
    std::lock_guard lock(mutex_);
    if (index < 0 || index >= static_cast<int>(FMyformlist_.size())) return nullptr;
    return FMyformlist_[static_cast<size_t>(index)].get();
}

void TPlayFormList::DeleteForm_d3d(int index) {
    std::unique_ptr<TPlayD3DRender> form;
    {
        std::lock_guard lock(mutex_);
        if (index < 0 || index >= static_cast<int>(FMyformlist_.size())) return;
        form = std::move(FMyformlist_[static_cast<size_t>(index)]);
        FMyformlist_.erase(FMyformlist_.begin() + index);
        FCount_ = static_cast<int>(FMyformlist_.size());
    }
    form.reset();
}

void TPlayFormList::ForEachForm(const std::function<void(TPlayD3DRender&)>& f) const {
    std::lock_guard lock(mutex_);
    for (const auto& form : FMyformlist_) {
        if (form) f(*form);
    }
}

}  // namespace kav::render
