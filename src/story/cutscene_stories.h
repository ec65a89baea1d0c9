#pragma once

#include "story/conversation.h"

namespace drunvald {

/// The conversations that a level's cut-scene holds on its walk, by the names that its points open them by.
struct CutsceneStory {
    std::map<std::string_view, Conversation> conversations;
    /// The steps that its conversations share.
    ConversationSteps commonTexts;
};

/// The cut-scene that is played when none is named: the latest one of the story.
inline constexpr std::string_view kLatestCutscene = "mountainpeak4";

/// The story of a level's cut-scene; null for a level that has none.
const CutsceneStory* cutsceneStory(std::string_view levelId);

}  // namespace drunvald
