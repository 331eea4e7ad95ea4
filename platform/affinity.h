#pragma once

namespace platform {

// Restricts the process to one processor: the first one it may run on now.
// True on success.
bool restrict_to_one_processor();

}  // namespace platform
