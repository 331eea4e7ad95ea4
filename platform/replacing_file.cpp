/*
 * Collects bytes in a temporary file and puts it in the target's place with a rename. open() comes
 * first, write() may follow many times, and commit() or discard() ends the round; after that the
 * object can be opened again.
 */
#include "platform/replacing_file.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

ReplacingFile::~ReplacingFile() { discard(); }

bool ReplacingFile::open(const std::string& target, mode_t mode) {
    discard();
    if (target.empty() || target.back() == '/') return false;
    std::string temp = target + ".partXXXXXX";
    // mkostemp fills in the six X's in place, so `temp` then holds the real name.
    int fd = mkostemp(&temp[0], O_CLOEXEC);
    if (fd < 0) return false;
    // The file starts with mode 0600; fchmod sets `mode` exactly, unaffected by the umask.
    if (fchmod(fd, mode) != 0) {
        ::close(fd);
        unlink(temp.c_str());
        return false;
    }
    fd_ = fd;
    failed_ = false;
    target_ = target;
    temp_ = temp;
    return true;
}

bool ReplacingFile::write(const void* data, std::size_t size) {
    if (fd_ < 0 || failed_) return false;
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        ssize_t n = ::write(fd_, p, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            failed_ = true;
            return false;
        }
        p += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

bool ReplacingFile::commit() {
    if (fd_ < 0) return false;
    bool ok = !failed_ && fsync(fd_) == 0;
    // close comes first in the expression so that it runs even after a failed fsync.
    ok = ::close(fd_) == 0 && ok;
    fd_ = -1;
    if (ok) ok = rename(temp_.c_str(), target_.c_str()) == 0;
    if (!ok) unlink(temp_.c_str());
    temp_.clear();
    target_.clear();
    return ok;
}

void ReplacingFile::discard() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (!temp_.empty()) unlink(temp_.c_str());
    temp_.clear();
    target_.clear();
    failed_ = false;
}

}  // namespace platform
