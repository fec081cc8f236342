// The one place where long work looks up from its loop. The work calls the
// check on every output write, every input refill, every so many sort steps
// and screen changes; the host gives it what to do there (act on a stop
// request, draw the terminal when the screen changed and a frame has
// passed). Until it is given an action it does nothing.
#pragma once

#include <functional>

namespace platform {

class WorkCheck {
 public:
  void set_action(std::function<void()> action) { action_ = std::move(action); }
  void operator()() const {
    if (action_) action_();
  }

 private:
  std::function<void()> action_;
};

}  // namespace platform
