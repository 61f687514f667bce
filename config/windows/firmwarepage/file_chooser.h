#pragma once
// The open dialog of the firmware pages, replaceable (tests answer it without a dialog).
#include <filesystem>
#include <functional>
#include <optional>

#include <QString>

class QWidget;

namespace kav::cfgwin {

// Filter text (entries joined by "|": a caption, then its patterns), the filter chosen (from 1) and
// the starting folder; nothing when the dialog is cancelled.
using TFileChooser = std::function<std::optional<std::filesystem::path>(
    QWidget* parent, const QString& filter, int filterIndex, const std::filesystem::path& folder)>;

// The platform's open dialog. It opens in the nearest folder that exists: a firmware folder that was
// never made ("Firmware/Rxc/English" of a fresh installation) would otherwise open its parent with the
// missing folder's name typed in as the file name.
TFileChooser DialogFileChooser();

// `folder` itself when it is a folder, else its nearest parent that is one (empty when none is).
std::filesystem::path NearestExistingFolder(const std::filesystem::path& folder);

}  // namespace kav::cfgwin
