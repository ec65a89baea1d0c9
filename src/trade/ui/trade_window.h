#pragma once

#include "engine/stage/scroll_view.h"
#include "frame/ui/popup.h"
#include "frame/ui/text_field.h"
#include "items/ui/bag_popup.h"
#include "items/ui/item_popup.h"
#include "items/ui/item_slot.h"
#include "trade/trade_offer.h"

namespace drunvald {

/// What the trade window needs beyond its group: the item popups and the bag that it opens, and the trade commands.
struct TradeWindowServices {
    Frame& frame;
    ItemRequests& items;
    ArrangementUpload& upload;
    /// Sends "A_TRD" for the partner; `onOk` runs on the server's "OK".
    std::function<void(const std::string& partner, std::function<void()> onOk)> accept;
    /// Sends "X_TRD" for the partner.
    std::function<void(const std::string& partner)> cancel;
    /// Runs whenever the window closes, for whoever keeps it.
    std::function<void()> closed{};
};

/// The two offers side by side: the own one, filled from the bag, with its diamonds, and the partner's as last
/// reported. Accept locks the own side once the server agreed; the window closes on a cancel or a finished trade.
class TradeWindow final : public Popup {
public:
    TradeWindow(Group& parent, TradeWindowServices services, std::string partner);

    const std::string& partner() const { return partner_; }
    /// Set when the window opens, cleared when it closes; a closed window's operations do nothing.
    bool isAlive() const { return alive_; }

    bool user_lock = false;
    bool trade_partner_lock = false;
    std::optional<PartnerOffer> trade_partner_lt;

    void showWindow();
    /// Uploads a changed own offer, stores the partner's and redraws both sides.
    void update();
    /// Takes the own offer back into the bag and closes; tells the server unless it told us.
    void cancelTrade(bool fromServer);
    /// Closes without touching the offer, as a finished trade does.
    void hideWindow();
    /// The deselect key cancels the trade, so that no offer stays behind in hidden slots.
    void dismiss() override { cancelTrade(false); }

    /// Takes the field's amount, as each edit does.
    void onDiamondsTyped();
    void acceptPressed();

    TextField& diamondsField() const { return *diamondsField_; }
    const Text& partnerDiamonds() const { return *partnerDiamonds_; }
    const ScrollviewItems& ownSlots() const { return ownItems_; }
    const ScrollviewItems& partnerSlots() const { return partnerItems_; }
    ItemPopup* itemPopup() const { return itempopup_.get(); }
    BagPopup* bagPopup() const { return bagpopup_.get(); }

protected:
    /// A window that goes with its scene still puts the own offer back into the bag.
    void onRemoved() override;

private:
    ScrollView& addSlotView(double x);
    void addButtons();
    void addDiamonds();
    void onItemSelected(const SlotPick& pick, bool own);
    void openItem(const std::string& key, bool mayTakeBack);
    void openBag();

    TradeWindowServices services_;
    std::string partner_;
    TradeBox box_;
    Size size_;
    bool alive_ = false;
    ScrollView* ownScrollview_ = nullptr;
    ScrollView* partnerScrollview_ = nullptr;
    ScrollviewItems ownItems_, partnerItems_;
    TextField* diamondsField_ = nullptr;
    Text* partnerDiamonds_ = nullptr;
    Ref<ItemPopup> itempopup_;
    Ref<BagPopup> bagpopup_;
};

}  // namespace drunvald
