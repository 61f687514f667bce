#pragma once
// A page of the parameter-setting window "Parameters Setting": a widget that the window shows in its
// scroll box while the page's tree node is selected. Each page kind lives in its own folder and joins
// the window through one line of the page table (pagetable/config_page_table.cpp).
#include <memory>
#include <string>

#include <QWidget>

#include "platform/win/messages.h"

namespace kav::api {
struct LibraryState;
}

namespace kav::cfgwin {

// The page kinds of the window's tree.
enum class TConfigPageKind : int {
    SendDevice,          // "Send device configuration"
    Scan,                // "Scan configuration" of a screen
    Connection,          // "Receiver card connection" of a screen
    DisplayParameters,   // "Display parameter configuration" of a screen
    SendDeviceFirmware,  // "Send device firmware"
    ReceiverFirmware,    // "Receiver card firmware"
    MfcFirmware,         // "Multi function card firmware"
};

// What the window offers its pages. Called on the UI thread only.
class TConfigWindowHost {
  public:
    virtual ~TConfigWindowHost() = default;
    // Rebuilds the tree after the sending device or the screens changed, then selects the first node.
    virtual void InitTreeviewNodes() = 0;
    virtual void RefreshScreenNodes() = 0;
    // Enables or disables the screen-count drop-down and its button.
    virtual void SetScreenCountEnabled(bool enabled) = 0;
    // Shows `count` (1..8) in the screen-count drop-down.
    virtual void SetScreenCount(int count) = 0;
    // The window that receives the worker's reports (message 1124) of requests the pages queue; the
    // window hands each report on to the page shown.
    virtual win::WindowHandle ReportWindow() const = 0;
    // The status bar's text and progress (0..100; a negative value hides the progress bar).
    virtual void ShowStatus(const std::string& text, int percent) = 0;
    // The language index the window was opened with (0: the user's language).
    virtual int LanguageId() const = 0;
    // A page closed the connection preview window: 320 ms later the host is told that the library no
    // longer holds the screen output.
    virtual void PreviewWindowClosed() {}
    // A page's request has ended (report kind 6): the window closes now when it was asked to close
    // while the request ran.
    virtual void OnPageRequestFinished() {}
};

// What a page works with; both outlive the page.
struct TConfigPageContext {
    kav::api::LibraryState& state;
    TConfigWindowHost& host;
};

class TConfigPage : public QWidget {
  public:
    using QWidget::QWidget;
    // Fills the page from the configuration for one screen (0-based; -1 for pages of no screen).
    virtual void InitFrameInfo(int screenIndex) = 0;
    // A report of the worker arrived at the window (message 1124); `id` is the report's key for
    // TLinkGuard::TakeReport. Pages take only the reports of their own requests.
    virtual void OnSendStatus(win::LParam id) { (void)id; }
    // Asked before another page is shown or the window closes; false keeps this page.
    virtual bool CanLeave() { return true; }
};

using TConfigPageMaker = std::unique_ptr<TConfigPage> (*)(const TConfigPageContext& context, QWidget* parent);

}  // namespace kav::cfgwin
