/*
 * Measures the time since a mark that moves whenever a full quota of bytes has arrived.
 */
#include "engine/net/stall_watch.h"

#include <algorithm>

namespace fl {

// The quota is at least 1, since 0 would renew the mark on every check.
StallWatch::StallWatch(long bytes, double seconds, double startSeconds)
    : bytes_(static_cast<size_t>(std::max(1L, bytes))),
      seconds_(seconds),
      markSeconds_(startSeconds) {}

bool StallWatch::stalled(double nowSeconds, size_t received) {
  if (received >= markBytes_ + bytes_) {
    markBytes_ = received;
    markSeconds_ = nowSeconds;
  }
  return nowSeconds - markSeconds_ >= seconds_;
}

}  // namespace fl
