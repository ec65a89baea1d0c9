#pragma once

#include "engine/core/log.h"
#include "engine/system/audio.h"
#include "engine/system/folder.h"
#include "engine/system/http_client.h"
#include "engine/system/platform.h"

namespace drunvald {

/// Everything outside the game but its window. The application fills it with the real things and a test with fakes.
struct System {
    Log& log;
    Folder& resources;
    Folder& documents;
    HttpClient& http;
    Audio& audio;
    CredentialStore& credentials;
    WallClock& wallClock;
    Platform platform = Platform::Win;
    /// Null where the device has no such service.
    CloudStore* cloud = nullptr;
    SteamClient* steam = nullptr;
    DeviceSettings* device = nullptr;

    /// Once a frame: delivers the replies that have arrived and keeps the sound going.
    void poll() {
        http.poll();
        audio.poll();
    }
};

}  // namespace drunvald
