#pragma once
// Loads the configuration library and the helper libraries at start-up, binds their entry points,
// hands the configuration library the host's callbacks and keeps the libraries until it goes.
#include <array>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "platform/win/messages.h"
#include "player/foundation/binding/host_state.h"
#include "player/foundation/binding/library_chain.h"
#include "player/foundation/binding/tunora_entry_points.h"

namespace kav::foundation {

struct BindingOptions {
    std::filesystem::path programFolder;
    win::WindowHandle applicationWindow = 0;  // handed to SyncApp
    win::WindowHandle mainWindow = 0;         // receives 2057, 2058 and 2063
    std::function<void(const std::string&)> logInfo;
    // Receives the loaded Blinto library, whose flash code the flash player control takes.
    std::function<void(void* blinto)> handFlashCode;
    // Where the program's executable is: a library the program folder does not hold is looked for
    // there too (a program folder set apart from the installed program, as the demo's is).
    std::filesystem::path executableFolder{};
};

class ConfigLibraryBinding {
  public:
    ConfigLibraryBinding(BindingOptions options, HostState& host);
    // Releases the libraries, the last loaded first; all but Probix stay mapped until the process ends,
    // and their callbacks no longer reach this object.
    ~ConfigLibraryBinding();
    ConfigLibraryBinding(const ConfigLibraryBinding&) = delete;
    ConfigLibraryBinding& operator=(const ConfigLibraryBinding&) = delete;

    // Loads the configuration library and then the helper chain; each step runs only where the chain
    // allows it. False when the start-up must end: Blinto is missing ("Software initialization error!").
    bool LoadInternalLibraries();
    // Unloads Probix when it is loaded (main window shutdown).
    void FreeTestPatternLibrary();

    bool IsLoaded(Library library) const { return handles_[Index(library)] != nullptr; }
    void* Handle(Library library) const { return handles_[Index(library)]; }
    // A helper library's bound entry point; null when the library or the export is missing.
    void* HelperEntryPoint(Library library, std::string_view name) const;
    // The configuration library's exports; all null when it is not loaded.
    const TunoraEntryPoints& tunora() const { return tunora_; }
    HostState& host() { return host_; }
    // The window that receives 2057, 2058 and 2063 once it exists (the main window is made after the
    // libraries are loaded).
    void SetMainWindow(win::WindowHandle window) { mainWindow_ = window; }

    // The host's side of the callbacks that InitResource receives.
    std::int32_t OnGigabitOutputRequest(std::int32_t start, std::int32_t mode, std::u16string_view adapter);
    void OnLinkStateChanged(std::int32_t state);
    void OnDviFrameValue(std::int32_t value);

  private:
    static std::size_t Index(Library library) { return static_cast<std::size_t>(library); }
    bool Load(Library library);
    void Unload(Library library);
    void Log(const std::string& text) const;

    BindingOptions options_;
    std::atomic<win::WindowHandle> mainWindow_;
    HostState& host_;
    std::array<void*, kLibraryCount> handles_{};
    TunoraEntryPoints tunora_;
    std::map<std::string, void*, std::less<>> helperEntries_[kLibraryCount];
};

}  // namespace kav::foundation
