#pragma once
// URL encoding of text and of HTML form fields (application/x-www-form-urlencoded).
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace fl {

/// Ordered (name, value) pairs of a form; names and values are UTF-8 text.
using FormFields = std::vector<std::pair<std::string, std::string>>;

/// Percent-encodes every byte except A-Z a-z 0-9 - . _ ~ ("%E4%B8%AD" for a UTF-8 "中").
/// With `spaceAsPlus` a space becomes "+", as forms send it; otherwise "%20".
std::string urlEncode(std::string_view text, bool spaceAsPlus = false);

/// "name=value&name=value" in the given order, names and values encoded as form text.
std::string formEncode(const FormFields& fields);

}  // namespace fl
