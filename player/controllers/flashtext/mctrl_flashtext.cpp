/*
 * Plays the flash-text elements of one area with three parts working together. The main thread's
 * window moves the movie on by timer and starts the next element on a posted message; a capture
 * thread, woken from the draw call, turns the movie's frame into a texture; the draw call shows
 * the newest texture and notices when an element is over. drawLock_ guards the player pointer, the
 * thread pointer and the shown texture between them. Open comes before play, and the capture
 * thread must have ended before the player it reads is freed.
 */
#include "player/controllers/flashtext/mctrl_flashtext.h"

#include <QImage>
#include <filesystem>

#include "player/controllers/contract/controller_factory.h"
#include "player/controllers/contract/controller_kinds.h"
#include "player/controllers/contract/element_background_info.h"
#include "player/controllers/contract/play_result.h"
#include "player/controllers/flashtext/flash_text_request.h"
#include "player/layers/core/layer_texture.h"
#include "player/layers/core/quad.h"
#include "player/model/core/element_container.h"
#include "player/model/flashtext/flash_text_element.h"
#include "player/model/flashtext/flash_text_file.h"

namespace kav::controllers {

using namespace std::chrono_literals;
using kav::layers::TexturePtr;

namespace {

// The areas this controller plays; stated again on its registration line.
constexpr std::string_view kPlays[] = {kav::model::kFlashTextAreaType};

constexpr auto kStopStep = 10ms;
constexpr auto kMovieTick = 40ms;
constexpr uint32_t kMovieTimerId = 1;
constexpr uint32_t kTransparentWhite = 0x00FFFFFFu;

}  // namespace

TMCtrlFlashText::TMCtrlFlashText(const ControllerEnvironment& env)
    : TAreaTextureController(env), FWinHandle(std::make_unique<kav::win::MessageWindow>()) {
    // The draw call posts this message instead of changing the element itself: NextElement waits
    // for the capture thread and takes drawLock_, which the draw call is holding at that moment.
    FWinHandle->Bind(kMsgNextFlashElement, [this](kav::win::WParam, kav::win::LParam) -> kav::win::LResult {
        NextElement();
        return 0;
    });
    FWinHandle->Bind(kav::win::WM_TIMER, [this](kav::win::WParam, kav::win::LParam) -> kav::win::LResult {
        const auto now = env_.Clock().Steady();
        // The time is measured, not assumed to be one tick, so late timer messages do not slow the
        // movie down.
        const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(now - lastAdvance_);
        lastAdvance_ = now;
        AdvanceMovie(elapsed);
        return 0;
    });
}

// The timer stops first so that no further tick is due, then the capture thread goes, as it runs
// on this object's members. The window is released last because the timer is stopped through it.
TMCtrlFlashText::~TMCtrlFlashText() {
    if (FWinHandle) FWinHandle->KillTimer(kMovieTimerId);
    if (flashshowthread) flashshowthread->worker.Terminate();
    flashshowthread.reset();
    FWinHandle.reset();
}

std::string_view TMCtrlFlashText::KindCode() const {
    return kKindFlashText;
}

kav::win::WindowHandle TMCtrlFlashText::WinHandle() const {
    return FWinHandle ? FWinHandle->handle() : 0;
}

TexturePtr TMCtrlFlashText::g_show_Texture() const {
    // The capture thread replaces this pointer while others read it, so the copy is made under the
    // lock.
    std::lock_guard guard(drawLock_);
    return g_show_Texture_;
}

// ---------------------------------------------------------------------------------------------------
// Opening

void TMCtrlFlashText::Open(const ControllerOpenArgs& args) {
    // Without a container FOpened stays false, and play and the draw call then do nothing.
    if (!args.aContainer) return;
    TakeOpenFields(args);
    Findex_ = args.index;
    std::lock_guard guard(drawLock_);
    OpenAreaSurface();
    InitializeoriginalTexture();
    const int32_t B = fBorderwidth_;
    layers_.CreateBorder(g_pd3dDevice, width_, height_, B, fBorderColor_);
    layers_.CreateBackground(g_pd3dDevice, width_, height_, B, 100.0f, env_.framePeriod);
    FFilecount_ = static_cast<int32_t>(FContainer->ElementList.size());
    // A container of another type sets neither flag here; playarea refuses such a container as
    // well.
    if (PlaysType(kPlays, FContainer->ElementType())) {
        FHasPic_ = FFilecount_ > 0;
        FHasNull_ = FFilecount_ == 0;
    }
    if (FHasNull_) layers_.CreatePlaceholder(g_pd3dDevice, width_, height_, B, FAlpha_, FContainer->PName());
    // Set last, once the surface, the layers and the quad exist.
    FOpened = true;
}

void TMCtrlFlashText::InitializeoriginalTexture() {
    g_original_Texture.reset();
    g_null_texture.reset();
    if (g_pd3dDevice && InnerWidth() > 0 && InnerHeight() > 0) {
        // The transparent texture stands in until the first frame is captured, so the area shows
        // its background and not an undefined picture.
        g_null_texture = kav::layers::TransparentTexture(*g_pd3dDevice, InnerWidth(), InnerHeight());
        g_original_Texture = g_null_texture;
    }
    const int32_t B = fBorderwidth_;
    const auto alpha = static_cast<uint32_t>(kav::layers::RoundHalfEven(AreaAlphaUnit(FAlpha_) * 255.0));
    // The quad leaves the border free on all sides: a width of 300 with a border of 2 spans 2 to
    // 298. The vertices are kept as a member because ondevicereset builds the buffer from them
    // again.
    g_bmp_vertices =
        kav::layers::MakeQuadVertices(B, B, width_ - B, height_ - B, kav::d3d::Argb(alpha, 255, 0, 0));
    g_bmpbuffer = g_pd3dDevice ? kav::layers::CreateQuadBuffer(*g_pd3dDevice, g_bmp_vertices) : nullptr;
}

// ---------------------------------------------------------------------------------------------------
// Play, pause, elements

void TMCtrlFlashText::play() {
    if (!FOpened) return;
    // After a pause the same element goes on; otherwise the count of passes and the element
    // position start again from zero.
    if (FPaused) {
        if (FHasNull_) {
            placeholder_.set_pause(false);
        } else {
            if (flashshowthread) flashshowthread->f_pause = false;
            if (layers_.D3D_bmpBackground) layers_.D3D_bmpBackground->set_Pause(false);
        }
        FPaused = false;
    } else {
        fplayid_ = 0;
        FPlayTimes_ = 0;
        if (FHasNull_)
            playareanull();
        else
            playarea(0);
    }
    SetPlayingFlags();
}

void TMCtrlFlashText::pause() {
    FPlaying = false;
    if (FHasNull_) {
        placeholder_.set_pause(true);
    } else {
        // The capture thread keeps running and waking but takes no new frames, so the last texture
        // stays on screen.
        if (flashshowthread) flashshowthread->f_pause = true;
        if (layers_.D3D_bmpBackground) layers_.D3D_bmpBackground->set_Pause(true);
    }
    FPaused = true;
    FStoped = false;
}

// Loads and starts one element. The flags are cleared first, so that the draw call shows only
// g_original_Texture until the new element is ready. A failure on the way is logged and treated as
// an element that has ended, which keeps one bad element from stopping the area.
void TMCtrlFlashText::playarea(int32_t id) {
    if (FStoped || StopFlag()) return;
    FOneElementBusy_ = false;
    floadfinish_ = false;
    fcurplaybk_ = false;
    fflashplayover_ = false;
    if (!FContainer || !PlaysType(kPlays, FContainer->ElementType())) return;
    try {
        // With three elements, id 3 means that the last one has ended. If play_result answers
        // true, no new element starts and floadfinish_ stays false, so the picture kept from the
        // last element remains; otherwise the round begins again at 0.
        if (id >= FFilecount_) {
            if (play_result(id)) {
                FOneElementBusy_ = true;
                return;
            }
            id = 0;
            fplayid_ = 0;
        }
        auto* element = dynamic_cast<kav::model::TMFlashText*>(
            FContainer->ElementList[static_cast<size_t>(id)].element.get());
        if (!element) throw std::runtime_error("the element is no flash text");
        const auto& background = element->Background();
        fcurplaybk_ = background.FBkground;
        if (fcurplaybk_ && layers_.D3D_bmpBackground) {
            // The draw call uses the background layer too, so its file is not exchanged in the
            // middle of a frame.
            std::lock_guard guard(drawLock_);
            layers_.D3D_bmpBackground->set_Alpha(static_cast<float>(background.FBkAlpha));
            layers_.D3D_bmpBackground->initbkfileinfro(BackgroundFileInfo(background));
            layers_.D3D_bmpBackground->Convertbackgroundfile();
        }
        // The order matters: the player must exist before the capture thread reads it, and
        // floadfinish_ comes last because the draw call and flashcall act on the movie only once
        // it is set.
        playswf(element->RealFileName(), InnerWidth(), InnerHeight(), element->Stunt(), element->Speed() + 1,
                element->Interval());
        StartCapture();
        floadfinish_ = true;
    } catch (const std::exception& e) {
        // The element counts as played: the next draw moves the area on.
        env_.Log(std::string("flashtext element ") + std::to_string(id) + ": " + e.what());
        floadfinish_ = true;
        fflashplayover_ = true;
    }
    FOneElementBusy_ = true;
}

// Advances the pass count and answers whether to stay at the end of the list. When the decision
// asks for a wait, the result of that wait replaces the answer.
bool TMCtrlFlashText::play_result(int32_t& id) {
    const PlayResultStep step = DecidePlayResult(PlayCounts(FPlayTimes_));
    FPlayTimes_ = step.FPlayTimes;
    if (step.playOver) FPlayOver = true;
    bool answer = step.answer;
    if (step.waitForStop) answer = WaitForStopAfterPlayOver(env_, identity_.Formid);
    // Except in play mode 1 with this area as the play zone, the position goes back to the first
    // element whatever the answer is.
    const bool zoneCase = FPlaymode_ == 1 && identity_.fPlayZoneUsid == fzoneid_;
    if (!zoneCase) {
        id = 0;
        fplayid_ = 0;
    }
    return answer;
}

void TMCtrlFlashText::playswf(const std::string& filename, int32_t areaw, int32_t areah, int32_t stunt,
                              int32_t speed, int32_t interval) {
    // One page of one is set before the file is read, so an early return leaves no counts from the
    // previous element.
    fflashpagecount_ = 1;
    fflashpageindex_ = 1;
    lastRequest_.clear();
    const auto file = kav::model::ReadFlashTextFile(std::filesystem::path(filename));
    if (!file) {
        // Nothing to play: the element counts as played so that the area moves on.
        env_.Log("flashtext: no text list file " + filename);
        fflashplayover_ = true;
        return;
    }
    const FlashTextRequest request = PrepareFlashTextRequest(*file, areaw, areah, speed, interval);
    // Each wrapped line is one page for flashcall; the minimum of 1 covers a text without lines.
    fflashpagecount_ = std::max<int32_t>(1, static_cast<int32_t>(request.lines.size()));
    createflash(areaw, areah);
    // Throws when no movie has this name; playarea catches it and counts the element as played.
    fflashplayer_->LoadMovie("FW_" + std::to_string(stunt));
    fflashplayer_->Play();
    lastRequest_ = request.requestXml;
    fflashplayer_->CallFunction(request.requestXml);
    fflashplayer_->Play();
    env_.Log("Open File:" + std::to_string(stunt + 1) + " ok");
}

void TMCtrlFlashText::createflash(int32_t areaw, int32_t areah) {
    freeflash();
    auto player = std::make_unique<TFlashPlayerControl>();
    player->Name = "FLASH_" + std::to_string(Findex_);
    player->PutBackgroundColor(0);
    player->Left = 0;
    player->Top = 0;
    player->PutScale("noScale");
    player->PutSAlign("TL");
    player->Width = areaw;
    player->Height = areah;
    player->OnReadyStateChange = [](int32_t) {};
    player->OnFlashCall = [this](const std::string& request) { flashcall(request); };
    {
        // The player is published only when fully set up, so another thread never sees it half
        // configured.
        std::lock_guard guard(drawLock_);
        fflashplayer_ = std::move(player);
    }
    // Starting from now keeps the first tick from counting the time before this movie existed.
    lastAdvance_ = env_.Clock().Steady();
    if (FWinHandle) FWinHandle->SetTimer(kMovieTimerId, kMovieTick);
}

// Call this only after EndCapture when a capture thread is running, since Capture uses the player
// through a plain pointer outside the lock. The pointer is moved out under the lock, and the
// player itself is destroyed after the lock is released.
void TMCtrlFlashText::freeflash() {
    if (FWinHandle) FWinHandle->KillTimer(kMovieTimerId);
    std::unique_ptr<TFlashPlayerControl> old;
    {
        std::lock_guard guard(drawLock_);
        old = std::move(fflashplayer_);
    }
    if (old) old->OnFlashCall = nullptr;
}

// Counts line ends. With three pages the index goes from 1 to 2 to 3, and the third call marks the
// element as over. Ends reported before loading has finished are ignored.
void TMCtrlFlashText::flashcall(const std::string& request) {
    if (request.find("ChangeText") == std::string::npos || !floadfinish_) return;
    if (fflashpageindex_ >= fflashpagecount_)
        fflashplayover_ = true;
    else
        ++fflashpageindex_;
}

void TMCtrlFlashText::AdvanceMovie(std::chrono::milliseconds elapsed) {
    if (fflashplayer_) fflashplayer_->Advance(elapsed);
}

void TMCtrlFlashText::NextElement() {
    // The message may still be waiting in the queue when a stop begins.
    if (StopFlag() || FStoped) return;
    // The capture thread reads the player: it ends first.
    EndCapture();
    freeflash();
    // May now equal the number of elements; playarea takes care of that case.
    fplayid_ = fplayid_ + 1;
    playarea(fplayid_);
}

void TMCtrlFlashText::playareanull() {
    if (FStoped) return;
    FOneElementBusy_ = false;
    PlaceholderTiming timing = PlayTiming();
    timing.areaNullTime = env_.areaNullTime;
    // The area reports its end only when there is more than one program; a single program leaves
    // the placeholder up without marking the play as over.
    placeholder_.Start(env_, timing, [this] {
        if (identity_.ProCount > 1) FPlayOver = true;
    });
    FOneElementBusy_ = true;
}

// ---------------------------------------------------------------------------------------------------
// The capture thread

void TMCtrlFlashText::StartCapture() {
    EndCapture();
    auto thread = std::make_unique<threadflashtextshow>(env_.Clock());
    // Taken before the pointer is moved into the member: the object keeps its address on the heap,
    // so the reference stays valid until EndCapture has waited for the thread.
    threadflashtextshow& running = *thread;
    {
        std::lock_guard guard(drawLock_);
        flashshowthread = std::move(thread);
    }
    running.worker.Start([this, &running](std::stop_token stop) { Execute(stop, running); });
}

// Taking the pointer out under the lock stops the draw call from signalling this thread. The wait
// itself happens without the lock, because Capture also takes drawLock_ and the two would
// otherwise block each other.
void TMCtrlFlashText::EndCapture() {
    std::unique_ptr<threadflashtextshow> ended;
    {
        std::lock_guard guard(drawLock_);
        ended = std::move(flashshowthread);
    }
    if (!ended) return;
    // Both flags are set before the signal, so the thread finds them when it wakes.
    ended->f_flashplayover = true;
    ended->f_over = true;
    ended->Signal();
    ended->worker.TerminateAndWait(env_);
}

// Waits for a signal and takes at most one frame per wake. Exceptions end the loop and go to
// CaptureFailed instead of leaving the thread's function.
void TMCtrlFlashText::Execute(std::stop_token stop, threadflashtextshow& thread) {
    try {
        for (;;) {
            // Ends at once on the stop request that TerminateAndWait makes.
            if (!thread.f_flashevent.Wait(stop)) break;
            // Checked again after the wait, since the signal may have come from EndCapture and not
            // from a frame.
            if (stop.stop_requested() || thread.f_over || env_.StopFlagSet(identity_.Formid)) break;
            if (!thread.f_pause) Capture(thread);
        }
    } catch (const std::exception& e) {
        CaptureFailed(e.what());
    } catch (...) {
        CaptureFailed("unknown error");
    }
}

void TMCtrlFlashText::CaptureFailed(const char* what) {
    // The element counts as played; one line however often it happens.
    fflashplayover_ = true;
    if (!captureFailureLogged_.exchange(true)) {
        env_.Log(std::string("flashtext capture: ") + what);
    }
}

void TMCtrlFlashText::Capture(threadflashtextshow& thread) {
    // Nothing new is captured once the element is over; the short sleep keeps repeated signals
    // from spinning the thread.
    if (FStoped || fflashplayover_) {
        env_.Clock().SleepFor(15ms);
        return;
    }
    std::optional<QImage> frame;
    {
        // Only the pointer is read under the lock. The movie is rendered outside it, so the draw
        // call need not wait for that work.
        std::unique_lock guard(drawLock_);
        TFlashPlayerControl* player = fflashplayer_.get();
        guard.unlock();
        // The player lives until the main thread frees it after this thread has ended.
        if (player) frame = player->CreateFrameBitmap();
    }
    // g_show_Texture_ is left alone here, so the area goes on showing the last good frame.
    if (!frame || frame->isNull() || !g_pd3dDevice) {
        thread.thread_Texture.reset();
        return;
    }
    // The movie's stage is opaque: the texture is too.
    thread.thread_Texture = kav::layers::TextureFromImage(*g_pd3dDevice, *frame);
    if (!thread.thread_Texture) return;
    std::lock_guard guard(drawLock_);
    g_show_Texture_ = thread.thread_Texture;
    ++thread.captures;
}

// ---------------------------------------------------------------------------------------------------
// Stop

void TMCtrlFlashText::Stop_new() {
    SetStoppingFlags();
    try {
        // Checks every 10 ms until the stop flag is up; only then are the parts taken down.
        WaitUntil(env_, kStopStep, [this] { return StopFlag(); });
        if (FHasPic_) {
            fflashplayover_ = false;
            // Runs before drawLock_ is taken and before the player is freed, for the reasons that
            // hold in NextElement. The guard below ends with this block, so the later one does not
            // lock twice.
            EndCapture();
            freeflash();
            std::lock_guard guard(drawLock_);
            g_original_Texture.reset();
        }
        if (FHasNull_) placeholder_.Stop(env_);
        std::lock_guard guard(drawLock_);
        layers_.Destroy();
        g_bmpbuffer.reset();
        g_show_Texture_.reset();
        g_null_texture.reset();
        area_.Release();
    } catch (...) {
        // The renderer frees the controller next whatever happened here.
    }
}

// ---------------------------------------------------------------------------------------------------
// Per frame

int32_t TMCtrlFlashText::draw2DSence(bool changed) {
    if (!FOpened || FStoped) return 0;
    if (!g_pd3dDevice) return kav::d3d::kPointer;
    if (StopFlag()) return 0;
    // Held for the whole frame, so textures, layers and the thread pointer cannot change while
    // they are drawn.
    std::lock_guard guard(drawLock_);
    if (area_.BeginArea()) {
        area_.ClearArea(kTransparentWhite);
        try {
            DrawArea(changed);
        } catch (...) {
            // The copy and the final quad still show what the area texture holds.
        }
    }
    // Runs whether or not BeginArea succeeded.
    area_.FinishArea();
    return 0;
}

// Draws from back to front: the background if the element has one, then the text, then the border.
// An area without elements shows the placeholder in place of the first two.
void TMCtrlFlashText::DrawArea(bool changed) {
    if (FHasNull_) {
        if (layers_.D3D_BmpStatic) layers_.D3D_BmpStatic->Transition_Render();
    } else if (FOneElementBusy_) {
        if (fcurplaybk_ && layers_.D3D_bmpBackground && layers_.D3D_bmpBackground->startplay()) {
            if (changed)
                layers_.D3D_bmpBackground->shazzam_effect();
            else
                layers_.D3D_bmpBackground->shazzam_effect_static();
        }
        if (floadfinish_) {
            // One wake per drawn frame ties the capture rate to the drawing. The texture made from
            // it appears in a later frame.
            if (flashshowthread) flashshowthread->Signal();
            // During a pause the flag stays set, and the change happens in the first frame after
            // play resumes.
            if (fflashplayover_ && !FPaused) {
                // The last frame becomes the resting picture and fills the gap while the next
                // element loads.
                if (g_show_Texture_) g_original_Texture = g_show_Texture_;
                showbmptexture(g_original_Texture);
                fflashplayover_ = false;
                // With several elements the thread is told to finish here, but the wait for it is
                // left to NextElement, since this code holds drawLock_. A single element is not
                // reloaded: its movie starts again by itself, and only the end of play is noted.
                if (FFilecount_ > 1) {
                    floadfinish_ = false;
                    if (flashshowthread) {
                        flashshowthread->f_flashplayover = true;
                        flashshowthread->f_over = true;
                        flashshowthread->Signal();
                    }
                    kav::win::PostMessage(WinHandle(), kMsgNextFlashElement);
                } else if (!FPlayOver) {
                    FPlayOver = true;
                }
            } else {
                showbmptexture(g_show_Texture_ ? g_show_Texture_ : g_original_Texture);
            }
        } else {
            showbmptexture(g_original_Texture);
        }
    } else {
        showbmptexture(g_original_Texture);
    }
    layers_.RenderBorder();
}

void TMCtrlFlashText::showbmptexture(const TexturePtr& texture) {
    if (texture && g_bmpbuffer) kav::layers::DrawTexturedQuad(*g_pd3dDevice, g_bmpbuffer, texture);
}

// ---------------------------------------------------------------------------------------------------
// Device loss and reset

void TMCtrlFlashText::ondevicelost() {
    std::lock_guard guard(drawLock_);
    area_.ondevicelost();
    // Only the buffer goes; its vertices stay in g_bmp_vertices for the rebuild.
    g_bmpbuffer.reset();
    layers_.ondevicelost();
    if (FHasNull_) placeholder_.set_pause(true);
}

void TMCtrlFlashText::ondevicereset() {
    // Before Open there is nothing to rebuild.
    if (!FOpened) return;
    std::lock_guard guard(drawLock_);
    if (g_pd3dDevice) g_bmpbuffer = kav::layers::CreateQuadBuffer(*g_pd3dDevice, g_bmp_vertices);
    area_.ondevicereset();
    layers_.ondevicereset();
    // A placeholder paused through pause() stays paused; only the halt made by ondevicelost is
    // lifted.
    if (FHasNull_ && !FPaused) placeholder_.set_pause(false);
}

// Registers the same kPlays list that Open and playarea test, so the registered types and the
// accepted ones stay equal.
void RegisterFlashTextController(ControllerFactory& factory) {
    factory.Register(kKindFlashText, kPlays,
                     [](const ControllerEnvironment& env) -> std::unique_ptr<TAreaController> {
                         return std::make_unique<TMCtrlFlashText>(env);
                     });
}

}  // namespace kav::controllers
