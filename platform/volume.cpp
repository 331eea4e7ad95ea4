/*
 * Reduces the id that statvfs reports to 32 bits and formats it as text; an empty folder name
 * means the working folder.
 */
#include "platform/volume.h"

#include <cstdio>
#include <sys/statvfs.h>

namespace platform {

bool volume_serial_number(const std::string& folder, std::uint32_t& serial) {
    struct statvfs st {};
    if (statvfs(folder.empty() ? "." : folder.c_str(), &st) != 0) return false;
    // f_fsid is an unsigned long (64 bits on LP64); keep both halves.
    std::uint64_t id = static_cast<std::uint64_t>(st.f_fsid);
    // The upper half is XORed into the lower: 0x0000000500000003 gives 3 ^ 5 = 6.
    serial = static_cast<std::uint32_t>(id ^ (id >> 32));
    return true;
}

std::string volume_serial_text(const std::string& folder) {
    std::uint32_t serial = 0;
    if (!volume_serial_number(folder, serial)) return "unknown";
    // Eight hexadecimal digits and the terminating zero.
    char buf[9];
    std::snprintf(buf, sizeof buf, "%X", static_cast<unsigned>(serial));
    return buf;
}

}  // namespace platform
