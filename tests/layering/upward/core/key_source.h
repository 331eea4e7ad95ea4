#pragma once
// A core header that reaches up into the client: the layering check must
// name this include.
#include "client/keyboard.h"
#include "platform/fs.h"
