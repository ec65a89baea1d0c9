#pragma once

#include "engine/stage/text_box.h"
#include "frame/state/request_sender.h"
#include "frame/ui/text_field.h"

namespace drunvald {

class Button;

/// The form in which a player tells us of a bug: a title and a description, sent to the server.
class BugReport : public Popup {
public:
    static constexpr size_t kShortestTitle = 3;
    static constexpr size_t kLongestTitle = 50;

    BugReport(Group& parent, Frame& frame, RequestSender& sender);

    TextField& title() const { return title_; }
    TextBox& description() const { return description_; }
    /// Sends the report when the title is fit to be sent, or tells the player why not.
    void send();

private:
    void addBars();
    void onReply(const HttpReply& reply);
    /// A message in the group of the scene that is current when it is shown. Its OK may bring the description back.
    void tell(const std::string& text, bool thenShowDescription);

    Frame& frame_;
    RequestSender& sender_;
    Size bodySize_;
    TextField& title_;
    TextBox& description_;
};

/// Keeps "#+", which parts the fields of a report, out of a field: every run of "#" becomes "# +".
std::string escapeReportField(std::string_view text);

}  // namespace drunvald
