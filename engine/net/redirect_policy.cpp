/*
 * Parses both addresses and returns the first refusal that applies, so the order of the checks
 * picks the message.
 */
#include "engine/net/redirect_policy.h"

#include "engine/net/url_origin.h"

namespace fl {

std::string redirectRefusal(const std::string& from, const std::string& to, bool crossOrigin) {
  UrlOrigin a = urlOrigin(from), b = urlOrigin(to);
  if (!b.valid) return "not a usable address";
  if (b.scheme != "http" && b.scheme != "https") return "not http or https";
  // Holds even with crossOrigin set; http to https passes here but counts as another origin below.
  if (a.scheme == "https" && b.scheme != "https") return "from https to http";
  if (!crossOrigin && (a.scheme != b.scheme || a.host != b.host || a.port != b.port))
    return "another origin";
  return {};
}

}  // namespace fl
