/*
 * Runs a step and repeats it after a pause while the engine refuses the file as already opened.
 * Any other failure, or the last attempt's, is rethrown.
 */
#include "FileRelease.h"

#include "FirebirdError.h"

#include <thread>

namespace kalvero {

void whenFileReleased(const std::function<void()> &step, int attempts, std::chrono::milliseconds pause) {
    for (int attempt = 1;; ++attempt) {
        try {
            step();
            return;
        } catch (const DatabaseError &error) {
            // An attempts value of 1 or less means the first failure is rethrown at once.
            if (attempt >= attempts || !error.hasCode(FbCode::AlreadyOpened))
                throw;
        }
        std::this_thread::sleep_for(pause);
    }
}

}  // namespace kalvero
