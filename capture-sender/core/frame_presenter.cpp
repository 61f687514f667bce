/*
 * Holds the state and decisions behind the frame window, while the view does the drawing and the
 * window calls. Handlers change the state and the menu model here, then publish the whole menu to
 * the view. Starting a capture opens the adapter, hides the frame and runs a CapScreenThread;
 * stopping joins that thread before the frame returns. FormCreate has to run first, since it loads
 * the settings and the adapters the other handlers rely on.
 */
#include "capture-sender/core/frame_presenter.h"

#include <cstdio>

#include <system_error>

#include "capture-sender/core/languages.h"
#include "platform/win/gettext.h"

namespace kav::fencel {

FramePresenter::FramePresenter(FrameView& view, FrameServices services)
    : view_(view), services_(std::move(services)) {}

FramePresenter::~FramePresenter() {
    if (m_capthread_) m_capthread_->Stop();
}

void FramePresenter::FormCreate() {
    gshowframe_ = true;
    gshowtxt_ = true;
    gdesktopmost_ = false;
    gautoshowframe_ = false;
    menu_ = FrameMenuState{};
    menu_[MenuItem::TopMost].checked = false;
    menu_[MenuItem::ShowFrame] = {false, true, true};
    menu_[MenuItem::AutoHideFrame] = {false, true, false};
    menu_[MenuItem::ShowText] = {false, true, true};
    menu_[MenuItem::StopCapture].enabled = false;

    // GetSetupValue
    values_ = ReadSettings(services_.settingsFile);
    // A place saved on a larger display (or written by hand) may lie beyond this one.
    view_.SetGeometry({values_.left, values_.top, values_.width, values_.height});
    // Works on the geometry read back from the view, so it has to follow SetGeometry. It also
    // builds the first position text.
    PutFrameOnDisplay();

    if (services_.listAdapters) adapters_ = services_.listAdapters();
    PublishMenu();
}

void FramePresenter::FormShow() {
    ApplyLanguage(values_.languageId);
}

// An automatic choice is settled here: a valid id from the caller wins, otherwise the system
// locale decides. The settled id replaces the automatic one in values_, so it is also what later
// gets saved.
void FramePresenter::ApplyLanguage(int languageId) {
    if (languageId == kAutomaticLanguage) {
        const int caller = services_.callerLanguageId;
        languageId = caller > kAutomaticLanguage && caller < kLanguageCount
                         ? caller
                         : LanguageIdOfLocale(services_.systemLocale);
    }
    values_.languageId = languageId;
    // Clearing all marks first leaves exactly one language checked.
    menu_.languageChecked = {};
    menu_.languageChecked[static_cast<std::size_t>(languageId)] = true;
    // The catalogue is switched before Retranslate, so that the view looks its texts up in the new
    // language.
    if (services_.selectCatalogue) services_.selectCatalogue(LanguageCode(languageId));
    view_.Retranslate();
    PublishMenu();
}

void FramePresenter::ShowingChanged() {
    ++showingnum_;
    // Only the first showing may start a capture automatically. The frame is shown again after
    // each capture, and without this flag stopping would start the next one.
    if (firstShowingSeen_) return;
    firstShowingSeen_ = true;
    if (values_.autoStart && !playcap_) f1Click();
}

void FramePresenter::FormDestroy() {
    saveSetupValue();
}

void FramePresenter::RebuildShowinfo() {
    showinfo_ = PositionText(view_.Geometry());
}

void FramePresenter::MouseMoved() {
    RebuildShowinfo();
}

void FramePresenter::MoveSizeEnded() {
    PutFrameOnDisplay();
    view_.Redraw();
}

void FramePresenter::PutFrameOnDisplay() {
    const FrameRect display = view_.DisplayRect();
    const FrameRect current = view_.Geometry();
    // An empty display rectangle means the size is unknown. Clamping to it would push a 400-wide
    // frame to left = -400.
    const bool displayKnown = display.width > 0 && display.height > 0;
    const FrameRect kept = displayKnown ? KeepOnDisplay(current, display.width, display.height) : current;
    // The view is touched only when the place really changes; the position text is rebuilt in
    // either case.
    if (!(kept == current)) view_.SetGeometry(kept);
    RebuildShowinfo();
}

void FramePresenter::t1Click() {
    gdesktopmost_ = !gdesktopmost_;
    menu_[MenuItem::TopMost].checked = gdesktopmost_;
    view_.SetTopMost(gdesktopmost_);
    PublishMenu();
}

void FramePresenter::x1Click() {
    gshowframe_ = !gshowframe_;
    menu_[MenuItem::ShowFrame].checked = gshowframe_;
    PublishMenu();
    view_.Redraw();
}

void FramePresenter::N2Click() {
    gautoshowframe_ = !gautoshowframe_;
    menu_[MenuItem::AutoHideFrame].checked = gautoshowframe_;
    PublishMenu();
}

void FramePresenter::N5Click() {
    gshowtxt_ = !gshowtxt_;
    menu_[MenuItem::ShowText].checked = gshowtxt_;
    PublishMenu();
    view_.Redraw();
}

void FramePresenter::f1Click() {
    // Guards against a second start while a capture runs. Each early return below has to clear
    // playcap_ again, or starting would stay blocked.
    if (playcap_) return;
    playcap_ = true;
    showingnum_ = 0;
    const FrameRect frame = view_.Geometry();
    if (adapters_.deviceNames.empty()) {
        playcap_ = false;
        return;
    }
    // A saved adapter that is gone: the first one that is there.
    if (values_.adapter < 0 || static_cast<std::size_t>(values_.adapter) >= adapters_.deviceNames.size()) {
        values_.adapter = 0;
    }
    const std::string& adapterId = adapters_.deviceNames[static_cast<std::size_t>(values_.adapter)];
    // An adapter that cannot send would leave a hidden frame sending nothing: say so and stay idle.
    std::unique_ptr<RowOutput> output;
    // Opened here and not on the capture thread, so that a failure can be shown while the frame is
    // still visible and the menu unchanged.
    if (services_.devices.openOutput) output = services_.devices.openOutput(adapterId);
    if (!output) {
        playcap_ = false;
        view_.ShowError(win::_(std::string(kAdapterNotOpened).c_str()) + " " + adapterId + "\n" +
                        win::_(std::string(kRawSendingRights).c_str()));
        return;
    }
    menu_[MenuItem::StartCapture].enabled = false;
    // The frame goes first, so that the capture does not see it.
    view_.SetFrameVisible(false);
    CaptureRequest request;
    request.rect = {frame.left, frame.top, frame.width, frame.height};
    // Without zoom the LED size equals the captured size, and MakeLedPicture then skips the
    // scaling.
    request.ledWidth = values_.zoom ? values_.screenWidth : frame.width;
    request.ledHeight = values_.zoom ? values_.screenHeight : frame.height;
    request.adapterId = adapterId;
    // The open output moves to the thread object, so the adapter is not opened a second time.
    m_capthread_ =
        std::make_unique<CapScreenThread>(std::move(request), services_.devices, std::move(output));
    m_capthread_->Start();

    menu_[MenuItem::StopCapture].enabled = true;
    menu_[MenuItem::TopMost].visible = false;
    menu_[MenuItem::ShowFrame].visible = false;
    menu_[MenuItem::ShowText].visible = false;
    menu_[MenuItem::Setup].visible = false;
    PublishMenu();
}

// Also works when nothing is running, which t2Click relies on.
void FramePresenter::N4Click() {
    playcap_ = false;
    if (m_capthread_) {
        // Returns only after the thread has ended, so the frame shown below cannot appear in a
        // captured picture.
        m_capthread_->Stop();
        m_capthread_.reset();
    }
    menu_[MenuItem::StopCapture].enabled = false;
    menu_[MenuItem::StartCapture].enabled = true;
    menu_[MenuItem::TopMost].visible = true;
    menu_[MenuItem::Setup].visible = true;
    PublishMenu();
    view_.SetFrameVisible(true);
    view_.Redraw();
}

void FramePresenter::t2Click() {
    // The capture ends, black picture included, before the view is told to close.
    N4Click();
    view_.CloseProgram();
}

void FramePresenter::EndOnSignal() {
    // Set before closing, so that an error while saving on the way out goes to stderr and does not
    // wait on a message in the view.
    endingOnSignal_ = true;
    t2Click();
}

void FramePresenter::ReportError(const std::string& text) {
    if (endingOnSignal_) {
        std::fprintf(stderr, "fencel: %s: %s\n", text.c_str(), services_.settingsFile.string().c_str());
        return;
    }
    view_.ShowError(text);
}

// The automatic id is accepted too; ApplyLanguage settles it first, so savelanguage writes the
// language actually in use.
void FramePresenter::L_LanguageClick(int languageId) {
    if (languageId < 0 || languageId >= kLanguageCount) return;
    ApplyLanguage(languageId);
    savelanguage();
}

bool FramePresenter::saveSetupValue() {
    // A copy takes the place and size from the live window, because moving the frame does not
    // update values_. Everything else comes from values_ as it stands.
    FencelSettings toWrite = values_;
    const FrameRect frame = view_.Geometry();
    toWrite.left = frame.left;
    toWrite.top = frame.top;
    toWrite.width = frame.width;
    toWrite.height = frame.height;
    try {
        WriteSettings(services_.settingsFile, toWrite);
        // A failed write is reported and returned as false; the exception does not leave this
        // method.
        return true;
    } catch (const std::system_error&) {
        ReportError(win::_(std::string(kSaveSettingsError).c_str()));
        return false;
    }
}

void FramePresenter::savelanguage() {
    try {
        WriteLanguageId(services_.settingsFile, values_.languageId);
    } catch (const std::system_error&) {
        ReportError(win::_(std::string(kSaveSettingsError).c_str()));
    }
}

// The view gets the complete menu state each time, so handlers need not say what changed, but a
// change stays unseen until this call.
void FramePresenter::PublishMenu() {
    view_.ShowMenuState(menu_);
}

}  // namespace kav::fencel
