#pragma once
// Internal: strict reads of physics fields from scene data. A present but malformed field logs
// an error line naming the component, its node and the key, and leaves the value unchanged.
#include <string_view>
#include <vector>

#include "engine/core/fields.h"
#include "engine/core/math.h"

namespace fl {

class Component;

namespace fields {
/// Logs "<Type> on node "<name>": <what>".
void error(const Component& who, std::string_view what);
/// True when absent or read; false (with an error) when malformed or out of range.
bool readFloat(const Fields& f, std::string_view key, const Component& who, float& out,
               float min = -1e30f);
bool readBool(const Fields& f, std::string_view key, const Component& who, bool& out);
/// [x, y] (a third number is ignored).
bool readVec2(const Fields& f, std::string_view key, const Component& who, Vec2& out);
/// [[x, y], ...]; every entry must be a pair of numbers.
bool readPoints(const Fields& f, std::string_view key, const Component& who,
                std::vector<Vec2>& out);
}  // namespace fields

}  // namespace fl
