/*
 * Turns the bytes of a compiled gettext catalog into a hash map and answers lookups from it.
 * Parsing settles the byte order from the magic number, then walks two parallel descriptor tables,
 * keys and translations, through a bounds-checked reader. One unreadable entry rejects the whole
 * catalog. The strings are views into the input until they are copied into the map, so the input
 * may go away after parsing.
 */
#include "common/translations/mo_catalog.h"

namespace kav::common {
namespace {

constexpr uint32_t kMagic = 0x950412de;
constexpr uint32_t kMagicSwapped = 0xde120495;

class Reader {
  public:
    Reader(std::span<const uint8_t> bytes, bool littleEndian) : bytes_(bytes), littleEndian_(littleEndian) {}

    std::optional<uint32_t> Word(std::size_t offset) const {
        // The offset is compared first so that the subtraction cannot wrap below zero.
        if (offset > bytes_.size() || bytes_.size() - offset < 4) return std::nullopt;
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) {
            // Takes the bytes from most to least significant: DE 12 04 95 read little-endian gives
            // 0x950412de.
            const uint32_t b = bytes_[offset + static_cast<std::size_t>(littleEndian_ ? 3 - i : i)];
            v = (v << 8) | b;
        }
        return v;
    }

    // The string of the descriptor table entry at `offset` (length, then position).
    std::optional<std::string_view> String(std::size_t offset) const {
        auto length = Word(offset);
        auto position = Word(offset + 4);
        if (!length || !position) return std::nullopt;
        // Subtracting from the size, instead of adding position and length, keeps large values
        // from overflowing the check.
        if (*position > bytes_.size() || bytes_.size() - *position < *length) return std::nullopt;
        return std::string_view(reinterpret_cast<const char*>(bytes_.data()) + *position, *length);
    }

  private:
    std::span<const uint8_t> bytes_;
    bool littleEndian_;
};

// "context\x04text" keys lose their context; plural keys and translations keep their first form.
std::string_view FirstForm(std::string_view s) {
    // Without a NUL, find gives npos and the whole string is kept.
    return s.substr(0, s.find('\0'));
}

}  // namespace

std::optional<MoCatalog> MoCatalog::Parse(std::span<const uint8_t> bytes) {
    if (bytes.size() < 28) return std::nullopt;
    // The magic number read little-endian tells the byte order of the whole file.
    const uint32_t magic = Reader(bytes, true).Word(0).value_or(0);
    if (magic != kMagic && magic != kMagicSwapped) return std::nullopt;
    const Reader reader(bytes, magic == kMagic);
    const auto revision = reader.Word(4);
    const auto count = reader.Word(8);
    const auto originals = reader.Word(12);
    const auto translations = reader.Word(16);
    if (!revision || !count || !originals || !translations) return std::nullopt;
    // The upper half of the revision is the major number; 0 and 1 are accepted with any minor
    // number.
    if ((*revision >> 16) > 1) return std::nullopt;

    MoCatalog catalog;
    // An oversized count fails at the first descriptor outside the bytes.
    for (uint32_t i = 0; i < *count; ++i) {
        auto key = reader.String(std::size_t{*originals} + 8u * i);
        auto value = reader.String(std::size_t{*translations} + 8u * i);
        if (!key || !value) return std::nullopt;
        std::string_view k = FirstForm(*key);
        if (auto context = k.find('\x04'); context != std::string_view::npos) k.remove_prefix(context + 1);
        const std::string_view v = FirstForm(*value);
        if (k.empty() || v.empty()) continue;
        // emplace keeps the entry already there, so when two contexts share a text, the first in
        // the file wins.
        catalog.entries_.emplace(std::string(k), std::string(v));
    }
    return catalog;
}

std::string MoCatalog::Translate(std::string_view text) const {
    auto it = entries_.find(std::string(text));
    return it == entries_.end() ? std::string(text) : it->second;
}

}  // namespace kav::common
