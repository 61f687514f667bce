/*
 * Loads a fixed chain of shared libraries, looks up their exports and routes the configuration
 * library's callbacks to the live binding. LoadInternalLibraries drives the chain: some missing
 * libraries end it early, some are skipped, and one makes start-up fail. The callbacks are plain
 * functions that find the object through one atomic pointer, then update the shared host state
 * and, for output requests and link changes, post a message to the main window. The destructor
 * withdraws that pointer before it releases the libraries.
 */
#include "player/foundation/binding/config_library_binding.h"

#include <dlfcn.h>

#include <QString>
#include <atomic>

#include "player/foundation/binding/window_messages.h"

namespace kav::foundation {
namespace {

// The binding that the configuration library's callbacks reach. The callbacks carry no context, so
// the one binding that handed them over is kept here while it lives.
std::atomic<ConfigLibraryBinding*> g_callbackTarget{nullptr};

// Builds the name from pointer and length, so no terminator is relied on; a null pointer or a
// length of zero or less gives an empty name. With no binding registered it answers 0.
std::int32_t GigabitOutputRequestCallback(std::int32_t start, std::int32_t /*flag*/, std::int32_t mode,
                                          const char16_t* adapter, std::int32_t adapterLength) {
    ConfigLibraryBinding* target = g_callbackTarget.load();
    if (target == nullptr) return 0;
    std::u16string_view name;
    if (adapter != nullptr && adapterLength > 0) name = {adapter, static_cast<std::size_t>(adapterLength)};
    return target->OnGigabitOutputRequest(start, mode, name);
}

void LinkStateCallback(std::int32_t state) {
    if (ConfigLibraryBinding* target = g_callbackTarget.load()) target->OnLinkStateChanged(state);
}

void DviFrameValueCallback(std::int32_t value) {
    if (ConfigLibraryBinding* target = g_callbackTarget.load()) target->OnDviFrameValue(value);
}

}  // namespace

// The window is read from options_, not from the moved-from parameter, which relies on options_
// being declared before mainWindow_.
ConfigLibraryBinding::ConfigLibraryBinding(BindingOptions options, HostState& host)
    : options_(std::move(options)), mainWindow_(options_.mainWindow), host_(host) {}

ConfigLibraryBinding::~ConfigLibraryBinding() {
    // A failed exchange overwrites its expected value, so a copy of this is passed. The pointer is
    // cleared only if it still names this object, leaving another binding's registration alone.
    ConfigLibraryBinding* self = this;
    g_callbackTarget.compare_exchange_strong(self, nullptr);
    // Counts down through the library values; testing before the decrement keeps the unsigned
    // index from wrapping below zero.
    for (std::size_t i = kLibraryCount; i-- > 0;)
        Unload(static_cast<Library>(i));
}

void ConfigLibraryBinding::Log(const std::string& text) const {
    if (options_.logInfo) options_.logInfo(text);
}

bool ConfigLibraryBinding::Load(Library library) {
    const LibraryFile& file = FileOf(library);
    // The libraries stay mapped until the process ends: the configuration library's worker thread
    // outlives its host's objects. Only the test-pattern library is really unloaded, on request.
    const int flags = RTLD_NOW | RTLD_LOCAL | (library == Library::Probix ? 0 : RTLD_NODELETE);
    // RTLD_NOW makes unresolved functions fail here, not at their first call. The program folder
    // is tried first, so its copy wins over one beside the executable.
    void* handle = ::dlopen((options_.programFolder / file.file).c_str(), flags);
    if (handle == nullptr && !options_.executableFolder.empty()) {
        handle = ::dlopen((options_.executableFolder / file.file).c_str(), flags);
    }
    if (handle == nullptr) return false;
    handles_[Index(library)] = handle;
    for (std::string_view entry : file.entryPoints) {
        // A missing export is stored as null and does not fail the load. The temporary string
        // supplies the terminator that a string_view does not promise.
        helperEntries_[Index(library)][std::string(entry)] = ::dlsym(handle, std::string(entry).c_str());
    }
    return true;
}

void ConfigLibraryBinding::Unload(Library library) {
    void* handle = handles_[Index(library)];
    if (handle == nullptr) return;
    handles_[Index(library)] = nullptr;
    helperEntries_[Index(library)].clear();
    // Handle and entry points are dropped before the close, so the accessors cannot return
    // pointers into a released library.
    if (library == Library::Tunora) tunora_ = TunoraEntryPoints{};
    ::dlclose(handle);
}

void* ConfigLibraryBinding::HelperEntryPoint(Library library, std::string_view name) const {
    const auto& entries = helperEntries_[Index(library)];
    auto found = entries.find(name);
    return found == entries.end() ? nullptr : found->second;
}

// True does not mean that everything was loaded: a missing Tunora, for example, returns true at
// once and no helper is tried. False comes only from a missing Blinto, and only when the chain
// gets that far.
bool ConfigLibraryBinding::LoadInternalLibraries() {
    if (!Load(Library::Tunora)) return true;
    tunora_ = BindTunoraEntryPoints(Handle(Library::Tunora));
    // Registered before InitResource receives the callbacks, since one that arrived earlier would
    // find no target and be dropped.
    g_callbackTarget.store(this);
    if (tunora_.SyncApp) tunora_.SyncApp(options_.applicationWindow);
    if (tunora_.InitResource) {
        tunora_.InitResource(&GigabitOutputRequestCallback, nullptr, nullptr, &LinkStateCallback,
                             &DviFrameValueCallback);
    }
    Log(std::string(FileOf(Library::Tunora).loadedText));

    // Either of these missing ends the chain with success, so nothing after it is loaded, Blinto
    // included.
    for (Library stopper : {Library::Grebix, Library::Probix}) {
        if (!Load(stopper)) return true;
        Log(std::string(FileOf(stopper).loadedText));
    }
    // Resource libraries: a missing file does not stop the chain, except Blinto, whose flash code the
    // start-up cannot do without.
    for (Library resources : {Library::Lomara, Library::Weather, Library::Fexoli}) {
        if (Load(resources)) Log(std::string(FileOf(resources).loadedText));
    }
    if (!Load(Library::Blinto)) return false;
    if (options_.handFlashCode) options_.handFlashCode(Handle(Library::Blinto));
    Log(std::string(FileOf(Library::Blinto).loadedText));

    for (Library stopper : {Library::Sildor, Library::Environment}) {
        if (!Load(stopper)) return true;
        Log(std::string(FileOf(stopper).loadedText));
    }
    if (Load(Library::Mirvan)) Log(std::string(FileOf(Library::Mirvan).loadedText));
    return true;
}

void ConfigLibraryBinding::FreeTestPatternLibrary() {
    Unload(Library::Probix);
}

std::int32_t ConfigLibraryBinding::OnGigabitOutputRequest(std::int32_t start, std::int32_t mode,
                                                          std::u16string_view adapter) {
    // Send-card mode only clears the flag: the adapter name stays as it was and no message is
    // posted.
    if (mode == TUNORA_MODE_SEND_CARD) {
        host_.gigabitMode = false;
        return 0;
    }
    host_.gigabitMode = true;
    // Mode and name are stored before the message is posted, so its handler finds them up to date.
    // Any start value other than 0 posts the start message.
    host_.setGigabitAdapterName(
        QString::fromUtf16(adapter.data(), static_cast<qsizetype>(adapter.size())).toStdString());
    win::PostMessage(mainWindow_.load(), start == 0 ? kGigabitOutputStopMessage : kGigabitOutputStartMessage);
    return 0;
}

void ConfigLibraryBinding::OnLinkStateChanged(std::int32_t state) {
    // Only 1 counts as a working link. If connected is already true, another 1 posts nothing,
    // while a following 0 posts one message whose last argument is 1.
    const bool works = state == 1;
    // The exchange makes the change and its one message a single step, whatever thread calls.
    if (host_.connected.exchange(works) == works) return;
    win::PostMessage(mainWindow_.load(), kLinkStateMessage, 0, works ? 0 : 1);
}

void ConfigLibraryBinding::OnDviFrameValue(std::int32_t value) {
    // Only stored; unlike the other two callbacks, this one posts no message.
    host_.dviFrameValue = value;
}

}  // namespace kav::foundation
