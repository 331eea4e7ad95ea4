#include "platform/end_request.h"

#include <csignal>
#include <initializer_list>

namespace platform {

std::atomic<bool> end_requested{false};

void install_end_signals(void (*handler)(int)) {
    struct sigaction action = {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    // A waiting receive or pause goes on after the handler; it looks at the
    // flag itself.
    action.sa_flags = SA_RESTART;
    for (int sig : {SIGINT, SIGTERM, SIGHUP}) sigaction(sig, &action, nullptr);
}

}  // namespace platform
