#pragma once
// TCP over BSD sockets: the few operations the connection to the game server
// needs, plus listening on the loopback address for local servers and test
// peers.
//
// Every send passes MSG_NOSIGNAL, so a peer that has gone away gives an error
// (EPIPE) instead of killing the process with SIGPIPE.
#include <cstddef>
#include <string>
#include <sys/types.h>

namespace platform {

// A new IPv4 stream socket (close-on-exec), or -1 (errno tells why).
int tcp_create();

// Connects `fd` (blocking) to `host` and `port`. The host is a dotted IPv4
// address or a name looked up with getaddrinfo (IPv4 only); the first
// address found is used. 0 on success, -1 on failure (errno set; a failed
// look-up sets EHOSTUNREACH).
int tcp_connect(int fd, const std::string& host, int port);

// Switches `fd` to non-blocking mode. 0 on success, -1 on failure.
int tcp_set_non_blocking(int fd);

// One send() of at most `size` bytes with MSG_NOSIGNAL, retried on EINTR.
// The count sent, or -1 (errno set).
ssize_t tcp_send(int fd, const void* data, std::size_t size);

// One recv() of at most `size` bytes, retried on EINTR. The count read, 0
// when the peer closed the connection, -1 on error (errno set; EAGAIN or
// EWOULDBLOCK when a non-blocking socket has nothing waiting).
ssize_t tcp_recv(int fd, void* buffer, std::size_t size);

// Sends small writes at once instead of gathering them (TCP_NODELAY).
// 0 on success, -1 on failure.
int tcp_set_no_delay(int fd);

// Closes `fd` (nothing for a negative value).
void tcp_close(int fd);

// True for the error of a non-blocking operation that would have to wait.
bool tcp_would_block(int error);

// Waits up to `timeout_ms` (negative: no limit) until `fd` can be read
// (data, a closed connection or a pending connection). 1 ready, 0 timed out,
// -1 error.
int tcp_wait_readable(int fd, int timeout_ms);

// A socket listening on 127.0.0.1 at `port` (0 picks a free port); the port
// actually bound is stored in `bound_port`. -1 on failure.
int tcp_listen_loopback(int port, int& bound_port);

// Accepts one connection, waiting up to `timeout_ms` (negative: no limit).
// The new socket (blocking), or -1 on time-out or error.
int tcp_accept(int listen_fd, int timeout_ms);

// Sleeps for `ms` milliseconds.
void sleep_ms(int ms);

// The socket operations the client's connection goes through. Tests install
// their own (for example one that sends a byte at a time) to reach paths a
// real connection seldom takes; the default calls the functions above.
class TcpStack {
public:
    virtual ~TcpStack() = default;
    virtual int create();
    virtual int connect(int fd, const std::string& host, int port);
    virtual int set_non_blocking(int fd);
    virtual ssize_t send(int fd, const void* data, std::size_t size);
    virtual ssize_t recv(int fd, void* buffer, std::size_t size);
    virtual void close(int fd);
    // The errno of the last failed operation of this stack.
    virtual int last_error();
    // The pause between two attempts of a waiting receive.
    virtual void sleep(int ms);
};

// The stack the program uses; tests may install their own (nullptr restores
// the real one). Not owned.
TcpStack& tcp_stack();
void set_tcp_stack(TcpStack* stack);

}  // namespace platform
