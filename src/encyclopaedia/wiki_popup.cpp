#include "encyclopaedia/wiki_popup.h"

#include <algorithm>

#include "combat/sprites/sprite_catalogue.h"
#include "combat/ui/monster_pictures.h"
#include "combat/world/monster.h"
#include "encyclopaedia/wiki_rules.h"
#include "engine/core/numbers.h"
#include "engine/stage/scroll_view.h"
#include "engine/stage/shape.h"
#include "frame/ui/alert_popup.h"

namespace drunvald {
namespace {

// Shares of the screen.
constexpr double kColumnShare = 0.09;
constexpr double kStripShare = 0.1;
constexpr double kCloseShare = 0.105;
// Of the content width, right of the tab column.
constexpr double kPanelShare = 0.43;
// Of a tab button's width.
constexpr double kTabButtonShare = 0.9;
constexpr double kTabIconShare = 0.8;
constexpr double kMonsterTabIconFactor = 1.2;
constexpr int kTowerTabIconFrame = 1;
/// Of a toggled button's exposure: lit, with its picture still readable.
constexpr double kToggleLight = 0.35;
constexpr int kMonsterTabIconFrame = 24;
// Of the strip height.
constexpr double kStripButtonWidth = 2.5;
constexpr double kStripPictureShare = 0.9;
constexpr double kTreeLineDrop = 0.2;
constexpr double kSecondAnimationSpeed = 1.4;
constexpr Color kTreeLineColour{0.85, 0.68, 0.25};
// Of the monster panel's width.
constexpr double kGridButtonDivisor = 6.3;
constexpr double kGridPitch = 1.05;
constexpr double kGridPictureShare = 0.8;
constexpr double kStatTextShare = 0.05;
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
constexpr double kDisplayFrameRate = 60;
constexpr double kFigureLift = 0.1;

constexpr std::string_view kArmourBreakIcon = "armourbreak";

/// One row of the bestiary's stat table: its key, its picture and small overlay, and its help text.
struct StatSpec {
    std::string_view key;
    std::string_view icon;  ///< A picture, or `kArmourBreakIcon` for a frame of that sheet.
    int frame = 1;
    std::string_view overlay = {};
    std::string_view help;
    bool rightColumn = false;
    bool overlayAtLeft = false;
};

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

struct WikiPopup::Layout {
    Size screen;
    double column;
    double strip;
    double left;
    double top;
    double contentWidth;
    Size panel;
    double panelGap;

    explicit Layout(Size size)
        : screen(size),
          column(kColumnShare * size.width),
          strip(kStripShare * size.height),
          left(-size.width / 2),
          top(-size.height / 2),
          contentWidth(size.width - column),
          panel{kPanelShare * contentWidth, size.height - 2 * strip},
          panelGap((contentWidth - 2 * panel.width) / 3) {}

    double contentCentreX() const { return left + column + contentWidth / 2; }
    Vec2 panelCentre(int index) const {
        return {left + column + panelGap * (index + 1) + panel.width * (index + 0.5), top + strip + panel.height / 2};
    }
    double textHeight() const { return kStatTextShare * panel.width; }
};

WikiPopup::WikiPopup(Group& parent, const WikiServices& services, const WikiPopupParams& params)
    : Popup(parent, services.frame.screen, services.frame.popups),
      services_(services),
      params_(params),
      layout_(std::make_unique<Layout>(services.frame.screen.size())),
      sprites_(std::make_unique<SpriteCatalogue>()) {
    addFrame();
    addTowerTab();
    addBestiary();
    addTabColumn();
    addCloseButton();
    pressTab(Tab::Towers);
    if (!towers_.empty()) pressBaseTower(0);
    if (!monsterButtons_.empty()) pressMonster(0, false);
    isAlive_ = true;
}

WikiPopup::~WikiPopup() = default;

const ImageSheet& WikiPopup::sheet(SpriteKind kind) {
    return sprites_->sheet(kind);
}

void WikiPopup::addFrame() {
    const Layout& l = *layout_;
    add<Image>("images/background/townBG_down.png", l.screen);
}

/// Last, above the tower trees' scroll view, which reaches into the corner and would take its touches.
void WikiPopup::addCloseButton() {
    const Layout& l = *layout_;
    const double side = kCloseShare * l.screen.height;
    add<Button>(services_.frame, {.position = {l.screen.width / 2 - side / 2, l.screen.height / 2 - side / 2},
                                  .size = square(side),
                                  .defaultFile = "images/buttons/close.png",
                                  .overFile = "images/buttons/close-over.png",
                                  .onRelease = [this] { hide(); }});
}

void WikiPopup::addTabColumn() {
    const Layout& l = *layout_;
    auto& view = add<ScrollView>(ScrollView::Params{
        .position = {l.left + l.column / 2, 0}, .size = {l.column, l.screen.height}, .horizontalScrollDisabled = true});
    themeSelectionScrollview_ = &view;
    const double width = kTabButtonShare * l.column;
    const double height = 2 * width;
    const double stack = height * static_cast<double>(tabButtons_.size());
    const double first = std::max(0.0, (l.screen.height - stack) / 2);
    const std::array<std::tuple<Tab, SpriteKind, int, double>, 2> tabs{{
        {Tab::Towers, SpriteKind::DarkforestTowerLvl3, kTowerTabIconFrame, 1},
        {Tab::Monsters, SpriteKind::RakuiGeneral, kMonsterTabIconFrame, kMonsterTabIconFactor},
    }};
    for (const auto& [tab, kind, frame, factor] : tabs) {
        const auto index = static_cast<size_t>(tab);
        const Vec2 centre{l.column / 2, first + height * (static_cast<double>(index) + 0.5)};
        Button& button =
            view.content().add<Button>(services_.frame, {.position = centre,
                                                         .size = {width, height},
                                                         .defaultFile = "images/background/StatInfoBackground.png",
                                                         .overIntensity = 0.3,
                                                         .toggleIntensity = kToggleLight,
                                                         .onRelease = [this, pressed = tab] { pressTab(pressed); }});
        Image& icon = newSheetImg(view.content(), sheet(kind), frame, square(kTabIconShare * width * factor));
        icon.setPosition(centre);
        button.addSensitivityElement(icon);
        tabButtons_[index] = &button;
    }
    view.setScrollHeight(std::max(l.screen.height, stack));
}

void WikiPopup::pressTab(Tab tab) {
    tab_ = tab;
    for (size_t index = 0; index < tabGroups_.size(); ++index) {
        const bool shown = index == static_cast<size_t>(tab);
        if (tabButtons_[index]) tabButtons_[index]->setToggle(shown);
        // Hiding the group also takes the keyboard from the level field.
        tabGroups_[index]->isVisible = shown;
    }
}

void WikiPopup::addTowerTab() {
    const Layout& l = *layout_;
    Group& towerGroup = add<Group>();
    tabGroups_[static_cast<size_t>(Tab::Towers)] = &towerGroup;
    auto& strip = towerGroup.add<ScrollView>(ScrollView::Params{.position = {l.contentCentreX(), l.top + l.strip / 2},
                                                                .size = {l.contentWidth, l.strip},
                                                                .verticalScrollDisabled = true});
    const std::vector<const ElementRow*> bases = baseTowers(advancedItems());
    const double buttonWidth = kStripButtonWidth * l.strip;
    const double stripWidth = buttonWidth * static_cast<double>(bases.size());
    const double first = std::max(0.0, (l.contentWidth - stripWidth) / 2);
    const double treeHeight = l.screen.height - l.strip;
    auto& trees = towerGroup.add<ScrollView>(
        ScrollView::Params{.position = {l.contentCentreX(), l.top + l.strip + treeHeight / 2},
                           .size = {l.contentWidth, treeHeight},
                           .verticalScrollDisabled = true});
    for (size_t index = 0; index < bases.size(); ++index) {
        const ElementRow& row = *bases[index];
        const Vec2 centre{first + buttonWidth * (static_cast<double>(index) + 0.5), l.strip / 2};
        Button& button =
            strip.content().add<Button>(services_.frame, {.position = centre,
                                                          .size = {buttonWidth, l.strip},
                                                          .defaultFile = "images/background/npcBG.png",
                                                          .overIntensity = 0.3,
                                                          .toggleIntensity = kToggleLight,
                                                          .onRelease = [this, index] { pressBaseTower(index); }});
        const Size picture = square(kStripPictureShare * l.strip);
        Image& image = row.sprite ? newSheetImg(strip.content(), sheet(*row.sprite), row.defaultFrame, picture)
                                  : strip.content().add<Image>(blockImagePath(row.file_name), picture);
        image.setPosition(centre);
        button.addSensitivityElement(image);
        towers_.push_back({&row, &button, &trees.content().add<Group>(), {}});
        addTree(towers_.back(), trees);
    }
    strip.setScrollWidth(std::max(l.contentWidth, stripWidth));
}

void WikiPopup::addTree(BaseTower& tower, ScrollView& trees) {
    const Layout& l = *layout_;
    const double s = l.strip;
    const std::vector<TreeNode> nodes = layTowerTree(*tower.row, s, l.contentWidth);
    Group& tree = *tower.selGroup;
    // The lines first, so that they lie behind the buttons.
    for (const TreeNode& node : nodes) {
        if (!node.parent) continue;
        const Vec2 drop{0, kTreeLineDrop * s};
        tree.add<Line>(nodes[*node.parent].centre + drop, node.centre + drop, 1, kTreeLineColour);
    }
    double right = l.contentWidth;
    for (const TreeNode& node : nodes) {
        tower.elements.emplace_back(addTreeElement(tree, *node.row, node.centre));
        right = std::max(right, node.centre.x + s / 2);
    }
    tree.isVisible = false;
    // The view scrolls as far as the widest tree reaches.
    trees.setScrollWidth(std::max(trees.scrollWidth(), right));
}

Button& WikiPopup::addTreeElement(Group& group, const ElementRow& row, Vec2 centre) {
    const double s = layout_->strip;
    Button::Params look{.position = centre, .size = square(s), .overIntensity = 0.3, .onRelease = [this, &row] {
                            if (auto text = towerDescription(row, services_.frame.state.texts)) alert(*text);
                        }};
    if (row.sprite) {
        look.sheet = &sheet(*row.sprite);
        look.defaultFrame = row.defaultFrame;
    } else {
        look.defaultFile = blockImagePath(row.file_name);
    }
    Button& button = group.add<Button>(services_.frame, std::move(look));
    if (!row.animation || !row.animation->sprite) return button;
    const ElementAnimation& animation = *row.animation;
    const auto addCopy = [&](std::optional<Color> tint, bool bloom, double timeScale) {
        CatalogueSprite& copy =
            sprites_->make(*animation.sprite, group,
                           {.position = centre + Vec2{animation.x_p_offset * s, animation.y_p_offset * s},
                            .size = s * animation.sizeMulti,
                            .fillColor = tint});
        copy.bloom = bloom;
        copy.timeScale = timeScale;
        button.addSensitivityElement(copy);
    };
    addCopy(animation.color, false, 1);
    addCopy(animation.color, true, 1);
    if (animation.color2) addCopy(animation.color2, true, kSecondAnimationSpeed);
    return button;
}

void WikiPopup::pressBaseTower(size_t index) {
    for (size_t other = 0; other < towers_.size(); ++other) {
        towers_[other].selButton->setToggle(other == index);
        towers_[other].selGroup->isVisible = other == index;
    }
}

std::optional<size_t> WikiPopup::selectedBaseTower() const {
    for (size_t index = 0; index < towers_.size(); ++index) {
        if (towers_[index].selButton->isToggled()) return index;
    }
    return std::nullopt;
}

void WikiPopup::addBestiary() {
    const Layout& l = *layout_;
    Group& bestiary = add<Group>();
    tabGroups_[static_cast<size_t>(Tab::Monsters)] = &bestiary;
    std::array<ScrollView*, 2> views{};
    for (int index = 0; index < 2; ++index) {
        bestiary.add<Image>("images/background/bagBackground.png", l.panel, l.panelCentre(index));
        views[index] = &bestiary.add<ScrollView>(
            ScrollView::Params{.position = l.panelCentre(index), .size = l.panel, .horizontalScrollDisabled = true});
    }
    pools_ = &bestiary.add<Group>();
    pools_->isVisible = false;
    addMonsterGrid(*views[0]);
    addMonsterPanel(*views[1]);
}

void WikiPopup::addMonsterGrid(ScrollView& view) {
    const double size = layout_->panel.width / kGridButtonDivisor;
    const std::span<const MonsterItem> monsters = monsterItems();
    const std::vector<GridPlace> places = monsterGridPlaces(monsters);
    double bottom = 0;
    for (size_t index = 0; index < monsters.size(); ++index) {
        const Vec2 centre{kGridPitch * places[index].column * size, kGridPitch * places[index].row * size};
        const auto press = [this, index] { pressMonster(index); };
        Button& button =
            view.content().add<Button>(services_.frame, {.position = centre,
                                                         .size = square(size),
                                                         .defaultFile = "images/buttons/shortcut_background.png",
                                                         .overIntensity = 0.3,
                                                         .onRelease = press});
        Button& picture = addMonsterBtn(view.content(), services_.frame, *sprites_, monsters[index], 0,
                                        kGridPictureShare * size, press);
        // Its foot stands a quarter of the button below the centre.
        picture.setPosition({centre.x, centre.y + size / 4 - picture.defaultButton().height() / 2});
        button.addSensitivityElement(picture);
        monsterButtons_.emplace_back(button);
        bottom = std::max(bottom, centre.y + size);
    }
    view.setScrollHeight(std::max(layout_->panel.height, bottom));
}

void WikiPopup::addMonsterPanel(ScrollView& view) {
    enemyDescScrollview_ = &view;
    const Layout& l = *layout_;
    Group& content = view.content();
    monsterName_ = &content.add<Text>({.position = {l.panel.width / 2, kTitleShare * l.panel.height},
                                       .font = kHeadingFont,
                                       .fontSize = 1.4 * l.textHeight(),
                                       .color = kFontColor,
                                       .align = TextAlign::Center});
    figureLayer_ = &content.add<Group>();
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

void WikiPopup::addStatRows(Group& group) {
    const Layout& l = *layout_;
    const double text = l.textHeight();
    const double icon = kStatIconShare * text;
    std::array<int, 2> rows{};
    for (const StatSpec& spec : kStatSpecs) {
        int& row = rows[spec.rightColumn ? 1 : 0];
        const double x = (spec.rightColumn ? kRightStatColumn : kLeftStatColumn) * l.panel.width;
        const Vec2 centre{x, kStatRowPitch * text * row++};
        StatRow stat{.key = std::string(spec.key)};
        stat.icon = &addStatIcon(group, stat, centre, icon);
        if (spec.key == "lvl") {
            addLevelField(group, centre + Vec2{icon * 0.75, 0});
        } else {
            stat.text = &group.add<Text>({.position = centre + Vec2{icon * 0.75, 0},
                                          .font = kInfotextFont,
                                          .fontSize = text,
                                          .color = kFontColor});
            stat.text->setAnchor(0, 0.5);
        }
        stats_.push_back(stat);
    }
}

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
        const Vec2 corner =
            spec.overlayAtLeft ? Vec2{-side / 2, 0} : Vec2{side / 2 - overlay / 3, side / 2 - overlay / 3};
        Image& image = group.add<Image>(spec.overlay, Size{overlay, overlay}, centre + corner);
        if (spec.overlay.starts_with("images/buttons/")) image.xScale *= 0.6;  // the element tiles are upright
        button.addSensitivityElement(image);
    }
    return button;
}

void WikiPopup::addLevelField(Group& group, Vec2 at) {
    const Layout& l = *layout_;
    const Size size{kLevelFieldShare * l.panel.width, 1.3 * l.textHeight()};
    levelField_ = group.add<TextField>(services_.frame, TextField::Params{.position = at + Vec2{size.width / 2, 0},
                                                                          .size = size,
                                                                          .text = numberText(level_),
                                                                          .inputType = InputType::Number,
                                                                          .onInput = [this](InputPhase phase) {
                                                                              if (phase == InputPhase::Editing)
                                                                                  onLevelEdited();
                                                                          }});
}

void WikiPopup::onLevelEdited() {
    if (!levelField_) return;
    const LevelEntry entry = readMonsterLevel(levelField_->text());
    if (entry.correctedText) levelField_->setText(*entry.correctedText);
    if (entry.level > 0 && entry.level != level_) {
        level_ = entry.level;
        pressMonster(currentMonsterId_, false);
    }
}

void WikiPopup::pressMonster(size_t index, bool byPlayer) {
    const std::span<const MonsterItem> monsters = monsterItems();
    if (index >= monsters.size()) return;
    currentMonsterId_ = index;
    destroyFigure();
    for (size_t other = 0; other < monsterButtons_.size(); ++other) {
        if (monsterButtons_[other]) monsterButtons_[other]->setToggle(other == index);
    }
    const MonsterItem& row = monsters[index];
    monsterName_->setText(row.name);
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
    showStats();
}

void WikiPopup::fitFigure() {
    const Layout& l = *layout_;
    const double room = kFigureRoom * l.panel.height;
    Monster* figure = currentMonster();
    if (!figure) return;
    const Bounds drawn = figure->boundsInParent();
    const double scale = std::clamp(room / std::max(drawn.size().height, 1.0), 1.0, kLargestFigureScale);
    figureLayer_->xScale = figureLayer_->yScale = scale;
    // Centred across the panel, its drawing filling the room below the title.
    figureLayer_->setPosition({l.panel.width / 2 - scale * drawn.centre().x,
                               kFigureTopShare * l.panel.height + room / 2 - scale * drawn.centre().y});
}

void WikiPopup::showStats() {
    const Layout& l = *layout_;
    const Monster* figure = currentMonster();
    const double statsTop = (kFigureTopShare + kFigureRoom) * l.panel.height + l.textHeight();
    statsGroup_->setPosition({0, statsTop});
    const std::optional<MonsterStatTexts> texts = figure ? std::optional(monsterStatTexts(*figure)) : std::nullopt;
    for (StatRow& stat : stats_) {
        if (stat.text) stat.text->setText(texts ? statTextOf(*texts, stat.key) : "-");
    }
    const double rows = std::ceil(static_cast<double>(kStatSpecs.size()) / 2) + 1;
    enemyDescScrollview_->setScrollHeight(std::max(l.panel.height, statsTop + kStatRowPitch * l.textHeight() * rows));
}

Monster* WikiPopup::currentMonster() const {
    return currentMonster_.get();
}

void WikiPopup::destroyFigure() {
    if (Monster* figure = currentMonster()) figure->destroy(true);
    currentMonster_ = nullptr;
}

const Text& WikiPopup::statText(std::string_view key) const {
    const auto found = std::ranges::find(stats_, key, &StatRow::key);
    if (found == stats_.end() || !found->text) throw std::out_of_range("no such stat row");
    return *found->text;
}

Button& WikiPopup::statIcon(std::string_view key) const {
    const auto found = std::ranges::find(stats_, key, &StatRow::key);
    if (found == stats_.end()) throw std::out_of_range("no such stat row");
    return *found->icon;
}

void WikiPopup::alert(const std::string& text) {
    params_.g->add<AlertPopup>(services_.frame, AlertPopup::Params{.alertText = text}).show();
}

void WikiPopup::show() {
    StorageBox& settings = services_.frame.state.databox;
    if (!settings["tutorialWikiShown"].isSet()) settings.set("tutorialWikiShown", true);
    Popup::show();
    toFront();
}

void WikiPopup::hide() {
    if (isClosed_) return;
    isClosed_ = true;
    destroyFigure();
    if (levelField_) levelField_->remove();
    Popup::hide();
}

WikiPopup& newWikiPopup(const WikiServices& services, const WikiPopupParams& params) {
    if (!params.g) throw std::invalid_argument("the encyclopaedia needs a group");
    auto& popup = params.g->add<WikiPopup>(services, params);
    if (params.show) popup.show();
    return popup;
}

}  // namespace drunvald
