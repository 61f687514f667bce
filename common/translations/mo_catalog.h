#pragma once
// One compiled gettext catalog (the .mo format that msgfmt writes), held in memory. A library that
// carries its catalogs as built-in resources looks texts up here instead of through the process-wide
// gettext state, so that choosing its language never changes the host program's.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

namespace kav::common {

class MoCatalog {
  public:
    // An empty catalog: every text stays as it is.
    MoCatalog() = default;

    // Reads a catalog of either byte order; nullopt when the bytes are not a whole, valid catalog.
    // Entries with a context or a plural form keep their first form under the plain key; the header
    // entry (empty key) and entries without a translation are left out.
    static std::optional<MoCatalog> Parse(std::span<const uint8_t> bytes);

    // The translation of `text`, or `text` itself when the catalog has none.
    std::string Translate(std::string_view text) const;
    bool Empty() const { return entries_.empty(); }
    std::size_t Size() const { return entries_.size(); }

  private:
    std::unordered_map<std::string, std::string> entries_;
};

}  // namespace kav::common
