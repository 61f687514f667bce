/*
 * Answers the display program model's questions about work folders and the weather source. Each
 * folder comes from the entry when it named one and otherwise from the fallback context. The
 * weather source is absent until CreateWeatherSource succeeds.
 */
#include "player/mainwindow/main/main_app_context.h"

#include <exception>

#include "player/model/weather/play_weather_list.h"

namespace kav::mainwindow {

MainAppContext::MainAppContext(WorkFolders folders) : folders_(std::move(folders)) {}

MainAppContext::~MainAppContext() = default;

std::string MainAppContext::CreateWeatherSource(int32_t languageId,
                                                const kav::model::WeatherServiceHosts& hosts,
                                                const kav::win::Clock& clock) {
    try {
        // The new source is fully built before it replaces the old one. An empty result tells the
        // caller that it worked.
        weather_ = std::make_unique<kav::model::TPlayWeatherList>(languageId, hosts, clock);
        return {};
    } catch (const std::exception& e) {
        // Drops a source left from an earlier call, so that after a failure WeatherSource()
        // returns null and not one made for other settings.
        weather_.reset();
        return e.what();
    }
}

// A folder the entry did not name falls back to the one under the program folder.
std::filesystem::path MainAppContext::CacheFolderPath() const {
    return folders_.caches.empty() ? fallback_.CacheFolderPath() : folders_.caches;
}

std::filesystem::path MainAppContext::ProjectFolderPath() const {
    return folders_.project.empty() ? fallback_.ProjectFolderPath() : folders_.project;
}

std::filesystem::path MainAppContext::TempFolderPath() const {
    return folders_.temp.empty() ? fallback_.TempFolderPath() : folders_.temp;
}

}  // namespace kav::mainwindow
