#include "platform/process.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <linux/close_range.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace platform {

std::string program_folder() {
    char buf[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return "";
    std::string path(buf, static_cast<std::size_t>(n));
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return "";
    return path.substr(0, slash + 1);
}

namespace {

// In the child: mark every descriptor above stderr close-on-exec (the error
// pipe included, which is how the parent learns that exec succeeded).
void close_inherited_descriptors() {
#ifdef SYS_close_range
    if (syscall(SYS_close_range, 3u, ~0u, CLOSE_RANGE_CLOEXEC) == 0) return;
#endif
    long max_fd = sysconf(_SC_OPEN_MAX);
    if (max_fd < 0 || max_fd > 65536) max_fd = 65536;
    for (int fd = 3; fd < max_fd; ++fd) {
        int flags = fcntl(fd, F_GETFD);
        if (flags >= 0) fcntl(fd, F_SETFD, flags | FD_CLOEXEC);
    }
}

[[noreturn]] void exec_child(const std::string& path, char* const* argv, int error_fd) {
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    signal(SIGPIPE, SIG_DFL);
    close_inherited_descriptors();
    execv(path.c_str(), argv);
    int err = errno;
    ssize_t ignored = write(error_fd, &err, sizeof err);
    (void)ignored;
    _exit(127);
}

bool read_exec_error(int fd) {
    int err = 0;
    ssize_t n;
    do {
        n = read(fd, &err, sizeof err);
    } while (n < 0 && errno == EINTR);
    return n > 0;  // the child wrote errno: exec failed
}

pid_t wait_for(pid_t pid, int* status) {
    pid_t r;
    do {
        r = waitpid(pid, status, 0);
    } while (r < 0 && errno == EINTR);
    return r;
}

}  // namespace

int start_program_in(const std::string& folder, const std::string& name,
                     const std::vector<std::string>& args, bool detached) {
    if (folder.empty() || name.empty() || name == "." || name == ".." ||
        name.find('/') != std::string::npos)
        return -1;
    std::string path = folder;
    if (path.back() != '/') path += '/';
    path += name;

    // argv is built before fork: the child only calls async-signal-safe functions.
    std::vector<std::string> words;
    words.reserve(args.size() + 1);
    words.push_back(path);
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(&w[0]);
    argv.push_back(nullptr);

    int pipe_fd[2];
    if (pipe2(pipe_fd, O_CLOEXEC) != 0) return -1;

    pid_t pid = fork();
    if (pid < 0) {
        close(pipe_fd[0]);
        close(pipe_fd[1]);
        return -1;
    }
    if (pid == 0) {
        close(pipe_fd[0]);
        if (detached) {
            // A second fork: the grandchild is adopted by init, so it never
            // becomes a zombie of ours, and gets a session of its own.
            setsid();
            pid_t grandchild = fork();
            if (grandchild < 0) _exit(127);
            if (grandchild > 0) _exit(0);
        }
        exec_child(path, argv.data(), pipe_fd[1]);
    }
    close(pipe_fd[1]);
    int status = 0;
    if (detached) {
        wait_for(pid, &status);  // the intermediate child exits at once
        bool failed = read_exec_error(pipe_fd[0]) || !WIFEXITED(status) || WEXITSTATUS(status) != 0;
        close(pipe_fd[0]);
        return failed ? -1 : 0;
    }
    bool failed = read_exec_error(pipe_fd[0]);
    close(pipe_fd[0]);
    if (wait_for(pid, &status) < 0 || failed) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int start_program(const std::string& name, const std::vector<std::string>& args, bool detached) {
    std::string folder = program_folder();
    if (folder.empty()) return -1;
    return start_program_in(folder, name, args, detached);
}

}  // namespace platform
