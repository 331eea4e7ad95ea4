// The program: the client object's whole life.
#include <allegro.h>

#include "client/game_client.h"

int main(int argc, char** argv) { return gc.cmain(argc, argv); }
END_OF_MAIN()
