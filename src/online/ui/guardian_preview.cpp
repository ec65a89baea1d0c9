/*
 * Wraps a Guardian without touch in a group, so that the creation can show it, play its sequences
 * and pause it.
 */
#include "online/ui/guardian_preview.h"

#include "frame/ui/frame.h"
#include "guardian/guardian.h"

namespace drunvald {

// host_ is declared before guardian_ and so is built first; the figure receives its address and
// must not outlive it.
GuardianPreview::GuardianPreview(Group& parent, Frame& frame, Params params)
    : Group(parent),
      params_(params),
      host_(frame.state.globalData.speedMode),
      guardian_(add<Guardian>(frame, GuardianParams{.position = {0, 0},
                                                    .blocksize = params.blockSize,
                                                    .host = &host_,
                                                    .adventureID = params.adventureID,
                                                    .actionInterval = kActionInterval,
                                                    .gender = std::string(genderName(params.gender)),
                                                    .guardianPath = std::string(guardianPathName(params.path)),
                                                    .showcaseItems = true,
                                                    .noTouch = true})) {}

// Only the address is kept for sequence(), so the argument must outlive the preview, as the static
// entries of kSequences do.
void GuardianPreview::play(const Sequence& sequence) {
    sequence_ = &sequence;
    guardian_.playSequence(sequence.name, false, sequence.milliseconds);
}

void GuardianPreview::pauseAnimation() {
    // The figure may have no spriter, and then there is nothing to pause.
    if (guardian_.spriter) guardian_.spriter->pause();
}

}  // namespace drunvald
