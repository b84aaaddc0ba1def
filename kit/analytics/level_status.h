#pragma once
// LevelStatus: the texts of level events; on the wire they travel as 1 to 4.
#include <string>

namespace kit {

struct LevelStatus {
  static inline const std::string GameStart = "start";
  static inline const std::string GameWin = "complete";
  static inline const std::string GameFail = "fail";
  static inline const std::string GameSkip = "skip";
};

}  // namespace kit
