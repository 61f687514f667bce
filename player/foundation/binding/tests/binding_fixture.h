/*
 * Fills a folder from the `LibraryFiles()` table and drives the loaded Tunora double through
 * exports found by name. `InstallLibraries` has to run before a binding loads from the folder; the
 * handle from that load then goes to `DoubleControl`. Its controls look up their export on each
 * call and keep nothing but the handle, so they work only while the library stays loaded.
 */
#pragma once
// A program folder holding the test doubles under the file names the player loads, and access to the
// configuration-library double's test controls.
#include <dlfcn.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "player/foundation/binding/config_library_binding.h"
#include "testing/temp_program_folder.h"

namespace kav::foundation::testing_support {

namespace fs = std::filesystem;

// Copies the doubles into `folder` for every library in `present`; `broken` ones get a file that is no
// library at all.
inline void InstallLibraries(const fs::path& folder, const std::set<Library>& present,
                             const std::set<Library>& broken = {}) {
    // Most table entries lie under "lib/", and `copy_file` does not create missing folders.
    fs::create_directories(folder / "lib");
    for (const LibraryFile& file : LibraryFiles()) {
        const fs::path target = folder / file.file;
        // Tested first, so a library named in both sets gets the broken file. One named in neither
        // gets no file, which leaves it missing for the loader.
        if (broken.count(file.library)) {
            kav::testing::WriteFileText(target, "not a library");
        } else if (present.count(file.library)) {
            // Tunora has its own double; the other nine share one helper double, copied under each
            // file name.
            fs::copy_file(file.library == Library::Tunora ? KAV_TUNORA_DOUBLE_PATH : KAV_HELPER_DOUBLE_PATH,
                          target, fs::copy_options::overwrite_existing);
        }
    }
}

// Built from the loading table, so a row added there is included without a change here.
inline std::set<Library> AllLibraries() {
    std::set<Library> all;
    for (const LibraryFile& file : LibraryFiles())
        all.insert(file.library);
    return all;
}

// The double's test-only exports, looked up in the loaded library.
class DoubleControl {
  public:
    // Borrows the handle and never closes it; whoever loaded the library must keep it loaded.
    explicit DoubleControl(void* library) : library_(library) {}

    template <class Fn>
    Fn Get(const char* name) const {
        // `dlsym` gives null for an unknown name, and the controls below call the result directly.
        // The name must therefore be exported, and `Fn` must match the export's real signature,
        // which the cast cannot check.
        return reinterpret_cast<Fn>(::dlsym(library_, name));
    }
    void SetResult(const char* name, std::int32_t result) const {
        Get<void (*)(const char*, std::int32_t)>("TunoraDouble_SetResult")(name, result);
    }
    std::vector<std::string> TakeCalls() const {
        std::string buffer(65536, '\0');
        const auto length = Get<std::int32_t (*)(char*, std::int32_t)>("TunoraDouble_TakeCalls")(
            buffer.data(), static_cast<std::int32_t>(buffer.size()));
        // Cut to the returned length first, so the unused zero bytes take no part in the split.
        buffer.resize(static_cast<std::size_t>(length));
        std::vector<std::string> calls;
        std::size_t start = 0;
        // Calls end with a newline: "a\nb\n" gives "a" and "b". Text after the last newline would
        // be dropped.
        for (std::size_t end; (end = buffer.find('\n', start)) != std::string::npos; start = end + 1) {
            calls.push_back(buffer.substr(start, end - start));
        }
        return calls;
    }
    void SetTxcInfo(std::int32_t mode, const char* port, const char16_t* adapter) const {
        Get<void (*)(std::int32_t, const char*, const char16_t*)>("TunoraDouble_SetTxcInfo")(mode, port,
                                                                                             adapter);
    }
    void SetVsm(std::int32_t vsm) const { Get<void (*)(std::int32_t)>("TunoraDouble_SetVsm")(vsm); }
    void SetTemperature(std::int32_t sensor, std::int32_t state, const char* celsius,
                        const char* fahrenheit) const {
        Get<void (*)(std::int32_t, std::int32_t, const char*, const char*)>("TunoraDouble_SetTemperature")(
            sensor, state, celsius, fahrenheit);
    }
    void SetHumidity(std::int32_t sensor, std::int32_t state, const char* value) const {
        Get<void (*)(std::int32_t, std::int32_t, const char*)>("TunoraDouble_SetHumidity")(sensor, state,
                                                                                           value);
    }
    std::int32_t NotifyLinkUse(std::int32_t phase, std::int32_t flag, std::int32_t mode,
                               const char16_t* adapter) const {
        return Get<std::int32_t (*)(std::int32_t, std::int32_t, std::int32_t, const char16_t*)>(
            "TunoraDouble_NotifyLinkUse")(phase, flag, mode, adapter);
    }
    void NotifyConnectState(std::int32_t state) const {
        Get<void (*)(std::int32_t)>("TunoraDouble_NotifyConnectState")(state);
    }
    void NotifyFrameRate(std::int32_t rate) const {
        Get<void (*)(std::int32_t)>("TunoraDouble_NotifyFrameRate")(rate);
    }
    bool UnusedCallbacksAreNull() const {
        return Get<std::int32_t (*)()>("TunoraDouble_UnusedCallbacksAreNull")() == 1;
    }

  private:
    void* library_;
};

}  // namespace kav::foundation::testing_support
