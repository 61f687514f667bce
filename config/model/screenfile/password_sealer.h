#pragma once
// Protection of the WiFi passwords stored in the screen configuration file: secret-key encryption
// with a per-installation key file. Values without the protected form are clear text of older files.
#include <array>
#include <filesystem>
#include <string>

namespace kav::cfg {

class TPasswordSealer {
  public:
    // Reads the key from `keyFile`, creating it (mode 0600) with a new random key when missing.
    // Throws std::runtime_error when the key cannot be read or created.
    explicit TPasswordSealer(const std::filesystem::path& keyFile);

    // The protected form of `clear` (ASCII text with its own prefix); the empty text stays empty.
    std::string Seal(const std::string& clear) const;
    // The clear text of a protected value; any other value is returned unchanged.
    std::string Unseal(const std::string& stored) const;

  private:
    std::array<unsigned char, 32> key_{};
};

}  // namespace kav::cfg
