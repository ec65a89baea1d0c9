#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "content/content_library.h"
#include "engine/stage/scenes.h"
#include "online/requests.h"

namespace drunvald {

/// What a reply changes beyond the adventure box, told to whoever shows it. Every hook may be unset.
struct LevelRequestHooks {
    /// A region's Dark Orb has a new value.
    std::function<void()> onRegionChanged;
    /// The server refused to destroy a soul crystal and named the cooldown.
    std::function<void()> onCooldown;
    /// The key-value text of a scoreboard.
    std::function<void(std::string_view fields)> onScores;
};

/// The adventure box's clock of the soul-crystal cooldown.
struct CrystalCooldown {
    /// Seconds left; 0 or less when none runs.
    static double remaining(const StorageBox& adventure, double now);
    /// "01:02:05"; never below zero.
    static std::string clockText(double seconds);
};

/// The level popup's conversations with the server: the start with the server's wave table, the destruction of a
/// region's soul crystal, the raise of a region to a higher stage and a level's scoreboard. All are forced, so a start
/// pressed while another request is open goes out once that one is answered. The end-of-level popup keeps one of its
/// own to start a level again.
class LevelRequests : public Mortal {
public:
    static constexpr const char* kPath = "/game/level/";

    struct Services {
        GameState& state;
        Requests& requests;
        Scenes& scenes;
        ContentLibrary& library;
    };

    LevelRequests(Services services, AdventureId adventureID, LevelRequestHooks hooks = {});

    void sendLevelStartRequest(std::string levelID, int checkpointID, int difficulty);
    void sendLevelReduceRequest(std::string levelID, int checkpointID, int difficulty);
    void sendLevelIncreaseRequest(std::string levelID, int checkpointID, int targetStage);
    void sendScoresRequest(std::string_view levelID);

    /// Those of the last request; the difficulty becomes the server's once it has started a level.
    const std::string& levelID() const { return levelID_; }
    int checkpointID() const { return checkpointID_; }
    int difficulty() const { return difficulty_; }

    /// The game speed as the start request writes it: "1", "1.25", "1.5".
    static std::string speedText(double speed);

private:
    void send(std::string key, std::string_view command);
    void onReply(const HttpReply& reply);
    void startLevel(std::string_view json);

    Services services_;
    AdventureId adventureID_;
    LevelRequestHooks hooks_;
    std::string levelID_;
    int checkpointID_ = 0;
    int difficulty_ = 0;
};

/// The parameters of the loading scene on the way into a level: `levelID` (the town's is the number 0),
/// `checkpointID`, `adventureID`, `difficulty` and, for a level that the server started, `level_table`; the town
/// also gets `town`.
Value levelSceneParams(std::string_view levelID, int checkpointID, AdventureId adventureID, int difficulty);

}  // namespace drunvald
