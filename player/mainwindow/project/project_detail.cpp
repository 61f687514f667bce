/*
 * Small helpers shared by the project code: empty JSON skeletons, checked access to JSON lists,
 * file and name tests, and prepared dialog requests. They keep no state between calls. The JSON
 * helpers let a loader test a document's shape before it walks through it.
 */
#include "player/mainwindow/project/project_detail.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <utility>

#include <QString>

#include "platform/win/gettext.h"
#include "player/foundation/shared/guid_string.h"
#include "player/model/core/element_factory.h"

namespace kav::mainwindow::project_detail {

namespace fs = std::filesystem;

bool IsSelfContainedKind(std::string_view type) {
    return kav::model::ProgramElementFactory().Traits(type).selfContained;
}

// The lists exist from the start, so code that appends to them finds arrays and not null values.
Json EmptyDocument() {
    Json document = Json::object();
    document["ProgramVersion"] = "3.0";
    document["ScreenCount"] = 1;
    document["Proid"] = "";
    document["Screen"] = Json::array();
    document["minfolist"] = Json::array();
    return document;
}

Json EmptyScreen() {
    Json screen = Json::object();
    screen["playwidth"] = 0;
    screen["playheight"] = 0;
    screen["playlist"] = Json::array();
    screen["elementlist"] = Json::array();
    return screen;
}

// Answers null for a non-object, a missing key and a value that is no array alike, so the caller
// needs one check. The pointer leads into the document itself.
const Json* ArrayMember(const Json& object, std::string_view key) {
    if (!object.is_object()) return nullptr;
    auto it = object.find(key);
    return it != object.end() && it->is_array() ? &*it : nullptr;
}

Json* ArrayMember(Json& object, std::string_view key) {
    // as_const selects the overload above; without it this function would call itself forever.
    // Casting const away is allowed because the caller's object is not const.
    return const_cast<Json*>(ArrayMember(std::as_const(object), key));
}

// A missing key passes, as does an empty array; [{}, 1] fails because of its second item.
bool IsObjectList(const Json& object, std::string_view key) {
    auto it = object.find(key);
    if (it == object.end()) return true;
    if (!it->is_array()) return false;
    return std::all_of(it->begin(), it->end(), [](const Json& item) { return item.is_object(); });
}

std::string FileBytes(const std::filesystem::path& path) {
    // Binary mode keeps line ends as they are on disk. A file that cannot be opened gives an empty
    // string.
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

bool FileMissing(const std::string& name) {
    if (name.empty()) return false;  // names no file
    std::error_code error;
    // If the check itself fails, exists returns false and the file counts as missing.
    return !fs::exists(fs::path(name), error);
}

// Compares the text only, so "A.qy" equals "a.QY", but two spellings of one path, such as with /
// and \, differ.
bool SameNameIgnoringCase(const std::string& a, const std::string& b) {
    return QString::fromStdString(a).compare(QString::fromStdString(b), Qt::CaseInsensitive) == 0;
}

std::string NewGuid() {
    std::string id;
    kav::foundation::NewGuidString(id);
    return id;
}

FileDialogRequest DialogRequest(std::string filter) {
    FileDialogRequest request;
    request.filter = std::move(filter);
    return request;
}

FileDialogRequest ProgramFileRequest() {
    // The filter is the shown text, a bar, then the pattern.
    FileDialogRequest request = DialogRequest(kav::win::_("Program files") + "|*.qy");
    request.defaultExtension = ".qy";
    return request;
}

}  // namespace kav::mainwindow::project_detail
