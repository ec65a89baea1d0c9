/*
 * Makes the strings that the server stores or hands out: password hashes, session ids, digests and
 * temporary passwords. Ids and temporary passwords draw their bytes from the Entropy passed in,
 * while hashPassword leaves the salt to libsodium. The library has to be started before its other
 * functions are used, which constructing a SystemEntropy does.
 */
#include "standin/server/secrets.h"

#include <array>
#include <stdexcept>

#include <sodium.h>

namespace drunvald::standin {
namespace {

constexpr size_t kSessionBytes = 32;
constexpr size_t kTemporaryPasswordLength = 12;
// No 0/O or 1/l, which read alike in a mail.
constexpr std::string_view kTemporaryAlphabet = "abcdefghijkmnpqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789";

std::string hexOf(std::span<const std::uint8_t> bytes) {
    // sodium_bin2hex also writes a closing zero and needs room for it: 32 bytes take 65
    // characters, and pop_back leaves the 64 digits.
    std::string text(bytes.size() * 2 + 1, '\0');
    sodium_bin2hex(text.data(), text.size(), bytes.data(), bytes.size());
    text.pop_back();
    return text;
}

}  // namespace

SystemEntropy::SystemEntropy() {
    // sodium_init returns 1 when the library already runs, so a second SystemEntropy does not
    // throw.
    if (sodium_init() < 0) throw std::runtime_error("libsodium cannot start");
}

void SystemEntropy::fill(std::span<std::uint8_t> bytes) {
    randombytes_buf(bytes.data(), bytes.size());
}

PasswordCost PasswordCost::interactive() {
    return {crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE};
}

PasswordCost PasswordCost::cheapest() {
    return {crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN};
}

std::string hashPassword(std::string_view password, PasswordCost cost) {
    std::array<char, crypto_pwhash_STRBYTES> hash{};
    if (crypto_pwhash_str(hash.data(), password.data(), password.size(), cost.operations, cost.memoryBytes) != 0) {
        throw std::runtime_error("out of memory while hashing a password");
    }
    return hash.data();
}

bool verifyPassword(std::string_view password, std::string_view hash) {
    // libsodium reads the stored hash up to a closing zero, which a string_view does not promise.
    const std::string stored(hash);
    return crypto_pwhash_str_verify(stored.c_str(), password.data(), password.size()) == 0;
}

std::string newSessionId(Entropy& entropy) {
    std::array<std::uint8_t, kSessionBytes> bytes{};
    entropy.fill(bytes);
    return hexOf(bytes);
}

std::string digestOf(std::string_view text) {
    std::array<std::uint8_t, crypto_generichash_BYTES> digest{};
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    // Without a key, equal texts give equal digests, so a digest can be looked up again.
    crypto_generichash(digest.data(), digest.size(), bytes, text.size(), nullptr, 0);
    return hexOf(digest);
}

std::string newTemporaryPassword(Entropy& entropy) {
    // One byte a character: a byte of 60 gives 60 % 56 = 4, an 'e'.
    std::array<std::uint8_t, kTemporaryPasswordLength> bytes{};
    entropy.fill(bytes);
    std::string password;
    // 256 is not a multiple of the alphabet's size; the slight lean towards its first letters does not matter here.
    for (std::uint8_t byte : bytes) password += kTemporaryAlphabet[byte % kTemporaryAlphabet.size()];
    return password;
}

}  // namespace drunvald::standin
