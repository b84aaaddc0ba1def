#pragma once
// A small JSON reader for the synthesiser's recipes: no dependencies, keeps object keys in
// document order, reports the first error with its line and column.
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace synth::json {

enum class Kind { Null, Bool, Number, String, Array, Object };

/// One parsed JSON value. Objects keep their members in document order; keys are unique.
struct Value {
  Kind kind = Kind::Null;
  bool boolean = false;
  double number = 0.0;
  std::string text;                                    ///< String value (UTF-8).
  std::vector<Value> items;                            ///< Array elements.
  std::vector<std::pair<std::string, Value>> members;  ///< Object members, in order.
  int line = 1;                                        ///< Where the value starts (1-based).
  int column = 1;

  /// The member named `key`, or nullptr when absent or when this is not an object.
  const Value* find(std::string_view key) const;
};

/// Result of a parse: `ok` false means `error` holds "line L, column C: what went wrong".
struct ParseResult {
  bool ok = false;
  Value value;
  std::string error;
};

/// Parses one JSON document (RFC 8259; duplicate keys and nesting deeper than 64 are rejected,
/// as are NaN/Infinity and anything after the document but white space).
ParseResult parse(std::string_view text);

/// The kind's name as used in error messages ("number", "object", ...).
const char* kindName(Kind kind);

}  // namespace synth::json
