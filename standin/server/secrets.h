#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace drunvald::standin {

/// Where session ids and temporary passwords come from. Tests hand in a predictable one.
class Entropy {
public:
    virtual ~Entropy() = default;
    virtual void fill(std::span<std::uint8_t> bytes) = 0;
};

/// The operating system's generator, through libsodium.
class SystemEntropy final : public Entropy {
public:
    SystemEntropy();
    void fill(std::span<std::uint8_t> bytes) override;
};

/// How much work a password hash costs. The stand-in hashes as an interactive login should; tests pay the least.
struct PasswordCost {
    std::uint64_t operations;
    size_t memoryBytes;

    static PasswordCost interactive();
    static PasswordCost cheapest();
};

/// Only the hash of a password is ever kept; it carries its own salt and cost.
std::string hashPassword(std::string_view password, PasswordCost cost);
bool verifyPassword(std::string_view password, std::string_view hash);

/// A fresh session id: 32 random bytes as 64 hexadecimal digits.
std::string newSessionId(Entropy& entropy);
/// What the database keeps of a session id, so that a copy of the file opens no session, and of a request that it must
/// know again.
std::string digestOf(std::string_view text);
/// A password of letters and digits that a player can type from the mail.
std::string newTemporaryPassword(Entropy& entropy);

}  // namespace drunvald::standin
