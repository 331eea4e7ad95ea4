#pragma once
// The real local server program for a test, started with a free port (its
// first line says which) and the data folder the test gives it.
#include <csignal>
#include <cstdio>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

class ServerProcess {
public:
    explicit ServerProcess(const std::string& folder) {
        int out[2];
        if (pipe(out) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            dup2(out[1], 1);
            close(out[0]);
            close(out[1]);
            const std::string config = folder + "/no-client.cfg";
            execl(TESKSV_PROGRAM, TESKSV_PROGRAM, "local", "-folder", folder.c_str(), "-port", "0",
                  "-config", config.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        close(out[1]);
        std::string line;
        pollfd p{out[0], POLLIN, 0};
        char c;
        while (line.size() < 200 && poll(&p, 1, 10000) == 1 && read(out[0], &c, 1) == 1 && c != '\n')
            line += c;
        close(out[0]);
        std::sscanf(line.c_str(), "tesksv: listening on 127.0.0.1:%d", &port_);
    }
    ~ServerProcess() {
        if (pid_ > 0 && !exited_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    int port() const { return port_; }
    // The exit status once the program ends (waiting up to 10 s), or -1.
    int wait_exit() {
        for (int i = 0; i < 1000 && pid_ > 0; ++i) {
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                exited_ = true;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            usleep(10000);
        }
        return -1;
    }

private:
    pid_t pid_ = -1;
    int port_ = 0;
    bool exited_ = false;
};

