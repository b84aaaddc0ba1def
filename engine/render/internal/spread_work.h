#pragma once
// Work spread over a few threads; private to the render module (decoding and halving pictures).
#include <cstddef>
#include <functional>

namespace fl::detail {

/// Calls `job(i)` for every i below `count`, on the calling thread and up to seven more (one
/// in the browser build, which has no threads), and returns when all are done. Each i is
/// handed out once; jobs must not share what they write.
void spreadWork(size_t count, const std::function<void(size_t)>& job);

}  // namespace fl::detail
