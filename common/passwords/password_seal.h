#pragma once
// Stored passwords are kept sealed (authenticated encryption with a key of this installation, kept in
// a file only the owner can read). Values of older files that are not sealed are taken as clear text.
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace kav::common {

class PasswordSealer {
  public:
    // Uses the key in `keyFile`, making a new one (mode 0600) when the file does not exist.
    // Throws std::runtime_error when the file exists but holds no key, or cannot be made.
    explicit PasswordSealer(const std::filesystem::path& keyFile);

    // The sealed form of a password: a prefix and base64 text.
    std::string Seal(std::string_view clear) const;
    // The clear password of a stored value: opened when sealed, the value itself when not (older
    // files); nullopt when it is sealed but cannot be opened (another installation's key, damage).
    std::optional<std::string> Open(std::string_view stored) const;

    static bool IsSealed(std::string_view stored);

  private:
    std::array<uint8_t, 32> key_{};
};

// The installation's key file: "kavrinova.key" in the program folder.
std::filesystem::path DefaultPasswordKeyFile();

}  // namespace kav::common
