#pragma once

#include <optional>
#include <string_view>

#include "engine/core/ref.h"

namespace drunvald {

struct BuffBarAnchor;
class Button;
class Group;
class Guardian;
class Image;
class Rect;
class Text;

/// One resource tube of the status panel.
struct ResourceTube {
    Group* group = nullptr;
    Rect* BG = nullptr;
    Image* Bar = nullptr;
    Image* Frame = nullptr;
    Text* statusResourceText = nullptr;
    Text* statusResourceTextShadow = nullptr;
    double fullWidth = 0;
    /// The filled share, which a new layout keeps.
    double share = 1;
    /// Counted from the top: the first tube needed lies right below the life tube.
    int index = 0;
};

/// The guardian's top-left group: the portrait buttons, the life tube and one tube for each resource in use, made when
/// first needed and stacked downwards. The scene's view holds it, so it stays after the guardian's death.
class GuardianStatusPanel {
public:
    static constexpr double kMaxWidthPercent = 0.97;

    explicit GuardianStatusPanel(Guardian& guardian) : guardian_(guardian) {}

    /// Makes the portraits, the life tube and the tube of the path's resource in the view.
    void build(Group& view);

    Ref<Group> statusLifeBarGroup;
    Button* portrait = nullptr;
    Button* portrait_selected = nullptr;
    Rect* statusLifeBarBG = nullptr;
    Image* statusLifeBar = nullptr;
    Image* statusLifeBarFrame = nullptr;
    Text* statusLifebarText = nullptr;
    Text* statusLifebarTextShadow = nullptr;
    std::optional<ResourceTube> rageBar, manaBar, energyBar;
    int resourceBarCount = 0;
    /// The buff icons go below it.
    const ResourceTube* lowestResourceBar = nullptr;
    std::optional<double> lastManaUpdate, lastEnergyUpdate;

    /// The life tube and text, with the lost share of life.
    void drawLife(double hp, double maxHp);
    void drawResources();
    void showSelected(bool selected);
    /// Where the consumable buff icons go: a row under the lowest tube.
    BuffBarAnchor buffBarAnchor() const;
    void setVisible(bool visible);
    /// Lays the panel out for the screen as it is now, after the window changed its shape.
    void layOut();

private:
    ResourceTube& tube(std::optional<ResourceTube>& slot, std::string_view fill);
    void placeTube(ResourceTube& tube);
    void fillTube(ResourceTube& tube, double share, const std::string& text);

    Guardian& guardian_;
    Group* view_ = nullptr;
    double lifeWidth_ = 0;
    double lifeShare_ = 1;
    double lifeTubeHeight_ = 0;
    double lowestBottom_ = 0;
};

}  // namespace drunvald
