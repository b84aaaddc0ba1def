/*
 * Turns JSON text into a tree of Value in one forward pass, by recursive descent. parse() makes a
 * Reader for each call; run() reads a single value and then insists that nothing but white space
 * follows. readValue() picks a reader by the first character, and the object and array readers
 * call it back for what they hold. They share one cursor, moved by advance(), which also keeps the
 * line and column; the first failure is recorded and passes up as a false return.
 */
#include "tools/synth/json.h"

#include <cmath>
#include <cstdlib>
#include <string>

namespace synth::json {

const Value* Value::find(std::string_view key) const {
  if (kind != Kind::Object) return nullptr;
  for (const auto& [name, value] : members) {
    if (name == key) return &value;
  }
  return nullptr;
}

const char* kindName(Kind kind) {
  switch (kind) {
    case Kind::Null:
      return "null";
    case Kind::Bool:
      return "boolean";
    case Kind::Number:
      return "number";
    case Kind::String:
      return "string";
    case Kind::Array:
      return "array";
    case Kind::Object:
      return "object";
  }
  return "value";
}

namespace {

constexpr int kMaxDepth = 64;

// Holds a view, not a copy, so the text must outlive the Reader; the cursor is not rewound, so one
// Reader serves one run().
class Reader {
 public:
  explicit Reader(std::string_view text) : text_(text) {}

  // On failure result.value may hold the part read so far, so ok has to be tested before the value
  // is used.
  ParseResult run() {
    ParseResult result;
    skipSpace();
    if (!readValue(result.value, 0)) {
      result.error = error_;
      return result;
    }
    skipSpace();
    if (pos_ != text_.size()) {
      fail("unexpected text after the end of the document");
      result.error = error_;
      return result;
    }
    result.ok = true;
    return result;
  }

 private:
  // Keeps the first message, with the cursor's present position, and returns false so that a
  // reader can fail and return in one statement.
  bool fail(const std::string& what) {
    if (error_.empty()) {
      error_ =
          "line " + std::to_string(line_) + ", column " + std::to_string(column_) + ": " + what;
    }
    return false;
  }

  bool atEnd() const { return pos_ >= text_.size(); }
  // The end reads as '\0', which none of the callers' tests accept, so truncated text falls into
  // the ordinary error branches.
  char peek() const { return atEnd() ? '\0' : text_[pos_]; }

  // Steps one byte, so a two-byte UTF-8 character adds 2 to the column. Moving pos_ anywhere else
  // would put error positions out of step.
  void advance() {
    if (atEnd()) return;
    if (text_[pos_] == '\n') {
      ++line_;
      column_ = 1;
    } else {
      ++column_;
    }
    ++pos_;
  }

  void skipSpace() {
    while (!atEnd()) {
      char c = text_[pos_];
      if (c != ' ' && c != '\t' && c != '\n' && c != '\r') break;
      advance();
    }
  }

  bool expectWord(std::string_view word) {
    // substr clips at the end, so a cut-off "tru" compares unequal. Nothing is consumed before the
    // match, which leaves the error at the word's start; in "truex" the x is left for the caller
    // to refuse.
    if (text_.substr(pos_, word.size()) != word)
      return fail("unknown word (expected a JSON value)");
    for (size_t i = 0; i < word.size(); ++i) advance();
    return true;
  }

  bool readValue(Value& out, int depth) {
    // The document's value has depth 0 and each container adds one, which bounds the recursion and
    // so the stack used.
    if (depth > kMaxDepth) return fail("nesting deeper than 64 levels");
    out.line = line_;
    out.column = column_;
    if (atEnd()) return fail("unexpected end of the document (expected a value)");
    char c = peek();
    switch (c) {
      case '{':
        return readObject(out, depth);
      case '[':
        return readArray(out, depth);
      case '"':
        out.kind = Kind::String;
        return readString(out.text);
      case 't':
        out.kind = Kind::Bool;
        out.boolean = true;
        return expectWord("true");
      case 'f':
        out.kind = Kind::Bool;
        out.boolean = false;
        return expectWord("false");
      case 'n':
        out.kind = Kind::Null;
        return expectWord("null");
      default:
        if (c == '-' || (c >= '0' && c <= '9')) return readNumber(out);
        return fail(std::string("unexpected character '") + c + "' (expected a value)");
    }
  }

  bool readObject(Value& out, int depth) {
    out.kind = Kind::Object;
    advance();  // {
    skipSpace();
    if (peek() == '}') {
      advance();
      return true;
    }
    while (true) {
      // Also reached after a comma, where a name must follow, so {"a":1,} fails here.
      skipSpace();
      if (peek() != '"') return fail("expected a member name in double quotes");
      std::string key;
      if (!readString(key)) return false;
      // find() works on the unfinished object because kind was set to Object above; with another
      // kind it would return nullptr and let repeats through.
      if (out.find(key) != nullptr) return fail("duplicate member \"" + key + "\"");
      skipSpace();
      if (peek() != ':') return fail("expected ':' after the member name");
      advance();
      skipSpace();
      Value value;
      if (!readValue(value, depth + 1)) return false;
      out.members.emplace_back(std::move(key), std::move(value));
      skipSpace();
      if (peek() == ',') {
        advance();
        continue;
      }
      if (peek() == '}') {
        advance();
        return true;
      }
      return fail("expected ',' or '}' in an object");
    }
  }

  bool readArray(Value& out, int depth) {
    out.kind = Kind::Array;
    advance();  // [
    skipSpace();
    if (peek() == ']') {
      advance();
      return true;
    }
    while (true) {
      skipSpace();
      Value value;
      // After a comma a ']' reaches readValue(), which has no case for it, so [1,] is refused.
      if (!readValue(value, depth + 1)) return false;
      out.items.push_back(std::move(value));
      skipSpace();
      if (peek() == ',') {
        advance();
        continue;
      }
      if (peek() == ']') {
        advance();
        return true;
      }
      return fail("expected ',' or ']' in an array");
    }
  }

  // The lead byte's high bits tell the length and each following byte carries six bits: U+00E9
  // becomes C3 A9.
  static void appendUtf8(std::string& s, unsigned code) {
    if (code < 0x80) {
      s += static_cast<char>(code);
    } else if (code < 0x800) {
      s += static_cast<char>(0xC0 | (code >> 6));
      s += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
      s += static_cast<char>(0xE0 | (code >> 12));
      s += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      s += static_cast<char>(0x80 | (code & 0x3F));
    } else {
      s += static_cast<char>(0xF0 | (code >> 18));
      s += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
      s += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      s += static_cast<char>(0x80 | (code & 0x3F));
    }
  }

  bool readHex4(unsigned& code) {
    code = 0;
    for (int i = 0; i < 4; ++i) {
      char c = peek();
      unsigned digit;
      if (c >= '0' && c <= '9') {
        digit = static_cast<unsigned>(c - '0');
      } else if (c >= 'a' && c <= 'f') {
        digit = static_cast<unsigned>(c - 'a' + 10);
      } else if (c >= 'A' && c <= 'F') {
        digit = static_cast<unsigned>(c - 'A' + 10);
      } else {
        return fail("bad \\u escape (expected four hex digits)");
      }
      code = code * 16 + digit;
      advance();
    }
    return true;
  }

  bool readString(std::string& out) {
    advance();  // opening quote
    while (true) {
      if (atEnd()) return fail("unterminated string");
      char c = peek();
      if (c == '"') {
        advance();
        return true;
      }
      // The cast matters where char is signed: UTF-8 bytes of 0x80 and up would be negative and
      // count as control characters.
      if (static_cast<unsigned char>(c) < 0x20) return fail("control character inside a string");
      if (c != '\\') {
        out += c;
        advance();
        continue;
      }
      advance();  // backslash
      char e = peek();
      switch (e) {
        case '"':
          out += '"';
          break;
        case '\\':
          out += '\\';
          break;
        case '/':
          out += '/';
          break;
        case 'b':
          out += '\b';
          break;
        case 'f':
          out += '\f';
          break;
        case 'n':
          out += '\n';
          break;
        case 'r':
          out += '\r';
          break;
        case 't':
          out += '\t';
          break;
        case 'u': {
          advance();
          unsigned code;
          if (!readHex4(code)) return false;
          // Code points above U+FFFF are written as a high and a low escape, ten bits from each:
          // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. A half without its partner has no
          // UTF-8 form and fails.
          if (code >= 0xD800 && code <= 0xDBFF) {
            if (peek() != '\\') return fail("lone surrogate in \\u escape");
            advance();
            if (peek() != 'u') return fail("lone surrogate in \\u escape");
            advance();
            unsigned low;
            if (!readHex4(low)) return false;
            if (low < 0xDC00 || low > 0xDFFF) return fail("lone surrogate in \\u escape");
            code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
          } else if (code >= 0xDC00 && code <= 0xDFFF) {
            return fail("lone surrogate in \\u escape");
          }
          appendUtf8(out, code);
          // readHex4() has already passed the last digit; the advance() after the switch would
          // swallow the next character.
          continue;
        }
        default:
          return fail("unknown escape in a string");
      }
      advance();
    }
  }

  // Checks the JSON grammar by hand and leaves the conversion to strtod, which alone would also
  // take hex, "inf" and "nan".
  bool readNumber(Value& out) {
    size_t start = pos_;
    auto digits = [&] {
      size_t n = 0;
      while (peek() >= '0' && peek() <= '9') {
        advance();
        ++n;
      }
      return n;
    };
    if (peek() == '-') advance();
    if (peek() == '0') {
      advance();
      if (peek() >= '0' && peek() <= '9') return fail("leading zeros are not allowed in numbers");
    } else if (digits() == 0) {
      // digits() consumes the integer part as it counts, so a lone '-' ends here.
      return fail("bad number");
    }
    if (peek() == '.') {
      advance();
      if (digits() == 0) return fail("bad number (digits expected after '.')");
    }
    if (peek() == 'e' || peek() == 'E') {
      advance();
      if (peek() == '+' || peek() == '-') advance();
      if (digits() == 0) return fail("bad number (digits expected in the exponent)");
    }
    // strtod needs a terminated string, which a view does not promise.
    std::string literal(text_.substr(start, pos_ - start));
    out.kind = Kind::Number;
    out.number = std::strtod(literal.c_str(), nullptr);
    // An overflow such as 1e999 comes back as infinity.
    if (!std::isfinite(out.number)) return fail("number out of range");
    return true;
  }

  std::string_view text_;
  size_t pos_ = 0;
  int line_ = 1;
  int column_ = 1;
  std::string error_;
};

}  // namespace

ParseResult parse(std::string_view text) {
  return Reader(text).run();
}

}  // namespace synth::json
