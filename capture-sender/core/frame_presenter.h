#pragma once
// The logic of the capture frame window: its menu, starting and stopping the capture, the language
// choice and the settings file. The window itself (Qt Widgets) implements FrameView and forwards its
// events here.
#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "capture-sender/core/adapter_list.h"
#include "capture-sender/core/capture_thread.h"
#include "capture-sender/core/fencel_settings.h"
#include "capture-sender/core/frame_geometry.h"
#include "capture-sender/core/languages.h"

namespace kav::fencel {

// The items of the popup menu, in menu order.
enum class MenuItem {
    TopMost,
    ShowFrame,
    AutoHideFrame,
    ShowText,
    Setup,
    StartCapture,
    StopCapture,
    Languages,
    Exit
};
inline constexpr std::size_t kMenuItemCount = 9;

struct MenuItemState {
    bool visible = true;
    bool enabled = true;
    bool checked = false;
    friend bool operator==(const MenuItemState&, const MenuItemState&) = default;
};

struct FrameMenuState {
    std::array<MenuItemState, kMenuItemCount> items{};
    // Language ids (0 "Automatic", 1-16) whose item is checked.
    std::array<bool, 17> languageChecked{};

    MenuItemState& operator[](MenuItem item) { return items[static_cast<std::size_t>(item)]; }
    const MenuItemState& operator[](MenuItem item) const { return items[static_cast<std::size_t>(item)]; }
};

// Error text when the settings cannot be written.
inline constexpr std::string_view kSaveSettingsError = "保存系统设置信息错误";
// Error texts when the chosen adapter cannot be opened for sending: the first before the adapter's
// name, the second on the next line.
inline constexpr std::string_view kAdapterNotOpened = "The network card could not be opened for sending:";
inline constexpr std::string_view kRawSendingRights =
    "Sending raw Ethernet frames needs root rights or the cap_net_raw capability.";

class FrameView {
  public:
    virtual ~FrameView() = default;
    virtual FrameRect Geometry() const = 0;
    virtual void SetGeometry(const FrameRect& frame) = 0;
    // Size of the primary display.
    virtual FrameRect DisplayRect() const = 0;
    virtual void SetFrameVisible(bool visible) = 0;
    virtual void SetTopMost(bool topMost) = 0;
    virtual void Redraw() = 0;
    virtual void ShowMenuState(const FrameMenuState& menu) = 0;
    // The catalogue changed: every text of the window and its menu again.
    virtual void Retranslate() = 0;
    virtual void ShowError(const std::string& text) = 0;
    virtual void CloseProgram() = 0;
};

struct FrameServices {
    std::filesystem::path settingsFile;
    std::function<AdapterLists()> listAdapters;
    CaptureDevices devices;
    // Selects the catalogue of a language code ("" for the environment's language).
    std::function<void(std::string_view code)> selectCatalogue;
    // The system's locale name, for "Automatic".
    std::string systemLocale;
    // The language the player started the program in (its command line), which "Automatic" takes
    // before the system's locale; automatic when the program was not started with one.
    int callerLanguageId = kAutomaticLanguage;
};

class FramePresenter {
  public:
    FramePresenter(FrameView& view, FrameServices services);
    // Stops a running capture.
    ~FramePresenter();
    FramePresenter(const FramePresenter&) = delete;
    FramePresenter& operator=(const FramePresenter&) = delete;

    // The window's life.
    void FormCreate();
    void FormShow();  // uselanguages
    void ShowingChanged();
    void FormDestroy();  // saveSetupValue
    // After the mouse moved or sized the frame: back onto the display, new position text, redraw.
    void MoveSizeEnded();
    // Moves the frame back onto the display where it lies beyond an edge (the capture reads nothing
    // outside the screen), not while the display's size is unknown; the position text follows.
    void PutFrameOnDisplay();
    // The mouse moved over the frame: the position text follows the window.
    void MouseMoved();

    // Menu handlers.
    void t1Click();  // Window top most
    void x1Click();  // Show frame
    void N2Click();  // Auto hide frame
    void N5Click();  // Show Text
    void f1Click();  // Start Capscreen
    void N4Click();  // Stop Capscreen
    void t2Click();  // Exit
    void L_LanguageClick(int languageId);
    // A termination signal: ends as "Exit" does, but a failure to write the settings on the way out
    // goes to standard error instead of a box that nobody may be there to close.
    void EndOnSignal();

    bool saveSetupValue();
    void savelanguage();

    // What the window draws and the setup dialog edits. Owned by the user thread.
    bool playcap() const { return playcap_; }
    bool showFrame() const { return gshowframe_; }
    bool showText() const { return gshowtxt_; }
    bool topMost() const { return gdesktopmost_; }
    const std::string& showinfo() const { return showinfo_; }
    int languageId() const { return values_.languageId; }
    const FrameMenuState& menu() const { return menu_; }
    const AdapterLists& adapters() const { return adapters_; }
    FencelSettings& values() { return values_; }
    const FencelSettings& values() const { return values_; }
    FrameView& view() { return view_; }

  private:
    void ApplyLanguage(int languageId);
    void PublishMenu();
    void RebuildShowinfo();
    // An error box, or a line on standard error while ending on a signal.
    void ReportError(const std::string& text);

    FrameView& view_;
    const FrameServices services_;

    // Owned by the user thread.
    FencelSettings values_;  // the settings as edited; the position fields are the last read or set ones
    AdapterLists adapters_;
    FrameMenuState menu_;
    std::unique_ptr<CapScreenThread> m_capthread_;
    bool playcap_ = false;
    bool gshowframe_ = true;
    bool gshowtxt_ = true;
    bool gdesktopmost_ = false;
    bool gautoshowframe_ = false;
    bool endingOnSignal_ = false;  // set by EndOnSignal: errors go to standard error
    std::string showinfo_;
    int showingnum_ = 0;
    bool firstShowingSeen_ = false;
};

}  // namespace kav::fencel
