#pragma once
// A stand-in for the serial number of the drive that holds a folder: a
// 32-bit value taken from the file-system id of that folder's file system.
#include <cstdint>
#include <string>

namespace platform {

// The file-system id (statvfs f_fsid) of `folder` folded to 32 bits. False
// when the folder cannot be examined.
bool volume_serial_number(const std::string& folder, std::uint32_t& serial);

// The serial number of `folder` in upper-case hexadecimal without leading
// zeros (at most 8 digits), or "unknown" when it cannot be read.
std::string volume_serial_text(const std::string& folder);

}  // namespace platform
