/*
 * Forwards registry-style calls to one owned IniFile, with the key path as section and the value
 * name as key. Reads pass straight through, while the four changing methods call UpdateFile right
 * after their edit.
 */
#include "platform/win/registry.h"

#include "platform/win/ini_file.h"
#include "platform/win/program_folder.h"

namespace kav::win {

Registry::Registry() : Registry(ProgramFolder() / "registry.ini") {}

Registry::Registry(std::filesystem::path file) : ini_(std::make_unique<IniFile>(std::move(file))) {}

// Defined here, where IniFile is a complete type: unique_ptr needs that to delete it, and the
// header just declares the class.
Registry::~Registry() = default;

bool Registry::KeyExists(std::string_view key) const {
    return ini_->SectionExists(key);
}

bool Registry::ValueExists(std::string_view key, std::string_view name) const {
    return ini_->ValueExists(key, name);
}

std::string Registry::ReadString(std::string_view key, std::string_view name, std::string_view def) const {
    return ini_->ReadString(key, name, def);
}

int32_t Registry::ReadInteger(std::string_view key, std::string_view name, int32_t def) const {
    return ini_->ReadInteger(key, name, def);
}

std::vector<std::string> Registry::ValueNames(std::string_view key) const {
    return ini_->ReadSection(key);
}

void Registry::WriteString(std::string_view key, std::string_view name, std::string_view value) {
    ini_->WriteString(key, name, value);
    ini_->UpdateFile();
}

void Registry::WriteInteger(std::string_view key, std::string_view name, int32_t value) {
    ini_->WriteInteger(key, name, value);
    ini_->UpdateFile();
}

void Registry::DeleteValue(std::string_view key, std::string_view name) {
    // An INI key stands for a registry value, so this removes one value, whereas
    // Registry::DeleteKey drops a whole section.
    ini_->DeleteKey(key, name);
    ini_->UpdateFile();
}

void Registry::DeleteKey(std::string_view key) {
    ini_->EraseSection(key);
    ini_->UpdateFile();
}

}  // namespace kav::win
