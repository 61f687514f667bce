/*
 * Shows a notification over the play window: message text, scrolling or still, above an optional
 * background picture or colour. Open works out the rectangle, creates a layer for each of the two
 * and starts a watcher thread. play then starts a worker, which loads both layers and polls until
 * the text layer is complete; the watcher removes that worker and reports the end by callback or
 * window message. The lock CS guards what the frame, the threads and the caller share. The message
 * must be set before the Open that takes ControllerOpenArgs, and play does nothing before Open.
 */
#include "player/controllers/banner/mctrl_message_text.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <thread>

#include <QPainter>

#include "platform/d3d/types.h"
#include "player/foundation/lists/speed_list.h"
#include "player/foundation/notify/notification_renderer.h"
#include "player/layers/core/gdi_picture.h"
#include "player/layers/core/layer_log.h"
#include "player/layers/core/layer_texture.h"
#include "player/layers/core/quad.h"
#include "player/layers/core/static_picture_layer.h"
#include "player/layers/message/scroll_message_layer.h"
#include "player/model/core/colors.h"

namespace kav::controllers {

using namespace std::chrono_literals;
using kav::foundation::tnotification_msg;
using kav::layers::TVD3D_FrameBmpScrollMessage;
using kav::layers::TVD3D_FrameStaticbmp;

namespace {

constexpr uint32_t kQuadColour = 0xFFFF0000u;
// The end of a text passes through two loops, first the worker's and then the watcher's, so the
// two pauses together can delay the report by about 70 ms.
constexpr auto kWorkerPoll = 50ms;
constexpr auto kWatcherPoll = 20ms;
constexpr int32_t kSpeedIndexes = 8;

// The message as the notification text renderer lays it out: one line (scroll modes) or pages of
// width x height side by side (static pages), on black, as BMP bytes.
QByteArray RenderNotificationText(const tnotification_msg& message, int32_t width, int32_t height,
                                  int32_t stunt) {
    kav::foundation::TMInfo info;
    info.setnotifi_msg(message);
    info.FStunt = stunt;
    info.setAreaWidth(width);
    info.setAreaHeight(height);
    // Renders with the values set above, so it has to come after the setters and before Textbmp.
    info.GetAllBitmap();
    return info.Textbmp();
}

}  // namespace

// One run of a message. The worker reads its own copies of the message and background settings, so
// it needs no lock for them. The thread is the last member and so is destroyed first, while the
// flags it uses still exist.
struct TMCtrlMessageText::Worker {
    tnotification_msg f_curmes;
    tscrollbkinfo f_bkinformation;
    std::atomic<bool> f_over{false};
    std::atomic<bool> floadfinish{false};
    TWorkerThread thread;
};

// Turns a speed index into the layer's speed. The index is clamped to 0..7 first, so 9 counts as
// 7. For still pages (style 2) index 0 gives 17 and index 7 gives 10; the scroll styles subtract a
// value from the speed list instead.
float BannerSpeed(int32_t runStyle, int32_t speedIndex) {
    const int32_t index = std::clamp(speedIndex, 0, kSpeedIndexes - 1);
    if (runStyle == 2) return static_cast<float>(17 - index);
    return static_cast<float>(17 - kav::foundation::GetScrollSpeedValue(false, false, index));
}

QImage renderstatictext(const tnotification_msg& message, int32_t width, int32_t height) {
    // An empty area gives a null image, without starting the renderer.
    if (width <= 0 || height <= 0) return {};
    return QImage::fromData(RenderNotificationText(message, width, height, 2));
}

// Builds the background at container size. Without a picture name it is a plain colour; otherwise
// mode 1 fits the whole picture in, mode 2 centres it at its own size, and other modes stretch it
// over the container. An empty container gives a null image, and an unreadable picture throws,
// which the worker catches.
QImage makebackgroundpicture(const tscrollbkinfo& info) {
    const int w = info.FContainerwidth;
    const int h = info.FContainerheight;
    if (w <= 0 || h <= 0) return {};
    const double opacity = kav::layers::AlphaFactor(info.FContainerBkAlpha);
    QImage target(w, h, QImage::Format_ARGB32_Premultiplied);
    target.fill(Qt::transparent);
    if (!info.BkPicName.empty()) {
        const QImage picture(QString::fromStdString(info.BkPicName));
        if (picture.isNull())
            throw std::runtime_error("background picture cannot be read: " + info.BkPicName);
        QRect place(0, 0, w, h);
        const int pw = picture.width();
        const int ph = picture.height();
        if (info.BkPicShowMode == 1) {
            // Relatively taller than the picture: full width; otherwise full height.
            if (static_cast<double>(h) / w > static_cast<double>(ph) / pw) {
                // A 400 x 100 picture in a 200 x 100 container: 0.5 is more than 0.25, so the
                // width is filled, fh is 100 * 200 / 400 = 50, and the picture starts at row 25.
                // The casts to double matter, as integer division would turn both ratios into 0.
                const int fh = static_cast<int>(std::lround(static_cast<double>(ph) * w / pw));
                place = QRect(0, (h - fh) / 2, w, fh);
            } else {
                const int fw = static_cast<int>(std::lround(static_cast<double>(pw) * h / ph));
                place = QRect((w - fw) / 2, 0, fw, h);
            }
        } else if (info.BkPicShowMode == 2) {
            // A picture larger than the container gets a negative offset and is cropped evenly:
            // 300 pixels in a width of 200 start at -50.
            place = QRect((w - pw) / 2, (h - ph) / 2, pw, ph);
        }
        QPainter painter(&target);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // The opacity acts on the picture only; what it leaves uncovered stays fully transparent.
        painter.setOpacity(opacity);
        painter.drawImage(place, picture);
    } else {
        // A plain colour carries the opacity in its own alpha: 0.5 gives 127.5, rounded to 128.
        target.fill(
            kav::model::ColorFromBgr(info.FContainerBkColor, static_cast<int>(std::lround(opacity * 255.0))));
    }
    return target;
}

TMCtrlMessageText::TMCtrlMessageText(BannerEnvironment env)
    : env_(std::move(env)), clock_(env_.clock ? *env_.clock : kav::win::SystemClock()) {}

// Both threads work on this object, so they must have ended before its members go. After a
// completed Stop_new nothing is left to do.
TMCtrlMessageText::~TMCtrlMessageText() {
    if (!FStoped || checkareathread || fscrollshowthread) Stop_new();
}

// Takes the window size from the device's back buffer. Without a device or back buffer it stays 0
// x 0. The message is the one set beforehand, copied because the other Open assigns fcurmessage
// from its parameter.
void TMCtrlMessageText::Open(const ControllerOpenArgs& args) {
    int32_t width = 0;
    int32_t height = 0;
    if (args.d3dDevice) {
        if (auto back = args.d3dDevice->GetBackBuffer()) {
            width = back->width();
            height = back->height();
        }
    }
    const tnotification_msg message = fcurmessage;
    Open(args.Parenthwnd, width, height, args.d3dDevice, message);
}

void TMCtrlMessageText::Open(kav::win::WindowHandle screenhandle, int32_t windowWidth, int32_t windowHeight,
                             kav::layers::DevicePtr d3dDevice, const tnotification_msg& cur_message) {
    std::lock_guard guard(CS);
    fcurmessage = cur_message;
    FParenthandle = screenhandle;
    fa_left_ = cur_message.p_left;
    // p_bottom is the gap below the banner. In a window 1080 high, a height of 60 and a gap of 20
    // put the top at 1000. The width is what the left and right margins leave over.
    fa_top_ = windowHeight - cur_message.p_height - cur_message.p_bottom;
    fa_width_ = windowWidth - cur_message.p_right - cur_message.p_left;
    fa_height_ = cur_message.p_height;
    g_pd3dDevice = std::move(d3dDevice);
    InitializeoriginalTexture();
    // fcurplaybk_ says that the message has a background at all. fshowbk_ is cleared when the text
    // has ended or the banner stops, so that the frame no longer draws it.
    fcurplaybk_ = !cur_message.p_bk_transparent;
    fshowbk_ = fcurplaybk_;

    D3D_bmpbk = std::make_unique<TVD3D_FrameStaticbmp>();
    D3D_bmpbk->Create({g_pd3dDevice, fa_left_, fa_top_, fa_left_ + fa_width_, fa_top_ + fa_height_,
                       kav::layers::kNoColorKey, 1.0f});
    D3D_bmpbk->set_aspect_ratio(false);
    D3D_bmpbk->set_transprent_clr(kav::layers::kNoColorKey);
    if (fa_width_ > 0 && fa_height_ > 0) D3D_bmpbk->Initialize();
    FHasPic = true;

    D3D_scrollbmpMessage = std::make_unique<TVD3D_FrameBmpScrollMessage>();
    const auto alpha = static_cast<float>(kav::layers::AlphaFactor(cur_message.p_font_alpha));
    D3D_scrollbmpMessage->Create(
        {g_pd3dDevice, fa_left_, fa_top_, fa_left_ + fa_width_, fa_top_ + fa_height_, 0, 0, alpha});
    D3D_scrollbmpMessage->Setaspect_ratio(false);
    // The text is rendered on black, and colour key 0 makes that black transparent so the
    // background shows through. The background layer has no key, as black may belong to its
    // picture.
    D3D_scrollbmpMessage->Settransprent_clr(0);
    if (fa_width_ > 0 && fa_height_ > 0) D3D_scrollbmpMessage->Initialize();

    FOpened = true;
    // Started last, when the layers exist. Its first pass also needs CS, so it waits until Open
    // has returned.
    checkareathread = std::make_unique<TWorkerThread>();
    checkareathread->Start([this](std::stop_token stop) { RunWatcher(stop); });
}

void TMCtrlMessageText::InitializeoriginalTexture() {
    g_original_Texture.reset();
    g_bmpbuffer.reset();
    if (!g_pd3dDevice || fa_width_ <= 0 || fa_height_ <= 0) return;
    // Black with black as the transparent colour: a fully transparent picture.
    g_original_Texture = kav::layers::TransparentTexture(*g_pd3dDevice, fa_width_, fa_height_);
    // The vertices are kept in a member because ondevicereset builds the buffer again from them.
    vertices_ = kav::layers::MakeQuadVertices(fa_left_, fa_top_, fa_left_ + fa_width_, fa_top_ + fa_height_,
                                              kQuadColour);
    g_bmpbuffer = kav::layers::CreateQuadBuffer(*g_pd3dDevice, vertices_);
}

void TMCtrlMessageText::play() {
    if (!FOpened) return;
    // After a pause the text only continues from where it stood; otherwise playarea starts a new
    // run.
    if (FPaused) {
        if (D3D_scrollbmpMessage) D3D_scrollbmpMessage->m_pause = false;
    } else {
        playarea();
    }
    SetPlayingFlags();
}

void TMCtrlMessageText::pause() {
    FPlaying = false;
    // Pausing holds the text layer only. The worker and watcher keep polling, and frames are still
    // drawn.
    if (D3D_scrollbmpMessage) D3D_scrollbmpMessage->m_pause = true;
    FPaused = true;
    FStoped = false;
}

void TMCtrlMessageText::playarea() {
    if (FStoped || !D3D_scrollbmpMessage) return;
    // A second play while the text runs does not start it again.
    if (fscrollshowthread) return;
    if (!g_original_Texture) InitializeoriginalTexture();
    TVD3D_FrameBmpScrollMessage& layer = *D3D_scrollbmpMessage;
    // The effect name and stunt are set together, and draw2DSence later chooses its render call by
    // fcurplaystunt_. A style other than 0, 1 or 2 leaves both as they were.
    switch (fcurmessage.p_run_stunle) {
        case 0:
            layer.m_fxname = "Continuous_left";
            layer.m_stunt = fcurplaystunt_ = kav::layers::kStuntScrollLeft;
            break;
        case 1:
            layer.m_fxname = "Continuous_right";
            layer.m_stunt = fcurplaystunt_ = kav::layers::kStuntScrollRight;
            break;
        case 2:
            layer.m_fxname = "static_art";
            layer.m_stunt = fcurplaystunt_ = kav::layers::kStuntStaticPages;
            break;
        default:
            break;
    }
    std::lock_guard guard(CS);
    if (fcurplaybk_) {
        // With mode 0 the name is left empty, which makes makebackgroundpicture fill with the
        // colour.
        bkinformation.BkPicName = fcurmessage.p_bk_mode != 0 ? fcurmessage.p_bk_pic_name : std::string();
        bkinformation.BkPicShowMode = fcurmessage.p_bk_pic_style;
        bkinformation.FContainerwidth = fa_width_;
        bkinformation.FContainerheight = fa_height_;
        bkinformation.FContainerBkAlpha = fcurmessage.p_bk_alpha;
        bkinformation.FContainerBkColor = fcurmessage.p_bk_color;
        bkinformation.FContainerRotate = 0;
    }
    layer.m_startplay = false;
    layer.Settransprent_clr(0);
    layer.Setaspect_ratio(false);
    layer.SetLoadeffectfile_finish(false);
    InitializeoriginalTexture();
    layer.set_original_Texture(g_original_Texture);
    // The worker takes this flag as the end of the text, so one left over from an earlier message
    // could end the new run at once.
    layer.SetTranstionsComplete(false);
    auto worker = std::make_unique<Worker>();
    worker->f_curmes = fcurmessage;
    worker->f_bkinformation = bkinformation;
    Worker* w = worker.get();
    fscrollshowthread = std::move(worker);
    // The thread gets the address of the heap object, which stays the same when the unique_ptr is
    // moved. It remains valid until whoever takes the worker out has ended its thread.
    w->thread.Start([this, w](std::stop_token stop) { RunWorker(stop, *w); });
}

// The first pass loads the background and text; later ones poll the layer and set f_over at its
// end. After that the passes do nothing until the thread is ended.
void TMCtrlMessageText::RunWorker(std::stop_token stop, Worker& worker) {
    std::this_thread::yield();
    bool prepared = false;
    RunPasses(stop, clock_, kWorkerPoll, [&] {
        if (worker.f_over) return true;
        TVD3D_FrameBmpScrollMessage& layer = *D3D_scrollbmpMessage;
        if (!prepared) {
            prepared = true;
            if (fcurplaybk_) {
                QImage background;
                try {
                    background = makebackgroundpicture(worker.f_bkinformation);
                } catch (const std::exception& e) {
                    // The text is still shown, without the background picture.
                    kav::layers::LayerLogInfo(std::string("notification background error: ") + e.what());
                }
                if (!background.isNull()) {
                    // The picture is made before CS is taken, so a frame waits only for the
                    // hand-over and not for the decoding.
                    std::lock_guard guard(CS);
                    D3D_bmpbk->loadpng(std::move(background));
                }
            }
            const tnotification_msg& m = worker.f_curmes;
            layer.m_interval = m.p_run_inteval;
            layer.m_looptimes = m.p_run_loop ? m.p_run_looptimes : 0;
            layer.m_speed = BannerSpeed(m.p_run_stunle, m.p_run_speed);
            if (fa_width_ > 0 && fa_height_ > 0) {
                // Still text is laid out as pages of the area's size. Scrolling text is one strip,
                // which the environment's textStrip may supply in place of the renderer.
                if (m.p_run_stunle == 2) {
                    layer.loadscrollstream(renderstatictext(m, fa_width_, fa_height_));
                } else {
                    const QByteArray strip = env_.textStrip
                                                 ? env_.textStrip(m)
                                                 : RenderNotificationText(m, fa_width_, fa_height_, 0);
                    layer.loadscrollstream(strip);
                }
            }
            // Set last, because draw2DSence draws the text layer only once this is true.
            worker.floadfinish = true;
            return true;
        }
        if (layer.TranstionsComplete()) worker.f_over = true;
        return true;
    });
}

// Waits for a worker that is over, takes it out and reports. It goes on running afterwards, so
// another play on the open banner is watched too.
void TMCtrlMessageText::RunWatcher(std::stop_token stop) {
    std::this_thread::yield();
    RunPasses(stop, clock_, kWatcherPoll, [&] {
        std::unique_ptr<Worker> done;
        {
            std::lock_guard guard(CS);
            if (!fscrollshowthread || !fscrollshowthread->f_over) return true;
            // Once stopping has begun, the worker is left for Stop_new to end, and nothing is
            // reported.
            if (FStoped) return false;
            // Taken out under the lock, so the frame never reads a worker being freed.
            done = std::move(fscrollshowthread);
            fshowbk_ = false;
        }
        done->thread.Terminate();
        done.reset();
        workerRemoved_ = true;
        // The callback runs on the watcher's thread with CS released, so it can call members that
        // take the lock. The window message is sent only when no callback is set.
        if (env_.onComplete) {
            env_.onComplete(*this);
        } else {
            kav::win::PostMessage(FParenthandle, kav::foundation::kMsgPlayWindowNotificationDone, 1, 0);
        }
        return true;
    });
}

// Becomes false again once the watcher has removed the worker, even though the text had been
// loaded.
bool TMCtrlMessageText::TextLoaded() const {
    std::lock_guard guard(CS);
    return fscrollshowthread && fscrollshowthread->floadfinish;
}

bool TMCtrlMessageText::MessageComplete() const {
    std::lock_guard guard(CS);
    // Asks the layer, not the worker, so the answer outlives the worker and lasts until Stop_new.
    return D3D_scrollbmpMessage && D3D_scrollbmpMessage->TranstionsComplete();
}

int32_t TMCtrlMessageText::draw2DSence(bool /*changed*/) {
    if (FStoped) return 0;
    if (!g_pd3dDevice) return kav::d3d::kPointer;
    if (!FOpened) return 0;
    std::lock_guard guard(CS);
    if (fcurplaybk_ && D3D_bmpbk && fshowbk_) {
        if (D3D_bmpbk->GetCurtexture()) {
            D3D_bmpbk->Transition_Render();
        } else if (g_bmpbuffer) {
            // Until the worker has delivered the picture, the transparent quad takes its place.
            kav::layers::DrawTexturedQuad(*g_pd3dDevice, g_bmpbuffer, g_original_Texture);
        }
    }
    if (fscrollshowthread && fscrollshowthread->floadfinish && D3D_scrollbmpMessage &&
        D3D_scrollbmpMessage->m_startplay) {
        if (!D3D_scrollbmpMessage->TranstionsComplete()) {
            // The still-page stunt lies below the scroll stunts, so this one comparison separates
            // the two kinds.
            if (fcurplaystunt_ < kav::layers::kStuntScrollLeft) {
                D3D_scrollbmpMessage->shazzam_effect_static();
            } else {
                D3D_scrollbmpMessage->shazzam_effect_normal();
            }
        }
    }
    return 0;
}

// Ends things in the order of their use: first the watcher, so it can no longer take the worker or
// report, then the worker, and only then the layers it reads without a lock. The null checks allow
// a second call.
void TMCtrlMessageText::Stop_new() {
    SetStoppingFlags();
    if (checkareathread) {
        checkareathread->Terminate();
        checkareathread.reset();
    }
    std::unique_ptr<Worker> worker;
    {
        std::lock_guard guard(CS);
        worker = std::move(fscrollshowthread);
        fshowbk_ = false;
    }
    if (worker) {
        // Ended outside CS, because the worker may be waiting for that lock to hand over its
        // background; waiting for it with CS held would block both.
        worker->thread.Terminate();
        worker.reset();
    }
    std::lock_guard guard(CS);
    if (FHasPic) {
        if (D3D_scrollbmpMessage) D3D_scrollbmpMessage->Destory();
        D3D_scrollbmpMessage.reset();
        g_original_Texture.reset();
    }
    if (D3D_bmpbk) D3D_bmpbk->Destory();
    D3D_bmpbk.reset();
    g_bmpbuffer.reset();
    FOpened = false;
}

void TMCtrlMessageText::ondevicelost() {
    std::lock_guard guard(CS);
    g_bmpbuffer.reset();
    if (D3D_bmpbk) D3D_bmpbk->ondevicelost();
    if (D3D_scrollbmpMessage) D3D_scrollbmpMessage->ondevicelost();
}

void TMCtrlMessageText::ondevicereset() {
    std::lock_guard guard(CS);
    // The same conditions as in InitializeoriginalTexture: without a device or with an empty
    // rectangle there is no buffer to rebuild.
    if (g_pd3dDevice && fa_width_ > 0 && fa_height_ > 0)
        g_bmpbuffer = kav::layers::CreateQuadBuffer(*g_pd3dDevice, vertices_);
    if (D3D_bmpbk) D3D_bmpbk->ondevicereset();
    if (D3D_scrollbmpMessage) D3D_scrollbmpMessage->ondevicereset();
}

// Lays the message out as one line without giving a height, then reads the height the renderer
// arrived at. A width of 0 or less gives 0.
int32_t MeasureBannerHeight(const tnotification_msg& message, int32_t width) {
    if (width <= 0) return 0;
    kav::foundation::TMInfo info;
    info.setnotifi_msg(message);
    info.FStunt = 0;
    info.setAreaWidth(width);
    info.GetAllBitmap();
    return info.AreaHeight();
}

// Returns an opened banner that is not yet playing, so the caller still has to call play. Without
// a device it returns null. The message is copied, because a missing height is filled in.
std::shared_ptr<TAreaController> CreateNotificationBanner(kav::win::WindowHandle playWindow,
                                                          std::shared_ptr<kav::d3d::Device> device,
                                                          const tnotification_msg& message,
                                                          BannerEnvironment env) {
    if (!device) return nullptr;
    auto banner = std::make_shared<TMCtrlMessageText>(std::move(env));
    tnotification_msg record = message;
    ControllerOpenArgs args;
    args.Parenthwnd = playWindow;
    args.d3dDevice = std::move(device);
    if (record.p_height <= 0) {
        // No height measured yet: one line of the message in its font.
        const auto back = args.d3dDevice->GetBackBuffer();
        // The same width Open will work out: the window less both margins. Without a back buffer
        // it is 0, and so is the measured height.
        const int32_t width = back ? back->width() - record.p_left - record.p_right : 0;
        record.p_height = MeasureBannerHeight(record, width);
    }
    // Must come before Open, which reads the stored message for its rectangle and colours.
    banner->SetMessage(record);
    banner->Open(args);
    return banner;
}

}  // namespace kav::controllers
