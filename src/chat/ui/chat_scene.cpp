/*
 * Builds the full-size chat screen around one ChatPanel and ties the panel's working life to the
 * scene's showing and hiding. The adventure id comes in with the scene parameters, goes on to the
 * panel and the navigation overlay, and is handed back to the world map on leaving. Creation order
 * matters: the community button is placed by the panel's message view and the back button, and the
 * overlay takes the panel's input field, so the panel has to exist first.
 */
#include "chat/ui/chat_scene.h"

#include "frame/ui/standard_buttons.h"
#include "online/ui/info_popups.h"

namespace drunvald {
namespace {

// Width and height are multiples of the back button's size, and the font is a share of the
// resulting height: 0.3 * 0.75 = 0.225 of the back button's height.
constexpr double kCommunityWidth = 2;
constexpr double kCommunityHeight = 0.75;
constexpr double kCommunityShift = 1.1;
constexpr double kCommunityFont = 0.3;
constexpr Color kCommunityLabel{1, 1, 0.6};
constexpr std::string_view kWorldMap = "level_select";
constexpr std::size_t kDiscord = 0;
// The same index picks the link and the service entry, so a reordered list stops the build here
// instead of pairing the button with another service.
static_assert(kCommunityServices.at(kDiscord) == "discord");

}  // namespace

// The base is initialised before the members, so it reads services before the move empties it.
ChatScene::ChatScene(Group& parent, ChatServices services, BagOpener* bag)
    : OnlineScene(parent, services.frame, services.requests), services_(std::move(services)), bag_(bag) {}

void ChatScene::create() {
    OnlineScene::create();
    if (const AdventureId* slot = params<AdventureId>()) adventureID_ = *slot;
    // A table without a usable adventureID keeps the value set so far, which is 1 by default.
    if (const Value* table = params<Value>()) adventureID_ = (*table)["adventureID"].intOr(adventureID_);
    add<Image>("images/background/Drunvald_Screen.png", frame.screen.size(), frame.screen.centre());
    panel_ = add<ChatPanel>(services_, ChatPanelParams{.view = *this, .adventureID = adventureID_});
    Button& back =
        newBackButton(frame, {.group = *this, .screenHeight = frame.screen.height()}, [this] { gotoPreviousScene(); });
    addCommunityButton(back);
    newNavigationOverlay(frame, {.g = *this,
                                 .adventureID = adventureID_,
                                 .parentScene = kName,
                                 .linkfield = panel_->inputField(),
                                 .bag = bag_});
}

// The community's own chat is on Discord: the button leads to its invitation, or to the same on Discord's site.
void ChatScene::addCommunityButton(const Button& back) {
    Window& window = frame.engine.window;
    const CommunityLink link = services_.links.community.at(kDiscord);
    // No button that would lead nowhere.
    if (!CommunityPopup::canOpen(window, link)) return;
    const CommunityPopup::Service& community = CommunityPopup::services().at(kDiscord);
    const Size backSize = back.contentBounds().size();
    const Size size{kCommunityWidth * backSize.width, kCommunityHeight * backSize.height};
    // The positions are centres, hence the half width to reach the view's right edge.
    const double viewRight = panel_->x + panel_->messageView()->x + panel_->messageView()->width() / 2;
    Button& button =
        add<Button>(frame, {.position = {viewRight - kCommunityShift * backSize.width, back.y},
                            .size = size,
                            .defaultFile = "images/buttons/play2.png",
                            .overFile = "images/buttons/play2-over.png",
                            .label = std::string(community.label),
                            .labelColor = kCommunityLabel,
                            .fontSize = kCommunityFont * size.height,
                            .labelOffset = {0.1 * size.width, 0},
                            .onRelease = [&window, link] {
                                // The choice is made at each press, not when the button is built.
                                window.openUrl(window.canOpenUrl(link.link) ? link.link : link.fallbackLink);
                            }});
    // For a button of 100 by 40 the icon's offset is 20 - 50 = -30, near the left end; labelOffset
    // moves the text 10 to the right to make room.
    Image& icon = button.add<Image>(std::string(community.icon), square(size.height / 2),
                                    Vec2{size.height / 2 - size.width / 2, 0});
    button.addSensitivityElement(icon);
}

void ChatScene::didShow() {
    if (panel_) panel_->initialize();
}

void ChatScene::willHide() {
    if (panel_) panel_->destroy();
}

bool ChatScene::activateChatInput() {
    return panel_ && panel_->activateChatInput();
}

bool ChatScene::gotoPreviousScene() {
    frame.engine.scenes.gotoScene(kWorldMap, {.params = adventureID_});
    return true;
}

}  // namespace drunvald
