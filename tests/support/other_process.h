// Another user of the same files: a child process that opens what the test needs held (a file
// kept open against other writers, for instance) and keeps it until the object goes.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>

namespace testsupport {

class OtherProcess {
public:
    // hold runs in the child and answers whether it now holds what it was asked to; what it
    // holds must outlive it (the child ends without returning from the test).
    explicit OtherProcess(const std::function<bool()>& hold)
    {
        if (::pipe(go_) != 0 || ::pipe(ready_) != 0)
            return;
        std::fflush(nullptr);
        child_ = ::fork();
        if (child_ == 0) {
            char c = hold() ? 'y' : 'n';
            (void)!::write(ready_[1], &c, 1);
            (void)!::read(go_[0], &c, 1);
            ::_exit(0);
        }
        char c = 0;
        holding_ = child_ > 0 && ::read(ready_[0], &c, 1) == 1 && c == 'y';
    }
    // Tells the child to let go and end, and waits for it.
    ~OtherProcess()
    {
        if (child_ > 0) {
            const char c = 'x';
            (void)!::write(go_[1], &c, 1);
            int status = 0;
            ::waitpid(child_, &status, 0);
        }
        for (int fd : {go_[0], go_[1], ready_[0], ready_[1]})
            if (fd >= 0)
                ::close(fd);
    }
    OtherProcess(const OtherProcess&) = delete;
    OtherProcess& operator=(const OtherProcess&) = delete;

    bool Holding() const { return holding_; }

private:
    int go_[2] = {-1, -1};
    int ready_[2] = {-1, -1};
    pid_t child_ = -1;
    bool holding_ = false;
};

}  // namespace testsupport
