/*
 * Creates the weather element with its default labels and stores and restores its state. That
 * state lives in two places: the place, motion and background go into the project's JSON object,
 * and the display settings go into a file named after the element's id in the temp folder. One
 * table binds each setting to its field and serves both reading and writing, so the two directions
 * cannot use different keys. The rest supplies the drawing area, the current time and the preview,
 * and registers the kind with the element factory.
 */
#include "player/model/weather/weather_element.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "common/jsontext/nesting_depth.h"
#include "platform/win/atomic_file.h"
#include "platform/win/gettext.h"
#include "player/model/core/app_context.h"
#include "player/model/core/project_json.h"
#include "player/model/core/side_files.h"

namespace kav::model {

using kav::win::_;

// An element made from scratch gets a fresh id here, while the other constructor takes one that
// already exists.
TMWeather::TMWeather(const kav::win::Clock& clock) : TMWeather(StoredId{NewUniqueId()}, clock) {}

// The labels are translated once, at construction, so they must be set before a settings file is
// read, whose stored texts then replace them. The city has no label.
TMWeather::TMWeather(StoredId id, const kav::win::Clock& clock) : TElement(std::move(id)), clock_(clock) {
    FDirection = 0;
    FInterval = 10;
    FSpeed = 4;
    FShow_today_Weather_str = _("Weather") + ": ";
    FShow_today_Temperature_str = _("Temperature") + ": ";
    FShow_today_Pressure_str = _("Pressure") + ": ";
    FShow_today_Humidity_str = _("Humidity") + ": ";
    FShow_today_Wind_str = _("Wind") + ": ";
    FShow_today_Environment_str = _("Environment") + ": ";
    // Each index name is one catalog key: languages join the name and "Index" in their own way.
    FShowCL_str = _("Morning exerciseIndex") + ": ";
    FShowCO_str = _("Comfort degree") + ": ";
    FShowCT_str = _("ClothingIndex") + ": ";
    FShowGM_str = _("ColdIndex") + ": ";
    FShowLS_str = _("Air dryingIndex") + ": ";
    FShowLY_str = _("TourismIndex") + ": ";
    FShowZWX_str = _("Ultraviolet intensity") + ": ";
    FShowXC_str = _("Car washingIndex") + ": ";
    FShowYD_str = _("MotionIndex") + ": ";
    FShowYH_str = _("DatingIndex") + ": ";
    FShowYS_str = _("UmbrellaIndex") + ": ";
    FShowMG_str = _("AllergyIndex") + ": ";
    // Air quality labels end in a bare colon without a blank, since several items share one line,
    // as in "PM2.5:18 ".
    FShow_env_aqi_str = _("AQI") + ":";
    FShow_env_pm25_str = _("PM2.5") + ":";
    FShow_env_quality_str = _("quality") + ":";
    FShow_env_MajorPollutants_str = _("MajorPollutants") + ":";
    FShow_env_o3_str = _("O3") + ":";
    FShow_env_co_str = _("CO") + ":";
    FShow_env_pm10_str = _("PM10") + ":";
    FShow_env_so2_str = _("SO2") + ":";
    FShow_env_no2_str = _("NO2") + ":";
}

// The flag reaches the identity block alone; the remaining members are the same in both forms. The
// display settings are not part of this text.
std::string TMWeather::ObjectText(bool compare) const {
    JsonObjectWriter w;
    WriteIdentityBlock(w, *this, compare);
    WriteBackgroundBlock(w, Background);
    w.Int("Element_Country", FCountry)
        .Int("Element_City", FCity)
        .Int("Element_Province", FProvince)
        .Int("Element_District", FDistrict)
        .Text("Element_RealName", FRealFileName)
        .Int("Element_Direction", FDirection)
        .Int("Element_Speed", FSpeed)
        .Int("Element_Interval", FInterval);
    return w.Finish();
}

std::filesystem::path TMWeather::SettingsFilePath() const {
    // The id turns into a file name on the next line, so its form is checked before the path is
    // built.
    RequireGuidId(Funiqulid, "element id");
    return CurrentAppContext().TempFolderPath() / (Funiqulid + ".whjc");
}

void TMWeather::SaveElement(std::string& jsonstr) {
    // Written before the text is assigned: if the settings file cannot be saved and an exception
    // leaves here, the caller's string is unchanged.
    saveweatherfile(SettingsFilePath());
    jsonstr = ObjectText(false);
}

void TMWeather::SaveElement_compare(std::string& jsonstr) {
    // Builds the text without touching the settings file, so comparing has no effect on disk.
    jsonstr = ObjectText(true);
}

void TMWeather::ReadElement(const Json& json) {
    ReadIdentityBlock(json, *this);
    FRealFileName = ReadText(json, "Element_RealName");
    FCountry = ReadInt(json, "Element_Country");
    FCity = ReadInt(json, "Element_City");
    FProvince = ReadInt(json, "Element_Province");
    FDistrict = ReadInt(json, "Element_District");
    ReadBackgroundBlock(json, Background);
    // Throws if the file exists but is unusable, and the three values below then keep what they
    // had. A file that does not exist is no error and leaves the settings as constructed.
    readweatherfile(SettingsFilePath());
    FDirection = ReadInt(json, "Element_Direction");
    FSpeed = ReadInt(json, "Element_Speed");
    FInterval = ReadInt(json, "Element_Interval");
}

namespace {

// One member of the settings file bound to its field, read and written the same way.
template <typename Visit>
void ForEachSetting(Visit&& v, auto& e) {
    // Section, key and field in one row. A new row in a new section also needs its name in
    // kSections, or reading a file without that section throws. The element is const when saving
    // and writable when loading, which is why its type is left open.
    v("Font", "Color", e.FMFont.color);
    v("Font", "Size", e.FMFont.size);
    v("Font", "Name", e.FMFont.name);
    v("Font", "Bold", e.FMFont.bold);
    v("Font", "Italic", e.FMFont.italic);
    v("Font", "Underline", e.FMFont.underline);
    v("Basic", "Align", e.FShowalign);
    v("Basic", "MultLine", e.FShowMultLine);
    v("Basic", "IconId", e.FShowIconId);
    // Keys are matched exactly, including case. Renaming one makes existing files lose that
    // setting silently, because a key that is not found leaves the field as it was.
    v("Mode", "yesterday", e.FShow_mode_yesterday);
    v("Mode", "Today", e.FShow_mode_Today);
    v("Mode", "First", e.FShow_mode_First);
    v("Mode", "Second", e.FShow_mode_Second);
    v("Mode", "Third", e.FShow_mode_Third);
    v("Mode", "Fourth", e.FShow_mode_Fourth);
    v("Mode", "Fifth", e.FShow_mode_Fifth);
    v("Today", "City", e.FShow_today_City);
    v("Today", "Weather", e.FShow_today_Weather);
    v("Today", "Weathericons", e.FShow_today_Weathericons);
    v("Today", "Temperature", e.FShow_today_Temperature);
    v("Today", "Pressure", e.FShow_today_Pressure);
    v("Today", "Humidity", e.FShow_today_Humidity);
    v("Today", "Wind", e.FShow_today_Wind);
    v("Today", "Environment", e.FShow_today_Environment);
    v("Today", "Index", e.FShow_today_index);
    v("Index", "CL", e.FShowCL);
    v("Index", "CO", e.FShowCO);
    v("Index", "CT", e.FShowCT);
    v("Index", "GM", e.FShowGM);
    v("Index", "LS", e.FShowLS);
    v("Index", "LY", e.FShowLY);
    v("Index", "ZWX", e.FShowZWX);
    v("Index", "XC", e.FShowXC);
    v("Index", "YD", e.FShowYD);
    v("Index", "YH", e.FShowYH);
    v("Index", "YS", e.FShowYS);
    v("Index", "MG", e.FShowMG);
    v("Environment", "aqi", e.FShow_env_aqi);
    v("Environment", "pm25", e.FShow_env_pm25);
    v("Environment", "quality", e.FShow_env_quality);
    v("Environment", "MajorPollutants", e.FShow_env_MajorPollutants);
    v("Environment", "o3", e.FShow_env_o3);
    v("Environment", "co", e.FShow_env_co);
    v("Environment", "pm10", e.FShow_env_pm10);
    v("Environment", "so2", e.FShow_env_so2);
    v("Environment", "no2", e.FShow_env_no2);
    // The label texts are stored as well, so a saved element keeps the labels it was saved with
    // even if the program's language changes later.
    v("Static_env", "aqi_str", e.FShow_env_aqi_str);
    v("Static_env", "pm25_str", e.FShow_env_pm25_str);
    v("Static_env", "quality_str", e.FShow_env_quality_str);
    v("Static_env", "MajorPollutants_str", e.FShow_env_MajorPollutants_str);
    v("Static_env", "o3_str", e.FShow_env_o3_str);
    v("Static_env", "co_str", e.FShow_env_co_str);
    v("Static_env", "pm10_str", e.FShow_env_pm10_str);
    v("Static_env", "so2_str", e.FShow_env_so2_str);
    v("Static_env", "no2_str", e.FShow_env_no2_str);
    v("Static_index", "CL_str", e.FShowCL_str);
    v("Static_index", "CO_str", e.FShowCO_str);
    v("Static_index", "CT_str", e.FShowCT_str);
    v("Static_index", "GM_str", e.FShowGM_str);
    v("Static_index", "LS_str", e.FShowLS_str);
    v("Static_index", "LY_str", e.FShowLY_str);
    v("Static_index", "ZWX_str", e.FShowZWX_str);
    v("Static_index", "XC_str", e.FShowXC_str);
    v("Static_index", "YD_str", e.FShowYD_str);
    v("Static_index", "YH_str", e.FShowYH_str);
    v("Static_index", "YS_str", e.FShowYS_str);
    v("Static_index", "MG_str", e.FShowMG_str);
    v("Static_today", "City_str", e.FShow_today_City_str);
    v("Static_today", "Weather_str", e.FShow_today_Weather_str);
    v("Static_today", "Temperature_str", e.FShow_today_Temperature_str);
    v("Static_today", "Pressure_str", e.FShow_today_Pressure_str);
    v("Static_today", "Humidity_str", e.FShow_today_Humidity_str);
    v("Static_today", "Wind_str", e.FShow_today_Wind_str);
    v("Static_today", "Environment_str", e.FShow_today_Environment_str);
}

// These sections must exist in a file that is read, and a new file starts with all of them empty.
constexpr const char* kSections[] = {"Font",        "Basic",      "Mode",         "Today",       "Index",
                                     "Environment", "Static_env", "Static_index", "Static_today"};

// Returns a document in which every section is present and is an object, so callers can index into
// them without checking. Anything else ends in an exception, as does text that is not valid JSON.
Json ParseSettingsFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + file.string());
    std::stringstream text;
    text << in.rdbuf();
    // Measured on the raw text before parsing, so a document that nests too deeply is never built.
    if (!kav::common::JsonDepthWithin(text.str()))
        throw std::runtime_error(file.string() + ": nests too deeply");
    Json doc = Json::parse(text.str());
    // Also catches a file whose top level is an array or a number, because contains is false for
    // those.
    for (const char* section : kSections)
        if (!doc.contains(section) || !doc[section].is_object())
            throw std::runtime_error(file.string() + ": member object \"" + section + "\" missing");
    return doc;
}

}  // namespace

void TMWeather::readweatherfile(const std::filesystem::path& wfilename) {
    // A new element has no file yet and keeps its constructor values.
    if (!std::filesystem::exists(wfilename)) return;
    const Json doc = ParseSettingsFile(wfilename);
    ForEachSetting(
        [&](const char* section, const char* key, auto& field) {
            const Json& members = doc.at(section);
            if (!members.contains(key)) return;  // a member this file does not have keeps its value
            const Json& value = members.at(key);
            using T = std::decay_t<decltype(field)>;
            if constexpr (std::is_same_v<T, bool>) {
                // A value that is not a boolean, such as 1 or "true", turns the flag off instead
                // of throwing.
                field = value.is_boolean() && value.get<bool>();
            } else {
                // Throws when the types do not fit, for example text in place of a number. Rows
                // visited before that have already been assigned.
                field = value.get<T>();
            }
        },
        *this);
}

void TMWeather::saveweatherfile(const std::filesystem::path& wfilename) const {
    Json doc;
    if (std::filesystem::exists(wfilename)) {
        // Starting from the present content keeps members that this table does not know. A damaged
        // file throws here and so is not overwritten.
        doc = ParseSettingsFile(wfilename);
    } else {
        doc["Version"] = "1.0";
        for (const char* section : kSections)
            doc[section] = Json::object();
    }
    // Assigning through the key adds a missing member or replaces its value, so older files gain
    // the newer settings on the next save.
    ForEachSetting(
        [&](const char* section, const char* key, const auto& field) { doc[section][key] = field; }, *this);
    kav::win::WriteFileAtomically(wfilename, doc.dump(4, ' ', true));
}

// The area inside the border, in the direction the content is laid out. An element of 100 by 40
// with a border of 2 gives 96 by 36, and rotation 2 or 3 swaps that to 36 by 96. Neither side
// falls below 1, even when the border is wider than the element.
QSize TMWeather::InnerSize() const {
    const int border = FBorderWith < 1 ? 0 : FBorderWith;
    int w = std::max(1, FWidth - 2 * border);
    int h = std::max(1, FHeight - 2 * border);
    if (FRotate == 2 || FRotate == 3) std::swap(w, h);
    return {w, h};
}

// Takes the time from the element's own clock, not the system's, so a test can move it. The result
// is in local time, cut to whole milliseconds.
QDateTime TMWeather::Now() const {
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(clock_.Now().time_since_epoch()).count();
    return QDateTime::fromMSecsSinceEpoch(ms);
}

QByteArray TMWeather::PreviewPng() {
    // The picture has to be produced first; the call below takes no argument and returns the
    // stream held by the element.
    getpngbitmap();
    return Pngstream();
}

void RegisterWeatherKind(ElementFactory& factory) {
    factory.Register(std::string(kWeatherAreaType),
                     {.number = 12,
                      .displayName = kav::win::N_("Weather"),
                      .picture = AreaPicture::Element,
                      .ownBackground = true,
                      .drawnPicture = DrawnPicture::Ignored,
                      .firstElementName = "\u5929\u6C141",
                      .contentExtension = ".whjc",
                      .selfContained = true},
                     [](StoredId id) { return std::make_unique<TMWeather>(std::move(id)); });
}

}  // namespace kav::model
