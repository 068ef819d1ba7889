/*
 * A worker thread waits on done_cv_ for up to `limit`; the destructor sets done_ under the mutex,
 * wakes the thread and joins it, so a timely destruction never exits the process.
 */
#include "tests/support/Watchdog.h"

#include <cstdio>
#include <cstdlib>

Watchdog::Watchdog(std::string message, std::chrono::seconds limit)
    : thread_([this, message = std::move(message), limit] {
        std::unique_lock<std::mutex> lock(mutex_);
        if (!done_cv_.wait_for(lock, limit, [this] { return done_; })) {
          std::fputs((message + "\n").c_str(), stderr);
          std::_Exit(1);
        }
      }) {}

Watchdog::~Watchdog() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    done_ = true;
  }
  done_cv_.notify_one();
  thread_.join();
}
