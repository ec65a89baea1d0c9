#include "online/ui/guardian_preview.h"

#include <cmath>
#include <numbers>

#include "engine/stage/engine.h"
#include "engine/stage/image.h"

namespace drunvald {
namespace {

constexpr double kLunge = 1.18;
constexpr double kBlink = 0.9;
constexpr double kBreath = 0.03;
constexpr double kTilt = 6;
/// The portrait leaves room round it for the attack's swell.
constexpr double kPortraitShare = 0.8;

std::string portraitFile(GuardianPath path, Gender gender) {
    return "images/guardian/" + std::string(guardianPathName(path)) + "_portrait_" + std::string(genderName(gender)) +
           ".png";
}

}  // namespace

GuardianPreview::GuardianPreview(Group& parent, Params params)
    : Group(parent),
      params_(params),
      portrait_(add<Image>(portraitFile(params.path, params.gender), square(kPortraitShare * params.blockSize))) {}

void GuardianPreview::rest() {
    portrait_.xScale = 1;
    portrait_.yScale = 1;
    portrait_.rotation = 0;
}

void GuardianPreview::play(const Sequence& sequence) {
    engine().transitions.cancel(portrait_);
    rest();
    sequence_ = &sequence;
    const std::string_view name = sequence.name;
    // Each sequence swells away from the rest and back, so that it ends where the next one starts.
    engine().transitions.to(portrait_, {.time = sequence.milliseconds, .onStep = [this, name](double progress) {
                                            const double swell = std::sin(progress * std::numbers::pi);
                                            if (name == "_ATTACK") {
                                                portrait_.xScale = portrait_.yScale = 1 + (kLunge - 1) * swell;
                                                portrait_.rotation = -kTilt * swell;
                                            } else if (name == "_WINK") {
                                                portrait_.yScale = 1 - (1 - kBlink) * swell;
                                            } else {
                                                portrait_.yScale =
                                                    1 + kBreath * std::sin(2 * progress * std::numbers::pi);
                                            }
                                        }});
}

void GuardianPreview::pauseAnimation() {
    engine().transitions.pause(portrait_);
}

}  // namespace drunvald
