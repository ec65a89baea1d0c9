/*
 * Turns the leaderboard that an adventure stores as JSON text into a scrolling table.
 * `displayLeaderboard` parses the entries and the indices and creates the popup only if both can
 * be read. The constructor then stacks the picture band, the column headings and the scroll view,
 * and `fillscores` adds a row of cells for each entry. Ranks are not read from the rows but
 * counted up from the first index.
 */
#include "online/ui/leaderboard_popup.h"

#include <algorithm>
#include <limits>

#include "engine/core/json.h"
#include "engine/core/numbers.h"
#include "engine/stage/image.h"
#include "frame/ui/alert_popup.h"
#include "frame/ui/wheel_scroll_view.h"

namespace drunvald {
namespace {

constexpr double kScreenShare = 0.8;
constexpr double kBackdropAlpha = 0.3;
constexpr double kBandShare = 0.3;     ///< Of the popup's height.
constexpr double kHeadingShare = 0.1;  ///< Of the popup's height.
constexpr double kRowShare = 0.08;     ///< Of the popup's height.
constexpr double kMedalScale = 1.3;
constexpr int kColumns = 6;
// Used between columns and between rows alike, as a fixed distance rather than a share of the
// popup.
constexpr double kCellGap = 2;
constexpr double kFirstRowGap = 3;
/// The rank of the first row when the server names none.
constexpr int kUnrankedStart = -1000;

constexpr std::array<std::string_view, kColumns> kHeadings{"Rank", "Points", "User", "Character", "Class", "Level"};

// Keeps a column filled when the server sends no value for it.
std::string cellText(const Value& value) {
    return value.isNull() ? "?" : value.toText();
}

std::string_view rankBackground(int rank) {
    switch (rank) {
        case 1: return "images/background/scoreboard_gold_bg.png";
        case 2: return "images/background/scoreboard_silver_bg.png";
        case 3: return "images/background/scoreboard_bronze_bg.png";
        default: return "images/background/scoreboard_bg.png";
    }
}

// Gives nothing when the stored text is missing, is not JSON or is not an array. An empty array is
// a valid board and leads to a popup without rows.
std::optional<std::vector<LeaderboardEntry>> readEntries(const Value& stored) {
    const auto board = parseJson(stored.stringOr(""));
    if (!board || !board->isArray()) return std::nullopt;
    std::vector<LeaderboardEntry> entries;
    for (const Value& row : board->items()) {
        // Account ids may come as text.
        entries.push_back({.id = row["ID"].asNumber() ? row["ID"].asNumber() : parseNumber(row["ID"].toText()),
                           .points = row["PT"],
                           .userName = row["uNM"],
                           .characterName = row["gNM"],
                           .path = row["PTH"],
                           .level = row["LVL"]});
    }
    return entries;
}

}  // namespace

LeaderboardPopup* LeaderboardPopup::displayLeaderboard(Frame& frame, Group& view, const StorageBox& adventure,
                                                       Params params) {
    auto entries = readEntries(adventure["leaderboard"]);
    const auto indices = parseJson(adventure["leaderboard_indices"].stringOr(""));
    if (!entries || !indices || !indices->isArray()) return nullptr;
    const Value::Array& list = indices->items();
    // The server may name any first rank; the last row's must still be a number.
    const int laterRows = std::max(static_cast<int>(entries->size()) - 1, 0);
    // With ten entries, nine rows follow the first, so the first rank is capped at 2147483647 - 9
    // = 2147483638 for a 32-bit int. The last row then gets exactly the largest int, and the
    // addition in `fillscores` cannot overflow.
    const int lastFirstRank = std::numeric_limits<int>::max() - laterRows;
    // Only the first index matters, as the later ranks follow from the row's place. A first index
    // that is not a number counts as 0.
    const int firstRank = list.empty() ? kUnrankedStart : std::min(toInt(list.front().numberOr(0)), lastFirstRank);
    Group& parent = params.g ? *params.g : view;
    // Read before `params` is moved into the new popup; after that move its members should no
    // longer be relied on.
    const bool showNow = params.show;
    // The popup belongs to its parent, and the returned pointer only refers to it. Without `show`,
    // the caller uses that pointer to show it later.
    auto& popup = parent.add<LeaderboardPopup>(frame, std::move(*entries), firstRank, std::move(params));
    if (showNow) popup.show();
    return &popup;
}

LeaderboardPopup::LeaderboardPopup(Group& parent, Frame& frame, std::vector<LeaderboardEntry> entries, int firstRank,
                                   Params params)
    : Popup(parent, frame.screen, frame.popups),
      frame_(frame),
      entries_(std::move(entries)),
      firstRank_(firstRank),
      params_(std::move(params)) {
    closesOnTapOutside = true;
    onClose = params_.onClose;
    size_ = {kScreenShare * frame.screen.width(), kScreenShare * frame.screen.height()};
    // Each column takes a cell and one gap: a popup 800 wide gives 800 / 6 - 2, about 131.3.
    // Headings and cells both use this width, which keeps them aligned.
    cellWidth_ = size_.width / kColumns - kCellGap;
    add<Rect>(Vec2{}, size_, Color{0, 0, 0}).alpha = kBackdropAlpha;
    addHeader();
    addHeadings();
    // The scroll view gets what the band and headings leave. In a popup 640 high, `top` is -320 +
    // 0.4 * 640 = -64, the height 384 and the middle 128.
    const double top = -size_.height / 2 + (kBandShare + kHeadingShare) * size_.height;
    const double height = size_.height / 2 - top;
    ranksScrollview_ = &add<WheelScrollView>(ScrollView::Params{
        .position = {0, top + height / 2}, .size = {size_.width, height}, .horizontalScrollDisabled = true});
    // Comes last because `addRow` puts its cells into `ranksScrollview_`, which must exist by
    // then.
    fillscores();
}

void LeaderboardPopup::addHeader() {
    const Size band{size_.width, kBandShare * size_.height};
    const Vec2 centre{0, (band.height - size_.height) / 2};
    add<Image>("images/background/townBG_up.png", band, centre);
    add<Image>("images/background/scoreboard.png", Size{0.907 * band.height, 0.8 * band.height}, centre);
    add<Button>(frame_, {.position = {centre.x + 0.35 * band.width, centre.y},
                         .size = {0.22 * band.width, 0.07 * band.width},
                         .defaultFile = "images/buttons/view_rewards.png",
                         .label = frame_.translate("View Rewards"),
                         .fontSize = 0.025 * band.width,
                         .onRelease = [this] {
                             // The alert is added to the popup's parent, which makes it a sibling
                             // of the leaderboard and not a part of it.
                             parent()
                                 ->add<AlertPopup>(frame_,
                                                   AlertPopup::Params{.alertText = "Rewards will be available later!"})
                                 .show();
                         }});
}

void LeaderboardPopup::addHeadings() {
    const double height = kHeadingShare * size_.height;
    const double y = -size_.height / 2 + kBandShare * size_.height + height / 2;
    for (int column = 0; column < kColumns; ++column) {
        // Here x counts from the popup's middle, hence the -width / 2. The cells in `addRow` use
        // the same formula without that term, because the scroll content counts from its left
        // edge; a change to one must be made in the other.
        add<Button>(frame_, {.position = {-size_.width / 2 + column * (cellWidth_ + kCellGap) + cellWidth_ / 2, y},
                             .size = {cellWidth_, height},
                             .defaultFile = "images/background/scoreboard_heading_bg.png",
                             .label = std::string(kHeadings.at(column)),
                             .fontSize = 0.15 * cellWidth_});
    }
}

void LeaderboardPopup::fillscores() {
    ranks_.clear();
    rankCells_.clear();
    double top = kFirstRowGap;
    // A first rank of 11 numbers the rows 11, 12, 13 and so on. `top` is passed by reference and
    // moved on by each row, since rows differ in height.
    for (size_t i = 0; i < entries_.size(); ++i) addRow(entries_[i], firstRank_ + static_cast<int>(i), top);
}

void LeaderboardPopup::addRow(const LeaderboardEntry& entry, int rank, double& top) {
    // Ranks 1 to 3 get taller rows and larger text: in a popup 640 high, a medal row measures
    // 66.56 and an ordinary one 51.2.
    const double scale = rank < 4 ? kMedalScale : 1;
    const double height = kRowShare * size_.height * scale;
    const std::array<std::string, kColumns> texts{"# " + numberText(rank),  cellText(entry.points),
                                                  cellText(entry.userName), cellText(entry.characterName),
                                                  cellText(entry.path),     cellText(entry.level)};
    for (int column = 0; column < kColumns; ++column) {
        // Every cell of the row reacts to a tap and holds its own copy of the entry. `onEntry` is
        // optional and is looked at only when the tap comes.
        auto& cell = ranksScrollview_->content().add<Button>(
            frame_,
            {.position = {column * (cellWidth_ + kCellGap) + cellWidth_ / 2, top + height / 2},
             .size = {cellWidth_, height},
             .defaultFile = std::string(column == 0 ? rankBackground(rank) : "images/background/scoreboard_bg.png"),
             .label = texts.at(column),
             .fontSize = 0.1 * cellWidth_ * scale,
             .onRelease = [this, entry] {
                 if (params_.onEntry) params_.onEntry(entry);
             }});
        // One cell per row, so that `rankCells_` and `ranks_` share the same index.
        if (column == 0) rankCells_.push_back(&cell);
    }
    ranks_.push_back(rank);
    top += height + kCellGap;
}

}  // namespace drunvald
