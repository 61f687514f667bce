/*
 * Runs the loaders of the program-wide lists one after another on the calling thread and turns a
 * std::exception from one of them into a log line that names the resource.
 */
#include "player/mainwindow/main/shared_resources.h"

#include <spdlog/logger.h>

#include <exception>
#include <functional>
#include <string>

#include "player/foundation/lists/colorful_name_bitmaps.h"
#include "player/foundation/lists/speed_list.h"
#include "player/foundation/lists/timer_defaults.h"
#include "player/foundation/lists/word_converters.h"
#include "player/foundation/shared/transition_list.h"
#include "player/model/capture/capture_devices.h"

namespace kav::mainwindow {

void LoadSharedResources(spdlog::logger& log) {
    const std::pair<const char*, std::function<void()>> loaders[] = {
        {"colour name pictures", [] { kav::foundation::LoadColorfulNameBitmaps(); }},
        {"timer templates", [] { kav::foundation::LoadTimerDefaults(); }},
        {"transition list", [] { kav::foundation::LoadTransitionList(); }},
        {"speed list", [] { kav::foundation::LoadSpeedList(); }},
        {"document converters", [] { kav::foundation::FindWordImportConverters(); }},
        {"capture devices",
         [] {
             // The two counts only fill the call's out-parameters; nothing reads them afterwards.
             int video = 0;
             int audio = 0;
             kav::model::EnumVideoCaptureDevices(video, audio);
         }},
    };
    for (const auto& [name, load] : loaders) {
        // The try stands inside the loop, so a failure ends one loader and not the pass. Something
        // thrown that is not a std::exception still leaves the function.
        try {
            load();
        } catch (const std::exception& e) {
            log.error(std::string("loading the ") + name + " failed: " + e.what());
        }
    }
}

}  // namespace kav::mainwindow
