#include "platform/input/posix/MirrorPageGlib.h"

#include <glib.h>

#include <vector>

#include "platform/time/Clock.h"

namespace {

// More sources ready than this in one go are left for the next call, so that a flood of
// requests cannot hold the frame.
constexpr int kMostDispatchesAtOnce = 64;

// One round of the context: prepare, poll for at most `timeout_ms` (0: not at all), dispatch.
void Iterate(GMainContext* context, int timeout_ms) {
  static std::vector<GPollFD> fds(8);
  gint priority = 0;
  g_main_context_prepare(context, &priority);
  gint timeout = -1;
  gint n = 0;
  for (;;) {
    n = g_main_context_query(context, priority, &timeout, fds.data(),
                             static_cast<gint>(fds.size()));
    if (n <= static_cast<gint>(fds.size())) break;
    fds.resize(static_cast<size_t>(n));
  }
  if (timeout < 0 || timeout > timeout_ms) timeout = timeout_ms;
  if (n > 0 || timeout > 0) g_main_context_get_poll_func(context)(fds.data(), n, timeout);
  if (g_main_context_check(context, priority, fds.data(), n)) g_main_context_dispatch(context);
}

}  // namespace

void ServeMainContextNow() {
  GMainContext* context = g_main_context_default();
  if (!g_main_context_acquire(context)) return;
  for (int k = 0; k < kMostDispatchesAtOnce && g_main_context_pending(context); ++k) {
    g_main_context_iteration(context, FALSE);
  }
  g_main_context_release(context);
}

void WaitServingMainContext(int ms) {
  GMainContext* context = g_main_context_default();
  if (!g_main_context_acquire(context)) {  // another thread serves it: just sleep
    g_usleep(static_cast<gulong>(ms) * 1000);
    return;
  }
  const uint32_t start = MilliSecs();
  for (;;) {
    const int left = ms - static_cast<int>(MilliSecs() - start);
    if (left <= 0) break;
    Iterate(context, left);
  }
  g_main_context_release(context);
}
