#pragma once
// Shared pieces of the project file code: the document skeletons, safe access to members of a parsed
// project, the guard scopes and the texts used by several of its operations.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "player/mainwindow/project/project_file.h"
#include "player/mainwindow/project/project_ui.h"
#include "player/model/core/json_text.h"

namespace kav::mainwindow::project_detail {

using kav::model::Json;

inline constexpr std::string_view kMainCaption = "Kavrinova 2017 RARI Rivod Odever";
inline constexpr std::string_view kRefusedVersion = "v 2.0";

// Area kinds that show nothing without an element of their own; such an area without elements is not
// loaded, and its elements name no media file (as each kind states in its traits).
bool IsSelfContainedKind(std::string_view type);

// The empty project document and the empty screen object.
Json EmptyDocument();
Json EmptyScreen();

// The array member `key` of `object`; nullptr when it is missing or not an array.
const Json* ArrayMember(const Json& object, std::string_view key);
Json* ArrayMember(Json& object, std::string_view key);
// True when `object[key]` is missing or an array whose items are all objects.
bool IsObjectList(const Json& object, std::string_view key);

// The bytes of the file at `path`; empty when it cannot be read.
std::string FileBytes(const std::filesystem::path& path);
// True when `name` names a file that is not there (an empty name names no file).
bool FileMissing(const std::string& name);
bool SameNameIgnoringCase(const std::string& a, const std::string& b);
std::string NewGuid();
FileDialogRequest DialogRequest(std::string filter);
// The open and save dialogs' request for program files, described in the language shown.
FileDialogRequest ProgramFileRequest();

// Raises every screen's operation flag while it lives.
class OperationScope {
  public:
    explicit OperationScope(const std::vector<ProjectScreen*>& screens) : screens_(screens) {
        for (ProjectScreen* screen : screens_)
            screen->set_foperation(true);
    }
    ~OperationScope() {
        for (ProjectScreen* screen : screens_)
            screen->set_foperation(false);
    }
    OperationScope(const OperationScope&) = delete;
    OperationScope& operator=(const OperationScope&) = delete;

  private:
    const std::vector<ProjectScreen*>& screens_;
};

// Sets a guard flag while it lives.
class FlagScope {
  public:
    explicit FlagScope(bool& flag) : flag_(flag) { flag_ = true; }
    ~FlagScope() { flag_ = false; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

  private:
    bool& flag_;
};

}  // namespace kav::mainwindow::project_detail
