// A library source that reaches into the tools: the layering check must name
// this include too; the includes of its own folder and below pass.
#include "core/text.h"
#include "net/frame.h"
#include "tools/serverlink/server_connection.h"
