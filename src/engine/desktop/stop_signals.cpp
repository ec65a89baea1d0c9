#include "engine/desktop/stop_signals.h"

#include <csignal>
#include <initializer_list>

namespace drunvald {
namespace {

// A signal handler can reach nothing but a flag of static storage; the main loop reads it each frame.
volatile std::sig_atomic_t stopSignalCaught = 0;

extern "C" void noteStopSignal(int /*signal*/) {
    stopSignalCaught = 1;
}

}  // namespace

void catchStopSignals() {
    for (const int signal : {SIGINT, SIGTERM}) std::signal(signal, noteStopSignal);
}

bool takeStopSignal() {
    if (stopSignalCaught == 0) return false;
    stopSignalCaught = 0;
    return true;
}

}  // namespace drunvald
