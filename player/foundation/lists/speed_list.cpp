/*
 * Parses a built-in JSON resource into four lists of speeds and looks values up by index. The
 * lists are split by paged or scrolling text and by direction. The parsed object is created once,
 * on first use, and shared by all later lookups.
 */
#include "player/foundation/lists/speed_list.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <stdexcept>
#include <string>

#include "player/foundation/lists/builtin_resource.h"

namespace kav::foundation {
namespace {

// Expects a shape like {"TextArea": [{"LRSpeed_List": [{"Value": 5}]}]} and uses only the first
// object of the section. Empty lists are refused, which the lookup relies on.
std::vector<int> ReadList(const nlohmann::json& document, const char* section, const char* list) {
    const auto sectionIt = document.find(section);
    if (sectionIt == document.end() || !sectionIt->is_array() || sectionIt->empty() ||
        !(*sectionIt)[0].is_object())
        throw std::runtime_error(std::string("speed list has no section ") + section);
    const nlohmann::json& area = (*sectionIt)[0];
    const auto listIt = area.find(list);
    if (listIt == area.end() || !listIt->is_array() || listIt->empty())
        throw std::runtime_error(std::string("speed list section ") + section + " has no " + list);
    std::vector<int> values;
    for (const nlohmann::json& entry : *listIt) {
        if (!entry.is_object() || !entry.contains("Value") || !entry["Value"].is_number_integer())
            throw std::runtime_error(std::string("speed list ") + section + "/" + list +
                                     " has an entry without Value");
        values.push_back(entry["Value"].get<int>());
    }
    return values;
}

const SpeedList& SharedSpeedList() {
    // If parsing throws, the static stays uninitialised and the next call tries again.
    static const SpeedList list = SpeedList::Parse(RequireResourceText("speedlist", "file"));
    return list;
}

}  // namespace

SpeedList SpeedList::Parse(std::string_view json) {
    // The last argument turns parse exceptions off; bad input gives a discarded value, tested
    // next.
    const nlohmann::json document = nlohmann::json::parse(json, nullptr, false);
    if (document.is_discarded() || !document.is_object())
        throw std::runtime_error("speed list is no JSON object");
    SpeedList list;
    list.pageAcross_ = ReadList(document, "TextArea", "LRSpeed_List");
    list.pageUpDown_ = ReadList(document, "TextArea", "UDSpeed_List");
    list.scrollAcross_ = ReadList(document, "ScrollTextArea", "LRSpeed_List");
    list.scrollUpDown_ = ReadList(document, "ScrollTextArea", "UDSpeed_List");
    return list;
}

int SpeedList::Value(bool scrolling, bool vertical, int index) const {
    const std::vector<int>& values =
        scrolling ? (vertical ? scrollUpDown_ : scrollAcross_) : (vertical ? pageUpDown_ : pageAcross_);
    // Clamping sends a stray index to the nearest end: with three values, -1 gives the first and 9
    // the third. It needs a non-empty list, since last would otherwise be -1.
    const int last = static_cast<int>(values.size()) - 1;
    return values[static_cast<size_t>(std::clamp(index, 0, last))];
}

void LoadSpeedList() {
    // Called for its side effect: a missing or malformed list throws here instead of at the first
    // lookup.
    SharedSpeedList();
}

int GetScrollSpeedValue(bool scrolling, bool vertical, int index) {
    return SharedSpeedList().Value(scrolling, vertical, index);
}

}  // namespace kav::foundation
