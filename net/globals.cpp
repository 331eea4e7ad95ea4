// The global objects of the network transport, all in one place so that
// their order of construction is fixed.
#include "net/socket.h"

int bytes_sent = 0;
int bytes_received = 0;

Socket net(0);
