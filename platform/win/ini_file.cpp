/*
 * Holds a settings file in memory as ordered sections of ordered entries, and writes it back as a
 * whole when something has changed. LoadText parses the text, the Read and Write methods work on
 * the sections in memory, and UpdateFile, also run by the destructor, saves them through ToText.
 * Lower-case indexes map names to positions in the vectors, so whatever removes or shifts elements
 * must rebuild them. The public methods take mutex_ around the shared state, while Find,
 * FindSection, AddSection and WriteLocked rely on the caller holding it.
 */
#include "platform/win/ini_file.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "platform/win/atomic_file.h"

namespace kav::win {
namespace {

std::string_view Trim(std::string_view s) {
    const char* ws = " \t\r\n";
    auto first = s.find_first_not_of(ws);
    if (first == std::string_view::npos) return {};
    auto last = s.find_last_not_of(ws);
    return s.substr(first, last - first + 1);
}

// Strips one matching pair: "a" in quotes gives a, while a single quote mark alone stays as it is.
// It runs after Trim, so blanks inside the quotes are kept.
std::string_view Unquote(std::string_view s) {
    if (s.size() >= 2 && (s.front() == '"' || s.front() == '\'') && s.back() == s.front()) {
        return s.substr(1, s.size() - 2);
    }
    return s;
}

// Changes ASCII letters only and ignores the locale, so the bytes of UTF-8 characters pass
// unchanged and accented capitals stay distinct from their small forms.
char Lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string FormatFloat(double value) {
    if (std::isnan(value)) return "NAN";
    if (std::isinf(value)) return value > 0 ? "INF" : "-INF";
    char buf[64];
    // Fifteen significant digits keep short decimals short: 0.1 is stored as 0.1, not as
    // 0.10000000000000001.
    std::snprintf(buf, sizeof buf, "%.15g", value);
    return buf;
}

std::optional<double> ParseFloat(std::string_view text) {
    // strtod needs a terminating null, which a string_view does not promise, hence the copy.
    std::string s(Trim(text));
    if (s.empty()) return std::nullopt;
    // strtod sets errno on a range error but does not clear it, so an old ERANGE would otherwise
    // reject a good number.
    errno = 0;
    char* end = nullptr;
    double v = std::strtod(s.c_str(), &end);
    // The whole text must be consumed: "1.5x" is refused, not read as 1.5.
    if (end != s.c_str() + s.size() || errno == ERANGE) return std::nullopt;
    return v;
}

std::string LowerText(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        c = Lower(c);
    return out;
}

}  // namespace

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (Lower(a[i]) != Lower(b[i])) return false;
    }
    return true;
}

// Reads an optional sign, then an optional "$" or "0x" for hexadecimal, then digits to the end:
// "-$1F" gives -31, and "12a" gives nothing.
std::optional<int64_t> IniFile::ParseInteger(std::string_view text) {
    std::string_view s = Trim(text);
    bool negative = false;
    if (!s.empty() && (s.front() == '-' || s.front() == '+')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    int base = 10;
    if (!s.empty() && s.front() == '$') {
        base = 16;
        s.remove_prefix(1);
    } else if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        base = 16;
        s.remove_prefix(2);
    }
    // Reached by empty text, a lone sign and a lone "$".
    if (s.empty()) return std::nullopt;
    uint64_t value = 0;
    for (char c : s) {
        int digit;
        if (c >= '0' && c <= '9') {
            digit = c - '0';
        } else if (base == 16 && Lower(c) >= 'a' && Lower(c) <= 'f') {
            digit = Lower(c) - 'a' + 10;
        } else {
            return std::nullopt;
        }
        value = value * static_cast<uint64_t>(base) + static_cast<uint64_t>(digit);
        if (value > (uint64_t{1} << 63)) return std::nullopt;
    }
    if (!negative && value > static_cast<uint64_t>(INT64_MAX)) {
        // Hexadecimal values may use the full 64 bits, as a bit pattern.
        if (base != 16) return std::nullopt;
    }
    int64_t result = static_cast<int64_t>(value);
    return negative ? -result : result;
}

// A file that cannot be opened raises no error; the object starts without sections and the reads
// return their defaults.
IniFile::IniFile(std::filesystem::path file) : file_(std::move(file)) {
    std::ifstream in(file_, std::ios::binary);
    if (in) {
        std::ostringstream text;
        text << in.rdbuf();
        LoadText(text.str());
    }
}

IniFile::~IniFile() {
    // An exception leaving a destructor would end the program, so a failed save is silent here.
    // Code that must know the outcome calls UpdateFile itself first.
    try {
        UpdateFile();
    } catch (...) {
    }
}

void IniFile::LoadText(std::string_view text) {
    std::lock_guard lock(mutex_);
    sections_.clear();
    sectionIndex_.clear();
    // With the UTF-8 byte order mark left in place, a header on the first line would not start
    // with '['.
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    // Points into sections_, which AddSection may reallocate; that is harmless because the pointer
    // is replaced by the result of the same step.
    Section* current = nullptr;
    Section preamble;  // lines before the first section are kept under an unnamed section
    while (!text.empty()) {
        auto eol = text.find('\n');
        std::string_view line = text.substr(0, eol);
        text = eol == std::string_view::npos ? std::string_view{} : text.substr(eol + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        std::string_view trimmed = Trim(line);
        if (trimmed.empty()) continue;
        if (trimmed.front() == '[') {
            // Text after the bracket is dropped; without a closing bracket the rest of the line is
            // the name.
            auto close = trimmed.find(']');
            std::string name(Trim(
                trimmed.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1)));
            // A repeated header, in whatever letter case, continues the earlier section instead of
            // starting a second one.
            current = FindSection(name);
            if (current == nullptr) current = &AddSection(std::move(name));
            continue;
        }
        Section& target = current ? *current : preamble;
        auto eq = trimmed.find('=');
        // Comments and lines without "=" become entries with an empty key, which lets ToText put
        // them back in place. The test for ';' and '#' comes first so that ";a=b" is not taken for
        // a key.
        if (trimmed.front() == ';' || trimmed.front() == '#' || eq == std::string_view::npos) {
            target.entries.push_back(Entry{"", std::string(trimmed)});
            continue;
        }
        // Splits at the first "=", so "a=b=c" gives the key a and the value b=c.
        std::string key(Trim(trimmed.substr(0, eq)));
        if (key.empty()) continue;
        // The first of several equal keys wins; later ones are dropped.
        if (target.FindEntry(key) == nullptr)
            target.Append(Entry{std::move(key), std::string(Unquote(Trim(trimmed.substr(eq + 1))))});
    }
    if (!preamble.entries.empty()) {
        sections_.insert(sections_.begin(), std::move(preamble));
        // The insertion at the front moved the other sections up by one, so their stored positions
        // are out of date.
        ReindexSections();
    }
    // Dropped blank lines, duplicates and quotes do not count as a change, so loading alone does
    // not make UpdateFile write.
    modified_ = false;
}

std::string IniFile::ToText() const {
    std::lock_guard lock(mutex_);
    std::string out;
    bool first = true;
    for (const auto& section : sections_) {
        if (!first) out += '\n';
        first = false;
        if (!section.name.empty()) out += "[" + section.name + "]\n";
        for (const auto& e : section.entries) {
            // An entry without a key holds a whole line, written as it was read.
            out += e.key.empty() ? e.value : e.key + "=" + e.value;
            out += '\n';
        }
    }
    return out;
}

// The pointer refers into entries and holds only until entries are added or removed.
const IniFile::Entry* IniFile::Section::FindEntry(std::string_view key) const {
    const auto it = index.find(LowerText(key));
    return it == index.end() ? nullptr : &entries[it->second];
}

void IniFile::Section::Append(Entry entry) {
    // The position is taken before the push, so it is that of the new entry. Lines without a key
    // stay out of the index and cannot be found by name.
    if (!entry.key.empty()) index.emplace(LowerText(entry.key), entries.size());
    entries.push_back(std::move(entry));
}

void IniFile::Section::Reindex() {
    index.clear();
    for (size_t i = 0; i < entries.size(); ++i) {
        if (!entries[i].key.empty()) index.emplace(LowerText(entries[i].key), i);
    }
}

// The index stores positions, not pointers, so it stays right when sections_ grows and
// reallocates.
const IniFile::Section* IniFile::FindSection(std::string_view name) const {
    const auto it = sectionIndex_.find(LowerText(name));
    return it == sectionIndex_.end() ? nullptr : &sections_[it->second];
}

IniFile::Section* IniFile::FindSection(std::string_view name) {
    const auto it = sectionIndex_.find(LowerText(name));
    return it == sectionIndex_.end() ? nullptr : &sections_[it->second];
}

// The caller must have checked that the name is absent: emplace keeps an existing index entry, and
// the new section could then not be found. The reference holds until sections_ changes again.
IniFile::Section& IniFile::AddSection(std::string name) {
    sectionIndex_.emplace(LowerText(name), sections_.size());
    sections_.push_back(Section{std::move(name), {}, {}});
    return sections_.back();
}

void IniFile::ReindexSections() {
    sectionIndex_.clear();
    for (size_t i = 0; i < sections_.size(); ++i)
        sectionIndex_.emplace(LowerText(sections_[i].name), i);
}

// Returns a copy, so the value stays usable after the caller releases the mutex.
std::optional<std::string> IniFile::Find(std::string_view section, std::string_view key) const {
    const Section* s = FindSection(section);
    if (s == nullptr) return std::nullopt;
    const Entry* e = s->FindEntry(key);
    if (e == nullptr) return std::nullopt;
    return e->value;
}

std::string IniFile::ReadString(std::string_view section, std::string_view key, std::string_view def) const {
    std::lock_guard lock(mutex_);
    auto v = Find(section, key);
    return v ? *v : std::string(def);
}

int64_t IniFile::ReadInt64(std::string_view section, std::string_view key, int64_t def) const {
    std::lock_guard lock(mutex_);
    auto v = Find(section, key);
    if (!v) return def;
    auto parsed = ParseInteger(*v);
    // Text that is not a number gives the default, just like a missing key.
    return parsed ? *parsed : def;
}

int32_t IniFile::ReadInteger(std::string_view section, std::string_view key, int32_t def) const {
    int64_t v = ReadInt64(section, key, def);
    // Accepts the signed and the unsigned 32-bit range together: 4294967295 passes, 4294967296
    // gives the default.
    if (v < INT32_MIN || v > UINT32_MAX) return def;
    return static_cast<int32_t>(static_cast<uint32_t>(v));  // "0xFFFFFFFF" reads as -1, as it does on Windows
}

// Any non-zero integer is true; a word such as "true" is not a number and gives the default.
bool IniFile::ReadBool(std::string_view section, std::string_view key, bool def) const {
    return ReadInteger(section, key, def ? 1 : 0) != 0;
}

double IniFile::ReadFloat(std::string_view section, std::string_view key, double def) const {
    std::lock_guard lock(mutex_);
    auto v = Find(section, key);
    if (!v) return def;
    auto parsed = ParseFloat(*v);
    return parsed ? *parsed : def;
}

void IniFile::WriteLocked(std::string_view section, std::string_view key, std::string_view value) {
    // A line break would end the line early and let the rest of the text stand as keys of its own.
    for (std::string_view text : {section, key, value}) {
        if (text.find_first_of("\r\n") != std::string_view::npos)
            throw std::invalid_argument("a line break cannot be stored in a settings file");
    }
    Section* s = FindSection(section);
    if (s == nullptr) s = &AddSection(std::string(section));
    if (const Entry* found = s->FindEntry(key)) {
        // FindEntry returns a const pointer; its offset from the start of entries gives the same
        // entry in writable form.
        Entry& e = s->entries[static_cast<size_t>(found - s->entries.data())];
        // Writing an equal value leaves modified_ alone, which spares a rewrite of the file. The
        // key keeps the spelling it already had.
        if (e.value != value) {
            e.value = std::string(value);
            modified_ = true;
        }
        return;
    }
    s->Append(Entry{std::string(key), std::string(value)});
    modified_ = true;
}

void IniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
    std::lock_guard lock(mutex_);
    WriteLocked(section, key, value);
}

void IniFile::WriteInteger(std::string_view section, std::string_view key, int64_t value) {
    WriteString(section, key, std::to_string(value));
}

void IniFile::WriteBool(std::string_view section, std::string_view key, bool value) {
    WriteString(section, key, value ? "1" : "0");
}

void IniFile::WriteFloat(std::string_view section, std::string_view key, double value) {
    WriteString(section, key, FormatFloat(value));
}

std::string IniFile::ReadStringWriteBack(std::string_view section, std::string_view key,
                                         std::string_view def) {
    // One lock spans the lookup and the write, so no other thread can store the key in between. A
    // key with an empty value counts as present and returns the empty text.
    std::lock_guard lock(mutex_);
    if (auto v = Find(section, key)) return *v;
    WriteLocked(section, key, def);
    return std::string(def);
}

int32_t IniFile::ReadIntegerWriteBack(std::string_view section, std::string_view key, int32_t def) {
    if (!ValueExists(section, key)) WriteInteger(section, key, def);
    // Existing text that is not a number stays stored, and the default is returned.
    return ReadInteger(section, key, def);
}

bool IniFile::ReadBoolWriteBack(std::string_view section, std::string_view key, bool def) {
    if (!ValueExists(section, key)) WriteBool(section, key, def);
    return ReadBool(section, key, def);
}

double IniFile::ReadFloatWriteBack(std::string_view section, std::string_view key, double def) {
    if (!ValueExists(section, key)) WriteFloat(section, key, def);
    // The result comes from the stored text, so a default just written comes back rounded to 15
    // digits.
    return ReadFloat(section, key, def);
}

bool IniFile::SectionExists(std::string_view section) const {
    std::lock_guard lock(mutex_);
    return FindSection(section) != nullptr;
}

bool IniFile::ValueExists(std::string_view section, std::string_view key) const {
    std::lock_guard lock(mutex_);
    return Find(section, key).has_value();
}

std::vector<std::string> IniFile::ReadSections() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> names;
    for (const auto& s : sections_) {
        // Skips the unnamed section that holds lines before the first header.
        if (!s.name.empty()) names.push_back(s.name);
    }
    return names;
}

std::vector<std::string> IniFile::ReadSection(std::string_view section) const {
    std::vector<std::string> keys;
    // ReadSectionValues takes the lock and returns copies, so none is needed here.
    for (auto& [k, v] : ReadSectionValues(section))
        keys.push_back(k);
    return keys;
}

std::vector<std::pair<std::string, std::string>> IniFile::ReadSectionValues(std::string_view section) const {
    std::lock_guard lock(mutex_);
    std::vector<std::pair<std::string, std::string>> values;
    if (const Section* s = FindSection(section)) {
        for (const auto& e : s->entries) {
            if (!e.key.empty()) values.emplace_back(e.key, e.value);
        }
    }
    return values;
}

void IniFile::EraseSection(std::string_view section) {
    std::lock_guard lock(mutex_);
    std::erase_if(sections_, [&](const Section& s) {
        bool match = EqualsNoCase(s.name, section);
        modified_ = modified_ || match;
        return match;
    });
    // Sections after an erased one have moved down, so the index is rebuilt.
    ReindexSections();
}

void IniFile::DeleteKey(std::string_view section, std::string_view key) {
    std::lock_guard lock(mutex_);
    if (Section* s = FindSection(section)) {
        std::erase_if(s->entries, [&](const Entry& e) {
            // Comment lines have an empty key and are passed over, so they survive the deletion.
            bool match = !e.key.empty() && EqualsNoCase(e.key, key);
            modified_ = modified_ || match;
            return match;
        });
        // Removal shifts the later entries, and stale positions would return the wrong value.
        s->Reindex();
    }
}

bool IniFile::modified() const {
    std::lock_guard lock(mutex_);
    return modified_;
}

void IniFile::UpdateFile() {
    if (!modified()) return;
    std::string text = ToText();
    if (file_.has_parent_path()) {
        std::error_code ignored;
        // An error here is ignored because the write below throws when the folder is unusable.
        std::filesystem::create_directories(file_.parent_path(), ignored);
    }
    // When this throws, modified_ stays set and a later call tries again.
    WriteFileAtomically(file_, text);
    std::lock_guard lock(mutex_);
    modified_ = false;
}

}  // namespace kav::win
