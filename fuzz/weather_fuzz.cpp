// Weather service replies: the first byte picks the service (even: the JSON one, odd: the XML one),
// the rest is the reply body.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "player/model/weather/play_weather_list.h"
#include "player/model/weather/tests/weather_fixture.h"
#include "testing/temp_program_folder.h"

namespace {

struct Context {
    kav::testing::TempProgramFolder home;  // the cache copies go to its temp folder
    kav::win::ManualClock clock;
    kav::model::TPlayWeatherList list{1,
                                      kav::model::testdata::kChinaList,
                                      kav::model::testdata::kInternationalList,
                                      kav::model::WeatherServiceHosts{"", ""},
                                      clock,
                                      [](const std::string&, std::string&, bool) { return false; }};
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Context context;
    if (size == 0) return 0;
    const std::string body(reinterpret_cast<const char*>(data) + 1, size - 1);
    kav::model::TWeatherInfo record;
    record.Cityid = "101010100";
    if (data[0] % 2 == 0) {
        context.list.ApplyReply360(record, body);
    } else {
        context.list.ApplyReplyXml(record, body);
    }
    return 0;
}
