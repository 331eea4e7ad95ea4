/*
 * Wraps the socket calls so that an interrupting signal does not surface as an error from
 * connecting, sending, receiving, accepting or waiting. A client creates a socket, connects it
 * while it still blocks, and only then switches it to non-blocking mode. A server listens on
 * loopback and accepts with a time limit. TcpStack forwards to these functions through virtual
 * methods, and g_stack points to the stack in use, which is the real one unless another is
 * installed.
 */
#include "platform/tcp.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace platform {

int tcp_create() { return socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, IPPROTO_TCP); }

namespace {

// The IPv4 address of `host`: a dotted address as it is, else the first
// address a name look-up gives.
bool resolve_ipv4(const std::string& host, in_addr& address) {
    if (host.empty()) return false;
    // inet_pton gives 1 only for a valid dotted address; other text goes on to the name look-up.
    if (inet_pton(AF_INET, host.c_str(), &address) == 1) return true;
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0 || !found) return false;
    bool ok = false;
    for (addrinfo* a = found; a; a = a->ai_next) {
        // The family and length are checked before the cast, so sin_addr is read only from a
        // complete IPv4 address.
        if (a->ai_family == AF_INET && a->ai_addr &&
            a->ai_addrlen >= static_cast<socklen_t>(sizeof(sockaddr_in))) {
            address = reinterpret_cast<const sockaddr_in*>(a->ai_addr)->sin_addr;
            ok = true;
            break;
        }
    }
    freeaddrinfo(found);
    return ok;
}

// Gives 1 when poll reports something, 0 on time-out and -1 on error. An error or a hang-up also
// counts as 1, even though `events` does not ask for it, so the next socket call has to find out
// what happened.
int wait_for(int fd, short events, int timeout_ms) {
    pollfd p{};
    p.fd = fd;
    p.events = events;
    for (;;) {
        int rc = poll(&p, 1, timeout_ms);
        if (rc < 0 && errno == EINTR) continue;
        if (rc < 0) return -1;
        return rc > 0 ? 1 : 0;
    }
}

}  // namespace

int tcp_connect(int fd, const std::string& host, int port) {
    // Rejected before the cast to unsigned short, which would turn 65536 into port 0.
    if (fd < 0 || port < 0 || port > 65535) {
        errno = EINVAL;
        return -1;
    }
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<unsigned short>(port));
    if (!resolve_ipv4(host, to.sin_addr)) {
        errno = EHOSTUNREACH;
        return -1;
    }
    for (;;) {
        if (connect(fd, reinterpret_cast<const sockaddr*>(&to), sizeof to) == 0) return 0;
        if (errno != EINTR) return -1;
        // An interrupted connect goes on in the background: wait for its end.
        if (wait_for(fd, POLLOUT, -1) < 0) return -1;
        // Being writable only means that the attempt has ended. SO_ERROR holds the outcome: 0 when
        // connected, otherwise an error code, which goes to errno because getsockopt itself
        // succeeded.
        int error = 0;
        socklen_t len = sizeof error;
        if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &len) != 0) return -1;
        if (error == 0) return 0;
        errno = error;
        return -1;
    }
}

int tcp_set_non_blocking(int fd) {
    int flags = fcntl(fd, F_GETFL, 0);
    if (flags < 0) return -1;
    // Adds to the flags read above; setting O_NONBLOCK alone would clear the other status flags.
    return fcntl(fd, F_SETFL, flags | O_NONBLOCK) == 0 ? 0 : -1;
}

// The count can be smaller than `size`, so the caller must send the rest itself.
ssize_t tcp_send(int fd, const void* data, std::size_t size) {
    for (;;) {
        ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        return n;
    }
}

ssize_t tcp_recv(int fd, void* buffer, std::size_t size) {
    for (;;) {
        ssize_t n = ::recv(fd, buffer, size, 0);
        if (n < 0 && errno == EINTR) continue;
        return n;
    }
}

int tcp_set_no_delay(int fd) {
    int on = 1;
    return setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on) == 0 ? 0 : -1;
}

void tcp_close(int fd) {
    if (fd >= 0) ::close(fd);
}

bool tcp_would_block(int error) { return error == EAGAIN || error == EWOULDBLOCK; }

int tcp_wait_readable(int fd, int timeout_ms) { return wait_for(fd, POLLIN, timeout_ms); }

int tcp_listen_loopback(int port, int& bound_port) {
    bound_port = 0;
    if (port < 0 || port > 65535) return -1;
    int fd = tcp_create();
    if (fd < 0) return -1;
    int on = 1;
    // Lets a restarted server bind a port whose old connections are still in TIME_WAIT.
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_port = htons(static_cast<unsigned short>(port));
    at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    sockaddr_in got{};
    socklen_t len = sizeof got;
    if (bind(fd, reinterpret_cast<const sockaddr*>(&at), sizeof at) != 0 || listen(fd, 8) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&got), &len) != 0) {
        ::close(fd);
        return -1;
    }
    // getsockname reports the port in network byte order; when `port` is 0, this is the one the
    // kernel picked.
    bound_port = ntohs(got.sin_port);
    return fd;
}

int tcp_accept(int listen_fd, int timeout_ms) {
    // accept4 has no time limit of its own, so the waiting is done here; a time-out and an error
    // both end as -1.
    if (wait_for(listen_fd, POLLIN, timeout_ms) != 1) return -1;
    for (;;) {
        int fd = accept4(listen_fd, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0 && errno == EINTR) continue;
        return fd;
    }
}

void sleep_ms(int ms) {
    if (ms <= 0) return;
    timespec ts{};
    ts.tv_sec = ms / 1000;
    // The remainder keeps tv_nsec below one second: 1500 ms becomes 1 s and 500000000 ns.
    ts.tv_nsec = static_cast<long>(ms % 1000) * 1000000L;
    // nanosleep stores the time left in `ts`, so after a signal only the remainder is slept.
    while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {
    }
}

int TcpStack::create() { return tcp_create(); }
int TcpStack::connect(int fd, const std::string& host, int port) {
    return tcp_connect(fd, host, port);
}
int TcpStack::set_non_blocking(int fd) { return tcp_set_non_blocking(fd); }
ssize_t TcpStack::send(int fd, const void* data, std::size_t size) {
    return tcp_send(fd, data, size);
}
ssize_t TcpStack::recv(int fd, void* buffer, std::size_t size) {
    return tcp_recv(fd, buffer, size);
}
void TcpStack::close(int fd) { tcp_close(fd); }
// Ask right after the failed call, since a later library call may overwrite errno.
int TcpStack::last_error() { return errno; }
void TcpStack::sleep(int ms) { sleep_ms(ms); }

namespace {
TcpStack g_real_stack;
TcpStack* g_stack = &g_real_stack;
}  // namespace

TcpStack& tcp_stack() { return *g_stack; }

void set_tcp_stack(TcpStack* stack) { g_stack = stack ? stack : &g_real_stack; }

}  // namespace platform
