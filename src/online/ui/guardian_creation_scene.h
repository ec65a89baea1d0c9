#pragma once

#include "engine/time/timers.h"
#include "frame/ui/button.h"
#include "frame/ui/text_field.h"
#include "online/ui/guardian_preview.h"
#include "online/ui/online_scene.h"

namespace drunvald {

class Texts;

/// Opens the talent tree of a path read-only, for a slot whose guardian is still being chosen.
class TalentPreviews {
public:
    virtual ~TalentPreviews() = default;
    /// False when there was nothing to show.
    virtual bool showReadOnly(Group& view, AdventureId slot, GuardianPath path, const GuardianPreview& guardian) = 0;
};

/// The first failing rule for a typed guardian name, as the player reads it; none when the name may be sent.
std::optional<std::string> guardianNameProblem(std::string_view name, const Texts& texts);

/// A guardian as the player chose it.
struct GuardianChoice {
    /// As the server gets it: escaped.
    std::string name;
    GuardianPath path = GuardianPath::Builder;
    Gender gender = Gender::Female;
};

/// Writes the guardian that the server made into its slot, in one save: the choice, every talent at 0 as after a
/// reset, and the first weapon in the weapon slot and in the lookup table.
void storeNewGuardian(GameState& state, AdventureId slot, const GuardianChoice& choice, std::string_view weapon);

/// Creates the guardian of an empty adventure slot: a name, a path and a gender, with a live preview. The slot's box
/// takes the choice only once the server has made the guardian, so a refused creation leaves the slot empty.
class GuardianCreationScene final : public OnlineScene {
public:
    static constexpr std::string_view kName = "class_selection";
    static constexpr double kAnimationPeriod = 3000;
    static constexpr std::array kPaths{GuardianPath::Builder, GuardianPath::Fighter, GuardianPath::Magician};

    GuardianCreationScene(Group& parent, Frame& frame, Requests& requests);
    GuardianCreationScene(Group& parent, Frame& frame, Requests& requests, TalentPreviews& talents);

    /// Makes the preview afresh for the current choice, unless the scene is leaving.
    void update();
    /// Plays a sequence of the preview picked at random, seldom the one that played last.
    void switchAnimation();
    void choosePath(GuardianPath path);
    void chooseGender(Gender gender);
    void openTalents();
    /// Checks the name, then asks the server for the guardian.
    void onStart();

    GuardianPath chosenPath() const { return path_; }
    Gender chosenGender() const { return gender_; }
    TextField& nameField() const { return *nameField_; }
    GuardianPreview* guardian() const { return guardian_.get(); }
    Button& pathButton(GuardianPath path) const;
    Button& genderBox(Gender gender) const { return *(gender == Gender::Female ? female_ : male_); }
    Button* talentsButton() const { return talentsButton_; }

    std::optional<int> adventureID() const override { return adventureId_; }
    std::optional<std::string> previousSceneName() const override { return std::string(kNameOfSlots); }
    /// The path, the gender and the name as far as it is typed.
    Value keptInput() const override;

protected:
    void create() override;
    void willHide() override;

private:
    static constexpr std::string_view kNameOfSlots = "saveFile";

    void takeEntry();
    void addBackground();
    void addChoices();
    void placeStand();
    void addBottom();
    void removeGuardian();
    void showChoice();
    void sendCreation(GuardianChoice choice);
    void onCreated(const HttpReply& reply);

    TalentPreviews* talents_ = nullptr;
    AdventureId adventureId_ = 1;
    GuardianPath path_ = GuardianPath::Builder;
    Gender gender_ = Gender::Female;
    std::array<Button*, kPaths.size()> pathButtons_{};
    Button* female_ = nullptr;
    Button* male_ = nullptr;
    Button* talentsButton_ = nullptr;
    TextField* nameField_ = nullptr;
    Group* stand_ = nullptr;
    Ref<GuardianPreview> guardian_;
    Timer animationTimer_;
    const GuardianPreview::Sequence* lastSequence_ = nullptr;
    bool isAlive_ = false;
};

}  // namespace drunvald
