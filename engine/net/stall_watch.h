#pragma once
// StallWatch: tells when a transfer has stalled, that is moved fewer than `bytes` bytes in
// `seconds` seconds. The window starts when the transfer does (waiting for the answer counts)
// and starts again each time `bytes` more bytes have come. The web back end checks it once a
// frame; libcurl keeps its own low-speed check on the desktop. Private to engine/net.
#include <cstddef>

namespace fl {

class StallWatch {
 public:
  /// A watch over a transfer that started at `startSeconds` (any steady clock, in seconds).
  StallWatch(long bytes, double seconds, double startSeconds);

  /// Notes that `received` bytes have come in all by `nowSeconds`; true when the transfer has
  /// stalled. Times and byte counts never go back.
  bool stalled(double nowSeconds, size_t received);

 private:
  size_t bytes_;
  double seconds_;
  double markSeconds_;
  size_t markBytes_ = 0;
};

}  // namespace fl
