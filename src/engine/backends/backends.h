#pragma once

#include <memory>

#include "engine/system/system.h"

namespace drunvald {

/// Speaks HTTPS only and always verifies the server. `trustedCertificate` is the path of a PEM file to trust besides
/// the system's authorities, or empty.
std::unique_ptr<HttpClient> makeHttpsClient(Log& log, std::string trustedCertificate = {});

/// Stays silent on a machine without a sound device.
std::unique_ptr<Audio> makeAudio(const DiskFolder& resources, Log& log);

/// The desktop's keyring. Without one the secrets last until the game ends.
std::unique_ptr<CredentialStore> makeKeyring(Log& log);

}  // namespace drunvald
