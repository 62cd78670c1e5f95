// Steps of a user, run one after the other from a windowless timer, each once the loop is idle
// again: a step sees a modal dialog or a menu as the user would, injects the user's next
// clicks and keys, and checks what they did. Steps lie further apart than a double click, so
// that clicks of two steps stay two clicks.
#pragma once

#include <deque>
#include <functional>

#include "platform/user/user.h"

namespace testsupport {

class UserScript {
public:
    using Step = std::function<void()>;

    UserScript& Then(Step step)
    {
        steps_.push_back(std::move(step));
        return *this;
    }
    void Start()
    {
        current_ = this;
        timer_ = win::SetTimer(0, 0, 1000, &UserScript::Tick);
    }
    void Stop()
    {
        if (timer_)
            win::KillTimer(0, timer_);
        timer_ = 0;
        if (current_ == this)
            current_ = nullptr;
    }
    ~UserScript() { Stop(); }
    bool Finished() const { return steps_.empty(); }
    std::size_t Left() const { return steps_.size(); }

private:
    static void Tick(win::HWND, win::UINT, win::UINT, win::DWORD)
    {
        UserScript* script = current_;
        if (!script)
            return;
        if (script->steps_.empty()) {
            script->Stop();
            return;
        }
        Step step = std::move(script->steps_.front());
        script->steps_.pop_front();
        step();
    }

    static inline UserScript* current_ = nullptr;
    std::deque<Step> steps_;
    win::UINT timer_ = 0;
};

}  // namespace testsupport
