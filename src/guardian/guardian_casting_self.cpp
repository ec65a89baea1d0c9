// The abilities that act at once around the guardian: Stasis, the commands and shouts to the towers, Taunting Shout,
// Aura of Aggression, Whirlwind and Icenova, and the pictures that they show.

#include "board/stage/board.h"
#include "board/stage/tower.h"
#include "combat/world/monster.h"
#include "guardian/guardian_casting.h"

namespace drunvald {

namespace {

constexpr Color kStasisTint{0.848, 0.686, 0.216};
/// The figure's own colours.
constexpr Color kFigureColours{1, 1, 1};
constexpr double kShoutDelay = 200;
constexpr double kWhirlwindLoopMs = 150;
constexpr double kSecondSwingDelay = 100;
constexpr double kReturnDelay = 300;
constexpr double kTornadoDelay = 100;
constexpr int kTornadoDraw = 10;
constexpr double kTornadoStep = 10;
constexpr double kNovaDelay = 200;
constexpr double kCascadeDelay = 250;
constexpr double kNovaPoseMs = 300;
constexpr double kNovaPictureShare = 0.9;
constexpr double kNovaBelow = 0.5;
constexpr int kCascadeDrawsPerTower = 5;
/// A shout that reaches the whole board fills more than the screen.
constexpr double kWholeBoardPictureWidth = 2.3;
constexpr std::string_view kNovaPicture = "icenovaSprite";

}  // namespace

// Returns the picture kept under name plus suffix, made visible and centred on its parent's
// origin. It is created on first use and reused afterwards, so sheet and size count only in the
// call that creates it. Callers that want another place must set the position after this call.
CatalogueSprite& GuardianCasting::setExplosionSpriteVisible(const std::string& name, std::optional<Color> fill,
                                                            std::optional<SpriteKind> sheet, std::optional<double> size,
                                                            std::string_view suffix) {
    const std::string key = name + std::string(suffix);
    Ref<CatalogueSprite>& slot = pictures_[key];
    BattleUnit& body = caster_.body();
    if (!slot) {
        const bool nova = name == kNovaPicture;
        const SpriteKind kind = nova ? SpriteKind::IceNova : sheet.value_or(SpriteKind::BattleShout);
        CatalogueSprite& made =
            field_.services.sprites.make(kind, body, {.size = nova ? size.value_or(caster_.size()) : caster_.size()});
        made.hideOnComplete = true;
        made.isVisible = false;
        // Runs at the end of each play: rewinds to the first frame and hides the picture, so that
        // the next cast can start it again.
        made.ended.add(lifetime_, [this, picture = Ref<CatalogueSprite>(made), nova] {
            if (!picture) return;
            picture->setFrame(1);
            if (picture->hideOnComplete) picture->isVisible = false;
            // A cascade nova went to a tower; it comes home for the next cast.
            if (nova && !picture->isInside(caster_.body())) caster_.body().insert(*picture);
        });
        slot = made;
    }
    CatalogueSprite& picture = *slot;
    picture.isVisible = true;
    if (fill) picture.fillColor = *fill;
    picture.setPosition({0, 0});
    return picture;
}

// Passes the ability on to the towers through the board. Absent values go out as 0, and without a
// board nothing happens.
void GuardianCasting::buffTowers(const Ability& ability) {
    if (!board_) return;
    board_->getBuff({.name = ability.name,
                     .position = position(),
                     .area = ability.area.value_or(0),
                     .duration = ability.duration.value_or(0),
                     .debuffDuration = ability.debuffDuration.value_or(0)});
}

// Pays first, so a cast that cannot be afforded changes nothing. The counter is set before the
// stats are recomputed, because they depend on it.
bool GuardianCasting::castStasis(Ability& ability) {
    if (!spendResources(ability)) return false;
    f_.inStasis = toTicks(ability.duration.value_or(0));
    // The stats give the stasis its regeneration while it lasts, and the next tick already heals.
    caster_.updateStats(false);
    caster_.regenerateNow();
    caster_.tintFigure(kStasisTint);
    // The moves are paused rather than cancelled, so countDownStasis can let the guardian walk on
    // where it stopped.
    caster_.pauseMoves(true);
    caster_.pauseFigure(true);
    return true;
}

// Takes one tick off the stasis and reports Ended exactly once: a count of 2 gives Running, then
// Ended, then None.
StasisTick GuardianCasting::countDownStasis() {
    if (f_.inStasis <= 0) return StasisTick::None;
    f_.inStasis -= 1;
    if (f_.inStasis > 0) return StasisTick::Running;
    f_.inStasis = 0;
    caster_.tintFigure(kFigureColours);
    caster_.pauseMoves(false);
    caster_.pauseFigure(false);
    // Only marked here, so the stasis regeneration leaves the stats at the next full
    // recalculation.
    caster_.markStats(true);
    return StasisTick::Ended;
}

void GuardianCasting::castAttackCommand(Ability& ability) {
    caster_.playVoice(CastVoice::BattleShout);
    buffTowers(ability);
}

// Pays, shows the shout and passes its effect to the towers. Returns false, with nothing shown or
// changed, if the resources do not suffice.
bool GuardianCasting::castTowerShout(Ability& ability) {
    if (!spendResources(ability)) return false;
    const bool clockwork = ability.name == "Clockwork";
    if (clockwork) {
        caster_.playSound("ability_clockwork");
    } else {
        caster_.playVoice(CastVoice::BattleShout);
    }

    const SpriteKind sheet = ability.name == "Shout of Carnage" ? SpriteKind::CarnageShout : SpriteKind::BattleShout;
    CatalogueSprite& picture = setExplosionSpriteVisible(std::string(ability.name) + "_sprite", {}, sheet);
    const double area = ability.area.value_or(0);
    // An area of 0 stands for the whole board, so the width then comes from the screen: 2.3 times
    // a screen width of 1000 gives 2300.
    const double width = area > 0 ? area * blocksize() : kWholeBoardPictureWidth * scene_.screenWidth();
    if (picture.width() > 0) picture.setScale(width / picture.width());
    picture.play();

    buffTowers(ability);
    const double ticks = toTicks(ability.duration.value_or(0));
    // The counters must be set before updateStats below, so that the new stats include the shout.
    // Clockwork sets neither counter and needs no recalculation.
    if (ability.name == "Battle Shout") f_.battleshout = ticks;
    if (ability.name == "Shout of Carnage") f_.carnageshout = ticks;
    if (!clockwork) caster_.updateStats(true);
    return true;
}

// The two shouts run down independently. The result is true in a tick in which at least one of
// them reaches zero, and a remainder below one tick is cut to 0.
bool GuardianCasting::countDownShouts() {
    bool ended = false;
    for (double* shout : {&f_.battleshout, &f_.carnageshout}) {
        if (*shout <= 0) continue;
        *shout -= 1;
        if (*shout <= 0) *shout = 0, ended = true;
    }
    return ended;
}

void GuardianCasting::castTauntingShout(Ability& ability) {
    caster_.playVoice(CastVoice::TauntingShout);
    CatalogueSprite& picture = setExplosionSpriteVisible("explosionSprite2", {}, SpriteKind::TauntingShout);
    if (picture.width() > 0) picture.setScale(ability.area.value_or(0) * blocksize() / picture.width());
    picture.play();
    // The monsters are gathered when the delay is over, around the guardian's position at that
    // moment. The ability is captured by value, so the callback does not depend on the caller's
    // reference.
    later(std::string(ability.name), kShoutDelay, [this, ability] {
        for (const Ref<BattleUnit>& unit : monstersInside(position(), ability.area.value_or(0))) {
            unit->getStatusImpaired({.taunt = true, .duration = ability.duration.value_or(0)});
            unit->addEnemy(caster_.body());
        }
    });
}

// Toggles the aura. The picture and the voice accompany switching on only.
void GuardianCasting::switchAggressionAura(Ability& ability) {
    ability.active = !ability.active;
    buttons_->showToggled(ability, ability.active);
    if (!ability.active) {
        // Takes back exactly what was added, even if the talent or the item stat has changed
        // since: with 30 added and a present sum of 40, 30 comes off. The exchange leaves 0
        // behind, so nothing is taken off twice.
        f_.aggressionIncrease -= std::exchange(aggressionAdded_, 0);
        return;
    }
    caster_.playVoice(CastVoice::TauntingShout);
    CatalogueSprite& picture = setExplosionSpriteVisible("explosionSprite3", {}, SpriteKind::AggressionAura);
    if (picture.width() > 0) picture.setScale(ability.area.value_or(0) * blocksize() / picture.width());
    picture.play();
    aggressionAdded_ = caster_.talent(ability.name) + caster_.itemStat(ability.name);
    f_.aggressionIncrease += aggressionAdded_;
}

// The blow falls after 200, the second swing sounds at 300 and the action ends at 500, since the
// inner delays count from the blow. The figure loops until then.
void GuardianCasting::castWhirlwind(Ability& ability) {
    // Saved before currentAction is overwritten; the last callback hands it to animationComplete.
    f_.backupAction = f_.currentAction;
    caster_.playSound("guardian_axe_swing");
    caster_.playSound("guardian_hammer_swing_3");
    caster_.playVoice(CastVoice::BattleShout);
    f_.currentAction = GuardianAction::Whirlwind;
    caster_.playFigure("_WHIRLWIND", kWhirlwindLoopMs, true);

    later(std::string(ability.name), kShoutDelay, [this, ability] {
        caster_.playSound("guardian_hammer_swing");
        later("Whirlwind", kSecondSwingDelay, [this] {
            caster_.playSound("guardian_hammer_swing_2");
            caster_.playVoice(CastVoice::BattleShout);
        });
        const double tornado = caster_.talent("Tornado") + caster_.itemStat("Tornado");
        for (const Ref<BattleUnit>& unit : monstersInside(position(), ability.area.value_or(0))) {
            whirlwindHit(*unit);
            // Each ten points of Tornado are one more draw for a follow-up.
            int followUps = 0;
            // A Tornado of 25 gives three draws against 25, 15 and 5. A draw is at most 10, so the
            // first two always succeed and the third needs 5 or less. A Tornado of 0 gives no
            // draw.
            for (int draw = 0; tornado - draw * kTornadoStep > 0; ++draw) {
                if (field_.services.random.whole(0, kTornadoDraw) <= tornado - draw * kTornadoStep) ++followUps;
            }
            for (int index = 1; index <= followUps; ++index) {
                later("Tornado", kTornadoDelay * index, [this, unit] {
                    // The target may have fallen or disappeared during the delay, so it is checked
                    // again.
                    if (unit && unit->isStanding()) whirlwindHit(*unit);
                });
            }
        }
        later("Whirlwind", kReturnDelay, [this] { caster_.animationComplete(f_.backupAction); });
    });
}

// Rolls the damage anew for every hit, follow-ups included, and reports a kill as the guardian's.
void GuardianCasting::whirlwindHit(BattleUnit& target) {
    dealDamage(field_.damageContext(), target,
               {.damage = static_cast<double>(randomDamage()),
                .attacker = &caster_.body(),
                .damageType = DamageType::Physical,
                .damageElement = DamageElement::Physical,
                .displayDamage = field_.display.isHeroDamageOn,
                .onKill = killReport()});
}

// Stops the guardian and sets off its own nova after 200, then those of the support towers after
// 250. Returns false without any effect if the resources do not suffice.
bool GuardianCasting::castIcenova(Ability& ability) {
    if (!spendResources(ability)) return false;
    const double area = ability.area.value_or(0);
    CatalogueSprite& picture =
        setExplosionSpriteVisible(std::string(kNovaPicture), {}, {}, kNovaPictureShare * area * blocksize());
    picture.setPosition({0, kNovaBelow * caster_.size()});
    picture.play();
    caster_.cancelMoves();
    caster_.playFigure("_ATTACK", kNovaPoseMs, false);
    f_.currentAction = GuardianAction::Move;
    field_.services.sounds.play("spell_frostnova");

    // Fixed at the cast and shared by all novas of it, so a change of spelldamage during the
    // delays has no influence. The centre, in contrast, is read when the nova bursts.
    const double damage = ability.baseDamage.value_or(0) * caster_.stats().spelldamage;
    later(std::string(ability.name), kNovaDelay, [this, ability, damage] {
        novaAt(ability, position(), damage, true);
        f_.currentAction = GuardianAction::Idle;
    });
    cascadeNovas(ability, damage);
    return true;
}

// Damages every monster inside the area and roots those on which the damage landed. With
// byGuardian false, as for the towers' novas, no kill is reported and the impact sounds at the
// monster's position.
void GuardianCasting::novaAt(const Ability& ability, Vec2 centre, double damage, bool byGuardian) {
    for (const Ref<BattleUnit>& unit : monstersInside(centre, ability.area.value_or(0))) {
        const bool landed = dealDamage(field_.damageContext(), *unit,
                                       {.damage = damage,
                                        .attacker = &caster_.body(),
                                        .damageType = DamageType::Physical,
                                        .damageElement = DamageElement::Frost,
                                        .displayDamage = field_.display.isHeroDamageOn,
                                        .onKill = byGuardian ? killReport() : KillHandler{}});
        // The damage can remove the monster, so the reference is tested again before the root is
        // applied.
        if (!landed || !unit) continue;
        unit->getStatusImpaired({.root = true, .duration = ability.duration.value_or(0)});
        if (byGuardian) {
            caster_.playSound("spell_frostnova_impact");
        } else {
            field_.playSound("spell_frostnova_impact", unit->position());
        }
    }
}

// Repeats the nova at up to cascade support towers. The damage is the one already computed by
// castIcenova.
void GuardianCasting::cascadeNovas(const Ability& ability, double damage) {
    const double cascade = caster_.stats().cascade;
    if (cascade <= 0 || !board_) return;
    const std::vector<Ref<Tower>>& towers = board_->supportTowers();
    std::vector<Ref<Tower>> chosen;
    // Also catches an empty list, so pick below is never asked to choose from nothing.
    if (static_cast<double>(towers.size()) <= cascade) {
        chosen = towers;
    } else {
        // Distinct towers at random; draws that repeat a tower are lost.
        const int draws = static_cast<int>(kCascadeDrawsPerTower * cascade);
        // A cascade of 2 allows 10 draws and may still end with one tower if the others repeat it.
        // A cascade of 2.5 allows 12 draws and up to 3 towers, because 2 is still below 2.5.
        for (int draw = 0; draw < draws && static_cast<double>(chosen.size()) < cascade; ++draw) {
            const Ref<Tower>& tower = field_.services.random.pick(towers);
            if (std::ranges::none_of(chosen, [&](const Ref<Tower>& taken) { return taken.get() == tower.get(); })) {
                chosen.push_back(tower);
            }
        }
    }
    int k = 0;
    for (const Ref<Tower>& tower : chosen) {
        if (!tower || !tower->isAlive) continue;
        // Numbers the living towers only. The number becomes the suffix of the picture's name, so
        // novas bursting together each have their own picture.
        ++k;
        CatalogueSprite& picture =
            setExplosionSpriteVisible(std::string(kNovaPicture), {}, {},
                                      kNovaPictureShare * ability.area.value_or(0) * blocksize(), std::to_string(k));
        // The picture starts out as a child of the guardian; it must change to this layer before
        // it can take the tower's position.
        field_.layers.projectiles.insert(picture);
        picture.setPosition(tower->position());
        picture.play();
        later(std::string(ability.name), kCascadeDelay, [this, ability, tower, damage] {
            // A tower lost during the delay sets off no nova, although its picture has already
            // played.
            if (tower && tower->isAlive) novaAt(ability, tower->position(), damage, false);
        });
    }
}

}  // namespace drunvald
