// The casting of a battle's guardian: the guardian and its scene as the casting sees them.

#include "engine/stage/shape.h"
#include "frame/ui/button.h"
#include "frame/ui/frame.h"
#include "guardian/guardian_casting.h"

namespace drunvald {

namespace {

// pauseMoves pauses and resumes by this tag, so a move started under another tag would run on
// through a stasis.
constexpr std::string_view kMoveTag = "moveGuardian";

/// The guardian as its casting sees it, and the guardian's scene.
class GuardianAsCaster final : public Caster, public CastingScene {
public:
    explicit GuardianAsCaster(Guardian& guardian) : g_(guardian) {}

    // Caster
    BattleUnit& body() override { return g_; }
    double size() const override { return g_.size; }
    int level() const override { return g_.level; }
    const GuardianStats& stats() const override { return g_.stats; }
    // The list is positional, so its order must follow the members of CasterFields. The inStasis
    // handed over here is the one that takesOrders checks.
    CasterFields fields() override {
        return {g_.abilityList, g_.currentAction, g_.backupAction,        g_.inStasis,
                g_.battleshout, g_.carnageshout,  g_.aggressionIncrease,  g_.hasAutocast,
                g_.auraEffects, g_.consumables,   g_.towerProjectilesShot};
    }
    double talent(std::string_view name) const override { return talentLevel(g_.adventure().returnData(), name); }
    double itemStat(std::string_view name) const override { return g_.itemStats[name]; }
    bool takesOrders() const override {
        return g_.isFocused && g_.isStanding() && g_.inStasis <= 0 && !g_.host.editorMode();
    }

    double mana() const override { return g_.mana; }
    double energy() const override { return g_.energy; }
    bool spendMana(double cost) override { return g_.spendMana(cost); }
    bool spendEnergy(double cost) override { return g_.spendEnergy(cost); }
    void addMana(double amount) override {
        g_.mana = std::min(g_.mana + amount, g_.stats.maxMana);
        g_.updateResourcebar();
    }
    // Recomputes at once, unlike markStats, which only raises a flag. The last argument has the
    // opposite sense of full, hence the negation.
    void updateStats(bool full) override { g_.updateStats(false, false, kGearSlotCount, !full); }
    void markStats(bool full) override { (full ? g_.updateAllStatsFlag : g_.updateAuraStatsFlag) = true; }
    void regenerateNow() override { g_.remainingRegenCooldown = 0; }
    void markTowers() override { g_.updateTowersFlag = true; }
    // A victim that is not a BattleUnit is passed on as null.
    void enemyKilled(CombatUnit& victim) override { g_.enemyKilled(dynamic_cast<BattleUnit*>(&victim)); }

    void displayEventText(std::string_view text, double size, bool red) override {
        g_.displayEventText(text, size, red);
    }
    void playSound(std::string_view key) override { g_.playSound(key); }
    void playVoice(CastVoice voice) override {
        const GenderSounds& sounds = g_.gender_sounds;
        switch (voice) {
            case CastVoice::BattleShout: return g_.playSound(sounds.battleshout);
            case CastVoice::TauntingShout: return g_.playSound(sounds.tauntingshout);
            case CastVoice::NoMana: return g_.playSound(sounds.no_mana);
            case CastVoice::NoEnergy: return g_.playSound(sounds.no_energy);
        }
    }
    void playFigure(std::string_view sequence, double ms, bool loop) override { g_.playSequence(sequence, loop, ms); }
    void pauseFigure(bool paused) override {
        if (!g_.spriter) return;
        if (paused) {
            g_.spriter->pause();
        } else {
            g_.spriter->play();
        }
    }
    void tintFigure(Color color) override {
        if (g_.spriter) g_.spriter->fillColor = color;
    }
    void face(int direction) override {
        g_.lastDirection = direction;
        g_.startWalking(direction);
    }
    // Reduces the stored direction to its sign, with 0 counting as 1.
    int lastDirection() const override { return g_.lastDirection < 0 ? -1 : 1; }
    void cancelMoves() override { g_.movement.cancelMoves(); }
    void pauseMoves(bool paused) override {
        if (paused) {
            g_.frame.engine.transitions.pause(kMoveTag);
        } else {
            g_.frame.engine.transitions.resume(kMoveTag);
        }
    }
    // Without a radius the circle is hidden and keeps the radius it had.
    void showRangeCircle(std::optional<double> radius) override {
        Circle* circle = g_.movement.rangeDisplayCircle;
        if (!circle) return;
        circle->isVisible = radius.has_value();
        if (radius) circle->radius = *radius;
    }
    void animationComplete(GuardianAction action) override { g_.animationComplete(action); }
    // Places the buff bar under the status bars, with icons as high as the life bar. If the life
    // bar group, its background or the portrait is absent, the anchor comes back empty and
    // updateBuffbar adds no icon.
    BuffBarAnchor buffBarAnchor() const override {
        const GuardianStatusPanel& panel = g_.statusPanel;
        if (!panel.statusLifeBarGroup || !panel.statusLifeBarBG || !panel.portrait) return {};
        const double h = panel.statusLifeBarBG->height();
        const Rect& lowest = panel.lowestResourceBar ? *panel.lowestResourceBar->BG : *panel.statusLifeBarBG;
        // The bar and the group can have different parents, so both points are converted to
        // content coordinates before subtracting. The result is the bar's offset from the group's
        // origin.
        const Vec2 lowestCentre =
            lowest.parent()->localToContent(lowest.position()) - panel.statusLifeBarGroup->localToContent({0, 0});
        // A portrait at x 50 with a width of 80 gives a left of 10; a bar centred at 30 with a
        // height of 20 gives a top of 40.
        return {.group = panel.statusLifeBarGroup.get(),
                .h = h,
                .left = panel.portrait->x - panel.portrait->width() / 2,
                .top = lowestCentre.y + lowest.height() / 2};
    }

    // CastingScene
    bool isPaused() const override { return g_.host.isPaused(); }
    // Converts the mouse into the coordinates of the guardian's parent, in which its position is
    // expressed too. nullopt means no known mouse position or a guardian outside any parent.
    std::optional<Vec2> mouseOnMap() const override {
        const std::optional<Vec2> mouse = g_.frame.state.globalData.mouse;
        if (!mouse || !g_.parent()) return std::nullopt;
        return g_.parent()->contentToLocal(*mouse);
    }
    QuickCast quickCast() const override {
        return quickCastSetting(g_.frame.state.databox["autoCast"].stringOr("No Autocast"));
    }
    // Converts both screen edges and measures between them, so the map's zoom is included: a
    // screen 1000 wide over a map at scale 2 gives 500.
    double screenWidth() const override {
        if (!g_.parent()) return g_.frame.screen.width();
        return distance(g_.parent()->contentToLocal({0, 0}), g_.parent()->contentToLocal({g_.frame.screen.width(), 0}));
    }

private:
    Guardian& g_;
};

}  // namespace

// Builds the casting and moves it into the guardian; the returned pointer is for use only and must
// not be deleted. A guardian without a field gets no casting and the result is null.
GuardianCasting* installCasting(Guardian& guardian, AbilityButtons* buttons) {
    if (!guardian.field) return nullptr;
    // One object serves as both caster and scene. Services is given it by dereference, so the
    // shared pointer goes to the casting as well, to keep it alive.
    auto side = std::make_shared<GuardianAsCaster>(guardian);
    auto casting = std::make_unique<GuardianCasting>(
        GuardianCasting::Services{
            .caster = *side, .field = *guardian.field, .scene = *side, .board = guardian.board, .buttons = buttons},
        side);
    // Taken before the move, which leaves the local pointer empty.
    GuardianCasting& installed = *casting;
    guardian.casting = std::move(casting);
    return &installed;
}

}  // namespace drunvald
