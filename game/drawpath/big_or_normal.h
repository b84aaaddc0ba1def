#pragma once
// BigOrNormal: which box-collider preset a draw-path character wears.
#include <cstdint>

namespace flushline {

/// Big: the large touch box used while paths are drawn; Normal: the tiny box used while the
/// character walks; Null: no box at all.
enum class BigOrNormal : int32_t { Big = 0, Normal = 1, Null = 2 };

}  // namespace flushline
