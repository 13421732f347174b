#pragma once

#include <chrono>
#include <functional>

namespace kalvero {

// An engine closes a database file a moment after it is done with it (its
// last attachment left, a shutdown or a service ended); an open of the file
// in that moment is refused as "already opened" by another engine instance,
// before anything of it has been touched. Runs step, and again after each
// pause while that is why it failed; a file that another engine really holds
// (a local program beside a server) is still refused after the last attempt.
// A step that reads a stream makes it anew each time.
void whenFileReleased(const std::function<void()> &step, int attempts, std::chrono::milliseconds pause);

}  // namespace kalvero
