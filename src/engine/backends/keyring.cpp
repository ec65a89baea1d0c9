/*
 * Stores secrets in the desktop's keyring through libsecret, with the base class as a store in
 * memory. Reads try memory first, while writes and removals go to both. The libsecret calls are
 * synchronous and block the caller, and each is followed by reportFailure(), which readies the
 * shared `error_` for the next.
 */
#include <libsecret/secret.h>

#include "engine/backends/backends.h"

namespace drunvald {
namespace {

constexpr const char* kAttribute = "key";

/// Keeps a copy of each secret in memory, which is what remains when the keyring is absent or refuses.
class Keyring final : public CredentialStore {
public:
    explicit Keyring(Log& log) : log_(log) {
        schema_.name = "game.drunvald.Credential";
        schema_.attributes[0] = {kAttribute, SECRET_SCHEMA_ATTRIBUTE_STRING};
    }

    std::optional<std::string> read(const std::string& key) override {
        if (auto known = CredentialStore::read(key)) return known;
        // The attribute pairs end with a null. A null result without an error means that the
        // keyring has no such secret.
        gchar* stored = secret_password_lookup_sync(&schema_, nullptr, &error_, kAttribute, key.c_str(), nullptr);
        reportFailure();
        if (!stored) return std::nullopt;
        std::string secret = stored;
        secret_password_free(stored);
        return secret;
    }

    void write(const std::string& key, const std::string& secret) override {
        // Memory first, so that the secret can be read back even if the keyring refuses it.
        CredentialStore::write(key, secret);
        secret_password_store_sync(&schema_, SECRET_COLLECTION_DEFAULT, "Drunvald", secret.c_str(), nullptr, &error_,
                                   kAttribute, key.c_str(), nullptr);
        reportFailure();
    }

    void remove(const std::string& key) override {
        CredentialStore::remove(key);
        secret_password_clear_sync(&schema_, nullptr, &error_, kAttribute, key.c_str(), nullptr);
        reportFailure();
    }

private:
    void reportFailure() {
        if (error_) log_.info("The keyring is not available: {}", error_->message);
        // GLib expects a null error at the start of each call, so it is reset here, after its
        // message has been logged.
        g_clear_error(&error_);
    }

    Log& log_;
    // Zeroed, so the attribute after the first has no name, which ends the list for libsecret.
    SecretSchema schema_{};
    GError* error_ = nullptr;
};

}  // namespace

std::unique_ptr<CredentialStore> makeKeyring(Log& log) {
    return std::make_unique<Keyring>(log);
}

}  // namespace drunvald
