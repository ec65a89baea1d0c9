#include "guardian/guardian.h"

#include "frame/ui/frame.h"

namespace drunvald {

Guardian::Guardian(Frame& gameFrame, const GuardianParams& params)
    : BattleUnit(*params.g),
      frame(gameFrame),
      host(*params.host),
      board(params.board),
      field(params.field),
      blocksize(params.blocksize),
      actionInterval(params.actionInterval),
      adventureID(params.adventureID),
      otherPlayerStats(params.otherPlayerStats),
      timers(gameFrame.engine.timers, *this),
      movement(*this),
      fighting(*this),
      statusPanel(*this) {}

Guardian::~Guardian() = default;

}  // namespace drunvald
