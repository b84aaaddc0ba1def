#pragma once
// Reading JSON that came from outside the program (files, hosts, servers, players' scripts).
//
// Two traps of a plain parse are closed here. Copying, comparing or printing a value recurses
// once per level, so text nested thousands deep overflows the stack later: nesting beyond the
// limit is refused while parsing. And an insertion-ordered object looks up every key it
// inserts, so an object of n keys takes n^2 steps: keys are appended with a hashed look-up.
// The JSON type is the caller's (json or ordered_json), so this header does not pull in the
// JSON library.
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace fl {

/// Arrays and objects nested deeper than this are refused in JSON read from outside.
inline constexpr int kJsonDepthLimit = 64;

namespace json_text_detail {

// Builds the value from nlohmann's SAX events. Open containers are reached by pointer: a
// parent container only grows after its open child has closed, so the pointers stay valid.
template <class Json>
class Builder {
 public:
  using Int = typename Json::number_integer_t;
  using Unsigned = typename Json::number_unsigned_t;
  using Float = typename Json::number_float_t;
  using String = typename Json::string_t;
  using Binary = typename Json::binary_t;

  Json root;
  bool tooDeep = false;

  bool null() { return add(Json(nullptr)); }
  bool boolean(bool v) { return add(Json(v)); }
  bool number_integer(Int v) { return add(Json(v)); }
  bool number_unsigned(Unsigned v) { return add(Json(v)); }
  bool number_float(Float v, const String&) { return add(Json(v)); }
  bool string(String& v) { return add(Json(std::move(v))); }
  bool binary(Binary& v) { return add(Json::binary(v)); }
  bool start_object(std::size_t) { return open(Json::object()); }
  bool start_array(std::size_t) { return open(Json::array()); }
  bool key(String& k) {
    key_ = std::move(k);
    return true;
  }
  bool end_object() { return close(); }
  bool end_array() { return close(); }
  template <class Exception>
  bool parse_error(std::size_t, const std::string&, const Exception&) {
    return false;
  }

 private:
  struct Open {
    Json* value;
    std::unordered_map<String, std::size_t> keys;  // objects: key -> member position
  };

  Json* add(Json&& v) {
    if (open_.empty()) {
      root = std::move(v);
      return &root;
    }
    Open& top = open_.back();
    if (top.value->is_array()) {
      auto& items = top.value->template get_ref<typename Json::array_t&>();
      items.push_back(std::move(v));
      return &items.back();
    }
    auto& members = top.value->template get_ref<typename Json::object_t&>();
    if constexpr (requires { typename Json::object_t::Container; }) {
      // Insertion order: a repeated key keeps its first place and takes the last value.
      auto [at, fresh] = top.keys.try_emplace(key_, members.size());
      auto& list = static_cast<typename Json::object_t::Container&>(members);
      if (!fresh) return &(list[at->second].second = std::move(v));
      list.emplace_back(std::move(key_), std::move(v));
      return &list.back().second;
    } else {
      return &(members[std::move(key_)] = std::move(v));
    }
  }
  bool open(Json&& v) {
    if (static_cast<int>(open_.size()) >= kJsonDepthLimit) {
      tooDeep = true;
      return false;
    }
    Json* at = add(std::move(v));
    open_.push_back({at, {}});
    return true;
  }
  bool close() {
    open_.pop_back();
    return true;
  }

  std::vector<Open> open_;
  String key_;
};

}  // namespace json_text_detail

/// Parses outside JSON text as `Json`. Text that is not JSON or nests arrays and objects deeper
/// than the limit gives a discarded value (`is_discarded()`), and `problem` (when given) says
/// which: "not valid JSON" or "nested deeper than 64 levels".
template <class Json>
Json parseJson(std::string_view text, std::string* problem = nullptr) {
  json_text_detail::Builder<Json> builder;
  if (Json::sax_parse(text.begin(), text.end(), &builder)) return std::move(builder.root);
  if (problem)
    *problem = builder.tooDeep ? "nested deeper than " + std::to_string(kJsonDepthLimit) + " levels"
                               : std::string("not valid JSON");
  return Json(Json::value_t::discarded);
}

}  // namespace fl
