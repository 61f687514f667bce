#pragma once
// Registry keys kept in an INI file in the program folder ("registry.ini"): each key path
// ("HKEY_CURRENT_USER\Software\...") is a section, each value name a key. Names match without
// regard to case, as in the registry. Every write reaches the file at once.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kav::win {

class IniFile;

class Registry {
  public:
    // Uses <program folder>/registry.ini unless another file is given.
    Registry();
    explicit Registry(std::filesystem::path file);
    ~Registry();

    bool KeyExists(std::string_view key) const;
    bool ValueExists(std::string_view key, std::string_view name) const;
    std::string ReadString(std::string_view key, std::string_view name, std::string_view def = {}) const;
    int32_t ReadInteger(std::string_view key, std::string_view name, int32_t def = 0) const;
    std::vector<std::string> ValueNames(std::string_view key) const;

    void WriteString(std::string_view key, std::string_view name, std::string_view value);
    void WriteInteger(std::string_view key, std::string_view name, int32_t value);
    void DeleteValue(std::string_view key, std::string_view name);
    void DeleteKey(std::string_view key);

  private:
    std::unique_ptr<IniFile> ini_;
};

}  // namespace kav::win
