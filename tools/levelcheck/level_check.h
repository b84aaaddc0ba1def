#pragma once
// Layout checks of one draw-path level file: names, tags, the character and toilet groups, the
// design number and the nodes it needs, doors and switches, enemy areas and the hint lines.
#include <string>
#include <vector>

namespace flushline::levelcheck {

/// Problems found in the level text `json` of the file "Level<fileNumber>.json", one line each
/// (empty when the level follows every convention). Malformed JSON is one problem, never a crash.
/// Positions are compared in level units: the level object is assumed to sit at the world origin.
std::vector<std::string> CheckLevel(const std::string& json, int fileNumber);

}  // namespace flushline::levelcheck
