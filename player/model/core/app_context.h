#pragma once
// What the display program model asks of the program around it: the work folders beside the program
// and the program-wide services that the main window owns. The main window installs its own context
// at start-up; until then a context on the program folder answers.
#include <filesystem>
#include <string>

namespace kav::model {

class TPlayWeatherList;

// The six sensor reading texts that the main window's sensor poll keeps ("Unknow" when there is none).
struct SensorTexts {
    std::string temperature1Celsius = "Unknow";
    std::string temperature1Fahrenheit = "Unknow";
    std::string temperature2Celsius = "Unknow";
    std::string temperature2Fahrenheit = "Unknow";
    std::string humidity1 = "Unknow";
    std::string humidity2 = "Unknow";
};

class AppContext {
  public:
    virtual ~AppContext() = default;
    // "caches": working copies of the elements' side files.
    virtual std::filesystem::path CacheFolderPath() const = 0;
    // "Project": saved copies, one subfolder per project id.
    virtual std::filesystem::path ProjectFolderPath() const = 0;
    // "temp": weather cache files and element settings files.
    virtual std::filesystem::path TempFolderPath() const = 0;
    // The program's one weather source; nullptr before the main window has created it.
    virtual TPlayWeatherList* WeatherSource() const = 0;
    // The latest sensor reading texts.
    virtual SensorTexts SensorReadings() const = 0;
};

// The work folders under kav::win::ProgramFolder(), created when missing; no weather source and
// unknown sensor readings.
class ProgramFolderContext : public AppContext {
  public:
    std::filesystem::path CacheFolderPath() const override;
    std::filesystem::path ProjectFolderPath() const override;
    std::filesystem::path TempFolderPath() const override;
    TPlayWeatherList* WeatherSource() const override { return nullptr; }
    SensorTexts SensorReadings() const override { return {}; }
};

// The installed context (the program-folder one when none is installed).
AppContext& CurrentAppContext();
// Installs `context` (not owned; it must outlive its use); nullptr goes back to the default.
void InstallAppContext(AppContext* context);

}  // namespace kav::model
