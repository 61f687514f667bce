/*
 * Encrypts and decrypts short texts with libsodium's secretbox under a single key that the
 * constructor loads or creates. Seal writes the prefix followed by the hex digits of nonce,
 * authentication tag and ciphertext, in that order. Unseal undoes these steps and hands back its
 * input unchanged as soon as one of them does not fit.
 */
#include "config/model/screenfile/password_sealer.h"

#include <sodium.h>
#include <sys/stat.h>

#include <fstream>
#include <stdexcept>
#include <vector>

#include "platform/win/atomic_file.h"

namespace kav::cfg {

namespace {

constexpr std::string_view kPrefix = "sealed:";

std::string ToHex(const std::vector<unsigned char>& bytes) {
    // sodium_bin2hex also writes a terminating zero, so the buffer has one extra character that is
    // removed afterwards: 3 bytes need 7 characters and leave 6.
    std::string hex(bytes.size() * 2 + 1, '\0');
    sodium_bin2hex(hex.data(), hex.size(), bytes.data(), bytes.size());
    hex.pop_back();
    return hex;
}

}  // namespace

TPasswordSealer::TPasswordSealer(const std::filesystem::path& keyFile) {
    // Has to precede key generation. A repeated call returns 1, so only a negative result is a
    // failure.
    if (sodium_init() < 0) throw std::runtime_error("the encryption library cannot start");
    std::error_code ec;
    if (!std::filesystem::exists(keyFile, ec)) {
        crypto_secretbox_keygen(key_.data());
        kav::win::WriteFileAtomically(
            keyFile,
            std::span<const std::byte>(reinterpret_cast<const std::byte*>(key_.data()), key_.size()));
        ::chmod(keyFile.c_str(), 0600);
        return;
    }
    std::ifstream in(keyFile, std::ios::binary);
    in.read(reinterpret_cast<char*>(key_.data()), static_cast<std::streamsize>(key_.size()));
    // A file that cannot be opened also ends here, with a count of 0.
    if (in.gcount() != static_cast<std::streamsize>(key_.size())) {
        throw std::runtime_error("the password key file " + keyFile.string() + " is damaged");
    }
}

std::string TPasswordSealer::Seal(const std::string& clear) const {
    if (clear.empty()) return {};
    // A 5-byte text takes 24 + 16 + 5 = 45 bytes, hence 90 hex digits after the prefix.
    std::vector<unsigned char> box(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + clear.size());
    unsigned char* nonce = box.data();
    // Secretbox requires a new nonce for each message under the same key. It need not be secret,
    // and Unseal needs it, so it is stored in front.
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES,
                          reinterpret_cast<const unsigned char*>(clear.data()), clear.size(), nonce,
                          key_.data());
    return std::string(kPrefix) + ToHex(box);
}

std::string TPasswordSealer::Unseal(const std::string& stored) const {
    if (!stored.starts_with(kPrefix)) return stored;
    const std::string hex = stored.substr(kPrefix.size());
    std::vector<unsigned char> box(hex.size() / 2);
    std::size_t len = 0;
    // Without an end pointer sodium_hex2bin fails unless the whole text is hex. The length test
    // keeps the unsigned subtraction below from wrapping around.
    if (sodium_hex2bin(box.data(), box.size(), hex.data(), hex.size(), nullptr, &len, nullptr) != 0 ||
        len < crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES) {
        return stored;
    }
    std::string clear(len - crypto_secretbox_NONCEBYTES - crypto_secretbox_MACBYTES, '\0');
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(clear.data()),
                                   box.data() + crypto_secretbox_NONCEBYTES,
                                   len - crypto_secretbox_NONCEBYTES, box.data(), key_.data()) != 0) {
        return stored;  // sealed with another key: kept as stored
    }
    return clear;
}

}  // namespace kav::cfg
