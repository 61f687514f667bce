#pragma once
// The elements' side files: the working copy lies in the cache folder named by the element's id and
// the kind's extension; the saved copy lies in the project folder's subfolder named by the project id.
// Ids become file names only when they are GUID text; any other id is refused with InvalidIdError.
#include <filesystem>
#include <stdexcept>
#include <string_view>

namespace kav::model {

class InvalidIdError : public std::invalid_argument {
  public:
    using std::invalid_argument::invalid_argument;
};

// Throws InvalidIdError unless `id` is GUID text; `what` names the id in the message.
void RequireGuidId(std::string_view id, std::string_view what);

// <cache folder>/<element id><extension>
std::filesystem::path CacheSideFile(std::string_view elementId, std::string_view extension);
// <project folder>/<project id>/<element id><extension>
std::filesystem::path ProjectSideFile(std::string_view projectId, std::string_view elementId,
                                      std::string_view extension);

// Copies the working copy, when it exists, to the saved copy (creating the project's subfolder).
// Returns whether a file was copied.
bool SaveSideFile(std::string_view projectId, std::string_view elementId, std::string_view extension);
// Copies the saved copy, when it exists, back over the working copy. Returns whether a file was copied.
bool RestoreSideFile(std::string_view projectId, std::string_view elementId, std::string_view extension);
// Deletes the working copy. Returns whether a file was removed.
bool DeleteSideFile(std::string_view elementId, std::string_view extension);

}  // namespace kav::model
