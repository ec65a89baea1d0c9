/*
 * Builds the encyclopaedia's monster tab and runs it: a scrolling grid of monster buttons in one
 * panel and, in the other, a live figure of the chosen monster above its stats. addBestiary() sets
 * up both panels; after that a grid button and the level field both lead to pressMonster(). That
 * destroys the old figure, makes a Monster at the chosen level on a Battlefield of the popup's
 * own, scales it to its room and reads the stat texts off it. The chosen index and level are kept
 * as members, so a new level keeps the monster and a new monster keeps the level.
 */
#include <algorithm>

#include "combat/sprites/sprite_catalogue.h"
#include "combat/ui/monster_pictures.h"
#include "combat/world/monster.h"
#include "encyclopaedia/wiki_layout.h"
#include "encyclopaedia/wiki_popup.h"
#include "encyclopaedia/wiki_rules.h"
#include "engine/core/numbers.h"
#include "engine/stage/scroll_view.h"
#include "frame/ui/wheel_scroll_view.h"

namespace drunvald {

using namespace wiki;

namespace {

// Of the monster panel's width.
constexpr double kGridButtonDivisor = 6.3;
// In button sizes, centre to centre. The panel is 6.3 buttons wide, and 6.3 / 1.05 = 6, so six
// columns span it.
constexpr double kGridPitch = 1.05;
constexpr double kGridPictureShare = 0.8;
constexpr double kLeftStatColumn = 0.2;
constexpr double kRightStatColumn = 0.5;
constexpr double kLevelFieldShare = 0.14;
// Of the stat text height.
constexpr double kStatRowPitch = 1.5;
constexpr double kStatIconShare = 1.3;
constexpr double kOverlayShare = 0.55;
// Of the monster panel's height.
constexpr double kTitleShare = 0.06;
constexpr double kFigureTopShare = 0.1;
constexpr double kFigureRoom = 0.24;
/// A figure is drawn larger to fill its room, but never more than so much.
constexpr double kLargestFigureScale = 4;
// The figure is made as on a board of such cells, ticking with the display.
constexpr double kFigureBlockSize = 100;
// A double, so that 1000 / 60 gives an interval of 16.67 and is not cut to 16.
constexpr double kDisplayFrameRate = 60;
constexpr double kFigureLift = 0.1;

// Stands in the icon field in place of a path. addStatIcon() compares against it and then takes
// the picture from the sprite sheet rather than from a file.
constexpr std::string_view kArmourBreakIcon = "armourbreak";

/// One row of the bestiary's stat table: its key, its picture and small overlay, and its help text.
struct StatSpec {
    // Ties a row together: addStatIcon() finds its spec again by this key, statTextOf() its
    // number, and statText() and statIcon() the finished row. It must be unique, as each search
    // stops at the first match.
    std::string_view key;
    std::string_view icon;  ///< A picture, or `kArmourBreakIcon` for a frame of that sheet.
    // Read just for icons from the sheet; an icon from a file ignores it.
    int frame = 1;
    std::string_view overlay = {};
    std::string_view help;
    bool rightColumn = false;
    bool overlayAtLeft = false;
};

// The order here is the order on screen, counted separately for each column: "dmg" is the tenth
// entry but the first row on the right.
constexpr std::array kStatSpecs{
    StatSpec{.key = "lvl", .icon = "images/icons/level.png", .help = "wikiHelp_lvl"},
    StatSpec{.key = "exp", .icon = "images/icons/experience.png", .help = "wikiHelp_exp"},
    StatSpec{.key = "health", .icon = "images/icons/health.png", .help = "wikiHelp_health"},
    StatSpec{.key = "armour", .icon = kArmourBreakIcon, .help = "wikiHelp_armour"},
    StatSpec{.key = "arcane_res",
             .icon = kArmourBreakIcon,
             .overlay = "images/buttons/Arcane.png",
             .help = "wikiHelp_arcane_res"},
    StatSpec{
        .key = "fire_res", .icon = kArmourBreakIcon, .overlay = "images/buttons/Fire.png", .help = "wikiHelp_fire_res"},
    StatSpec{.key = "frost_res",
             .icon = kArmourBreakIcon,
             .overlay = "images/buttons/Frost.png",
             .help = "wikiHelp_frost_res"},
    StatSpec{.key = "poison_res",
             .icon = kArmourBreakIcon,
             .overlay = "images/buttons/Poison.png",
             .help = "wikiHelp_poison_res"},
    StatSpec{.key = "lightning_res",
             .icon = kArmourBreakIcon,
             .overlay = "images/buttons/Lightning.png",
             .help = "wikiHelp_lightning_res"},
    StatSpec{.key = "dmg", .icon = "images/icons/sword.png", .help = "wikiHelp_dmg", .rightColumn = true},
    StatSpec{
        .key = "att_speed", .icon = "images/icons/attackSpeed.png", .help = "wikiHelp_att_speed", .rightColumn = true},
    StatSpec{.key = "crit", .icon = "images/icons/crit.png", .help = "wikiHelp_crit", .rightColumn = true},
    StatSpec{.key = "critMultiplier",
             .icon = "images/icons/crit.png",
             .overlay = "images/icons/plus.png",
             .help = "wikiHelp_critMultiplier",
             .rightColumn = true},
    StatSpec{.key = "armour_pen",
             .icon = kArmourBreakIcon,
             .frame = 4,
             .overlay = "images/icons/sword.png",
             .help = "wikiHelp_armour_pen",
             .rightColumn = true,
             .overlayAtLeft = true},
};

// Gives the text for a stat key, or an empty string for a key it doesn't list. "lvl" is left out
// because its row holds an input field and no text. A stat added to kStatSpecs needs an entry here
// too, or its row stays blank while a figure is shown.
std::string statTextOf(const MonsterStatTexts& texts, std::string_view key) {
    const std::array<std::pair<std::string_view, const std::string*>, 13> byKey{{
        {"exp", &texts.exp},
        {"health", &texts.health},
        {"armour", &texts.armour},
        {"arcane_res", &texts.arcane_res},
        {"fire_res", &texts.fire_res},
        {"frost_res", &texts.frost_res},
        {"poison_res", &texts.poison_res},
        {"lightning_res", &texts.lightning_res},
        {"dmg", &texts.dmg},
        {"att_speed", &texts.att_speed},
        {"crit", &texts.crit},
        {"critMultiplier", &texts.critMultiplier},
        {"armour_pen", &texts.armour_pen},
    }};
    const auto found = std::ranges::find(byKey, key, &std::pair<std::string_view, const std::string*>::first);
    return found == byKey.end() ? std::string() : *found->second;
}

}  // namespace

// Makes the tab's group, the two backgrounds and a scroll view over each, then fills the views:
// the grid at the left, the chosen monster at the right. Each background is added before its view,
// so it lies behind it.
void WikiPopup::addBestiary() {
    const Layout& l = *layout_;
    Group& bestiary = add<Group>();
    tabGroups_[static_cast<size_t>(Tab::Monsters)] = &bestiary;
    std::array<ScrollView*, 2> views{};
    for (int index = 0; index < 2; ++index) {
        bestiary.add<Image>("images/background/bagBackground.png", l.panel, l.panelCentre(index));
        views[index] = &bestiary.add<WheelScrollView>(
            ScrollView::Params{.position = l.panelCentre(index), .size = l.panel, .horizontalScrollDisabled = true});
    }
    // Must exist before addMonsterPanel() runs, which hands it to the Battlefield as its pool
    // layer. It is hidden, so nothing put in it is drawn.
    pools_ = &bestiary.add<Group>();
    pools_->isVisible = false;
    addMonsterGrid(*views[0]);
    addMonsterPanel(*views[1]);
}

// Lays out one button per monster at the place that monsterGridPlaces() gives it, with the
// monster's picture on top. Button and picture share the same press handler, so a touch on either
// one chooses the monster.
void WikiPopup::addMonsterGrid(ScrollView& view) {
    const double size = layout_->panel.width / kGridButtonDivisor;
    const std::span<const MonsterItem> monsters = monsterItems();
    const std::vector<GridPlace> places = monsterGridPlaces(monsters);
    double bottom = 0;
    for (size_t index = 0; index < monsters.size(); ++index) {
        const Vec2 centre{kGridPitch * places[index].column * size, kGridPitch * places[index].row * size};
        // The index is copied, since the handler runs long after the loop has ended.
        const auto press = [this, index] { pressMonster(index); };
        Button& button =
            view.content().add<Button>(services_.frame, {.position = centre,
                                                         .size = square(size),
                                                         .defaultFile = "images/buttons/shortcut_background.png",
                                                         .overIntensity = 0.3,
                                                         .onRelease = press});
        // Every monster fills its box alike, however small it stands on the map: the size that the picture adds
        // for a larger monster is taken back out.
        const double pictureSize = kGridPictureShare * size / monsterPictureFactor(*sprites_, monsters[index]);
        Button& picture =
            addMonsterBtn(view.content(), services_.frame, *sprites_, monsters[index], 0, pictureSize, press);
        // Its foot stands a quarter of the button below the centre.
        picture.setPosition({centre.x, centre.y + size / 4 - picture.defaultButton().height() / 2});
        button.addSensitivityElement(picture);
        // Added in the order of monsterItems(), so that an index means the same monster in both
        // lists. pressMonster() relies on this when it lights the chosen button.
        monsterButtons_.emplace_back(button);
        // A button ends half its size below its centre, so counting a whole size leaves half a
        // button free under the lowest row.
        bottom = std::max(bottom, centre.y + size);
    }
    view.setScrollHeight(std::max(layout_->panel.height, bottom));
}

// Builds the parts of the right panel that stay: name, figure layer, the notice for absent tables,
// stat rows and the Battlefield. The figure itself comes with pressMonster().
void WikiPopup::addMonsterPanel(ScrollView& view) {
    enemyDescScrollview_ = &view;
    const Layout& l = *layout_;
    Group& content = view.content();
    monsterName_ = &content.add<Text>({.position = {l.panel.width / 2, kTitleShare * l.panel.height},
                                       .font = kHeadingFont,
                                       .fontSize = 1.4 * l.textHeight(),
                                       .color = kFontColor,
                                       .align = TextAlign::Center});
    // Holds just the figure and what the Battlefield draws for it, so that fitFigure() can scale
    // and move this group without touching the name or the stats.
    figureLayer_ = &content.add<Group>();
    // Centred in the room that the figure would take: 0.1 + 0.24 / 2 puts it at 0.22 of the
    // panel's height.
    noTablesText_ =
        &content.add<Text>({.text = services_.frame.translate("wikiNoMonsterTables"),
                            .position = {l.panel.width / 2, (kFigureTopShare + kFigureRoom / 2) * l.panel.height},
                            .font = kInfotextFont,
                            .fontSize = l.textHeight(),
                            .color = kFontColor,
                            .width = 0.9 * l.panel.width,
                            .align = TextAlign::Center});
    noTablesText_->isVisible = false;
    statsGroup_ = &content.add<Group>();
    // One field serves each figure in turn. All its layers except the pools are the figure layer,
    // so whatever is drawn through them gets the figure's scale and place. The figure layer and
    // pools_ have to be made first, as they are dereferenced here.
    field_ = std::make_unique<Battlefield>(
        Battlefield::Services{.engine = services_.frame.engine,
                              .sprites = *sprites_,
                              .sounds = services_.frame.state.sounds,
                              .random = services_.frame.state.random,
                              .multipliers = services_.multipliers},
        Battlefield::Layers{.tiles = *figureLayer_,
                            .groundEffects = *figureLayer_,
                            .units = *figureLayer_,
                            .topAnimation = *figureLayer_,
                            .projectiles = *figureLayer_,
                            .pools = *pools_},
        Battlefield::Params{.blockSize = kFigureBlockSize, .actionInterval = 1000 / kDisplayFrameRate});
    addStatRows(*statsGroup_);
}

// Adds an icon with a text or input field for each spec and records it in stats_. The texts stay
// empty until showStats() fills them.
void WikiPopup::addStatRows(Group& group) {
    const Layout& l = *layout_;
    const double text = l.textHeight();
    const double icon = kStatIconShare * text;
    // The next free row of each column, left then right. Both start at 0, so the two columns begin
    // at the same height.
    std::array<int, 2> rows{};
    for (const StatSpec& spec : kStatSpecs) {
        int& row = rows[spec.rightColumn ? 1 : 0];
        const double x = (spec.rightColumn ? kRightStatColumn : kLeftStatColumn) * l.panel.width;
        // Rows are counted from the group's top, with the first centre at 0: "exp", in row 1, lies
        // 1.5 text heights down. showStats() places the group itself.
        const Vec2 centre{x, kStatRowPitch * text * row++};
        StatRow stat{.key = std::string(spec.key)};
        stat.icon = &addStatIcon(group, stat, centre, icon);
        // The level is typed in, so this row keeps a null text, which showStats() skips and
        // statText() refuses.
        if (spec.key == "lvl") {
            addLevelField(group, centre + Vec2{icon * 0.75, 0});
        } else {
            stat.text = &group.add<Text>({.position = centre + Vec2{icon * 0.75, 0},
                                          .font = kInfotextFont,
                                          .fontSize = text,
                                          .color = kFontColor});
            // Anchored at the middle of its left edge, so that numbers of any length start at the
            // same x. That is three quarters of an icon from the icon's centre, a quarter clear of
            // its edge.
            stat.text->setAnchor(0, 0.5);
        }
        stats_.push_back(stat);
    }
}

// Makes a stat's picture as a button that opens its help text. The search result is used
// unchecked, so the row's key must come from kStatSpecs, as it does in addStatRows(). The help
// view copied into the handler stays valid because it points at a string literal.
Button& WikiPopup::addStatIcon(Group& group, const StatRow& stat, Vec2 centre, double side) {
    const StatSpec& spec = *std::ranges::find(kStatSpecs, stat.key, &StatSpec::key);
    Button::Params look{
        .position = centre, .size = square(side), .overIntensity = 0.3, .onRelease = [this, help = spec.help] {
            alert(services_.frame.translate(help));
        }};
    if (spec.icon == kArmourBreakIcon) {
        look.sheet = &sheet(SpriteKind::Armourbreak);
        look.defaultFrame = spec.frame;
    } else {
        look.defaultFile = std::string(spec.icon);
    }
    Button& button = group.add<Button>(services_.frame, std::move(look));
    if (!spec.overlay.empty()) {
        const double overlay = kOverlayShare * side;
        // The overlay sits at the icon's lower right corner and sticks out a little. For a side of
        // 100 it is 55 wide with its centre 31.7 from the icon's, so it ends at 59.2, about 9 past
        // the edge. At the left it is centred on the icon's edge instead.
        const Vec2 corner =
            spec.overlayAtLeft ? Vec2{-side / 2, 0} : Vec2{side / 2 - overlay / 3, side / 2 - overlay / 3};
        Image& image = group.add<Image>(spec.overlay, Size{overlay, overlay}, centre + corner);
        if (spec.overlay.starts_with("images/buttons/")) image.xScale *= 0.6;  // the element tiles are upright
        button.addSensitivityElement(image);
    }
    return button;
}

// Takes the field's left edge and vertical middle, like the texts of the other rows, and shifts by
// half the width because the field is placed by its centre.
void WikiPopup::addLevelField(Group& group, Vec2 at) {
    const Layout& l = *layout_;
    const Size size{kLevelFieldShare * l.panel.width, 1.3 * l.textHeight()};
    levelField_ = group.add<TextField>(services_.frame, TextField::Params{.position = at + Vec2{size.width / 2, 0},
                                                                          .size = size,
                                                                          .text = numberText(level_),
                                                                          .inputType = InputType::Number,
                                                                          .onInput = [this](InputPhase phase) {
                                                                              // Reacts while the player types; the other input
                                                                              // phases change nothing.
                                                                              if (phase == InputPhase::Editing)
                                                                                  onLevelEdited();
                                                                          }});
}

// Reads the typed level, writes a corrected text back where the reader gives one, and rebuilds the
// figure if the level is new.
void WikiPopup::onLevelEdited() {
    if (!levelField_) return;
    const LevelEntry entry = readMonsterLevel(levelField_->text());
    if (entry.correctedText) levelField_->setText(*entry.correctedText);
    // A level of 0 or less leaves the figure and its numbers as they were. An unchanged level is
    // skipped too, which spares making the same monster again.
    if (entry.level > 0 && entry.level != level_) {
        level_ = entry.level;
        // Chooses the same monster again, not as a press by the player, so the new figure spawns
        // muted.
        pressMonster(currentMonsterId_, false);
    }
}

// Shows the monster at this index of monsterItems(): lights its button, sets its name and makes a
// new figure at level_. A changed level needs the whole way again, because the stats are read from
// the figure and its level is given when it is made.
void WikiPopup::pressMonster(size_t index, bool byPlayer) {
    const std::span<const MonsterItem> monsters = monsterItems();
    // Checked before anything changes, so an index past the end leaves the current monster in
    // place.
    if (index >= monsters.size()) return;
    currentMonsterId_ = index;
    // Done before the tables are checked, so that without them no earlier monster stays beside the
    // new name.
    destroyFigure();
    for (size_t other = 0; other < monsterButtons_.size(); ++other) {
        if (monsterButtons_[other]) monsterButtons_[other]->setToggle(other == index);
    }
    const MonsterItem& row = monsters[index];
    monsterName_->setText(row.name);
    // Keeps a long name within nine tenths of the panel's width and two text heights.
    monsterName_->shrinkToFit({0.9 * layout_->panel.width, 2 * layout_->textHeight()});
    // Without the server's tables every number would be wrong, so the figure waits for them.
    const bool tablesArrived = !services_.multipliers.difMultis.empty();
    noTablesText_->isVisible = !tablesArrived;
    if (tablesArrived) {
        const double size = row.diameter() * kFigureBlockSize;
        figureLayer_->xScale = figureLayer_->yScale = 1;
        currentMonster_ = Monster::make(*figureLayer_, *field_,
                                        {.position = {0, -kFigureLift * size},
                                         .item = &row,
                                         .spawn = {.difficulty = level_, .robusteness = 0},
                                         .fixedCoordinates = true,
                                         .hide_lifebar = true,
                                         .mutedSpawn = !byPlayer});
        fitFigure();
    }
    // Called without a figure as well, so that dashes replace the numbers of the monster shown
    // before.
    showStats();
}

// Scales the figure layer to the room under the title and centres the drawing there. In a panel
// 1000 high the room is 240: a drawing 96 high is scaled by 2.5, one 40 high would need 6 and gets
// 4, and one 300 high stays at 1 and reaches beyond the room.
void WikiPopup::fitFigure() {
    const Layout& l = *layout_;
    const double room = kFigureRoom * l.panel.height;
    Monster* figure = currentMonster();
    if (!figure) return;
    const Bounds drawn = figure->boundsInParent();
    // A height below 1 counts as 1, so an empty drawing doesn't divide by zero.
    const double scale = std::clamp(room / std::max(drawn.size().height, 1.0), 1.0, kLargestFigureScale);
    figureLayer_->xScale = figureLayer_->yScale = scale;
    // Centred across the panel, its drawing filling the room below the title.
    figureLayer_->setPosition({l.panel.width / 2 - scale * drawn.centre().x,
                               kFigureTopShare * l.panel.height + room / 2 - scale * drawn.centre().y});
}

// Places the stat table under the figure's room, fills it from the current figure and sets how far
// the panel scrolls.
void WikiPopup::showStats() {
    const Layout& l = *layout_;
    const Monster* figure = currentMonster();
    // The figure's room ends at 0.1 + 0.24 = 0.34 of the panel's height; one text height more
    // keeps the first row clear of it.
    const double statsTop = (kFigureTopShare + kFigureRoom) * l.panel.height + l.textHeight();
    statsGroup_->setPosition({0, statsTop});
    // Empty without a figure, and each text row then shows "-".
    const std::optional<MonsterStatTexts> texts = figure ? std::optional(monsterStatTexts(*figure)) : std::nullopt;
    for (StatRow& stat : stats_) {
        if (stat.text) stat.text->setText(texts ? statTextOf(*texts, stat.key) : "-");
    }
    const double rows = std::ceil(static_cast<double>(kStatSpecs.size()) / 2) + 1;
    enemyDescScrollview_->setScrollHeight(std::max(l.panel.height, statsTop + kStatRowPitch * l.textHeight() * rows));
}

// Null while no figure is shown; callers have to check.
Monster* WikiPopup::currentMonster() const {
    return currentMonster_.get();
}

// Ends the figure and clears the reference to it. Without a figure it does nothing, so
// pressMonster() can call it on the first press too.
void WikiPopup::destroyFigure() {
    if (Monster* figure = currentMonster()) figure->destroy(true);
    currentMonster_ = nullptr;
}

// Throws for an unknown key, and also for "lvl", whose row has an input field and no text.
const Text& WikiPopup::statText(std::string_view key) const {
    const auto found = std::ranges::find(stats_, key, &StatRow::key);
    if (found == stats_.end() || !found->text) throw std::out_of_range("no such stat row");
    return *found->text;
}

// Unlike statText() it answers for "lvl" as well, since every row gets an icon.
Button& WikiPopup::statIcon(std::string_view key) const {
    const auto found = std::ranges::find(stats_, key, &StatRow::key);
    if (found == stats_.end()) throw std::out_of_range("no such stat row");
    return *found->icon;
}

}  // namespace drunvald
