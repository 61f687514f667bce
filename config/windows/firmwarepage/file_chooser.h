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

// The platform's open dialog.
TFileChooser DialogFileChooser();

}  // namespace kav::cfgwin
