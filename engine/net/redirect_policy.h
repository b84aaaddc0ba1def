#pragma once
// Which redirects a web request follows: never from https to http, and to another origin
// (scheme, host and port) only when the request allows it.
#include <string>

namespace fl {

/// Why a redirect from `from` to `to` is refused; empty when it may be followed.
std::string redirectRefusal(const std::string& from, const std::string& to, bool crossOrigin);

}  // namespace fl
