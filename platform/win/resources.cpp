/*
 * Finds embedded files in Qt's resource tree, laid out as root, type folder, then file, and
 * returns their bytes, text or names. The program's own resources and those of a loaded library
 * share the same search and read steps and differ in the root they start from. A failed look-up
 * travels through these steps as an empty optional.
 */
#include "platform/win/resources.h"

#include <dlfcn.h>

#include <QDirIterator>
#include <QFile>

#include "platform/win/ini_file.h"

namespace kav::win {
namespace {

constexpr const char* kRoot = ":/builtin";

// Lists the folders and compares names itself, because Qt resource paths are case-sensitive. The
// result has the stored spelling, which opening the file needs.
std::optional<QString> FindPath(const QString& root, std::string_view name, std::string_view type) {
    QDirIterator types(root, QDir::Dirs | QDir::NoDotAndDotDot);
    while (types.hasNext()) {
        types.next();
        if (!EqualsNoCase(types.fileName().toStdString(), type)) continue;
        QDirIterator files(types.filePath(), QDir::Files);
        while (files.hasNext()) {
            files.next();
            if (EqualsNoCase(files.fileName().toStdString(), name)) return files.filePath();
        }
    }
    return std::nullopt;
}

std::optional<std::vector<uint8_t>> ReadResourceFile(const std::optional<QString>& path) {
    if (!path) return std::nullopt;
    QFile file(*path);
    // A file that cannot be opened gives nullopt, but an empty one gives an empty vector, so
    // callers can tell the two apart.
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    QByteArray data = file.readAll();
    return std::vector<uint8_t>(data.begin(), data.end());
}

}  // namespace

std::optional<std::vector<uint8_t>> LoadResource(std::string_view name, std::string_view type) {
    return ReadResourceFile(FindPath(kRoot, name, type));
}

std::optional<std::vector<uint8_t>> LoadModuleResource(void* module, std::string_view name,
                                                       std::string_view type) {
    // On Linux dlsym takes a null handle as RTLD_DEFAULT and would search the whole program
    // instead of one library.
    if (module == nullptr) return std::nullopt;
    const auto root = reinterpret_cast<const char* (*)()>(::dlsym(module, kModuleResourceRootExport));
    if (root == nullptr) return std::nullopt;
    return ReadResourceFile(FindPath(QString::fromUtf8(root()), name, type));
}

std::optional<std::string> LoadResourceText(std::string_view name, std::string_view type) {
    auto bytes = LoadResource(name, type);
    if (!bytes) return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}

// Names come in the iterator's order, unsorted and in their stored spelling; an unknown type gives
// an empty list.
std::vector<std::string> ResourceNames(std::string_view type) {
    std::vector<std::string> names;
    QDirIterator types(kRoot, QDir::Dirs | QDir::NoDotAndDotDot);
    while (types.hasNext()) {
        types.next();
        if (!EqualsNoCase(types.fileName().toStdString(), type)) continue;
        QDirIterator files(types.filePath(), QDir::Files);
        while (files.hasNext()) {
            files.next();
            names.push_back(files.fileName().toStdString());
        }
    }
    return names;
}

}  // namespace kav::win
