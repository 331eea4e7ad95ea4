#pragma once
// The client's current interface mode.
#include "state/interface_mode.h"

extern int gc_interface_mode;
