/*
 * Shows a column of portraits and, once one is tapped, that person's available topics on the
 * scroll beside it. The portraits are worked out once, in the constructor, while the topics are
 * rebuilt on each tap. Choosing a topic puts a shade on the parent and hands the conversation to
 * the scene, whose completion callback hides the shade, reports the states and hides the list. The
 * shade's reference also serves as the mark that a conversation is running.
 */
#include "town/ui/npc_list.h"

#include "engine/stage/image.h"
#include "frame/ui/wheel_scroll_view.h"
#include "town/rules/building_rules.h"

namespace drunvald {
namespace {

constexpr std::string_view kBackground = "images/background/buildingItemScrollBackground.png";
constexpr std::string_view kColumnBackground = "images/sidebar2.png";
constexpr std::string_view kTopicBackground = "images/background/stat_background.png";
/// The portrait column, as a share of the background's width.
constexpr double kColumnShare = 0.3;
/// A portrait, as a share of the column's width.
constexpr double kPortraitShare = 0.8;
/// The topics, as shares of the background; they keep clear of its wooden frame.
constexpr double kTopicWidth = 0.78;
constexpr double kTopicHeight = 0.1;
constexpr double kTopicGap = 0.02;
constexpr double kFrameMargin = 0.07;
constexpr double kTopicFont = 0.3;  ///< Of a topic's height.

}  // namespace

NpcList& NpcList::openNpcList(Group& g, Services services, std::function<void()> onClose) {
    NpcList& list = g.add<NpcList>(std::move(services));
    list.onClose = std::move(onClose);
    return list;
}

// The topic area stays empty until a portrait is tapped, since nothing is chosen here.
NpcList::NpcList(Group& g, Services services)
    : Popup(g, services.frame.screen, services.frame.popups), services_(std::move(services)) {
    const Size screen = services_.frame.screen.size();
    background_ = {kBuildingPanelWidthShare * screen.width, kBuildingPanelHeightShare * screen.height};
    closesOnTapOutside = true;
    add<Image>(std::string(kBackground), background_);

    const Size column{kColumnShare * background_.width, background_.height};
    // Popup positions are measured from its centre, so this puts the column's right edge on the
    // background's left edge. With a background 1000 wide the column is 300 wide, centred at -650,
    // and reaches from -800 to -500.
    const Vec2 columnCentre{-(background_.width + column.width) / 2, 0};
    add<Image>(std::string(kColumnBackground), column, columnCentre);
    column_ = &add<WheelScrollView>(
        ScrollView::Params{.position = columnCentre, .size = column, .horizontalScrollDisabled = true});
    area_ = &add<WheelScrollView>(
        ScrollView::Params{.position = {}, .size = background_, .horizontalScrollDisabled = true});
    addPortraits();
}

// Fills `portraits_` in step with `shown_`, so that one index serves both. The side margin is also
// the space above and between portraits: in a column 300 wide a portrait is 240, the gap is 30,
// and the upper edges fall at 30, 300 and 570.
void NpcList::addPortraits() {
    shown_ = shownPortraits(services_.npcs, services_.npcTable, services_.adventure);
    const double columnWidth = kColumnShare * background_.width;
    const double side = kPortraitShare * columnWidth;
    const double gap = (columnWidth - side) / 2;
    double top = gap;
    for (std::size_t k = 0; k < shown_.size(); ++k) {
        portraits_.push_back(&column_->content().add<Button>(
            services_.frame, Button::Params{.position = {columnWidth / 2, top + side / 2},
                                            .size = square(side),
                                            .defaultFile = std::string(shown_[k].image),
                                            .overIntensity = 0.2,
                                            .onRelease = [this, k] { choose(k); }}));
        top += side + gap;
    }
}

// Replaces the topics of the previous choice. It runs from a portrait's handler, so the buttons
// removed here are never the one being released.
void NpcList::choose(std::size_t portrait) {
    for (Button* topic : topics_) topic->remove();
    topics_.clear();
    const TownNpc& npc = *shown_.at(portrait).npc;
    const Size size{kTopicWidth * background_.width, kTopicHeight * background_.height};
    double top = kFrameMargin * background_.height;
    for (const TownNpc::Topic* topic : availableTopics(npc, services_.npcTable, services_.adventure)) {
        // The handler keeps a reference to the person and a pointer to the topic, not copies, so
        // both must outlive the button.
        topics_.push_back(&area_->content().add<Button>(
            services_.frame, Button::Params{.position = {background_.width / 2, top + size.height / 2},
                                            .size = size,
                                            .defaultFile = std::string(kTopicBackground),
                                            .overIntensity = 0.2,
                                            .label = services_.frame.translate(topic->description),
                                            .fontSize = kTopicFont * size.height,
                                            .onRelease = [this, &npc, topic] { play(npc, *topic); }}));
        top += size.height + kTopicGap * background_.height;
    }
    // Marks the chosen portrait and clears the mark on the others.
    for (std::size_t k = 0; k < portraits_.size(); ++k) portraits_[k]->setToggle(k == portrait);
}

void NpcList::play(const TownNpc& npc, const TownNpc::Topic& topic) {
    // A second tap while the shade's reference is set must not start another conversation.
    if (conversationShade_) return;
    conversationShade_ = Ref<Shade>(parent()->add<Shade>(services_.frame.screen, Shade::Params{}));
    // The conversation may end after the list is gone, so the callback holds a reference it can
    // test instead of a bare `this`.
    const bool isPlaying = services_.conversations.startNewConversation(npc, topic, [self = Ref<NpcList>(*this)] {
        if (!self) return;
        if (self->conversationShade_) self->conversationShade_->hide();
        if (self->services_.sendNpcStates) self->services_.sendNpcStates();
        self->hide();
    });
    // When the scene declines, the shade is taken away and its reference cleared; otherwise the
    // check at the top would refuse later taps.
    if (!isPlaying) {
        conversationShade_->hide();
        conversationShade_ = {};
    }
}

}  // namespace drunvald
