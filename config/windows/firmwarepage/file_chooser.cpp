/*
 * Turns a filter text and a starting folder into a file dialog and gives back the chosen path. The
 * folder is first walked up to one that exists.
 */
#include "config/windows/firmwarepage/file_chooser.h"

#include <QFileDialog>
#include <QStringList>

namespace kav::cfgwin {

std::filesystem::path NearestExistingFolder(const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::path at = folder;
    while (!at.empty() && !std::filesystem::is_directory(at, error)) {
        const std::filesystem::path parent = at.parent_path();
        // A root is its own parent, so without this the loop would never end on a missing drive.
        if (parent == at) break;
        at = parent;
    }
    return at;
}

TFileChooser DialogFileChooser() {
    return [](QWidget* parent, const QString& filter, int filterIndex,
              const std::filesystem::path& folder) -> std::optional<std::filesystem::path> {
        // "Caption|patterns|Caption|patterns" becomes the dialog's "Caption (patterns);;..." list.
        const QStringList parts = filter.split('|');
        QStringList filters;
        // Parts go in pairs, and a last caption without patterns is dropped: "A|*.x;*.y" becomes
        // "A (*.x *.y)".
        for (int i = 0; i + 1 < parts.size(); i += 2)
            filters << parts[i] + " (" + QString(parts[i + 1]).replace(';', ' ') + ")";
        QFileDialog dialog(parent, QString(), QString::fromStdString(NearestExistingFolder(folder).string()));
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.setNameFilters(filters);
        // The index counts from 1; outside the list, the dialog keeps its own first choice.
        if (filterIndex >= 1 && filterIndex <= filters.size())
            dialog.selectNameFilter(filters[filterIndex - 1]);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
        return std::filesystem::path(dialog.selectedFiles().front().toStdString());
    };
}

}  // namespace kav::cfgwin
