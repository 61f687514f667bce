/*
 * Holds two city trees, parsed once in the constructor, and answers list queries by walking them
 * from NATION through provinces and districts to cities. Each walk goes through
 * ForEachChildElement, whose visitor returns false to stop its own level. Names come from the
 * attributes of the language given at construction, and results keep document order. A separate
 * table of English names, compared through their translations, turns a weather description into an
 * icon number.
 */
#include "player/model/weather/play_weather_list.h"

#include <pugixml.hpp>

#include <QString>
#include <stdexcept>

#include "platform/win/gettext.h"
#include "platform/win/resources.h"
#include "player/foundation/shared/half_width.h"

namespace kav::model {

using kav::win::_;

// Built on the first call and shared by later ones. The strings are the keys for translation, so
// changing one also breaks its link to the translated text.
const std::vector<std::string>& WeatherIconNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n(100);
        const char* first[] = {"Sunny",
                               "Cloudy",
                               "Overcast",
                               "Shower",
                               "Thundershower",
                               "Thundershower with hail",
                               "Sleet",
                               "Light rain",
                               "Moderate rain",
                               "Heavy rain",
                               "Storm",
                               "Heavy storm",
                               "Severe storm",
                               "Snow flurry",
                               "Light snow",
                               "Moderate snow",
                               "Heavy snow",
                               "Snowstorm",
                               "Foggy",
                               "Ice rain",
                               "Duststorm",
                               "Light to moderate rain",
                               "Moderate to heavy rain",
                               "Heavy rain to storm",
                               "Storm to heavy storm",
                               "Heavy to severe storm",
                               "Light to moderate snow",
                               "Moderate to heavy snow",
                               "Heavy snow to snowstorm",
                               "Dust",
                               "Sand",
                               "Sandstorm",
                               "Dense fog"};
        // The 33 names take numbers 0 to 32 by position, so inserting one in the middle would
        // shift the icon numbers of those after it.
        for (size_t i = 0; i < std::size(first); ++i)
            n[i] = first[i];
        n[49] = "Strong fog";
        n[53] = "Haze";
        n[54] = "Moderate haze";
        n[55] = "Severe haze";
        n[56] = "Severe haze";
        n[57] = "Dense fog";
        n[58] = "Extra heavy fog";
        n[99] = "Unknown";
        return n;
    }();
    return names;
}

// Works byte by byte after the conversion; bytes of multi-byte UTF-8 characters never equal a
// digit or "-", so they drop out. "3-4" with a unit behind it gives "3-4", but "12.5" gives "125",
// because the point is dropped as well.
std::string getdigitstr(std::string_view cString) {
    // Full-width digits and signs, as some services send them, count as the plain ones.
    const std::string text = kav::foundation::FullWidthToHalfWidth(cString);
    std::string digits;
    for (char c : text)
        if (c == '-' || (c >= '0' && c <= '9')) digits += c;
    return digits;
}

namespace {

// load_buffer copies the text, so the view only has to live for this call. The name serves the
// error message alone.
std::unique_ptr<pugi::xml_document> ParseList(std::string_view xml, const char* name) {
    auto doc = std::make_unique<pugi::xml_document>();
    const pugi::xml_parse_result result =
        doc->load_buffer(xml.data(), xml.size(), pugi::parse_default, pugi::encoding_auto);
    if (!result) throw std::runtime_error(std::string("city list ") + name + ": " + result.description());
    return doc;
}

// Called while the delegating constructor's arguments are evaluated, so a missing resource ends
// construction before either list is parsed.
std::string ResourceList(const char* name) {
    auto text = kav::win::LoadResourceText(name, "file");
    if (!text) throw std::runtime_error(std::string("resource not found: ") + name);
    return *text;
}

// Comparing as QString folds the case of non-ASCII letters too, which a byte comparison would not.
bool SameIgnoringCase(const std::string& a, const std::string& b) {
    return QString::fromStdString(a).compare(QString::fromStdString(b), Qt::CaseInsensitive) == 0;
}

// Skips comments and text between elements. A false from the visitor ends this level only; an
// enclosing walk continues unless its own visitor returns false as well.
template <typename Visit>
void ForEachChildElement(const pugi::xml_node& node, Visit visit) {
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling())
        if (child.type() == pugi::node_element && !visit(child)) return;
}

}  // namespace

// The two resource texts are temporaries that live until the delegated constructor returns, long
// enough for its string views.
TPlayWeatherList::TPlayWeatherList(int32_t Lanid, WeatherServiceHosts hosts, const kav::win::Clock& clock,
                                   HttpGetter getter)
    : TPlayWeatherList(Lanid, ResourceList("weather_c"), ResourceList("weather_f"), std::move(hosts), clock,
                       std::move(getter)) {}

TPlayWeatherList::TPlayWeatherList(int32_t Lanid, std::string_view chinaXml,
                                   std::string_view internationalXml, WeatherServiceHosts hosts,
                                   const kav::win::Clock& clock, HttpGetter getter)
    : F_XmlDocument_CN(ParseList(chinaXml, "weather_c")),
      F_XmlDocument_IN(ParseList(internationalXml, "weather_f")),
      F_Languageid(Lanid),
      hosts_(std::move(hosts)),
      clock_(clock),
      getter_(std::move(getter)) {
    // An empty getter selects the real network request. The lambda holds a pointer to the caller's
    // clock, as clock_ holds a reference, so the clock must outlive this object.
    if (!getter_) {
        const kav::win::Clock* c = &clock_;
        getter_ = [c](const std::string& url, std::string& html, bool compress) {
            return HttpGet(url, html, compress, *c, kWeatherRequestTimeout);
        };
    }
}

// Defined here because the header only declares xml_document, and unique_ptr needs the complete
// type to delete it.
TPlayWeatherList::~TPlayWeatherList() = default;

// 0 is the China list and every other number the international one, matching the order of the
// names from getCountryListCount.
const pugi::xml_document& TPlayWeatherList::Document(int32_t Areacountryid) const {
    return Areacountryid == 0 ? *F_XmlDocument_CN : *F_XmlDocument_IN;
}

std::vector<std::string> TPlayWeatherList::getCountryListCount() const {
    return {_("China Weather"), _("International Weather")};
}

namespace {
std::string Attr(const pugi::xml_node& node, const char* stem, int32_t languageId) {
    // Language 2 reads for example "PROVCN", any other "PROVEN". An absent attribute gives an
    // empty string.
    const std::string name = std::string(stem) + (languageId == 2 ? "CN" : "EN");
    return node.attribute(name.c_str()).as_string();
}
}  // namespace

std::vector<std::string> TPlayWeatherList::getProvinceListCount(int32_t Areacountryid,
                                                                std::string_view /*Areacityname*/) const {
    std::vector<std::string> names;
    ForEachChildElement(Document(Areacountryid).child("NATION"), [&](const pugi::xml_node& province) {
        const std::string name = Attr(province, "PROV", F_Languageid);
        bool known = false;
        // Compares with the names collected so far, so the first spelling is kept and "HEBEI"
        // after "Hebei" adds nothing.
        for (const auto& n : names)
            known = known || SameIgnoringCase(n, name);
        if (!known) names.push_back(name);
        return true;
    });
    return names;
}

std::vector<std::string> TPlayWeatherList::getDistrictListCount(int32_t Areacountryid,
                                                                std::string_view Provincename) const {
    std::vector<std::string> names;
    ForEachChildElement(Document(Areacountryid).child("NATION"), [&](const pugi::xml_node& province) {
        // An exact, case-sensitive match, unlike the duplicate check in getProvinceListCount. An
        // unknown province leaves the list empty.
        if (Attr(province, "PROV", F_Languageid) != Provincename) return true;
        ForEachChildElement(province, [&](const pugi::xml_node& district) {
            names.push_back(Attr(district, "DISTRICT", F_Languageid));
            return true;
        });
        return false;
    });
    return names;
}

std::vector<std::string> TPlayWeatherList::getCityListCount(int32_t Areacountryid,
                                                            std::string_view Districtname, bool useid) const {
    std::vector<std::string> names;
    ForEachChildElement(Document(Areacountryid).child("NATION"), [&](const pugi::xml_node& province) {
        ForEachChildElement(province, [&](const pugi::xml_node& district) {
            if (Attr(district, "DISTRICT", F_Languageid) != Districtname) return true;
            ForEachChildElement(district, [&](const pugi::xml_node& city) {
                std::string entry = Attr(city, "NAME", F_Languageid);
                // A city named "Lima" with the id 42 becomes "Lima=42"; an absent id leaves
                // "Lima=".
                if (useid) entry += std::string("=") + city.attribute("AREAID").as_string();
                names.push_back(std::move(entry));
                return true;
            });
            // Ends the search in this province only. The outer visitor returns true, so a district
            // of the same name in another province adds its cities to the same list.
            return false;
        });
        return true;
    });
    return names;
}

std::string TPlayWeatherList::getweathericon(std::string_view wname) const {
    std::string found;
    const auto& names = WeatherIconNames();
    // The loop runs on after a match, so the highest number wins where a name occurs twice:
    // "Severe haze" (55 and 56) gives "56" and "Dense fog" (32 and 57) gives "57". Unused numbers
    // are skipped before translation. The match is exact, in the language the translation function
    // currently delivers.
    for (size_t n = 0; n < names.size(); ++n)
        if (!names[n].empty() && _(names[n].c_str()) == wname) found = std::to_string(n);
    return found;
}

}  // namespace kav::model
