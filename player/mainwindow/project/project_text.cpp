/*
 * Reads, checks and writes the JSON text of a project. Reading goes from the cheap tests to the
 * costly ones (folder, size, blank text, nesting depth, then the parse), and the first that fails
 * supplies the message. ProjectLimitProblem works on the parsed value and is a step of its own
 * that ReadProjectDocument does not run, so a caller who needs the limits must ask for it.
 * ParseProjectText takes bytes already in memory and gives no reason when it fails.
 */
#include "player/mainwindow/project/project_text.h"

#include <fstream>
#include <sstream>
#include <string>
#include <system_error>

#include "common/jsontext/indented_json.h"
#include "common/jsontext/nesting_depth.h"
#include "platform/win/gettext.h"

namespace kav::mainwindow {

using kav::win::N_;

namespace {

using kav::model::Json;

// WriteIndentedJson is handed this function to write strings, which keeps the escaping in one
// place. The text a/b comes out as "a\/b", quotation marks included.
void AppendString(std::string& out, std::string_view text) {
    out += '"';
    // The model's escaping, with the slash escaped as well.
    for (char c : kav::model::EscapeJsonText(text)) {
        if (c == '/') out += '\\';
        out += c;
    }
    out += '"';
}

}  // namespace

std::string ProjectFileText(const Json& document) {
    return kav::common::WriteIndentedJson(document, AppendString);
}

std::optional<Json> ParseProjectText(std::string_view bytes) {
    if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
    // The depth is measured on the raw text, before the parser builds any nested value from it.
    if (!kav::common::JsonDepthWithin(bytes)) return std::nullopt;
    // With exceptions off, the parser reports bad text through a discarded value, which must be
    // tested before the result is used.
    Json parsed = Json::parse(bytes.begin(), bytes.end(), nullptr, /*allow_exceptions=*/false);
    if (parsed.is_discarded()) return std::nullopt;
    return parsed;
}

std::optional<kav::win::DetailedText> ProjectFileSizeProblem(const std::filesystem::path& path) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    // A size that cannot be read is no size problem; opening the file afterwards gives the real
    // reason. A file of exactly 33554432 bytes still passes.
    if (error || size <= kMaxProjectFileBytes) return std::nullopt;
    // Shifting by 20 turns bytes into whole MB, rounded down, so 40000000 bytes show as 38.
    return kav::win::DetailedText{N_("The project file is larger than %1 MB (%2 MB)."),
                                  {std::to_string(kMaxProjectFileBytes >> 20), std::to_string(size >> 20)}};
}

namespace {

// Members that name something, and members that name a file.
bool IsNameKey(std::string_view key) {
    return key == "Pro_name" || key == "ElementC_Name" || key == "Element_Name" ||
           key == "ElementC_ParentPlayName" || key == "ContainerName";
}
bool IsPathKey(std::string_view key) {
    return key == "Element_RealName" || key == "BackMusicFilename" || key == "Pro_PlayBackPicFileName" ||
           key == "Element_BkPicName" || key == "FileName";
}

// Walks the value depth first and returns the first name that is too long. Keys are matched at any
// depth, whatever object they sit in. A string that is a direct item of an array has no key and is
// not measured.
std::optional<kav::win::DetailedText> NameProblem(const Json& value) {
    if (value.is_array()) {
        for (const Json& item : value)
            if (auto problem = NameProblem(item)) return problem;
    } else if (value.is_object()) {
        for (const auto& [key, member] : value.items()) {
            if (member.is_string()) {
                const std::size_t length = member.get_ref<const std::string&>().size();
                // Zero stands for a key without a limit. A name of 1024 passes and one of 1025 is
                // refused.
                const std::size_t limit = IsNameKey(key)   ? kMaxProjectNameLength
                                          : IsPathKey(key) ? kMaxProjectPathLength
                                                           : 0;
                if (limit != 0 && length > limit)
                    return kav::win::DetailedText{
                        N_("A name in the project (\"%1\") is longer than %2 characters (%3)."),
                        {key, std::to_string(limit), std::to_string(length)}};
            } else if (auto problem = NameProblem(member)) {
                return problem;
            }
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<kav::win::DetailedText> ProjectLimitProblem(const Json& document) {
    // On a value that is no object, find returns end() instead of throwing, so it may run ahead of
    // the is_object test.
    if (const auto screens = document.find("Screen");
        document.is_object() && screens != document.end() && screens->is_array()) {
        for (const Json& screen : *screens) {
            // A screen that is no object is passed over here; ShapeProblem reports it later, if it
            // is among the configured screens.
            const auto areas = screen.is_object() ? screen.find("elementlist") : screen.end();
            if (screen.is_object() && areas != screen.end() && areas->is_array() &&
                areas->size() > kMaxAreasPerScreen)
                return kav::win::DetailedText{
                    N_("A screen of the project has %1 areas, at most %2 are possible."),
                    {std::to_string(areas->size()), std::to_string(kMaxAreasPerScreen)}};
        }
    }
    return NameProblem(document);
}

namespace {

// Why a file could not be read, in words an operator understands.
kav::win::DetailedText ReadProblem(const std::error_code& error) {
    // The codes are compared with std::errc conditions, so callers build them from errno with the
    // generic category.
    if (error == std::errc::no_such_file_or_directory) return {N_("The file does not exist."), {}};
    if (error == std::errc::permission_denied || error == std::errc::operation_not_permitted)
        return {N_("You have no permission to read the file."), {}};
    if (error == std::errc::is_a_directory) return {N_("It is a folder, not a file."), {}};
    return {N_("The file cannot be read (%1)."), {error.message()}};
}

}  // namespace

ProjectRead ReadProjectDocument(const std::filesystem::path& path) {
    using kav::win::DetailedText;
    std::error_code error;
    // A failed query returns false here, so a missing file goes on to the open below, which
    // reports why.
    if (std::filesystem::is_directory(path, error))
        return {std::nullopt, {N_("It is a folder, not a file."), {}}};
    if (auto large = ProjectFileSizeProblem(path)) return {std::nullopt, *large};
    std::ifstream in(path, std::ios::binary);
    // errno is read straight after the failed open, before another call can overwrite it.
    if (!in) return {std::nullopt, ReadProblem(std::error_code(errno, std::generic_category()))};
    std::ostringstream text;
    text << in.rdbuf();
    // Only the input stream is tested. Copying an empty file sets the fail bit on `text`, and that
    // case belongs to the "empty" message below.
    if (in.bad()) return {std::nullopt, ReadProblem(std::error_code(errno, std::generic_category()))};
    std::string bytes = std::move(text).str();
    std::string_view body(bytes);
    // The mark is cut from the view alone; `bytes` keeps the full length, which the messages below
    // need for positions in the file.
    if (body.starts_with("\xEF\xBB\xBF")) body.remove_prefix(3);
    if (body.find_first_not_of(" \t\r\n") == std::string_view::npos)
        return {std::nullopt, {N_("The file is empty."), {}}};
    // The bound on nesting also bounds the recursion of NameProblem when the document is checked
    // against the limits.
    if (!kav::common::JsonDepthWithin(body))
        return {std::nullopt,
                {N_("The file is not a project file: its JSON nests deeper than %1 levels."),
                 {std::to_string(kav::common::kMaxJsonDepth)}}};
    Json parsed;
    try {
        parsed = Json::parse(body.begin(), body.end());
    } catch (const Json::parse_error& failure) {
        // The parser counts bytes from 1; the offset of the byte it stopped at is one less.
        const std::size_t at = failure.byte > 0 ? failure.byte - 1 : 0;
        // A stop at or past the end means that the text ran out. With a body of 12 bytes and a
        // stop at byte 13, `at` is 12, equal to the size.
        if (at >= body.size())
            return {std::nullopt,
                    {N_("The file is not a project file: its JSON text ends too early, after %1 bytes; the "
                        "file may have been cut short."),
                     {std::to_string(bytes.size())}}};
        // The reported position counts from 1 and includes a skipped byte-order mark. With `at` 9
        // behind the three-byte mark, the message says byte 13.
        return {std::nullopt,
                {N_("The file is not a project file: it is not JSON text (the text goes wrong at byte %1 "
                    "of %2)."),
                 {std::to_string(at + 1 + (bytes.size() - body.size())), std::to_string(bytes.size())}}};
    }
    if (!parsed.is_object())
        return {std::nullopt, {N_("The file is not a project file: its JSON text is not an object."), {}}};
    return {std::move(parsed), {}};
}

// Drops the reason for a failure; callers that show a message need ReadProjectDocument.
std::optional<Json> ReadProjectFile(const std::filesystem::path& path) {
    return ReadProjectDocument(path).document;
}

}  // namespace kav::mainwindow
