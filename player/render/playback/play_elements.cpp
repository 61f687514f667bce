/*
 * Works out which areas of a program can share one picture. Each area becomes one record, and
 * sameindex points at the record it repeats, or is -1 when it stands alone. Declared copies are
 * resolved first, then areas with equal content are found through JSON comparison objects, and
 * last the copies whose target is itself a repeat are redirected. The playindex of a record is not
 * assigned here; ControllerNumberOf only reads it.
 */
#include "player/render/playback/play_elements.h"

#include <algorithm>
#include <filesystem>
#include <utility>

#include "common/jsontext/nesting_depth.h"
#include "common/md5/md5.h"
#include "player/model/core/element_factory.h"
#include "player/model/core/json_text.h"

namespace kav::render::playback {

namespace {

using kav::model::Json;

// Kinds whose content lives in per-element files: equal content in differently named files counts.
bool IsFileTextKind(std::string_view type) {
    return kav::model::ProgramElementFactory().Traits(type).contentInFiles;
}

// An element text that is no JSON object is kept as a string, so equal texts still compare equal.
Json ParseOrKeep(const std::string& text) {
    // The depth is tested first so that text nested beyond the limit never reaches the parser. The
    // last argument of parse makes bad text yield a discarded value instead of an exception.
    if (!kav::common::JsonDepthWithin(text)) return Json(text);
    Json parsed = Json::parse(text, nullptr, false);
    if (parsed.is_discarded()) return Json(text);
    return parsed;
}

Json AreaComparisonObject(const kav::model::TElementContainer& area) {
    std::string areaText;
    area.SaveElement_compare(areaText);
    Json a = ParseOrKeep(areaText);
    // The element list is added by key below, which needs an object, so any other area text is
    // replaced by an empty one.
    if (!a.is_object()) a = Json::object();
    Json elements = Json::array();
    for (const auto& entry : area.ElementList) {
        std::string elementText;
        if (entry.element) entry.element->SaveElement_compare(elementText);
        // An empty slot still adds an entry, which keeps the later elements at their positions for
        // the pairwise comparison.
        elements.push_back(ParseOrKeep(elementText));
    }
    a["ElementC_ElementList"] = std::move(elements);
    Json whole = Json::object();
    whole["AreaVersion"] = "3.0";
    whole["elementlist"] = Json::array({std::move(a)});
    return whole;
}

// The result points into the given object and is valid only as long as that object lives and is
// not changed.
const Json* ElementListOf(const Json& whole) {
    const Json& areas = whole["elementlist"];
    if (areas.empty() || !areas[0].is_object() || !areas[0].contains("ElementC_ElementList")) return nullptr;
    return &areas[0]["ElementC_ElementList"];
}

// A missing key and a value that is not a string both give an empty text, so two elements without
// a name count as having the same name.
std::string TextOf(const Json& value, std::string_view key) {
    if (!value.is_object()) return {};
    const auto found = value.find(key);
    if (found == value.end() || !found->is_string()) return {};
    return found->get<std::string>();
}

// Both files read whole; a file that cannot be read makes the contents unequal.
bool ContentFilesEqual(const std::string& a, const std::string& b) {
    try {
        return kav::common::MD5FilesEqual(std::filesystem::path(a), std::filesystem::path(b));
    } catch (const std::exception&) {
        return false;
    }
}

// Compares names and file contents pair by pair, then the rest of the area. Two areas showing
// a.txt and b.txt are equal when the files have the same bytes and all else matches. Areas without
// elements are never equal here, unlike in the plain text comparison.
bool FileTextAreasEqual(const Json& first, const Json& second) {
    if (first["elementlist"].size() != second["elementlist"].size()) return false;
    const Json* a = ElementListOf(first);
    const Json* b = ElementListOf(second);
    if (a == nullptr || b == nullptr || a->size() != b->size() || a->empty()) return false;
    for (size_t k = 0; k < a->size(); ++k) {
        if (TextOf((*a)[k], "Element_Name") != TextOf((*b)[k], "Element_Name")) return false;
        if (!ContentFilesEqual(TextOf((*a)[k], "Element_RealName"), TextOf((*b)[k], "Element_RealName")))
            return false;
    }
    // Everything else, area values included, must be the same.
    auto withoutFileNames = [](Json whole) {
        // Works on its own copy, so the caller's objects keep their file names. The path used here
        // exists because both lists were found above.
        for (Json& element : whole["elementlist"][0]["ElementC_ElementList"]) {
            if (element.is_object()) element.erase("Element_RealName");
        }
        return whole.dump();
    };
    return withoutFileNames(first) == withoutFileNames(second);
}

}  // namespace

uint8_t gettypeindex(std::string_view elementType) {
    return kav::model::ProgramElementFactory().Traits(elementType).number;
}

int32_t findareaindex(const kav::model::TPlayD3DBillList& nowplay, std::string_view id) {
    const auto& areas = nowplay.fPlayAreaList;
    for (size_t i = 0; i < areas.size(); ++i) {
        if (areas[i] && areas[i]->ECuniqulid() == id) return static_cast<int32_t>(i);
    }
    return -1;
}

// Follows sameindex one step only. If record 2 repeats record 0 and record 0 has playindex 0, both
// give 0.
int32_t ControllerNumberOf(const std::vector<tagplayelements>& records, size_t i) {
    if (i >= records.size()) return -1;
    const int32_t same = records[i].sameindex;
    if (same == -1) return records[i].playindex;
    if (same < 0 || static_cast<size_t>(same) >= records.size()) return -1;
    return records[same].playindex;
}

std::string AreaComparisonText(const kav::model::TElementContainer& area) {
    return AreaComparisonObject(area).dump();
}

std::vector<tagplayelements> playanalizefilenew(const kav::model::TPlayD3DBillList& nowplay) {
    const auto& areas = nowplay.fPlayAreaList;
    std::vector<tagplayelements> records;
    records.reserve(areas.size());
    for (size_t i = 0; i < areas.size(); ++i) {
        const auto& area = *areas[i];
        tagplayelements r;
        r.index = static_cast<int32_t>(i);
        r.ElementType = area.ElementType();
        r.uniqulid = area.ECuniqulid();
        r.pleft = area.StartX();
        r.ptop = area.StartY();
        r.pwidth = area.Width();
        r.pheight = area.Height();
        const kav::model::TElement* first =
            area.ElementList.empty() ? nullptr : area.ElementList[0].element.get();
        // Only the first element of an area decides whether it is a copy.
        if (const auto copy = first ? first->CopiedArea() : std::nullopt) {
            if (copy->repeatsArea) {
                // An id that is not found leaves sameindex at -1 and piscopy false, so the area is
                // later compared like an ordinary one.
                r.sameindex = findareaindex(nowplay, copy->areaId);
                if (r.sameindex != -1) {
                    r.piscopy = true;
                    r.copyuniqulid = copy->areaId;
                }
            }
            // Taken over from the element even when it does not repeat an area or its target was
            // not found.
            r.pshowstyle = copy->stretch;
            r.pcopybk = copy->background;
            r.pcopybkcolor = copy->backgroundColour;
        }
        records.push_back(std::move(r));
    }

    std::vector<Json> objects;
    std::vector<std::string> texts;
    objects.reserve(areas.size());
    texts.reserve(areas.size());
    // Built once per area, because the loop below may use each of them in many pairs.
    for (const auto& area : areas) {
        objects.push_back(AreaComparisonObject(*area));
        texts.push_back(objects.back().dump());
    }

    for (size_t i = 0; i < records.size(); ++i) {
        // A record that already repeats another is not used as a model, so the members of a group
        // point at its first area and form no chain. With areas 0, 1 and 2 equal, round 0 sets 1
        // and 2 to 0, and their own rounds are skipped.
        if (records[i].sameindex != -1) continue;
        const bool fileText = IsFileTextKind(records[i].ElementType);
        for (size_t j = i + 1; j < records.size(); ++j) {
            const bool duplicate =
                fileText ? FileTextAreasEqual(objects[i], objects[j]) : texts[i] == texts[j];
            if (duplicate) records[j].sameindex = records[i].index;
        }
    }

    // Must come after the duplicate search, which may give a copy's target a sameindex of its own.
    // If area 3 copies area 2 and area 2 repeats area 0, area 3 is moved from 2 to 0. The index is
    // in range because piscopy is set only for a target that was found.
    for (auto& r : records) {
        if (r.piscopy && records[r.sameindex].sameindex != -1) r.sameindex = records[r.sameindex].sameindex;
    }
    return records;
}

}  // namespace kav::render::playback
