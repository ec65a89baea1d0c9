// The level files under the fuzzer. The input's pieces are a level's file, its checkpoint's, a tile map's, a
// cut-scene's with its conversations, and the story's of the town, read through the content library as a battle
// reads them. A tile map that reads is laid out and drawn as
// the ground; a level that reads has its waves generated, and is written in the editor's form, which must read back
// and be written again to the same text.

#include <cstdlib>

#include <fmt/format.h>

#include "content/content_library.h"
#include "content/cutscene_table.h"
#include "content/table.h"
#include "content/ui/tiled_map.h"
#include "content/wave_generator.h"
#include "editor/level_writer.h"
#include "engine/core/random.h"
#include "engine/stage/engine.h"
#include "tests/fakes/fake_system.h"
#include "tests/fakes/fake_window.h"
#include "tests/fuzz/fuzz_input.h"

namespace drunvald {
namespace {

constexpr std::string_view kLevelId = "fuzzed";
constexpr int kCheckpoint = 1;
constexpr int kSomeMonsterCost = 7;

/// Any monster id costs something but those the catalogue cannot have.
std::optional<int> monsterCost(int id) {
    return id > 0 ? std::optional(kSomeMonsterCost + id % kSomeMonsterCost) : std::nullopt;
}

template <class Read>
void unlessRefused(Read read) {
    try {
        read();
    } catch (const ContentError&) {
        // A broken file is refused with its place; that is what it should do.
    }
}

/// The ground as a battle lays it out and draws it.
void layOut(TileMapTable table) {
    FakeSystem fake;
    FakeWindow window;
    Engine engine(fake.system, window, {1280, 720});
    Listeners<void()> relayout;
    TiledMap& ground = engine.root.add<TiledMap>(std::move(table), relayout);
    ground.draw();
    relayout();
    engine.tick();
}

/// The level at its checkpoint, or on its own when the checkpoint cannot be read.
std::optional<LevelTable> readAsPlayed(ContentLibrary& library) {
    try {
        return library.levelAt(kCheckpoint, kLevelId);
    } catch (const ContentError&) {
    }
    try {
        return library.level(kLevelId);
    } catch (const ContentError&) {
        return std::nullopt;
    }
}

/// The editor writes what it read; that text must read back, and write to itself again.
void writeBack(const LevelTable& level, const BoardPlan& board) {
    const LevelWriteOptions options{.levelId = std::string(kLevelId),
                                    .waveCount = static_cast<int>(level.waves.size())};
    const std::string written = levelText(level, board, options);
    try {
        const LevelTable reread = readLevel(TableNode::parse(written, levelFileName(kLevelId)));
        if (!reread.board || levelText(reread, *reread.board, options) != written) std::abort();
        readLevel(TableNode::parse(levelText(level, board, {.levelId = options.levelId, .blank = true}), "blank"));
    } catch (const ContentError&) {
        std::abort();
    }
}

}  // namespace
}  // namespace drunvald

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace drunvald;
    const std::vector<std::string_view> pieces = fuzzPieces(fuzzText(data, size));
    const auto piece = [&](size_t n) { return std::string(n < pieces.size() ? pieces[n] : ""); };
    FakeSystem fake;
    fake.resources.files[levelFileName(kLevelId)] = piece(0);
    fake.resources.files["checkpoints/1.table"] = piece(1);
    fake.resources.files[cutsceneFileName(kLevelId)] = piece(3);
    fake.resources.files[std::string(kStoryFileName)] = piece(4);
    ContentLibrary library(fake.resources);

    if (const std::optional<LevelTable> level = readAsPlayed(library)) {
        const int map = level->map.value_or(0);
        fake.resources.files[fmt::format("maps/{}.table", map)] = piece(2);
        unlessRefused([&] { layOut(library.tileMap(map)); });
        Random random;
        generateWaves(level->types, level->wavegenerator, monsterCost, random);
        if (level->board) writeBack(*level, *level->board);
    }
    unlessRefused([&] { library.cutscene(kLevelId); });
    unlessRefused([&] { library.story(); });
    return 0;
}
