/*
 * Collects a title and a description, sends them as one delimited text and tells the player the
 * outcome. `send` hides the description, and from there each path that keeps the form open must
 * show it again: a refused title, a request not sent or given up, or a reply other than "OK". The
 * callbacks hold a `Ref` to the form and test it, because the form may be gone by the time they
 * run.
 */
#include "frame/ui/bug_report.h"

#include "frame/ui/alert_popup.h"

namespace drunvald {
namespace {

/// Shares of the screen.
constexpr Size kBody{0.8, 0.7};
constexpr double kBarHeight = 0.1;
constexpr double kLineHeight = 0.05;
/// Shares of the body's width.
constexpr double kTitleWidth = 0.5;
constexpr double kDescriptionWidth = 0.8;
constexpr double kButtonsApart = 0.25;
/// Shares of a bar.
constexpr Size kButtonSize{0.25, 0.8};
constexpr double kHeadingSize = 0.5;
constexpr double kLabelSize = 0.4;
/// Of the title field's height.
constexpr double kDescriptionFontSize = 0.6;
constexpr Color kPaper{1, 0.97, 0.86};

constexpr std::string_view kSeparator = "#+";

Group* currentSceneGroup(const Frame& frame) {
    return frame.engine.scenes.current();
}

}  // namespace

std::string escapeReportField(std::string_view text) {
    std::string escaped;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '#') {
            escaped += text[i];
            continue;
        }
        // A whole run of '#' becomes one "# +", so a '#' is always followed by a blank and the
        // separator "#+" cannot arise in a field: "a##+b" gives "a# ++b".
        escaped += "# +";
        while (i + 1 < text.size() && text[i + 1] == '#') ++i;
    }
    return escaped;
}

// Positions run downward from the popup's centre. In shares of the screen's height, the title sits
// at 0.05 - 0.35 = -0.30; the description is 0.7 - 0.15 = 0.55 high and centred at 0.025, so it
// ends at 0.30, while the body's foot is at 0.35.
BugReport::BugReport(Group& parent, Frame& frame, RequestSender& sender)
    : Popup(parent, frame.screen, frame.popups),
      frame_(frame),
      sender_(sender),
      bodySize_{frame.screen.size().width * kBody.width, frame.screen.size().height * kBody.height},
      title_(add<TextField>(frame, {.position = {0, (kLineHeight - kBody.height / 2) * frame.screen.height()},
                                    .size = {kTitleWidth * bodySize_.width, kLineHeight * frame.screen.height()},
                                    .placeholder = frame.translate("Title")})),
      // Below the title, with a line's gap, down to a line above the body's foot.
      description_(add<TextBox>(
          {.position = {0, kLineHeight / 2 * frame.screen.height()},
           .size = {kDescriptionWidth * bodySize_.width, bodySize_.height - 3 * kLineHeight * frame.screen.height()},
           .font = kDescriptionFont,
           .fontSize = kDescriptionFontSize * kLineHeight * frame.screen.height(),
           .placeholder = frame.translate("BugDescription"),
           .backgroundColor = kPaper})) {
    addBars();
    // The fields were made before the bars and the background, so they are raised above them
    // again.
    title_.toFront();
    description_.toFront();
}

void BugReport::addBars() {
    const Size bar{bodySize_.width, kBarHeight * frame_.screen.height()};
    // Half the body plus half a bar, so that the bars touch the body's edges: (0.7 + 0.1) / 2 =
    // 0.4 of the screen's height above and below the centre.
    const double barDown = (bodySize_.height + bar.height) / 2;
    add<Image>("images/background/townBG_down.png", bodySize_).toBack();
    add<Image>("images/background/bottomBarBackground.png", bar, Vec2{0, -barDown});
    add<Image>("images/background/bottomBarBackground.png", bar, Vec2{0, barDown});
    add<Text>({.text = frame_.translate("BugReport"),
               .position = {0, -barDown},
               .font = kHeadingFont,
               .fontSize = kHeadingSize * bar.height,
               .color = kFontColor})
        .shrinkToFit({bar.width * kBody.width, 0});

    // `across` is the distance of the button's centre from the middle, as a share of the bar. At
    // 0.25 each way and 0.25 wide, the two buttons leave a quarter of the bar between them.
    const auto addButton = [&](std::string_view label, double across, Button::Callback onRelease) -> Button& {
        return add<Button>(frame_, {.position = {across * bar.width, barDown},
                                    .size = {kButtonSize.width * bar.width, kButtonSize.height * bar.height},
                                    .defaultFile = "images/buttons/play2.png",
                                    .overFile = "images/buttons/play2-over.png",
                                    .label = frame_.translate(label),
                                    .fontSize = kLabelSize * bar.height,
                                    .onRelease = std::move(onRelease)});
    };
    Button& sendButton = addButton("Send", -kButtonsApart, [this] { send(); });
    sendButton.addLabelDependency(addButton("Cancel", kButtonsApart, [this] { hide(); }));
}

void BugReport::send() {
    const std::string title = escapeReportField(title_.text());
    description_.isVisible = false;
    // The length counts bytes after escaping, so a single '#' takes three of them.
    if (title.size() < kShortestTitle || title.size() > kLongestTitle) {
        parent()
            ->add<AlertPopup>(frame_, {.alertText = "The title length has to be between 3 to 50 letters long.",
                                       .onButtonOK =
                                           [form = Ref<BugReport>(this)] {
                                               if (form) form->description_.isVisible = true;
                                           }})
            .show();
        return;
    }
    // For the title "Crash" and the description "Item #5", the text is "B#+", then the
    // `sconString`, then "#+Crash#+Item # +5#+E".
    std::string body = "B" + std::string(kSeparator) + frame_.state.globalData.sconString;
    for (const std::string& field : {title, escapeReportField(description_.text())}) {
        body += kSeparator;
        body += field;
    }
    body += std::string(kSeparator) + "E";
    const bool isSent = sender_.send({.key = "sendBugReport",
                                      .path = "/accounts/bugreport/",
                                      .body = std::move(body),
                                      .onReply =
                                          [form = Ref<BugReport>(this)](const HttpReply& reply) {
                                              if (form) form->onReply(reply);
                                          },
                                      .onGiveUp =
                                          [form = Ref<BugReport>(this)] {
                                              if (form) form->description_.isVisible = true;
                                          }});
    // The request layer has told the player why it could not send; the typed report must stay within reach.
    if (!isSent) description_.isVisible = true;
}

void BugReport::onReply(const HttpReply& reply) {
    // A request can succeed and still be refused, so the text is checked after the status; only
    // one that starts with "OK" leads to closing the form.
    if (reply.isError || reply.status != HttpReply::kOk) {
        tell("Network error! Please try again.\n" + reply.text, true);
    } else if (reply.text.starts_with("OK")) {
        tell("Thank you for your support!", false);
    } else {
        tell(
            "Something went wrong sending the report!\n\nIt would be great if you could leave us a message in Discord!",
            true);
    }
}

void BugReport::tell(const std::string& text, bool thenShowDescription) {
    // The alert goes to the current scene if there is one, otherwise beside the form in its
    // parent.
    Group* scene = currentSceneGroup(frame_);
    if (!scene) scene = parent();
    // After a success the form stays until the player confirms; it may be gone before that, hence
    // the test.
    const auto onOk = [form = Ref<BugReport>(this), thenShowDescription] {
        if (!form) return;
        if (thenShowDescription) {
            form->description_.isVisible = true;
        } else {
            form->hide();
        }
    };
    scene->add<AlertPopup>(frame_, {.alertText = text, .onButtonOK = onOk}).show();
}

}  // namespace drunvald
