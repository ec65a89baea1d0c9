/*
 * Maps checkpoint numbers, level ids and map numbers to file names in the resource folder and
 * hands their text to the table readers. Most reads go through `load`, which throws when the file
 * is missing. Checkpoints and the story are cached, while levels, tile maps and cut-scenes are
 * parsed at each call.
 */
#include "content/content_library.h"

#include <fmt/format.h>

#include "content/table.h"
#include "engine/system/folder.h"

namespace drunvald {

const CheckpointTable& ContentLibrary::checkpoint(int number) {
    // The file is read before anything is stored, so a failed read leaves no entry and the next
    // call tries again. Later insertions into the map leave references returned earlier valid.
    if (!checkpoints_.contains(number)) {
        checkpoints_.emplace(number, readCheckpoint(load(fmt::format("checkpoints/{}.table", number))));
    }
    return checkpoints_.at(number);
}

LevelTable ContentLibrary::level(std::string_view levelId) const {
    return readLevel(load(levelFileName(levelId)));
}

LevelTable ContentLibrary::levelAt(int checkpointNumber, std::string_view levelId) {
    const CheckpointTable& place = checkpoint(checkpointNumber);
    LevelTable played = level(levelId);
    // The checkpoint's map wins over the level's own, while its board only fills a gap. Width and
    // height are copied with the board so that the three agree.
    if (place.map) played.map = place.map;
    if (place.board && !played.board) {
        played.board = place.board;
        played.width = place.board->width;
        played.height = place.board->height;
    }
    return played;
}

TileMapTable ContentLibrary::tileMap(int number) const {
    return readTileMap(load(fmt::format("maps/{}.table", number)));
}

std::optional<CutsceneTable> ContentLibrary::cutscene(std::string_view levelId) const {
    const std::string fileName = cutsceneFileName(levelId);
    // Bypasses `load` because a missing file is a normal answer here; one that exists but does not
    // parse still throws.
    const std::optional<std::string> source = resources_.read(fileName);
    if (!source) return std::nullopt;
    return readCutscene(TableNode::parse(*source, fileName));
}

const StoryTable& ContentLibrary::story() const {
    if (!story_) story_ = readStory(load(std::string(kStoryFileName)));
    return *story_;
}

TableNode ContentLibrary::load(const std::string& fileName) const {
    const std::optional<std::string> source = resources_.read(fileName);
    if (!source) throw ContentError(fmt::format("{}: the file is missing", fileName));
    return TableNode::parse(*source, fileName);
}

}  // namespace drunvald
