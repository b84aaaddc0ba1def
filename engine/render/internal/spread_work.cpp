/*
 * Threads draw indices from one shared atomic counter, so whoever finishes a short job early
 * simply takes the next.
 */
#include "engine/render/internal/spread_work.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace fl::detail {

void spreadWork(size_t count, const std::function<void(size_t)>& job) {
  if (count == 0) return;
  std::atomic<size_t> next{0};
  auto worker = [&] {
    for (size_t i = next++; i < count; i = next++) job(i);
  };
#ifdef __EMSCRIPTEN__
  size_t threads = 1;  // a web page's game runs on its one thread
#else
  // hardware_concurrency() may return 0 when unknown.
  size_t threads = std::min<size_t>(std::max(1u, std::thread::hardware_concurrency()), 8);
#endif
  threads = std::min(threads, count);
  std::vector<std::thread> pool;
  for (size_t t = 1; t < threads; ++t) pool.emplace_back(worker);
  worker();
  // The workers refer to `next` and `job` by reference, so all must end before this returns.
  for (auto& t : pool) t.join();
}

}  // namespace fl::detail
