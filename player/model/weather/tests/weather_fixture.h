/*
 * Holds the fixed input of the weather tests as raw string literals: two city lists in the same
 * XML form and one JSON reply. The lists nest province, district and city, with Chinese and
 * English names at each level and the id to request on the city. Tests pass both lists to
 * TPlayWeatherList's constructor and serve the reply from the loopback server. The constants are
 * inline, so the test files that include this header share one object each. Expected values in the
 * tests are copied from these texts, so changing a value here means changing it there too.
 */
#pragma once
// City lists and a service reply shared by the weather tests.
#include <string>

namespace kav::model::testdata {

// Two provinces named alike (in other letter case) and a district name ("Centre") in two provinces.
inline const std::string kChinaList = R"(<?xml version="1.0" encoding="UTF-8"?>
<NATION>
  <P PROVCN="北京" PROVEN="Beijing">
    <D DISTRICTCN="北京" DISTRICTEN="Beijing">
      <C NAMECN="北京" NAMEEN="Beijing" AREAID="101010100"/>
      <C NAMECN="海淀" NAMEEN="Haidian" AREAID="101010200"/>
    </D>
    <D DISTRICTCN="中心" DISTRICTEN="Centre">
      <C NAMECN="东城" NAMEEN="Dongcheng" AREAID="101011100"/>
    </D>
  </P>
  <P PROVCN="上海" PROVEN="Shanghai">
    <D DISTRICTCN="上海" DISTRICTEN="Shanghai">
      <C NAMECN="上海" NAMEEN="Shanghai" AREAID="101020100"/>
    </D>
    <D DISTRICTCN="中心" DISTRICTEN="Centre">
      <C NAMECN="黄浦" NAMEEN="Huangpu" AREAID="101020900"/>
      <C NAMECN="静安" NAMEEN="Jingan" AREAID="101021000"/>
    </D>
  </P>
  <P PROVCN="北京" PROVEN="BEIJING">
    <D DISTRICTCN="延庆" DISTRICTEN="Yanqing">
      <C NAMECN="延庆" NAMEEN="Yanqing" AREAID="101010800"/>
    </D>
  </P>
</NATION>
)";

// The smallest list that still has all three levels: one province, one district and one city. Its
// id, "JA101", begins with letters, unlike the nine-digit ids of the Chinese list, so code that
// works on both lists has to treat ids as text and not as numbers. District and city share the
// name Tokyo, as Beijing and Shanghai do above, so a name alone does not tell which level is
// meant.
inline const std::string kInternationalList = R"(<?xml version="1.0" encoding="UTF-8"?>
<NATION>
  <P PROVCN="日本" PROVEN="Japan">
    <D DISTRICTCN="东京" DISTRICTEN="Tokyo">
      <C NAMECN="东京" NAMEEN="Tokyo" AREAID="JA101"/>
    </D>
  </P>
</NATION>
)";

// A complete reply of the second service; every value differs, so a field read from the wrong
// place shows.
inline const std::string kReply360 = R"({
  "realtime": {
    "wind": {"direct": "北风", "power": "3级", "windspeed": "4.2"},
    "pressure": "1012",
    "weather": {"temperature": "21", "humidity": "45", "info": "Cloudy"},
    "dataUptime": 86400
  },
  "life": {"info": {
    "chuanyi": ["wear a coat", "x"], "ganmao": ["cold risk low"], "ziwaixian": ["uv weak"],
    "xiche": ["wash ok"], "yundong": ["sport ok"], "daisan": ["no umbrella"], "guomin": ["allergy low"],
    "kongtiao": ["not read"]}},
  "pm25": {"advice": "fine", "so2": 3, "no2": 14, "aqi": 42, "quality": "优", "chief": "PM10",
           "o3": 60, "co": "0.4", "time": "2024-03-05 14:00", "pm25": 18, "pm10": 35},
  "weather": [
    {"date": "2024-03-04", "aqi": "30", "info": {"day": ["0", "Sunny", "15", "东风", "1级", "06:40"],
                                                "night": ["1", "Cloudy", "3", "西风", "2级", "18:10"]}},
    {"date": "2024-03-05", "aqi": "31", "info": {"day": ["0", "Sunny", "16", "南风", "3级", "06:39"],
                                                "night": ["0", "Sunny", "4", "北风", "4级", "18:11"]}},
    {"date": "2024-03-06", "aqi": "32", "info": {"day": ["7", "Light rain", "17", "东北风", "5级", "06:38"],
                                                "night": ["2", "Overcast", "5", "西南风", "6级", "18:12"]}},
    {"date": "2024-03-07", "aqi": "33", "info": {"day": ["0", "Sunny", "18", "d3", "p3", "06:37"],
                                                "night": ["0", "Sunny", "6", "n3", "q3", "18:13"]}},
    {"date": "2024-03-08", "aqi": "34", "info": {"day": ["0", "Sunny", "19", "d4", "p4", "06:36"],
                                                "night": ["0", "Sunny", "7", "n4", "q4", "18:14"]}},
    {"date": "2024-03-09", "aqi": "35", "info": {"day": ["0", "Sunny", "20", "d5", "p5", "06:35"],
                                                "night": ["0", "Sunny", "8", "n5", "q5", "18:15"]}}
  ]
})";

}  // namespace kav::model::testdata
