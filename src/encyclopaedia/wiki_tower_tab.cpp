/*
 * Builds the towers tab: a strip of base towers along the top and, below it, the upgrade tree of
 * the chosen one. Every tree is built at once into a group of its own inside one shared scroll
 * view, and stays hidden until pressBaseTower() shows it. Pressing an element of a tree opens an
 * alert with its description. The buttons' toggles are the only record of the choice, and
 * selectedBaseTower() reads it back from them.
 */
#include <algorithm>

#include "combat/sprites/sprite_catalogue.h"
#include "encyclopaedia/wiki_layout.h"
#include "encyclopaedia/wiki_popup.h"
#include "encyclopaedia/wiki_rules.h"
#include "engine/stage/scroll_view.h"
#include "engine/stage/shape.h"
#include "frame/ui/wheel_scroll_view.h"

namespace drunvald {

using namespace wiki;

namespace {

// Of the strip height.
constexpr double kStripButtonWidth = 2.5;
// Of the strip height, as is the drop of the tree lines below.
constexpr double kStripPictureShare = 0.9;
constexpr double kTreeLineDrop = 0.2;
constexpr double kSecondAnimationSpeed = 1.4;
constexpr Color kTreeLineColour{0.85, 0.68, 0.25};

}  // namespace

void WikiPopup::addTowerTab() {
    const Layout& l = *layout_;
    Group& towerGroup = add<Group>();
    tabGroups_[static_cast<size_t>(Tab::Towers)] = &towerGroup;
    // Views are placed by their centre, hence the half heights here and for the trees. The strip
    // and the trees together fill the screen's height.
    auto& strip =
        towerGroup.add<WheelScrollView>(ScrollView::Params{.position = {l.contentCentreX(), l.top + l.strip / 2},
                                                           .size = {l.contentWidth, l.strip},
                                                           .verticalScrollDisabled = true});
    const std::vector<const ElementRow*> bases = baseTowers(advancedItems());
    const double buttonWidth = kStripButtonWidth * l.strip;
    const double stripWidth = buttonWidth * static_cast<double>(bases.size());
    // Centres a short row of buttons and starts a long one at the left edge. With a strip of 100
    // and a width of 1000, three buttons of 250 begin at 125, while five need 1250, begin at 0 and
    // make the strip scroll.
    const double first = std::max(0.0, (l.contentWidth - stripWidth) / 2);
    const double treeHeight = l.screen.height - l.strip;
    auto& trees = towerGroup.add<WheelScrollView>(
        ScrollView::Params{.position = {l.contentCentreX(), l.top + l.strip + treeHeight / 2},
                           .size = {l.contentWidth, treeHeight},
                           .verticalScrollDisabled = true});
    for (size_t index = 0; index < bases.size(); ++index) {
        const ElementRow& row = *bases[index];
        const Vec2 centre{first + buttonWidth * (static_cast<double>(index) + 0.5), l.strip / 2};
        // The handler keeps the index and not a BaseTower, because `towers_` may move its entries
        // as it grows.
        Button& button =
            strip.content().add<Button>(services_.frame, {.position = centre,
                                                          .size = {buttonWidth, l.strip},
                                                          .defaultFile = "images/background/npcBG.png",
                                                          .overIntensity = 0.3,
                                                          .toggleIntensity = kToggleLight,
                                                          .onRelease = [this, index] { pressBaseTower(index); }});
        const Size picture = square(kStripPictureShare * l.strip);
        // Rows with a sprite take a frame from its sheet; the others have an image file of their
        // own.
        Image& image = row.sprite ? newSheetImg(strip.content(), sheet(*row.sprite), row.defaultFrame, picture)
                                  : strip.content().add<Image>(blockImagePath(row.file_name), picture);
        image.setPosition(centre);
        button.addSensitivityElement(image);
        towers_.push_back({&row, &button, &trees.content().add<Group>(), {}});
        // The reference to the new entry holds only until the next push_back, so addTree() must
        // finish with it here.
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
        // Both ends move down by the same fifth of a node, so the line keeps its slope but meets
        // the elements below their centres.
        tree.add<Line>(nodes[*node.parent].centre + drop, node.centre + drop, 1, kTreeLineColour);
    }
    double right = l.contentWidth;
    for (const TreeNode& node : nodes) {
        // Added in the order of the nodes, so an index into treeButtons() is also an index into
        // the result of layTowerTree().
        tower.elements.emplace_back(addTreeElement(tree, *node.row, node.centre));
        // Only the right side needs measuring, since layTowerTree() has already moved the tree
        // clear of the left edge. A node of size 100 centred at 1180 asks for a width of 1230.
        right = std::max(right, node.centre.x + s / 2);
    }
    tree.isVisible = false;
    // The view scrolls as far as the widest tree reaches.
    trees.setScrollWidth(std::max(trees.scrollWidth(), right));
}

Button& WikiPopup::addTreeElement(Group& group, const ElementRow& row, Vec2 centre) {
    const double s = layout_->strip;
    // The handler holds a reference to the row, which must therefore outlive the button. The text
    // is put together at each press, and a row with nothing to tell opens no alert.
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
    // Elements without an animated sprite are finished here.
    if (!row.animation || !row.animation->sprite) return button;
    const ElementAnimation& animation = *row.animation;
    // Offsets and size are shares of the element's size: at 100, an offset of 0.1 moves the copy
    // by 10. Each copy is registered with the button it lies on.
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
    // The same sprite is laid down twice, plain and then with bloom. A second colour adds another
    // blooming copy that runs 1.4 times as fast, so it drifts out of step with the first two.
    addCopy(animation.color, false, 1);
    addCopy(animation.color, true, 1);
    if (animation.color2) addCopy(animation.color2, true, kSecondAnimationSpeed);
    return button;
}

// Visits every tower, so exactly one stays toggled and visible. An index past the end would clear
// them all.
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
    // Reached when there are no base towers, or before the first press.
    return std::nullopt;
}

}  // namespace drunvald
