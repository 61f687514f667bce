#pragma once
// What the display program model asks of the main window: the work folders the entry made and the
// program's one weather source.
#include <filesystem>
#include <memory>

#include "platform/win/clock.h"
#include "player/mainwindow/core/startup_state.h"
#include "player/model/core/app_context.h"
#include "player/model/weather/play_weather_list.h"

namespace kav::mainwindow {

class MainAppContext final : public kav::model::AppContext {
  public:
    explicit MainAppContext(WorkFolders folders);
    ~MainAppContext() override;

    // Creates the weather source for the language and the service addresses; a source that cannot
    // be made is left out (weather areas then show no weather) and the reason is returned.
    std::string CreateWeatherSource(int32_t languageId, const kav::model::WeatherServiceHosts& hosts,
                                    const kav::win::Clock& clock);

    std::filesystem::path CacheFolderPath() const override;
    std::filesystem::path ProjectFolderPath() const override;
    std::filesystem::path TempFolderPath() const override;
    kav::model::TPlayWeatherList* WeatherSource() const override { return weather_.get(); }
    kav::model::SensorTexts SensorReadings() const override { return {}; }

  private:
    WorkFolders folders_;
    kav::model::ProgramFolderContext fallback_;
    std::unique_ptr<kav::model::TPlayWeatherList> weather_;
};

}  // namespace kav::mainwindow
