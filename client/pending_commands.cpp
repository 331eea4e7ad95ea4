// The command side of the main loop whose commands are not written yet:
// each is called where the loops need it and changes nothing. Each moves
// to the file of its commands when those are written.
#include "client/game_client.h"

void GameClient::handle_inventory_mouse() {}
