// Commands and mode handlers whose families are not written yet: each is
// accepted and does nothing. Each moves to the file of its family when
// that is written.
#include "client/play_commands.h"

#include "client/client_host.h"
#include "client/game_client.h"
#include "client/interface_mode.h"



// The list modes wait for the selection lists: until then ESC leaves them.
namespace {
void cancel_on_esc(GameClient& c) {
    if (c.key_ascii != 27) return;
    c.host().print("Cancelled!");
    gc_interface_mode = NORMAL;
}
}  // namespace

void do_trade_mode(GameClient& client) { cancel_on_esc(client); }
