#pragma once
// LmLogType: the level of a kit log line (LmUtils::showLog).

namespace kit {

/// Info goes to the engine's normal log; Warn and Error to its error log.
enum class LmLogType { Info = 0, Warn = 1, Error = 2 };

}  // namespace kit
