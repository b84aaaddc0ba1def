#pragma once
// Pixels made on a worker thread for the window's texture caches (a picture resized to its drawn
// size): whether a making has finished, whether pixels are wholly opaque, and the makings whose
// result is no longer wanted, kept until they finish (the future of std::async waits for its
// thread when it goes). Private to the render module.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <future>
#include <vector>

namespace fl::detail {

using PixelJob = std::future<std::vector<uint8_t>>;

inline bool finished(const PixelJob& job) {
  return job.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

/// Every alpha of RGBA pixels is 255.
inline bool allOpaque(const std::vector<uint8_t>& rgba) {
  uint8_t all = 255;
  for (size_t i = 3; i < rgba.size(); i += 4) all &= rgba[i];
  return all == 255;
}

/// Makings nobody waits for any more; `sweep` lets go of the finished ones.
class AbandonedJobs {
 public:
  void add(PixelJob&& job) {
    if (job.valid()) jobs_.push_back(std::move(job));
  }
  void sweep() {
    jobs_.erase(std::remove_if(jobs_.begin(), jobs_.end(), [](auto& j) { return finished(j); }),
                jobs_.end());
  }

 private:
  std::vector<PixelJob> jobs_;
};

}  // namespace fl::detail
