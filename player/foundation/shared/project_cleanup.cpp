/*
 * Rewrites a JSON project file without the list entries that name missing files. The text is read
 * whole, checked for depth, parsed, and pruned in place through pointers into the document.
 * Writing comes last, so a failure before it leaves the file as it was. Members that are absent or
 * of another type are skipped, and the ordered document type keeps the keys in their order.
 */
#include "player/foundation/shared/project_cleanup.h"

#include <cerrno>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>
#include <system_error>

#include "common/jsontext/nesting_depth.h"
#include "platform/win/atomic_file.h"

namespace kav::foundation {
namespace {

using Json = nlohmann::ordered_json;

// True when `object[key]` is a file name of a file that is not there.
bool NamesMissingFile(const Json& object, const char* key) {
    if (!object.is_object()) return false;
    auto it = object.find(key);
    // An entry without a string under the key names no file and therefore stays.
    if (it == object.end() || !it->is_string()) return false;
    const std::string name = it->get<std::string>();
    if (name.empty()) return false;
    std::error_code ec;
    return !std::filesystem::exists(std::filesystem::path(name), ec);
}

// Builds a new array instead of erasing, so kept entries stay in order; a list that loses all of
// them becomes an empty array.
void RemoveMissing(Json& list, const char* key) {
    if (!list.is_array()) return;
    Json kept = Json::array();
    for (auto& entry : list) {
        if (!NamesMissingFile(entry, key)) kept.push_back(std::move(entry));
    }
    list = std::move(kept);
}

// The pointer reaches into the document, so edits through it take effect there. Adding or removing
// keys of the object can invalidate it.
Json* Member(Json& object, const char* key) {
    if (!object.is_object()) return nullptr;
    auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

}  // namespace

void CleanProjectFile(const std::filesystem::path& path, const AreaKeepsElements& keepsElements,
                      const ProjectTextWriter& writeText) {
    std::ifstream in(path, std::ios::binary);
    // errno can be 0 here; ENOENT then keeps the exception from carrying the code for success.
    if (!in)
        throw std::system_error(errno ? errno : ENOENT, std::generic_category(),
                                "cannot read " + path.string());
    std::ostringstream text;
    text << in.rdbuf();
    std::string content = text.str();
    if (content.starts_with("\xEF\xBB\xBF")) content.erase(0, 3);
    // Comes before parsing, so a document that is too deep is never built.
    if (!kav::common::JsonDepthWithin(content))
        throw std::runtime_error(path.string() + ": the project nests too deeply");
    Json doc = Json::parse(content);

    Json* screens = Member(doc, "Screen");
    Json* count = Member(doc, "ScreenCount");
    if (screens != nullptr && screens->is_array() && count != nullptr && count->is_number_integer()) {
        // The smaller of the two counts applies: ScreenCount 3 with 2 screens visits 2,
        // ScreenCount 1 visits just the first, and a negative count visits none.
        const auto n = std::min<int64_t>(count->get<int64_t>(), static_cast<int64_t>(screens->size()));
        for (int64_t i = 0; i < n; ++i) {
            Json& screen = (*screens)[static_cast<size_t>(i)];
            if (Json* programs = Member(screen, "playlist"); programs && programs->is_array()) {
                for (auto& program : *programs) {
                    if (Json* music = Member(program, "Pro_BackMusicList"))
                        RemoveMissing(*music, "BackMusicFilename");
                }
            }
            if (Json* areas = Member(screen, "elementlist"); areas && areas->is_array()) {
                for (auto& area : *areas) {
                    Json* type = Member(area, "ElementC_Type");
                    // An empty keepsElements must not be called; without it, or without a type
                    // string, the area is pruned like the others.
                    if (type && type->is_string() && keepsElements &&
                        keepsElements(type->get_ref<const std::string&>()))
                        continue;
                    if (Json* elements = Member(area, "ElementC_ElementList"))
                        RemoveMissing(*elements, "Element_RealName");
                }
            }
        }
    }
    // Written even when nothing was dropped. The default text escapes non-ASCII characters.
    kav::win::WriteFileAtomically(path, writeText ? writeText(doc) : doc.dump(2, ' ', true));
}

}  // namespace kav::foundation
