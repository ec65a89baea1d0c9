/*
 * Assembles the guardian and keeps the state that its walking, fighting, casting and status panel
 * share. Construction reads the identity from the parameters and the adventure box, makes and
 * scales the figure, attaches the casting, and then works out stats and abilities. Gear totals
 * feed the stats, and both feed the ability list, so a change of gear must pass through them in
 * that order. Most battle calls are handed on to the owned units, and those for casting have a
 * harmless answer when there is none.
 */
#include "guardian/guardian.h"

#include "board/stage/board.h"
#include "combat/sprites/sprite_catalogue.h"
#include "combat/world/damage_numbers.h"
#include "engine/core/numbers.h"
#include "engine/stage/image.h"
#include "engine/stage/text.h"
#include "frame/ui/frame.h"
#include "guardian/guardian_caster.h"
#include "guardian/guardian_link.h"
#include "items/item_string.h"
#include "talents/guardian_experience.h"

namespace drunvald {
namespace {

constexpr double kWalkDuration = 500;
constexpr double kIdleDuration = 2000;
constexpr double kEventTextTime = 800;
constexpr double kEventTextStart = 0.3;
constexpr double kSelectionFrameDrop = 2;
constexpr double kSelectionFrameAlpha = 0.5;
/// An Orb of Resurrection, which gear with the resurrection effect gives at the start of every battle.
constexpr std::string_view kGearResurrection = "YD_C575;YT12;YS3;YR7;YA6;YV21;YU0;HP400;YC2;";

// Finds the stat's slot by its place in allItemStats, whose order the item's stats share. A name
// that is not in the table changes nothing.
void setItemStat(Item& item, std::string_view name, double value) {
    const auto& stats = allItemStats();
    for (std::size_t index = 0; index < stats.size(); ++index) {
        if (stats[index].name == name) item.stats[index] = value;
    }
}

double blocksizeOf(const GuardianParams& params) {
    return params.board ? params.board->grid.blocksize() : params.blocksize;
}

// The match is exact. Any other text gives no gender, which lets readIdentity fall back to its
// next source.
std::optional<Gender> parseGender(std::string_view text) {
    if (text == "male") return Gender::Male;
    if (text == "female") return Gender::Female;
    return std::nullopt;
}

std::optional<GuardianPath> pathOf(const Value& value) {
    const std::optional<std::string> text = value.asString();
    return text ? parseGuardianPath(*text) : std::nullopt;
}

/// Builder when either names it, else Magician, else Fighter.
std::optional<GuardianPath> choosePath(std::optional<GuardianPath> adventure, std::optional<GuardianPath> param) {
    // The order of this list is the precedence, and an empty optional equals none of its entries.
    // An adventure's Fighter with a parameter's Magician gives Magician, and a Builder on either
    // side wins over both.
    for (GuardianPath path : {GuardianPath::Builder, GuardianPath::Magician, GuardianPath::Fighter}) {
        if (adventure == path || param == path) return path;
    }
    return std::nullopt;
}

}  // namespace

// The names are filled in by position, so both lists must keep the order of the struct's fields.
GenderSounds GenderSounds::of(Gender gender) {
    if (gender == Gender::Male) {
        return {"guardian_ouch_1",      "guardian_ouch_2",        "guardian_ouch_3",  "guardian_cannot_move_there",
                "guardian_battleshout", "guardian_tauntingshout", "guardian_no_mana", "guardian_no_energy"};
    }
    return {"guardian_ouch_1_female",      "guardian_ouch_2_female",
            "guardian_ouch_3_female",      "guardian_cannot_move_there_female",
            "guardian_battleshout_female", "guardian_tauntingshout_female",
            "guardian_no_mana_female",     "guardian_no_energy_female"};
}

Guardian::Guardian(Group& parent, Frame& gameFrame, const GuardianParams& params)
    : BattleUnit(parent),
      frame(gameFrame),
      host(*params.host),
      board(params.board),
      field(params.field),
      blocksize(blocksizeOf(params)),
      actionInterval(params.actionInterval),
      adventureID(params.adventureID),
      otherPlayerStats(params.otherPlayerStats),
      timers(gameFrame.engine.timers, *this),
      movement(*this),
      fighting(*this),
      statusPanel(*this),
      numbers_(std::make_unique<DamageNumbers>(*this)) {
    // The steps below depend on each other: the identity picks the looks, the figure must exist
    // before it is scaled, and the casting must be in place before the gear's resurrection is
    // added.
    setPosition(params.position);
    frame.state.advbox.setAdvbox(adventureID);
    readIdentity(params);
    // With blocks of 80 the size is 0.6 * 80 = 48, and the feet lie 24 from the centre.
    size = roundHalfUp(kSizeShare * blocksize);
    diameter = size;
    feet_offset = size / 2;
    makeFigure();
    dressBareFigure(params.showcaseItems);
    scaleFigure();
    movement.makeMarkers();
    if (params.view) statusPanel.build(*params.view);
    if (!params.noTouch) {
        onTouch([this](const TouchEvent& touch) {
            // Only the start of a touch on an unfocused guardian is taken. Other touches are
            // reported as not handled.
            if (touch.phase != TouchPhase::Began || isFocused) return false;
            select();
            return true;
        });
    }
    if (params.link) params.link->attach(*this);
    makeCasting(params);
    // The battle and the town stay when the window changes its shape; the panel takes the new screen's shares.
    frame.screen.relayout.add(*this, [this] {
        statusPanel.layOut();
        if (casting) casting->updateBuffbar();
    });
    if (params.path) movement.walkGivenPath(*params.path);
    // The first run heals fully and totals the gear. The abilities read those totals and stats,
    // and the resurrection needs the finished maxHp, so neither may come earlier.
    updateStats(true, true, kGearSlotCount);
    updateAbilities();
    select();
    addResurrectionFromGear();
}

// Defined here because the header only declares some of the types that its unique pointers own,
// and deleting them needs the full definitions.
Guardian::~Guardian() = default;

void Guardian::makeCasting(const GuardianParams& params) {
    // Scene, field and board are all required. Without any one of them casting and spells_ stay
    // null, which the other methods check for.
    if (!params.castingScene || !field || !board) return;
    caster_ = std::make_unique<GuardianCaster>(*this);
    auto made = std::make_unique<GuardianCasting>(GuardianCasting::Services{.caster = *caster_,
                                                                            .field = *field,
                                                                            .scene = *params.castingScene,
                                                                            .board = board,
                                                                            .buttons = params.abilityButtons});
    // spells_ is a plain pointer to the object that casting owns, kept for calls that the
    // CastingUnit interface lacks. It must be taken before the move and is valid only as long as
    // casting holds that object.
    spells_ = made.get();
    casting = std::move(made);
}

void Guardian::setAbilityButtons(AbilityButtons* buttons) {
    // Without a casting the buttons are dropped, not remembered for later.
    if (spells_) spells_->setButtons(buttons);
}

StorageBox& Guardian::adventure() const {
    return frame.state.advbox.slot(adventureID);
}

double Guardian::gameSpeed() const {
    return host.gameSpeed();
}

void Guardian::readIdentity(const GuardianParams& params) {
    const StorageBox& box = adventure();
    const std::optional<Gender> chosen = params.gender ? parseGender(*params.gender) : std::nullopt;
    const std::optional<Gender> stored = parseGender(box["gender"].stringOr(""));
    // The parameter wins, then the adventure's stored gender, then Female. An unreadable parameter
    // counts as absent: "x" with a stored "male" gives Male.
    gender = chosen.value_or(stored.value_or(Gender::Female));
    gender_extension = gender == Gender::Male ? "_male" : "";
    gender_sounds = GenderSounds::of(gender);
    // The adventure's own path is kept apart from guardianPath, since a parameter may change the
    // latter while the worn items go on asking for the former.
    adventurePath = pathOf(box["guardianPath"]);
    const std::optional<GuardianPath> asked =
        params.guardianPath ? parseGuardianPath(*params.guardianPath) : std::nullopt;
    guardianPath = choosePath(adventurePath, asked);
    // An adventure box without these numbers starts at level 1 with no experience. The next
    // level's threshold is worked from the level, so it follows it.
    level = static_cast<int>(box["guardianLevel"].numberOr(1));
    experience = box["guardianExperience"].numberOr(0);
    nextLvlExp = calculateGuardianExp(level);
    spriterUseStandardItems = params.showcaseItems;
    // Without a path the resource stays empty, so hasEnergy is false and the item pictures get no
    // extension.
    if (!guardianPath) return;
    switch (*guardianPath) {
        case GuardianPath::Fighter: resource = "Rage"; break;
        case GuardianPath::Magician:
            resource = "Mana";
            itemFileExtension = "_cloth";
            break;
        case GuardianPath::Builder: resource = "Energy"; break;
    }
}

void Guardian::makeFigure() {
    spriterFactory = SpriterFactory::load(frame.engine.system.resources, kGuardianFigureFile, frame.engine.system.log);
    spriter = &add<Spriter>(spriterFactory, 1);
    playSequence("_WALK", true, kWalkDuration);
}

FigureLook Guardian::figureLook() const {
    return {.standardHelmet = standard.helmet,
            .standardBody = standard.body,
            .standardShoulder = standard.shoulder,
            .standardForearm = standard.forearm,
            .standardWeapon = standard.weapon,
            .standardLeftLeg = standard.leftLeg,
            .standardRightLeg = standard.rightLeg,
            .itemFileExtension = itemFileExtension,
            .genderExtension = gender_extension,
            // The worn items ask the adventure for the class, whatever path the figure was made as.
            .path = adventurePath.value_or(GuardianPath::Fighter),
            .gender = gender};
}

void Guardian::replaceParts(std::string_view file, std::string_view newFile, std::string_view builder) {
    // A builder name that stands for no sprite kind gets a plain swap of pictures, with no
    // animated part.
    const std::optional<SpriteKind> kind = spriteKindOfFactory(builder);
    if (!kind) return spriterFactory->replaceParts(file, newFile);
    if (!looks_) looks_ = std::make_shared<SpriteCatalogue>();
    // The factory keeps the builder, and the builder the sheets that its animations play.
    spriterFactory->replaceParts(file, newFile, [looks = looks_, kind = *kind](Group& part) -> DisplayObject& {
        return looks->make(kind, part);
    });
}

void Guardian::scaleFigure() {
    lastDirection = 0;
    const double height = spriter->height();
    // One factor for both axes keeps the proportions: a size of 48 and a height of 320 give 0.15.
    // A figure without height keeps its scale, which avoids dividing by zero.
    if (height > 0) spriter->setFigureScale({size / height, size / height});
    // The unit stands at its centre, as every unit does.
    const Bounds figure = spriter->localBounds();
    // The bounds are read after scaling, and the shift cancels their centre: a centre at -24 puts
    // the figure at y 24.
    spriter->y = -figure.centre().y;
    selectionFrame = &add<Image>("images/guardian/rectangle1_id-1.png", figure.size(), Vec2{0, kSelectionFrameDrop});
    selectionFrame->fillColor = {0, 1, 0};
    selectionFrame->alpha = kSelectionFrameAlpha;
    selectionFrame->isVisible = false;
    selectionFrame->toBack();
}

void Guardian::playSequence(std::string_view sequence, bool looping, double duration) {
    if (!spriter) return;
    spriter->setSequence(sequence, {.looping = looping, .duration = duration, .gameSpeed = gameSpeed()});
    spriter->play();
}

void Guardian::startWalking(double direction) {
    if (!spriter) return;
    const bool facesRight = spriter->figureScale().x > 0;
    // The figure is flipped only when it faces the other way, so repeated steps in one direction
    // do not turn it back and forth. A direction of 0 keeps the current facing.
    if ((direction < 0 && facesRight) || (direction > 0 && !facesRight)) spriter->invertXscale();
}

// Only Move loops the walk. Every other action, fighting included, plays the idle sequence once
// from here.
void Guardian::animationComplete(GuardianAction action) {
    currentAction = action;
    if (action == GuardianAction::Move) {
        playSequence("_WALK", true, kWalkDuration);
    } else {
        playSequence("_IDLE", false, kIdleDuration);
    }
}

// Stats and abilities

void Guardian::calculateItemStats(int /*slotCount*/) {
    // Every caller asks for all the gear slots.
    const StorageBox& box = adventure();
    const std::vector<Item> worn = wornItems(box);
    // The Weapon Mastery talent enters the totals here, so a change of that talent needs the items
    // recalculated, not just the stats.
    itemStats = calculateTotalItemStats(worn, static_cast<int>(talentLevel(box.returnData(), "Weapon Mastery")));
    itemCount = kGearSlotCount;
    if (spriterUseStandardItems) {
        // A showcase figure keeps its look, and the weapon comes with the dressing: it holds none.
        itemStats.equippedWeapon = "None";
    } else {
        dressFigure(*this, rememberedParts, figureLook(), box, worn);
    }
    // The totals of another player's figure are not reported to the host.
    if (!otherPlayerStats) host.onGearTotalled(*this);
}

// Gathers the guardian's state into inputs, lets the free function of the same name work out the
// stats, and copies the results back into the fields that the unit and its bars use. With
// recalculateItems false the last gear totals are used again.
void Guardian::updateStats(bool fullHeal, bool recalculateItems, int slotCount, bool auraOnly) {
    if (recalculateItems) calculateItemStats(slotCount);
    // Copies a running buff into the form the stat rules take, or gives nothing when no buff runs
    // under the key.
    auto buffOf = [this](ConsumableKey key) -> std::optional<HeldTowerBuff> {
        const auto found = consumables.find(key);
        if (found == consumables.end()) return std::nullopt;
        const ConsumableBuff& buff = found->second;
        return HeldTowerBuff{.value = buff.value,
                             .duration = buff.duration,
                             .remainingUses = buff.remainingUses,
                             .freeConsumable = buff.freeConsumable};
    };
    // The inputs point at the guardian's own members and are used only during the call below. The
    // casts drop fractions, so a battleshout of 0.5 counts as 0.
    const GuardianStatInputs inputs{.level = level,
                                    .adventurePath = adventurePath,
                                    .constructorPath = guardianPath,
                                    .adventure = &adventure().returnData(),
                                    .items = &itemStats,
                                    .auras = &auraEffects,
                                    .battleshout = static_cast<int>(battleshout),
                                    .carnageshout = static_cast<int>(carnageshout),
                                    .inStasis = static_cast<int>(inStasis),
                                    .projTowerBaseDamage = buffOf(ConsumableKey::ProjTowerBaseDamage),
                                    .towerRootChance = buffOf(ConsumableKey::TowerRootChance),
                                    .actionInterval = actionInterval,
                                    .gameSpeed = gameSpeed(),
                                    .armMultis = field ? std::span<const double>(field->services.multipliers.armMultis)
                                                       : std::span<const double>{}};
    // The four resources go in as copies and come back changed, so they must be written back
    // before anything else reads them.
    GuardianResources resources{.hp = hp, .mana = mana, .rage = rage, .energy = energy};
    // The namespace is needed, because the member function hides the free one. The flag is only
    // raised here, so an update without tower changes does not wipe an earlier request.
    if (drunvald::updateStats(stats, inputs, {.fullHeal = fullHeal, .auraOnly = auraOnly}, resources)) {
        updateTowersFlag = true;
    }
    hp = resources.hp;
    mana = resources.mana;
    rage = resources.rage;
    energy = resources.energy;
    maxHp = stats.maxHp;
    // The base class has a level of its own, which the guardian's field hides, so both must be
    // set.
    Attacker::level = level;
    offence = stats.offence();
    defence = stats.defence();
    // Comes last because it settles a life of zero or less, and must see the new hp and maxHp.
    updateLifebar();
}

void Guardian::updateAbilities() {
    const AbilityInputs inputs{
        .adventure = &adventure().returnData(), .items = &itemStats, .stats = &stats, .gameSpeed = gameSpeed()};
    // Builds the whole list anew from the current totals and stats, so call this after updateStats
    // when those have changed. References into the old list do not survive it, and the overlay is
    // rebuilt from the new one.
    abilityList = drunvald::updateAbilities(inputs);
    hasAmmunitionSkills = drunvald::hasAmmunitionSkills(abilityList);
    if (abilityOverlay) abilityOverlay->rebuild();
}

Ability* Guardian::itemOnCursor() const {
    return casting ? casting->itemOnCursor() : nullptr;
}

bool Guardian::useAbility(Ability& ability, Vec2 point, bool autocast) {
    // Without a casting this gives false, the same answer as for an ability that was not used.
    return casting && casting->useAbility(ability, point, autocast);
}

void Guardian::deselectAbility(bool keepMarks) {
    if (casting) casting->deselectAbility(keepMarks);
    // The wheel's frame is hidden here even when there is no casting to drop an ability.
    if (!keepMarks && abilityOverlay) abilityOverlay->hideSelectionFrame();
}

void Guardian::addResurrectionFromGear() {
    if (itemStats["resurrection"] <= 0) return;
    std::optional<Item> orb = stringToItem(kGearResurrection);
    // A figure without a battle has no buffs and cannot die.
    if (!orb || !spells_) return;
    // The orb's Life is set to the guardian's full life, so a maxHp of 650 gives an orb of 650.
    // This is why updateStats must have run before.
    setItemStat(*orb, "Life", maxHp);
    spells_->checkConsumableBuff(*orb, ConsumableKey::Resurrection, "Life");
}

// The battle's calls

void Guardian::performAction(const UnitList& monsters) {
    fighting.performAction(monsters);
}

void Guardian::select(bool centreCamera) {
    movement.select(centreCamera);
}

void Guardian::deselect() {
    movement.deselect();
}

bool Guardian::moveTo(Vec2 target, MoveOptions options) {
    return movement.moveTo(target, options);
}

bool Guardian::addEnemy(BattleUnit& monster) {
    return fighting.addEnemy(monster);
}

void Guardian::enemyKilled(BattleUnit* victim) {
    fighting.enemyKilled(victim);
}

double Guardian::calcMetalscraps(const BattleUnit& monster) const {
    return fighting.calcMetalscraps(monster);
}

void Guardian::playSound(std::string_view soundName) const {
    // Without a field the guardian is silent. Otherwise the sound is played at its position.
    if (field) field->playSound(soundName, position());
}

void Guardian::displayEventText(std::string_view text, double fontSize, bool red) {
    // A dead guardian shows no text.
    if (!CombatUnit::isAlive) return;
    Group& group = add<Group>();
    // The black copy is added first and set off by one, so that the coloured text lies over it and
    // it reads as a shadow.
    group.add<Text>(Text::Params{
        .text = std::string(text), .position = {1, 1}, .font = "duality.ttf", .fontSize = fontSize, .color = kBlack});
    group.add<Text>(Text::Params{.text = std::string(text),
                                 .font = "duality.ttf",
                                 .fontSize = fontSize,
                                 .color = red ? Color{1, 0, 0} : Color{0, 1, 0}});
    group.y = -kEventTextStart * size;
    // For a size of 48 the text rises from -14.4 to -48 and then removes its own group. The
    // lambda's reference is to the group itself, which outlives this function.
    group.transitionTo(
        {.time = kEventTextTime, .y = -size, .tag = "moveGuardian", .onComplete = [&group] { group.remove(); }});
}

void Guardian::pauseTimers() {
    timers.pause();
    // The casts keep their own pause, so both must be halted here and resumed together in
    // resumeTimers.
    if (spells_) spells_->pause();
}

void Guardian::resumeTimers() {
    timers.resume();
    if (spells_) spells_->resume();
}

Random& Guardian::random() const {
    // With a field the draws come from the battle's generator, otherwise from the one in the
    // frame's state.
    return field ? field->services.random : frame.state.random;
}

}  // namespace drunvald
