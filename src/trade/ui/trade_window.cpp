/*
 * Shows both offers side by side and lets the player fill, accept or cancel the own one. The items
 * and the own diamonds live in the `TradeBox`; `update` stores the partner's last report there and
 * rebuilds both lists from it, so a change is made in the box or the public members first and
 * drawn by `update` after. `alive_` guards the work: `showWindow` raises it, and closing lowers it
 * once. `hideWindow` leaves the offer in the box, while a cancel or a removal from outside returns
 * it to the bag.
 */
#include "trade/ui/trade_window.h"

#include "engine/core/numbers.h"
#include "engine/stage/image.h"
#include "engine/stage/shape.h"
#include "frame/ui/button.h"
#include "items/item_string.h"
#include "online/arrangement_upload.h"

namespace drunvald {
namespace {

constexpr double kScreenShare = 0.75;
constexpr double kTitleShare = 0.05;
constexpr double kSideShare = 0.4;
constexpr double kViewAspect = 0.75;
constexpr int kColumns = 4;
constexpr double kButtonAspect = 0.2;
constexpr double kFieldWidthShare = 0.3;
constexpr double kFieldHeightShare = 0.125;
constexpr Color kSlotGround{0, 0, 0, 0.8};
constexpr Color kFieldPaper{1, 1, 0.8};
/// The highest alloy and the lowest rarity that may be offered.
constexpr int kLowestRarity = 1;
constexpr int kHighestTier = 6;

}  // namespace

// The base reads the parameter's frame before `services_` takes the parameter over; after that the
// initialisers use the member.
TradeWindow::TradeWindow(Group& parent, TradeWindowServices services, std::string partner)
    : Popup(parent, services.frame.screen, services.frame.popups),
      services_(std::move(services)),
      partner_(std::move(partner)),
      box_(services_.frame.state),
      size_{kScreenShare * services_.frame.screen.width(), kScreenShare * services_.frame.screen.height()} {
    add<Image>("images/background/townBG_down.png", size_);
    add<Text>({.text = "Trade " + partner_,
               .position = {0, -size_.height * (0.5 - kTitleShare)},
               .font = kHeadingFont,
               .fontSize = kTitleShare * size_.height,
               .color = kFontColor,
               .align = TextAlign::Center});
    // The centres lie 0.4 / 2 + 0.05 = 0.25 of the width from the middle. Views 0.4 wide then
    // leave 0.1 between them and 0.05 at each side.
    const double offset = size_.width * (kSideShare / 2 + 0.05);
    ownScrollview_ = &addSlotView(-offset);
    partnerScrollview_ = &addSlotView(offset);
    // Diamonds and buttons are placed by the two slot views, so these have to exist first.
    addDiamonds();
    addButtons();
}

ScrollView& TradeWindow::addSlotView(double x) {
    const Size view{kSideShare * size_.width, kSideShare * kViewAspect * size_.width};
    const Vec2 centre{x, -0.05 * size_.height};
    add<Rect>(centre, view, kSlotGround);
    auto& scroll =
        add<ScrollView>(ScrollView::Params{.position = centre, .size = view, .horizontalScrollDisabled = true});
    return scroll;
}

void TradeWindow::addButtons() {
    const Size button{kSideShare * size_.width, kButtonAspect * kSideShare * size_.width};
    // The button's centre is 0.8 of its height above the lower edge, which leaves 0.3 of its
    // height free below it.
    const double y = size_.height / 2 - 0.8 * button.height;
    const auto place = [&](double x, std::string label, std::function<void()> action) {
        add<Button>(services_.frame, {.position = {x, y},
                                      .size = button,
                                      .defaultFile = "images/buttons/play2.png",
                                      .overFile = "images/buttons/play2-over.png",
                                      .label = std::move(label),
                                      .fontSize = button.height / 2.5,
                                      .onRelease = std::move(action)});
    };
    const double x = ownScrollview_->x;
    place(x, services_.frame.translate("Accept"), [this] { acceptPressed(); });
    place(-x, services_.frame.translate("Cancel"), [this] { cancelTrade(false); });
}

void TradeWindow::addDiamonds() {
    const Size field{kFieldWidthShare * ownScrollview_->width(), kFieldHeightShare * ownScrollview_->height()};
    // One field height below the view's lower edge, so half a field height stays free between the
    // two.
    const double y = ownScrollview_->y + ownScrollview_->height() / 2 + field.height;
    const auto icon = [&](double x) {
        add<Image>("images/icons/diamond.png", square(field.height), Vec2{x + field.width / 2 + field.height, y});
    };
    diamondsField_ =
        &add<TextField>(services_.frame, TextField::Params{.position = {ownScrollview_->x, y},
                                                           .size = field,
                                                           .inputType = InputType::Number,
                                                           .onInput = [this](InputPhase) { onDiamondsTyped(); }});
    icon(ownScrollview_->x);
    const double x = partnerScrollview_->x;
    add<Rect>(Vec2{x, y}, field, kFieldPaper);
    // The partner's amount is kept in this text alone, not in the box, and shows 0 until a report
    // carries diamonds.
    partnerDiamonds_ = &add<Text>({.text = "0",
                                   .position = {x + field.width / 2 - 0.5 * field.height, y},
                                   .font = kDescriptionFont,
                                   .fontSize = 0.8 * field.height,
                                   .color = kBlack,
                                   .align = TextAlign::Right});
    icon(x);
}

void TradeWindow::showWindow() {
    // Raised before `update`, which does nothing while it is false.
    alive_ = true;
    update();
    show();
}

void TradeWindow::update() {
    if (!alive_) return;
    services_.upload.updateTradeTable();
    if (trade_partner_lt) {
        // The report stays set after use, so later updates store the same slots again with the
        // same result. A part the report did not carry leaves what is stored or shown as it was.
        if (trade_partner_lt->trade) box_.storePartnerOffer(*trade_partner_lt->trade);
        if (trade_partner_lt->diamonds) partnerDiamonds_->setText(numberText(*trade_partner_lt->diamonds));
    }
    GameState& state = services_.frame.state;
    const SlotListOwner locks{.offerLocked = user_lock, .partnerLocked = trade_partner_lock};
    const auto own = [this](const SlotPick& pick) { onItemSelected(pick, true); };
    const auto partner = [this](const SlotPick& pick) { onItemSelected(pick, false); };
    ScrollviewItemsParams ownParams = slotListParams(state, SlotListUse::OwnTradeOffer, locks, own);
    ownParams.columns = kColumns;
    ScrollviewItemsParams partnerParams = slotListParams(state, SlotListUse::PartnerOffer, locks, partner);
    partnerParams.columns = kColumns;
    createScrollviewItems(state, *ownScrollview_, ownItems_, ownParams);
    createScrollviewItems(state, *partnerScrollview_, partnerItems_, partnerParams);
    const long long offered = box_.offeredDiamonds();
    // Fills an empty field from an offer still in the box and leaves typed text alone. A field the
    // player has emptied stays empty, because typing has already set the stored amount to 0.
    if (offered > 0 && diamondsField_->text().empty()) diamondsField_->setText(numberText(double(offered)));
}

void TradeWindow::onItemSelected(const SlotPick& pick, bool own) {
    services_.frame.state.sounds.play("tap");
    const std::string key = own ? TradeBox::offerKey(pick.slot) : TradeBox::partnerKey(pick.slot);
    // A filled slot opens its item on either side, but only an own item in an unlocked offer can
    // be taken back. An empty slot opens the bag only when it is an own one and unlocked;
    // otherwise just the sound plays.
    if (stringToItem(box_.box()[key].toText())) {
        openItem(key, own && !user_lock);
    } else if (own && !user_lock) {
        openBag();
    }
}

void TradeWindow::openItem(const std::string& key, bool mayTakeBack) {
    const std::optional<Item> item = stringToItem(box_.box()[key].toText());
    // The popup is added to the window's parent, so it needs one, and it lies beside the window
    // rather than inside it.
    if (!item || !parent()) return;
    auto& popup = parent()->add<ItemPopup>(
        ItemPopupServices{.frame = services_.frame, .requests = services_.items, .upload = services_.upload},
        ItemPopupParams{.g = *parent(),
                        .item = *item,
                        .update = [this] { update(); },
                        .slot = key,
                        .slotbox = &box_.box(),
                        .removable = mayTakeBack,
                        .noOperation = true,
                        .updateLT = false});
    // Kept so that `hideWindow` can close it along with the window.
    itempopup_ = popup;
    popup.show();
}

void TradeWindow::openBag() {
    if (!parent()) return;
    std::vector<BagInputSlot> inputs;
    // The bag gets all twelve offer keys whichever slot was tapped, so the tapped slot is not
    // passed on.
    for (int slot = 1; slot <= kTradeOfferSlots; ++slot) {
        inputs.push_back({.advbox = &box_.box(), .slotString = TradeBox::offerKey(slot)});
    }
    auto& bag = parent()->add<BagPopup>(
        BagPopupServices{.frame = services_.frame, .items = services_.items, .upload = services_.upload},
        BagPopupParams{.g = *parent(),
                       .inputItemSlots = std::move(inputs),
                       .minRarity = kLowestRarity,
                       .maxTier = kHighestTier,
                       .update = [this] { update(); }});
    bagpopup_ = bag;
    bag.showBag();
}

void TradeWindow::onDiamondsTyped() {
    if (!alive_) return;
    const std::string typed = diamondsField_->text();
    const long long amount = offeredDiamonds(typed, box_.balance());
    // The field is rewritten to the amount that counts: with a balance of 120, "500" turns into
    // "120" and "007" into "7". An empty field is left empty for 0, so the player can clear it
    // before typing.
    if (typed != numberText(double(amount)) && !(typed.empty() && amount == 0)) {
        diamondsField_->setText(numberText(double(amount)));
    }
    // An unchanged amount ends here without an upload, for example when "7" becomes "7.5" and is
    // cut back to 7.
    if (!box_.setOfferedDiamonds(amount)) return;
    // A changed amount takes back the own acceptance, but only when the upload calls back. The
    // window may have closed by then, hence the tests.
    services_.upload.updateTradeTable(true, [self = Ref<TradeWindow>(*this)] {
        if (!self || !self->alive_ || !self->user_lock) return;
        self->user_lock = false;
        self->update();
    });
}

void TradeWindow::acceptPressed() {
    if (!alive_) return;
    services_.frame.state.sounds.play("tap");
    // The own lock is set in the callback, so the offer shows as locked only after the server has
    // answered "OK".
    services_.accept(partner_, [self = Ref<TradeWindow>(*this)] {
        if (!self || !self->alive_) return;
        self->user_lock = true;
        self->update();
    });
}

void TradeWindow::cancelTrade(bool fromServer) {
    if (!alive_) return;
    // The items go back before the table is updated and before `hideWindow` lowers `alive_`;
    // `onRemoved` then finds it false and does not return them again.
    box_.returnOfferToBag();
    trade_partner_lt.reset();
    partnerDiamonds_->setText("0");
    services_.upload.updateTradeTable(false);
    // A cancel that came from the server is not sent back to it.
    if (!fromServer) services_.cancel(partner_);
    hideWindow();
}

void TradeWindow::onRemoved() {
    // Reached with `alive_` still true when the window is removed without `hideWindow`, for
    // instance with its view. The offer then goes back to the bag and `closed` is told, but no
    // cancel command is sent. After `hideWindow` this part is skipped, so the items of a finished
    // trade are not put back.
    if (alive_) {
        alive_ = false;
        box_.returnOfferToBag();
        if (services_.closed) services_.closed();
    }
    Popup::onRemoved();
}

void TradeWindow::hideWindow() {
    if (!alive_) return;
    // Lowered before the popups close, so an `update` they call on the way out does nothing.
    alive_ = false;
    if (itempopup_) itempopup_->exitItemPopup();
    if (bagpopup_) bagpopup_->exitBagPopup();
    // Copied, because `hide` may end this window's life and with it `services_`, while the
    // callback still has to run afterwards.
    const auto closed = services_.closed;
    hide();
    if (closed) closed();
}

}  // namespace drunvald
