#pragma once
// The state half of the firmware part of the "Firmware upgrade" page: a ".qiv" package chosen, its
// header parsed and its model compared with the connected one, and "Update", which hands the package
// to the firmware update. "Update" is allowed only between the open of a package for the connected
// model and the next update. No widgets; tests drive it headless.
#include <filesystem>
#include <optional>
#include <string>

#include <pugixml.hpp>

#include "config/videoproc/ui/dispatch/qiv_page_environment.h"

namespace kav::vp {

struct TQIVFirmwareFileView {
    std::string fileName;    // edt_Upgrade_FileName
    std::string model;       // edt_Upgrade_ControllerType
    std::string version;     // edt_Upgrade_Version
    std::string createTime;  // edt_Upgrade_CreateTime
    bool updateEnabled = false;

    bool operator==(const TQIVFirmwareFileView&) const = default;
};

class TQIVFirmwarePresenter {
  public:
    // `classList`: the device-profile catalog, where the package's model name is found.
    TQIVFirmwarePresenter(TQIVPageEnvironment env, pugi::xml_node classList);

    // The open dialog's answer (nullopt: cancelled): the file is read and its header checked.
    void OpenFile(const std::optional<std::filesystem::path>& chosen);
    // "Update": the file read again and queued for the current device; false when nothing was
    // queued. Disables "Update" whenever the link was free.
    bool Update();
    // A connection: the four edits empty, "Update" off.
    void Clear();

    const TQIVFirmwareFileView& view() const { return view_; }

  private:
    // User-interface thread.
    TQIVPageEnvironment env_;
    pugi::xml_node classList_;
    TQIVFirmwareFileView view_;
};

}  // namespace kav::vp
