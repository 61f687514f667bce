/*
 * Lets weather elements run without a network or real time. The constructor gives the source fixed
 * city lists and a getter that returns the stored reply, then installs the context for the program
 * code to find. The destructor installs null rather than an earlier context, so two contexts must
 * not overlap.
 */
#pragma once
// A program context for weather element tests: the temp program folder's work folders and a
// weather source whose service answers with a fixed reply, on a test clock.
#include <chrono>
#include <memory>
#include <string>

#include "player/model/core/app_context.h"
#include "player/model/weather/play_weather_list.h"
#include "player/model/weather/tests/weather_fixture.h"
#include "testing/temp_program_folder.h"

namespace kav::model::testing {

class WeatherContext : public ProgramFolderContext {
  public:
    // Language 1 makes the source read the "EN" names. The hosts only have to be non-empty to
    // count as configured, since the getter never contacts them.
    explicit WeatherContext(std::chrono::seconds unixTime, std::string reply = testdata::kReply360,
                            WeatherServiceHosts hosts = {"http://weather-a.test", "http://weather-b.test"})
        : clock(kav::win::Clock::WallTime{} + unixTime),
          reply_(std::move(reply)),
          source(std::make_unique<TPlayWeatherList>(1, testdata::kChinaList, testdata::kInternationalList,
                                                    std::move(hosts), clock,
                                                    [this](const std::string&, std::string& html, bool) {
                                                        // Counts each fetch whatever its address. The lambda
                                                        // captures this, so the context has to stay where it
                                                        // was built.
                                                        ++requests;
                                                        html = reply_;
                                                        return true;
                                                    })) {
        InstallAppContext(this);
    }
    ~WeatherContext() override { InstallAppContext(nullptr); }

    TPlayWeatherList* WeatherSource() const override { return source.get(); }

    kav::testing::TempProgramFolder home;
    kav::win::ManualClock clock;
    int requests = 0;

  private:
    // Declared before source, so it exists before the getter can run and outlives it.
    std::string reply_;

  public:
    std::unique_ptr<TPlayWeatherList> source;
};

// 2024-03-04 (a Monday) 10:00:00 UTC.
inline constexpr std::chrono::seconds kMondayMorning{1709546400};

}  // namespace kav::model::testing
