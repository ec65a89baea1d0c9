/*
 * Plays the adventure slots scene against a fake server: a test fills stored slots, opens the
 * scene, clicks its buttons and then checks the request, the labels, the stored data or the scene
 * that follows. The fixture registers the scene between plain ones that log their arrival, so a
 * scene change shows up in arrivals. Test and scene share one GameState, so slots are filled
 * before the scene opens on them. A click leaves its request pending until answer() supplies the
 * reply and runs the frames that deliver it. The parameterised tests at the end measure labels and
 * save pictures.
 */
#include "online/ui/adventure_slots_scene.h"

#include "engine/core/numbers.h"
#include "tests/support/frame_test.h"
#include "tests/support/screenshots.h"

namespace drunvald {
namespace {

/// Where a scene was entered, and with which slot.
struct Arrival {
    std::string scene;
    std::optional<AdventureId> slot;
};

/// The slots scene between a menu and the two scenes it leads to, which only note their arrival. It keeps references
/// only, so that it may be made before the state and the frame.
class SlotsFixture {
protected:
    // The body runs once requests and arrivals exist, so both can be used here. state and frame
    // may still be unbuilt at this point: binding references to them is fine, reading them is not.
    SlotsFixture(Engine& engine, GameState& state, Frame& frame) : engine_(engine), state_(state) {
        engine.scenes.define<AdventureSlotsScene>("saveFile", frame, requests);
        for (const char* name : {"menu", "level_select", "class_selection"}) {
            engine.scenes.define(name, [this, name](Group& parent) -> Scene& {
                Scene& scene = parent.add<Scene>();
                arrivals.push_back({name, std::nullopt});
                return scene;
            });
        }
    }

    // The name goes in as stored text, where a letter such as ë is written +235-, its character
    // code between two signs.
    void fillSlot(AdventureId slot, std::string_view name, std::string_view path, int level, double experience) {
        StorageBox& box = state_.advbox.slot(slot);
        box.set("name", std::string(name));
        box.set("guardianPath", std::string(path));
        box.set("guardianLevel", level);
        box.set("guardianExperience", experience);
    }

    // Needs the slots scene to be current: on another scene the cast gives null, and dereferencing
    // that is undefined.
    AdventureSlotsScene& scene() const { return *dynamic_cast<AdventureSlotsScene*>(engine_.scenes.current()); }

private:
    // Stands before requests, because members are built in the order of their declaration and
    // requests is made from both references.
    Engine& engine_;
    GameState& state_;

protected:
    std::vector<Arrival> arrivals;
    // The screen is looked up at each call instead of being kept, so a reply that comes after the
    // player has left meets a plain scene, and the cast gives null.
    Requests requests{state_, engine_.timers,
                      [this] { return dynamic_cast<RequestScreen*>(engine_.scenes.current()); }};
};

class AdventureSlotsTest : public FrameTest, public SlotsFixture {
protected:
    AdventureSlotsTest() : SlotsFixture(engine, state, frame) { state.globalData.sconString = "Anna|s3cret"; }

    // Also starts the scene afresh when it is already current, which the loop over slot counts
    // relies on. The tick lets the change happen before scene() casts the current scene.
    AdventureSlotsScene& open() {
        engine.scenes.gotoScene("saveFile");
        tick();
        return scene();
    }
    void answer(std::string text) {
        fakes.http.answer(std::move(text));
        tick(2);
    }
    // Without a request the text is empty, so a comparison fails instead of reading the back of an
    // empty list.
    std::string lastBody() const { return fakes.http.requests.empty() ? "" : fakes.http.requests.back().body; }
    bool shows(std::string_view text) const { return findText(text) != nullptr; }
    std::string newLabel() const { return frame.translate("New") + "\n" + frame.translate("Adventure"); }
    /// The slot that a scene was entered with, as the scene that came after the slots saw it.
    std::optional<AdventureId> slotOf(const Scene& arrived) const {
        const auto* slot = arrived.params<AdventureId>();
        return slot ? std::optional(*slot) : std::nullopt;
    }
};

TEST_F(AdventureSlotsTest, TheSlotCountDecidesWhichSlotsAreLocked) {
    const std::string mountain = "Unlockable Character Slot\n(Mountain Peak)";
    const std::string thunder = "Unlockable Character Slot\n(Thunder Temple)";
    struct Case {
        std::optional<int> stored;
        int usable;
    };
    // The stored count is held between 1 and 3: 5 gives 3 and 0 gives 1, while no stored count
    // gives 3. With 2 usable slots the mountain text is gone and the thunder text still shows.
    for (const Case& c : {Case{std::nullopt, 3}, Case{1, 1}, Case{2, 2}, Case{3, 3}, Case{5, 3}, Case{0, 1}}) {
        state.databox.set("adventureSlots", c.stored ? Value(*c.stored) : Value());
        const AdventureSlotsScene& slots = open();
        const std::string stored = c.stored ? std::to_string(*c.stored) : "none";
        EXPECT_EQ(slots.usableSlots(), c.usable) << stored;
        EXPECT_EQ(shows(mountain), c.usable < 2) << stored;
        EXPECT_EQ(shows(thunder), c.usable < 3) << stored;
        for (AdventureId slot = 1; slot <= kMostAdventures; ++slot) {
            // A locked slot has no button at all, so slotButton() may be dereferenced for usable
            // slots only.
            EXPECT_EQ(slots.slotButton(slot) != nullptr, slot <= c.usable) << stored << " slot " << slot;
        }
    }
}

TEST_F(AdventureSlotsTest, EachPanelShowsItsGuardianOrANewSlot) {
    fillSlot(1, "Zo+235-", "Fighter", 3, 120.7);
    // Without a name the label falls back on the translated path. 15500 is shortened to 16K, as
    // 15.5 rounds up, whereas the 120.7 above is cut to 120.
    fillSlot(2, "", "Builder", 7, 15500);
    AdventureSlotsScene& slots = open();

    EXPECT_EQ(slots.slotButton(1)->label()->text(), "Zoë's\n" + frame.translate("Adventure"));
    EXPECT_TRUE(shows("3"));
    EXPECT_TRUE(shows("120/200")) << "the fraction is dropped";
    EXPECT_TRUE(shows(frame.translate("Fighter")));

    EXPECT_EQ(slots.slotButton(2)->label()->text(), frame.translate("Builder") + "'s\n" + frame.translate("Adventure"));
    EXPECT_TRUE(shows("16K/400"));

    EXPECT_EQ(slots.slotButton(3)->label()->text(), newLabel());
    EXPECT_TRUE(slots.deleteButton(1)->isVisible && slots.deleteButton(2)->isVisible);
    EXPECT_FALSE(slots.deleteButton(3)->isVisible) << "an empty slot has nothing to delete";
    const auto dashes = std::ranges::count(shownTexts(), std::string("---"));
    EXPECT_EQ(dashes, 2) << "level and experience of the empty slot";
    EXPECT_EQ(state.advbox.slot(3)["guardianLevel"].intOr(0), 1) << "a missing level is written while listing";
}

TEST_F(AdventureSlotsTest, TheLabelsReadInThePlayersLanguage) {
    state.databox.set("language", "russian");
    // One usable slot leaves both locked texts on screen. The Russian label has no 's, so the bare
    // name stands on its line.
    state.databox.set("adventureSlots", 1);
    fillSlot(1, "Zo+235-", "Fighter", 3, 120.7);
    const AdventureSlotsScene& slots = open();
    EXPECT_EQ(slots.slotButton(1)->label()->text(), "Zoë\nПриключение");
    EXPECT_TRUE(shows("Открываемый слот персонажа\n(Горная вершина)"));
    EXPECT_TRUE(shows("Открываемый слот персонажа\n(" + frame.translate("Thunder Temple") + ")"));
    // If translate() gave back the English text, the check above would pass without any
    // translation.
    EXPECT_NE(frame.translate("Thunder Temple"), "Thunder Temple");
}

TEST_F(AdventureSlotsTest, APickLeadsOnOnlyWhenTheServerAgrees) {
    fillSlot(2, "Bob", "Magician", 1, 0);
    AdventureSlotsScene& slots = open();

    click(*slots.slotButton(2));
    EXPECT_EQ(lastBody(), "B Anna|s3cret SELECT 2 E");
    EXPECT_EQ(fakes.http.requests.back().url, "/accounts/adventure/");
    // The picked slot becomes active at the click, before the reply; the scene change is what
    // waits for the server.
    EXPECT_EQ(state.advbox.getActiveID(), 2);
    answer("This adventure slot is locked.");
    EXPECT_TRUE(shows("This adventure slot is locked."));
    EXPECT_TRUE(arrivals.empty());

    click("OK");
    // Gives the closed popup time to go, so that the next click reaches the slot button.
    wait(300);
    click(*scene().slotButton(2));
    answer("OK");
    ASSERT_EQ(arrivals.size(), 1U);
    EXPECT_EQ(arrivals.back().scene, "level_select");
    EXPECT_EQ(slotOf(*engine.scenes.current()), 2);

    open();
    // Slot 3 holds no guardian, so the same agreement leads to class_selection instead of
    // level_select.
    click(*scene().slotButton(3));
    EXPECT_EQ(lastBody(), "B Anna|s3cret SELECT 3 E");
    answer("OK");
    EXPECT_EQ(arrivals.back().scene, "class_selection");
    EXPECT_EQ(slotOf(*engine.scenes.current()), 3);
}

// One scene goes through the three ends of a deletion in turn: cancelled, refused and agreed. The
// player never leaves it, so slots stays valid and the labels have to change in place.
TEST_F(AdventureSlotsTest, ADeletionEmptiesTheSlotButLeavesTheBagAlone) {
    fillSlot(1, "Bob", "Fighter", 12, 300);
    state.advbox.slot(1).set("level", 14);
    StorageBox& bag = state.localStorage.bagTab(1);
    bag.set("bagSpace", 120);
    AdventureSlotsScene& slots = open();

    click(*slots.deleteButton(1));
    EXPECT_TRUE(shows(frame.translate("DelAdv")));
    click("Cancel");
    wait(300);
    EXPECT_TRUE(fakes.http.requests.empty());

    click(*slots.deleteButton(1));
    click("OK");
    EXPECT_EQ(lastBody(), "B Anna|s3cret DELETE 1 E");
    answer("NOK");
    EXPECT_TRUE(shows("NOK"));
    EXPECT_EQ(state.advbox.slot(1)["name"].toText(), "Bob") << "a refusal changes nothing";
    click("OK");
    wait(300);

    click(*slots.deleteButton(1));
    click("OK");
    answer("OK");
    const StorageBox& box = state.advbox.slot(1);
    EXPECT_EQ(slots.slotButton(1)->label()->text(), newLabel());
    EXPECT_TRUE(box["name"].isNull());
    EXPECT_TRUE(box["guardianPath"].isNull());
    // A fallback of -1 tells a missing entry from a stored 0.
    EXPECT_EQ(box["level"].intOr(-1), 0);
    EXPECT_EQ(box["guardianLevel"].intOr(-1), 1);
    EXPECT_EQ(box["guardianExperience"].intOr(-1), 0);
    EXPECT_EQ(bag["bagSpace"].intOr(0), 120) << "the bag belongs to the account, not to the adventure";
    EXPECT_FALSE(shows(frame.translate("Fighter")));
    EXPECT_FALSE(slots.deleteButton(1)->isVisible) << "the emptied slot offers no second deletion";
    EXPECT_TRUE(arrivals.empty()) << "the player stays on the slots";
}

TEST_F(AdventureSlotsTest, ADeletionAnsweredAfterLeavingIsStillBooked) {
    fillSlot(2, "Bob", "Fighter", 4, 10);
    click(*open().deleteButton(2));
    click("OK");
    engine.scenes.gotoScene("menu");
    // Lets the change to the menu finish before the reply comes, so that emptying the slot cannot
    // depend on the scene that asked for it.
    tick(30);
    answer("OK");
    EXPECT_TRUE(state.advbox.slot(2)["guardianPath"].isNull());
    EXPECT_EQ(state.advbox.slot(2)["guardianLevel"].intOr(-1), 1);
}

TEST_F(AdventureSlotsTest, TheBackButtonLeadsToTheMenu) {
    AdventureSlotsScene& slots = open();
    EXPECT_EQ(slots.previousSceneName(), "menu");
    // The point scales with the screen: at a height of 720 it lies at x = 54 and y = 666.
    const double inset = 0.075 * frame.screen.height();
    click(Vec2{inset, frame.screen.height() - inset});
    tick(20);
    ASSERT_FALSE(arrivals.empty());
    EXPECT_EQ(arrivals.back().scene, "menu");
}

struct ShotCase {
    Size pixels;
    std::string_view language;
};

class AdventureSlotsShots : public testing::TestWithParam<ShotCase>, public TestDriver, public SlotsFixture {
protected:
    AdventureSlotsShots() : TestDriver(GetParam().pixels), SlotsFixture(engine, state, frame) {
        state.databox.set("language", GetParam().language);
    }
    // Members die right after this body, while the engine in TestDriver outlives them. Shutting it
    // down here means that its scenes can still reach frame and state.
    ~AdventureSlotsShots() override { engine.shutDown(); }

    // Stands before frame, which is built from it.
    GameState state{fakes.system};
    Frame frame{engine, state};
};

TEST_P(AdventureSlotsShots, LabelsStayOnTheirPanels) {
    fillSlot(1, "Brunhilde", "Magician", 24, 1234.5);
    state.databox.set("adventureSlots", 2);
    engine.scenes.gotoScene("saveFile");
    tick(3);
    for (AdventureId slot : {1, 2}) {
        const Button& button = *scene().slotButton(slot);
        const Bounds panel = button.contentBounds();
        const Bounds label = button.label()->contentBounds();
        EXPECT_GE(label.xMin, panel.xMin);
        // On the right the label must end before the delete button, not merely at the edge of the
        // panel, or the two would overlap.
        EXPECT_LE(label.xMax, scene().deleteButton(slot)->contentBounds().xMin) << "slot " << slot;
        EXPECT_GE(label.yMin, panel.yMin);
        EXPECT_LE(label.yMax, panel.yMax);
    }
    // Width and language make up the name, as in adventure_slots_1280_german, so the four cases do
    // not overwrite one another.
    saveScreenshot(*this, "adventure_slots_" + std::to_string(toInt(GetParam().pixels.width)) + "_" +
                              std::string(GetParam().language));
}

INSTANTIATE_TEST_SUITE_P(Windows, AdventureSlotsShots,
                         testing::Values(ShotCase{{1280, 720}, "english"}, ShotCase{{1920, 1080}, "english"},
                                         ShotCase{{1280, 720}, "german"}, ShotCase{{1920, 1080}, "russian"}));

}  // namespace
}  // namespace drunvald
