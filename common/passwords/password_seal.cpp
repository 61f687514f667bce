/*
 * Seals a password as a prefix followed by the base64 text of nonce, authentication tag and
 * ciphertext. The constructor must have the key loaded or stored before any value is handled; Seal
 * and Open then only read it. Open undoes the layers in turn, and a failure at any of them gives
 * nullopt, whereas trouble with the key file throws.
 */
#include "common/passwords/password_seal.h"

#include <sodium.h>

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

#include "platform/win/atomic_file.h"
#include "platform/win/program_folder.h"

namespace kav::common {
namespace {

// Part of the stored format: with another prefix, values sealed earlier would be returned as if
// they were clear text.
constexpr std::string_view kPrefix = "$sealed1$";

void InitSodium() {
    // A repeated start returns 1, not an error, so each sealer may call this.
    if (sodium_init() < 0) throw std::runtime_error("password sealing: libsodium cannot start");
}

}  // namespace

PasswordSealer::PasswordSealer(const std::filesystem::path& keyFile) {
    InitSodium();
    static_assert(crypto_secretbox_KEYBYTES == 32);
    if (std::filesystem::exists(keyFile)) {
        std::ifstream in(keyFile, std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // A file that cannot be opened reads as zero bytes and ends here too. Making a new key
        // instead would leave the values already sealed impossible to open.
        if (bytes.size() != key_.size()) {
            throw std::runtime_error("password sealing: key file " + keyFile.string() + " is damaged");
        }
        std::copy(bytes.begin(), bytes.end(), reinterpret_cast<char*>(key_.data()));
        return;
    }
    crypto_secretbox_keygen(key_.data());
    // A failure ends the construction, so nothing is ever sealed with a key that was not stored.
    try {
        kav::win::AtomicFileWriter writer(
            keyFile, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
        writer.Write(std::string_view(reinterpret_cast<const char*>(key_.data()), key_.size()));
        writer.Commit();
    } catch (const std::exception& e) {
        throw std::runtime_error(std::string("password sealing: cannot make the key file: ") + e.what());
    }
}

bool PasswordSealer::IsSealed(std::string_view stored) {
    return stored.starts_with(kPrefix);
}

std::string PasswordSealer::Seal(std::string_view clear) const {
    std::vector<uint8_t> box(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + clear.size());
    uint8_t* nonce = box.data();
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(box.data() + crypto_secretbox_NONCEBYTES,
                          reinterpret_cast<const uint8_t*>(clear.data()), clear.size(), nonce, key_.data());
    std::string text(sodium_base64_encoded_len(box.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
    sodium_bin2base64(text.data(), text.size(), box.data(), box.size(), sodium_base64_VARIANT_ORIGINAL);
    // The encoded length counts a closing zero: "secret" makes a box of 24 + 16 + 6 = 46 bytes,
    // for which 65 is cut to 64 characters.
    text.resize(text.find('\0'));
    return std::string(kPrefix) + text;
}

std::optional<std::string> PasswordSealer::Open(std::string_view stored) const {
    if (!IsSealed(stored)) return std::string(stored);
    stored.remove_prefix(kPrefix.size());
    if (stored.empty()) return std::nullopt;
    std::vector<uint8_t> box(stored.size());
    size_t length = 0;
    // With no end pointer given, characters left over after the base64 text make the decoding
    // fail.
    if (sodium_base642bin(box.data(), box.size(), stored.data(), stored.size(), nullptr, &length, nullptr,
                          sodium_base64_VARIANT_ORIGINAL) != 0 ||
        length < crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES) {
        return std::nullopt;
    }
    // The length check above keeps this subtraction from wrapping; a box of exactly 40 bytes holds
    // an empty password.
    std::string clear(length - crypto_secretbox_NONCEBYTES - crypto_secretbox_MACBYTES, '\0');
    if (crypto_secretbox_open_easy(reinterpret_cast<uint8_t*>(clear.data()),
                                   box.data() + crypto_secretbox_NONCEBYTES,
                                   length - crypto_secretbox_NONCEBYTES, box.data(), key_.data()) != 0) {
        return std::nullopt;
    }
    return clear;
}

std::filesystem::path DefaultPasswordKeyFile() {
    return kav::win::ProgramFolder() / "kavrinova.key";
}

}  // namespace kav::common
