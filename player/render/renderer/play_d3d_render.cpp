/*
 * Runs one play window on a thread of its own: the thread makes the device, then draws a frame for
 * each render event it takes, while commands, size changes and outputs are handled from outside
 * it. What both sides use, such as the play state, the canvas painters and the device, is guarded
 * by the frame lock. A render event leads to a device test, then either to the frame passes or to
 * the recovery of a lost device. Construction waits until the thread reports that the device was
 * made or failed, and destruction ends playback before the thread. A list at the end owns the
 * renderers and hands them out by index.
 */
#include "player/render/renderer/play_d3d_render.h"
#include "player/foundation/messages/main_window_messages.h"
#include "player/foundation/messages/play_window_messages.h"

#include <future>
#include <stdexcept>

#include <spdlog/spdlog.h>
#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>

#include "platform/win/gettext.h"
#include "player/foundation/logging/configure_logging.h"
#include "player/layers/background/background_layer.h"
#include "player/model/core/play_page.h"
#include "player/output/registry/frame_sinks.h"
#include "player/output/window/play_window.h"
#include "player/render/messages/render_messages.h"
#include "player/render/playback/program_playback.h"
#include "player/render/renderer/area_fit.h"

namespace kav::render {

using namespace kav::d3d;

namespace {

std::atomic<int32_t>& NextRendererNumber() {
    static std::atomic<int32_t> next{1};
    return next;
}

// Runs `f` in the GUI thread and waits for it (a direct call when already there).
void RunInGuiThread(const std::function<void()>& f) {
    QCoreApplication* app = QCoreApplication::instance();
    // A blocking queued call from the GUI thread to itself would wait for an event only that
    // thread can serve, so there `f` is called directly. The same is done when no application
    // object exists.
    if (app == nullptr || QThread::currentThread() == app->thread()) {
        f();
        return;
    }
    // The flag hands what `f` did back to this thread also where a thread sanitizer looks (the blocking
    // call itself it does not see).
    std::atomic<bool> done{false};
    QMetaObject::invokeMethod(
        app,
        [&] {
            f();
            done.store(true, std::memory_order_release);
        },
        Qt::BlockingQueuedConnection);
    (void)done.load(std::memory_order_acquire);
}

}  // namespace

// The play-window thread: makes the play window and the device, then serves its event loop, where
// each render-event signal arrives as one queued call.
class D3DRenderTHREAD final : public QThread {
  public:
    explicit D3DRenderTHREAD(TPlayD3DRender& owner) : fhandle(owner) {}

    // Queues `f` to the thread's loop; false when the loop does not run.
    bool Post(std::function<void()> f, Qt::ConnectionType type = Qt::QueuedConnection) {
        // The mutex stays held through the invoke. run() needs it to clear context_ before its
        // local object is destroyed, so the pointer cannot go stale between the check and the
        // call.
        std::lock_guard lock(contextMutex_);
        if (context_ == nullptr) return false;
        return QMetaObject::invokeMethod(context_, std::move(f), type);
    }
    bool IsCurrent() const { return QThread::currentThread() == this; }

    std::atomic<bool> f_over{false};

  protected:
    void run() override {
        // Made inside run() so that it belongs to this thread; calls queued to it are then served
        // by this thread's loop. Those queued before exec() starts wait for it.
        QObject context;
        {
            std::lock_guard lock(contextMutex_);
            context_ = &context;
        }
        // A failed start skips the loop but takes the same way out below, so FinishPlayWindow runs
        // in both cases.
        if (fhandle.StartPlayWindow()) exec();
        {
            std::lock_guard lock(contextMutex_);
            context_ = nullptr;
        }
        // Calls queued after the loop ended are dropped (their waiters are released).
        QCoreApplication::removePostedEvents(&context);
        // Comes after context_ is cleared, when no further call can be queued, and frees the
        // device on the thread that made it.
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
      logger_(env_.logger != nullptr ? env_.logger : kav::foundation::ProgramLogger()),
      Fmainhandle_(args.mainhandle),
      fwindowtitile_(args.ledname),
      ftagid_(args.id),
      placement_(env_, geometry_, args.ledname),
      sinks_(kav::output::MakeFrameSinks({args.id, env_.gigabit, env_.split.read})),
      passes_(FrameSources{env_, clock_, device_, sinks_, play_, canvas_, d3d_ledbadborder_, args.id,
                           [this](const std::string& text) { LogInfo(text); }}) {
    FWinHandle_ = std::make_unique<kav::win::MessageWindow>();
    geometry_.rotate = args.rotate;
    geometry_.left = args.showrect.left;
    geometry_.top = args.showrect.top;
    geometry_.width = args.showrect.width();
    geometry_.height = args.showrect.height();
    fshowrect_ = QRect(args.showrect.left, args.showrect.top, args.showrect.width(), args.showrect.height());
    // Has to come before the thread starts, because StartPlayWindow sends kMsgRenderCreated to
    // this window as soon as the device exists.
    InstallMessages();
    placement_.MakeHostForm(FWinHandle());

    QEventLoop wait;
    D3D_Thread_ = std::make_unique<D3DRenderTHREAD>(*this);
    QObject::connect(D3D_Thread_.get(), &QThread::finished, &wait, &QEventLoop::quit);
    createWait_ = &wait;
    D3D_Thread_->start();
    // The flags decide, not the loop's return, so an early wake-up only goes round again. Running
    // an event loop instead of blocking matters when this is the GUI thread: the new thread stops
    // in RunInGuiThread until its call is served here.
    while (!g_createok_ && !g_createfailed_)
        wait.exec();
    createWait_ = nullptr;
    QObject::disconnect(D3D_Thread_.get(), nullptr, &wait, nullptr);
    // The destructor does not run for an object whose constructor throws, so the thread and the
    // host form are ended here by hand.
    if (!g_createok_) {
        D3D_Thread_->wait();
        D3D_Thread_.reset();
        placement_.Close();
        throw std::runtime_error("the play window's device could not be created");
    }
    MakePlayback();
}

TPlayD3DRender::~TPlayD3DRender() {
    // Playback first: its controllers stop while the device and the play-window thread still run.
    FreePlayback();
    // A render event that is still served from now on quits the loop instead of drawing.
    fmanulstop_ = true;
    if (D3D_Thread_) {
        FreeMonitor();
        freespltscreen();
        // Wakes the thread as the next render event would.
        D3D_Thread_->quit();
        D3D_Thread_->wait();
        // The thread's last store, read after the wait: all it did is seen here also by a thread
        // sanitizer, to which the wait itself is invisible.
        (void)D3D_Thread_->f_over.load(std::memory_order_acquire);
        D3D_Thread_.reset();
    }
    // The passes read the border through a reference, so it is freed only after the drawing thread
    // has ended. That is also why freeledbadborder can do without the frame lock here.
    freeledbadborder();
    placement_.Close();
    FWinHandle_.reset();
}

kav::win::WindowHandle TPlayD3DRender::FWinHandle() const {
    return FWinHandle_ ? FWinHandle_->handle() : 0;
}

kav::win::WindowHandle TPlayD3DRender::PlayWindowProcHandle() const {
    return playWndProc_ ? playWndProc_->handle() : 0;
}

void TPlayD3DRender::InstallMessages() {
    // Works on a copy, so commands_ keeps the caller's handlers and onrendercreated() can still
    // call the caller's own after making the border. The handlers set below replace the caller's,
    // except Convert_playfile, which is filled in only when the caller gave none.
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
    playWndProc_->Bind(kav::foundation::kMsgPlayWindowChangeProgram,
                       [this](kav::win::WParam, kav::win::LParam) {
                           if (playback_) playback_->bchangepro = true;
                           // LockFrame also marks the play frame as changed, so the next frame is
                           // composed and the program change is not held back by a still frame.
                           auto lock = LockFrame();
                           play_.bchangepro = 1;
                           return kav::win::LResult{0};
                       });
    playWndProc_->Bind(kav::foundation::kMsgPlayWindowNotificationDone,
                       [this](kav::win::WParam, kav::win::LParam) {
                           stopnotifi_info();
                           return kav::win::LResult{0};
                       });
}

void TPlayD3DRender::SetCommands(RendererCommands commands) {
    // Stored first, because InstallMessages builds the new set from commands_. The play window's
    // own messages are not bound again.
    commands_ = std::move(commands);
    InstallMessages();
}

// Whoever takes this lock may alter what a frame shows, so taking it forces the next play frame to
// be composed; otherwise the old one could be shown again. The mark is itself guarded by the lock
// and therefore follows Enter. The caller must keep the returned hold for as long as it works on
// the state.
FrameGate::Hold TPlayD3DRender::LockFrame() {
    FrameGate::Hold hold = frameGate_.Enter();
    passes_.MarkChanged();
    return hold;
}

// The reference is only good while the caller keeps its hold on the frame lock; it must not be
// stored beyond that.
PlayFrameState& TPlayD3DRender::PlayState() {
    if (!frameGate_.HeldHere())
        throw std::logic_error("the play state is read or written without the frame lock");
    return play_;
}

void TPlayD3DRender::SetCanvasPainters(CanvasPainters painters) {
    auto lock = LockFrame();
    canvas_ = std::move(painters);
}

// Runs on the play-window thread. The window is made in the GUI thread, but the device is made
// here, and the window must come first because the window presenter is built on it. False means
// that the thread must not enter its loop.
bool TPlayD3DRender::StartPlayWindow() {
    Fclasshandle_ = NextRendererNumber().fetch_add(1);
    int32_t windowId = 0;
    RunInGuiThread([&] {
        windowId = placement_.MakePlayWindow(kav::win::_("Play Window"));
        playWindowId_ = windowId;
    });
    // A renderer whose tag lies outside the screen list runs without an entry there.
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
    // Set before the quit is queued, so the constructor finds it when its loop wakes. In the other
    // order it could see neither flag, go back to waiting and have nothing left to wake it, since
    // the thread runs on after a successful start.
    g_createok_ = true;
    if (createWait_ != nullptr) QMetaObject::invokeMethod(createWait_.load(), "quit", Qt::QueuedConnection);
    return true;
}

void TPlayD3DRender::FinishPlayWindow() {
    auto lock = LockFrame();
    freed3ddevice();
}

HResult TPlayD3DRender::created3ddevice() {
    // A second call keeps the existing device and its presenter.
    if (device_.device()) return kOk;
    std::shared_ptr<Presenter> presenter;
    if (env_.output == RendererOutput::Image) {
        imageOutput_ = std::make_shared<ImagePresenter>();
        presenter = imageOutput_;
    } else {
        presenter = std::make_shared<kav::output::WindowPresenter>(placement_.Window());
    }
    if (Failed(device_.Create(env_.createDevice, std::move(presenter)))) return kFail;
    passes_.StartClock();
    return kOk;
}

void TPlayD3DRender::freed3ddevice() {
    // What was made on the device is released before the device itself goes.
    ReleaseDeviceObjects();
    device_.Free();
    g_created3d_state_ = false;
}

void TPlayD3DRender::ReleaseDeviceObjects() {
    passes_.ReleaseDeviceObjects();
    device_.ReleaseObjects();
    // The border only lets go of its device objects here and is kept, so that ondevicereset can
    // bring it back.
    if (d3d_ledbadborder_) d3d_ledbadborder_->ondevicelost();
}

void TPlayD3DRender::setrenderevent() {
    if (eventSet_.exchange(true)) return;  // already signalled: one frame for both
    // When nothing could be queued the flag is taken back. Left set, it would make each later call
    // return at once and no frame would be asked for again.
    if (!D3D_Thread_ || !D3D_Thread_->Post([this] { OnRenderEvent(); })) eventSet_ = false;
}

void TPlayD3DRender::set_foperation(bool value) {
    foperation_ = value;
    // During an operation OnRenderEvent returns with eventSet_ still set, so setrenderevent queues
    // nothing more. The call that was held back has to be queued here, or drawing would not
    // resume.
    if (!value && eventSet_ && D3D_Thread_) D3D_Thread_->Post([this] { OnRenderEvent(); });
}

void TPlayD3DRender::PostQuit() {
    // Queued behind the calls already waiting, like a quit message in the thread's queue.
    if (D3D_Thread_) {
        D3D_Thread_->Post([this] {
            // Keeps a render call that is still served after this one from drawing.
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
    // Waiting for a call queued to the own loop would never end, so on the play-window thread `f`
    // runs directly.
    if (D3D_Thread_->IsCurrent()) {
        f();
        return;
    }
    std::future<void> finished;
    {
        // The block drops this thread's share of the guard before the wait, leaving the queued
        // call as the last owner. If the share were kept, a finished or discarded call would not
        // destroy the guard, the promise would stay open and the wait would hang.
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
    // Cleared before the frame is drawn, so a signal that arrives during drawing queues another
    // frame and is not lost.
    eventSet_ = false;
    // Unlike during an operation, the signal is used up here without a frame; drawing goes on with
    // the next one after the resize.
    if (g_resize_) return;
    try {
        TestDeviceAndRender();
    } catch (const std::exception&) {
        LogInfo("devicelost error .....");
    }
}

std::shared_ptr<Device> TPlayD3DRender::getd3ddevice() const {
    return device_.device();
}

void TPlayD3DRender::LogInfo(const std::string& text) const {
    if (logger_) logger_->info(text);
}

void TPlayD3DRender::TestDeviceAndRender() {
    // Taken without LockFrame: a frame of its own changes nothing the next frame shows.
    auto lock = frameGate_.Enter();
    const std::shared_ptr<Device> device = device_.device();
    if (!device) return;
    const HResult hr = device->TestCooperativeLevel();
    if (hr == kOk) {
        renderframe();
    } else if (hr == kDeviceLost) {
        // This runs at each render event, so the flag keeps the log to one line per loss.
        if (!g_devicelost_) {
            g_devicelost_ = true;
            LogInfo("devicelost start.....");
        }
    } else if (hr == kDeviceNotReset) {
        // Direct3D 9 refuses a reset while default-pool resources are alive, so the objects are
        // released first and restored only after success. When the reset fails, g_devicelost_ is
        // left as it is and the next render event tries again.
        ondevicelost();
        if (Succeeded(device_.Reset())) {
            ondevicereset();
            LogInfo("devicelost reset ok .....");
            g_devicelost_ = false;
        }
    } else if (hr == kDriverInternalError) {
        LogInfo("devicelost need restart .....");
    }
}

void TPlayD3DRender::UpdateSettings(const RendererSettings& settings) {
    // Equal settings return before LockFrame, which would make the next play frame be composed for
    // nothing.
    if (settings == env_.settings) return;
    auto lock = LockFrame();
    env_.settings = settings;
}

// ---------------------------------------------------------------- start-up and the border

void TPlayD3DRender::onrendercreated() {
    makeledbadborder();
    if (commands_.onrendercreated) commands_.onrendercreated();
}

void TPlayD3DRender::makeledbadborder() {
    auto lock = LockFrame();
    // Makes the border once; without a device nothing is made, and a later call can still do it.
    if (d3d_ledbadborder_ || !device_.device()) return;
    int32_t width = env_.settings.ledbadborderwidth;
    if (width == 0) width = 1;
    kav::layers::sFrameInfo info;
    info.d3dd = device_.device();
    info.X = 0;
    info.Y = 0;
    info.cx = geometry_.width;
    info.cy = geometry_.height;
    info.calpha = 255;
    info.clr = 0;
    info.border = width;
    // Built in a local and stored only when ready, so a failure part-way leaves the member empty.
    auto border = std::make_unique<kav::layers::TVD3D_FrameBorder>();
    border->Create(info);
    border->Initialize();
    d3d_ledbadborder_ = std::move(border);
}

void TPlayD3DRender::freeledbadborder() {
    if (!d3d_ledbadborder_) return;
    d3d_ledbadborder_->Destory();
    d3d_ledbadborder_.reset();
}

// ---------------------------------------------------------------- frame passes

void TPlayD3DRender::renderframe() {
    // The caller already holds the frame lock, which the passes need.
    if (!g_created3d_state_ || !device_.device()) return;
    passes_.Run(fplaymode_, foperation_);
}

void TPlayD3DRender::makenullproquad() {
    auto lock = LockFrame();
    device_.MakeNullProQuad();
}

// ---------------------------------------------------------------- device loss

void TPlayD3DRender::ondevicelost() {
    // Callers hold the frame lock, here and in ondevicereset. The areas of the program are told
    // only in play mode, and the notification only while one is shown.
    ReleaseDeviceObjects();
    if (canvas_.devicelost) canvas_.devicelost();
    if (play_.bnotifi && play_.notification) play_.notification->ondevicelost();
    if (fplaymode_ == static_cast<int32_t>(PlayMode::Play)) playdevicelost();
}

void TPlayD3DRender::ondevicereset() {
    // The device's own objects come back first, then those of the layers that draw on it.
    device_.RestoreObjects();
    if (d3d_ledbadborder_) d3d_ledbadborder_->ondevicereset();
    if (canvas_.devicereset) canvas_.devicereset();
    if (play_.bnotifi && play_.notification) play_.notification->ondevicereset();
    if (fplaymode_ == static_cast<int32_t>(PlayMode::Play)) playdevicereset();
}

void TPlayD3DRender::playdevicelost() {
    if (play_.gplaybmpbackground) play_.gplaybmpbackground->ondevicelost();
    ForEachPlayEntry(
        play_, [](kav::controllers::TAreaController& c, const tagplayelements&, bool) { c.ondevicelost(); });
}

void TPlayD3DRender::playdevicereset() {
    if (play_.gplaybmpbackground) play_.gplaybmpbackground->ondevicereset();
    ForEachPlayEntry(
        play_, [](kav::controllers::TAreaController& c, const tagplayelements&, bool) { c.ondevicereset(); });
}

// ---------------------------------------------------------------- showing, size and position

void TPlayD3DRender::show() {
    placement_.Show();
}

// Passing true hides. When the split output does not take the command, the play window itself is
// hidden or shown.
void TPlayD3DRender::ScreenVisible(bool hide) {
    // While play shows split screens, they are hidden and shown in the play window's place.
    if (fplaymode_ == static_cast<int32_t>(PlayMode::Play) &&
        ControlOutput(kav::output::FrameOutputId::Split,
                      hide ? kav::output::OutputCommand::Hide : kav::output::OutputCommand::Show))
        return;
    placement_.SetHidden(hide);
}

void TPlayD3DRender::setscreenrotate() {
    auto lock = LockFrame();
    device_.Rotate();
}

void TPlayD3DRender::refreshcanvasaftersize() {
    // The selection does not survive a size change. The painters get the size from fshowrect_, so
    // that has to be updated before this is called.
    selection_ = {};
    if (canvas_.aftersize) canvas_.aftersize(fshowrect_.width(), fshowrect_.height());
    g_created3d_state_ = true;
}

void TPlayD3DRender::setrenderlt(int x, int y) {
    geometry_.left = x;
    geometry_.top = y;
    placement_.MoveTo(x, y);
}

void TPlayD3DRender::rsetrendersize(int x, int y, int w, int h, bool newcreate) {
    fshowrect_ = QRect(x, y, w, h);
    // Without `newcreate` the window is only moved and the numbers are noted; the device and its
    // back buffer are not touched.
    if (!newcreate) {
        placement_.MoveTo(x, y);
        geometry_.left = x;
        geometry_.top = y;
        geometry_.width = w;
        geometry_.height = h;
        return;
    }
    // Set before the lock is taken, so that render events served meanwhile are dropped early
    // instead of waiting for the lock.
    g_resize_ = true;
    {
        // Waits for a frame under way, then holds the play-window thread off.
        auto lock = LockFrame();
        geometry_.left = x;
        geometry_.top = y;
        geometry_.width = w;
        geometry_.height = h;
        if (env_.split.resized) env_.split.resized(w, h);
        THostForm* form = placement_.HostForm();
        if (form != nullptr) {
            form->HideForm();
            form->SetBounds(x, y, w, h);
        }
        if (placement_.Window() != nullptr) placement_.Window()->setGeometry(0, 0, w, h);
        // The new size must be set before the reset below, which remakes the back buffer, and it
        // is kept even when there is no device yet.
        device_.SetBackBufferSize(w, h);
        if (device_.device()) {
            ondevicelost();
            device_.Reset();
            ondevicereset();
        }
        kav::render::fitareastoscreen(fPlayBillList_, w, h);
        refreshcanvasaftersize();
        if (d3d_ledbadborder_) {
            // The border outlives the reset with its old measures, so it is given the new ones and
            // initialized again.
            d3d_ledbadborder_->set_cx(w);
            d3d_ledbadborder_->set_cy(h);
            d3d_ledbadborder_->Initialize();
        }
        if (placement_.Window() != nullptr && form != nullptr) {
            form->SetCaption(fwindowtitile_);
            form->ShowForm();
            placement_.PlaceOnMonitor();
        }
        g_created3d_state_ = true;
    }
    g_resize_ = false;
}

// ---------------------------------------------------------------- outputs

bool TPlayD3DRender::ControlOutput(kav::output::FrameOutputId output, kav::output::OutputCommand command) {
    kav::output::OutputScreen screen;
    screen.screen = ftagid_;
    screen.title = fwindowtitile_;
    screen.width = screen.ledWidth = geometry_.width;
    screen.height = screen.ledHeight = geometry_.height;
    // The LED size comes from the screen list when the tag has an entry there; otherwise the play
    // window's size set above stands.
    if (env_.screens != nullptr && ftagid_ >= 0 && ftagid_ < static_cast<int>(env_.screens->size())) {
        screen.ledWidth = (*env_.screens)[static_cast<size_t>(ftagid_)].iwidth;
        screen.ledHeight = (*env_.screens)[static_cast<size_t>(ftagid_)].iheight;
    }
    screen.mainWindow = Fmainhandle_;
    screen.mainWindowRect = env_.mainWindow.rect;
    screen.device = device_.device();
    // No frame lock is taken here for the command as a whole; an output wraps the changes that the
    // drawing thread could see in this call.
    screen.underFrameLock = [this](const std::function<void()>& change) {
        auto lock = LockFrame();
        change();
    };
    screen.hidePlayWindow = [this] {
        if (placement_.HostForm() != nullptr) placement_.HostForm()->HideForm();
    };
    return sinks_.Control(output, command, screen);
}

void TPlayD3DRender::CreateMonitor() {
    ControlOutput(kav::output::FrameOutputId::Monitor, kav::output::OutputCommand::Open);
}

void TPlayD3DRender::FreeMonitor() {
    // The main window is told only when the close was carried out, so a repeated call that closes
    // nothing posts no message.
    if (ControlOutput(kav::output::FrameOutputId::Monitor, kav::output::OutputCommand::Close))
        kav::win::PostMessage(Fmainhandle_, kav::foundation::kMsgMonitorFreed);
}

void TPlayD3DRender::capturebmp() {
    ControlOutput(kav::output::FrameOutputId::Capture, kav::output::OutputCommand::Snapshot);
}

void TPlayD3DRender::createspltscreen() {
    ControlOutput(kav::output::FrameOutputId::Split, kav::output::OutputCommand::Open);
}

void TPlayD3DRender::freespltscreen() {
    ControlOutput(kav::output::FrameOutputId::Split, kav::output::OutputCommand::Close);
}

void TPlayD3DRender::showspltscreen(bool vis) {
    ControlOutput(kav::output::FrameOutputId::Split,
                  vis ? kav::output::OutputCommand::Hide : kav::output::OutputCommand::Show);
}

// ---------------------------------------------------------------- the list

TPlayFormList::~TPlayFormList() {
    // DeleteForm_d3d lowers FCount_, which ends the loop: with three renderers it deletes index 2,
    // then 1, then 0. Going from the end moves no other entry.
    while (FCount_ > 0)
        DeleteForm_d3d(FCount_ - 1);
}

void TPlayFormList::AddForm_d3d(std::unique_ptr<TPlayD3DRender> form) {
    std::lock_guard lock(mutex_);
    FMyformlist_.push_back(std::move(form));
    FCount_ = static_cast<int>(FMyformlist_.size());
}

// The list keeps ownership: the pointer is good until that renderer is deleted, and null is
// returned for an index out of range.
TPlayD3DRender* TPlayFormList::GetForm_d3d(int index) const {
    std::lock_guard lock(mutex_);
    if (index < 0 || index >= static_cast<int>(FMyformlist_.size())) return nullptr;
    return FMyformlist_[static_cast<size_t>(index)].get();
}

void TPlayFormList::DeleteForm_d3d(int index) {
    // The renderer is moved out under the mutex but destroyed after it is released, because its
    // destructor waits for the play-window thread and would hold up everyone else using the list.
    // Later entries move down: after deleting index 0, the former index 1 is found at 0.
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

// `f` runs with the mutex held, so no other thread can remove a renderer during the walk. It must
// not add or delete renderers itself, as that would upset the iteration.
void TPlayFormList::ForEachForm(const std::function<void(TPlayD3DRender&)>& f) const {
    std::lock_guard lock(mutex_);
    for (const auto& form : FMyformlist_) {
        if (form) f(*form);
    }
}

}  // namespace kav::render
