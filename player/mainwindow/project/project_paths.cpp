/*
 * Completes the names typed in the file dialogs and rewrites the media references of an unpacked
 * project. ForEachFileReference walks the document and hands over each non-empty reference in
 * place; modifypropath uses it to put every name under the target folder through InsideFolder,
 * then writes the file back once.
 */
#include "player/mainwindow/project/project_file.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string_view>

#include "platform/win/atomic_file.h"
#include "player/mainwindow/project/project_detail.h"
#include "player/mainwindow/project/project_text.h"
#include "player/model/core/element_factory.h"

namespace kav::mainwindow {

namespace fs = std::filesystem;
using kav::model::Json;
using kav::model::ReadInt;
using kav::model::ReadText;
using project_detail::ArrayMember;

namespace {

// `name` taken inside `folder`: an unpacked project names its files without a folder, and a name that
// would lead out of the folder (absolute, or through "..") is reduced to its file name there. A name
// with no file name left (such as "..") names nothing: empty.
fs::path InsideFolder(const fs::path& folder, const std::string& name) {
    // Normalising resolves inner steps, so "a/../b.png" becomes "b.png"; relative_path then drops
    // a leading root, so "/pics/a.png" is taken as "pics/a.png" under the folder.
    const fs::path relative = fs::path(name).lexically_normal().relative_path();
    // In a normalised relative path ".." can stand only at the front, so testing the first
    // component is enough.
    if (!relative.empty() && *relative.begin() != ".." && relative.filename() != ".")
        return folder / relative;
    // "../../song.mp3" ends up here and becomes folder/song.mp3.
    const fs::path file = fs::path(name).filename();
    if (file.empty() || file == "." || file == "..") return {};
    return folder / file;
}

}  // namespace

std::string CompleteProjectFileName(std::string name) {
    if (name.find('.') == std::string::npos) name += ".qy";
    // Catches names that have a dot but another ending: "show.v2" becomes "show.v2.qy", while
    // "a.b" is too short and stays.
    if (name.size() > 3 && !name.ends_with(".qy")) name += ".qy";
    return name;
}

fs::path CompletePackageFileName(fs::path name) {
    constexpr std::string_view kExtension = ".pkgqy";
    const std::string extension = name.extension().string();
    // Passing both ends compares the lengths too, so a shorter extension does not match.
    // "demo.PKGQY" stays as it is, and "demo.qy" becomes "demo.qy.pkgqy".
    const bool has =
        std::equal(extension.begin(), extension.end(), kExtension.begin(), kExtension.end(),
                   [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
    if (!has) name += kExtension;
    return name;
}

void ForEachFileReference(Json& document, const std::function<void(Json& value)>& visit) {
    // Filters here so that a visitor can rely on getting a non-empty string, as modifypropath does
    // with get<std::string>.
    const auto reference = [&visit](Json& object, std::string_view key) {
        if (!object.is_object()) return;
        auto it = object.find(key);
        if (it == object.end() || !it->is_string() || it->get_ref<const std::string&>().empty()) return;
        visit(*it);
    };
    const int count = ReadInt(document, "ScreenCount");
    Json* screens = ArrayMember(document, "Screen");
    // Bounded by the file's own ScreenCount and by the array: a count of 3 over 2 objects visits
    // 2.
    for (int i = 0; screens != nullptr && i < count && static_cast<size_t>(i) < screens->size(); ++i) {
        Json& screen = (*screens)[static_cast<size_t>(i)];
        if (Json* playlist = ArrayMember(screen, "playlist")) {
            for (Json& program : *playlist) {
                reference(program, "Pro_PlayBackPicFileName");
                if (Json* music = ArrayMember(program, "Pro_BackMusicList")) {
                    for (Json& entry : *music)
                        reference(entry, "BackMusicFilename");
                }
            }
        }
        Json* areas = ArrayMember(screen, "elementlist");
        if (areas == nullptr) continue;
        for (Json& area : *areas) {
            const std::string type = ReadText(area, "ElementC_Type");
            Json* elements = ArrayMember(area, "ElementC_ElementList");
            // Also guards the access to element 0 below.
            if (elements == nullptr || elements->empty()) continue;
            // The kind decides what counts as a reference: for FirstBackground only the first
            // element's background, and a file name stored in such an area is not visited.
            switch (kav::model::ProgramElementFactory().Traits(type).fileReferences) {
                case kav::model::FileReferences::FirstBackground:
                    reference((*elements)[0], "Element_BkPicName");
                    break;
                case kav::model::FileReferences::EachElement:
                    for (Json& element : *elements) {
                        reference(element, "Element_RealName");
                        reference(element, "Element_BkPicName");
                    }
                    break;
                case kav::model::FileReferences::None:
                    break;
            }
        }
    }
}

// Meant to run once per unpacked file: with the folder "/w", "a.png" becomes "/w/a.png", and a
// second run would make it "/w/w/a.png".
void modifypropath(const fs::path& fname, const fs::path& folder) {
    std::optional<Json> document = ReadProjectFile(fname);
    if (!document || !document->is_object())
        throw std::runtime_error("Not a project file: " + fname.string());
    ForEachFileReference(*document, [&folder](Json& value) {
        value = InsideFolder(folder, value.get<std::string>()).string();  // empty: names nothing
    });
    // Written only after every reference is changed, so an exception before this leaves the file
    // as it was.
    kav::win::WriteFileAtomically(fname, ProjectFileText(*document));
}

}  // namespace kav::mainwindow
