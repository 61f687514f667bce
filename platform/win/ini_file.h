#pragma once
// INI profile files with the rules the Windows profile functions follow: section and key names match
// without regard to case, a missing key reads as the caller's default, integers may be written in
// decimal or as "0x"/"$" hexadecimal, a value that is not an integer reads as the default, and
// values are trimmed (a surrounding pair of quotes is removed). Files are UTF-8 (a leading BOM is
// skipped) and are written back atomically. Sections and keys keep their order of first appearance.
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace kav::win {

class IniFile {
  public:
    // Reads `file` when it exists; a missing or unreadable file starts empty.
    explicit IniFile(std::filesystem::path file);
    // Writes pending changes; errors are swallowed here, call UpdateFile() to see them.
    ~IniFile();
    IniFile(const IniFile&) = delete;
    IniFile& operator=(const IniFile&) = delete;

    // Parses INI text into this object, replacing what it held.
    void LoadText(std::string_view text);
    // The file's text as it would be written.
    std::string ToText() const;

    std::string ReadString(std::string_view section, std::string_view key, std::string_view def) const;
    int32_t ReadInteger(std::string_view section, std::string_view key, int32_t def) const;
    int64_t ReadInt64(std::string_view section, std::string_view key, int64_t def) const;
    // Reads an integer; any non-zero value is true, a non-integer reads as the default.
    bool ReadBool(std::string_view section, std::string_view key, bool def) const;
    double ReadFloat(std::string_view section, std::string_view key, double def) const;

    // Throws std::invalid_argument when the section, key or value holds a line break (CR or LF).
    void WriteString(std::string_view section, std::string_view key, std::string_view value);
    void WriteInteger(std::string_view section, std::string_view key, int64_t value);
    // Writes "1" or "0".
    void WriteBool(std::string_view section, std::string_view key, bool value);
    void WriteFloat(std::string_view section, std::string_view key, double value);

    // The settings-reader pattern: when the key is missing its default is written first, so that the
    // value in memory is always the value in the file.
    std::string ReadStringWriteBack(std::string_view section, std::string_view key, std::string_view def);
    int32_t ReadIntegerWriteBack(std::string_view section, std::string_view key, int32_t def);
    bool ReadBoolWriteBack(std::string_view section, std::string_view key, bool def);
    double ReadFloatWriteBack(std::string_view section, std::string_view key, double def);

    bool SectionExists(std::string_view section) const;
    bool ValueExists(std::string_view section, std::string_view key) const;
    std::vector<std::string> ReadSections() const;
    // Key names of a section in file order.
    std::vector<std::string> ReadSection(std::string_view section) const;
    std::vector<std::pair<std::string, std::string>> ReadSectionValues(std::string_view section) const;
    void EraseSection(std::string_view section);
    void DeleteKey(std::string_view section, std::string_view key);

    // Writes the file atomically when anything changed since it was read or last written.
    // Throws std::system_error when the file cannot be written.
    void UpdateFile();
    bool modified() const;
    const std::filesystem::path& fileName() const { return file_; }

    // Integer parsing with the profile rules ("12", "-3", "0x1F", "$1F"); nullopt when not an integer.
    static std::optional<int64_t> ParseInteger(std::string_view text);

  private:
    struct Entry {
        std::string key;  // empty for a comment or other line kept as it stands
        std::string value;
    };
    struct Section {
        std::string name;
        std::vector<Entry> entries;
        // Lower-case key -> position in `entries`, so that a lookup does not walk the section.
        std::unordered_map<std::string, size_t> index;

        const Entry* FindEntry(std::string_view key) const;
        void Append(Entry entry);
        void Reindex();
    };

    const Section* FindSection(std::string_view name) const;
    Section* FindSection(std::string_view name);
    Section& AddSection(std::string name);
    void ReindexSections();
    std::optional<std::string> Find(std::string_view section, std::string_view key) const;
    void WriteLocked(std::string_view section, std::string_view key, std::string_view value);

    // Set at construction.
    std::filesystem::path file_;
    // Guarded by mutex_.
    mutable std::mutex mutex_;
    std::vector<Section> sections_;
    std::unordered_map<std::string, size_t> sectionIndex_;  // lower-case name -> position in sections_
    bool modified_ = false;
};

// Case-insensitive comparison of ASCII names, as the profile functions do.
bool EqualsNoCase(std::string_view a, std::string_view b);

}  // namespace kav::win
