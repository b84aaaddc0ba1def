// Which redirects a request follows, on either back end's address parser (libcurl's on the
// desktop, JavaScript's URL in the web build).
#include "engine/net/redirect_policy.h"

#include <gtest/gtest.h>

namespace fl {
namespace {

struct RedirectCase {
  const char* from;
  const char* to;
  bool crossOrigin;
  // Expected reason for the refusal; empty when the redirect may be followed.
  const char* refusal;
};

class RedirectPolicy : public ::testing::TestWithParam<RedirectCase> {};

TEST_P(RedirectPolicy, RefusesDowngradesAndOtherOrigins) {
  const RedirectCase& c = GetParam();
  EXPECT_EQ(redirectRefusal(c.from, c.to, c.crossOrigin), c.refusal) << c.from << " -> " << c.to;
}

// An origin is scheme, host and port. Host case does not matter and 443 is the https default, so
// "A.EXAMPLE:443" is the same origin, while port 8080 is not. Going from http to https changes the
// scheme and so needs crossOrigin. The step down to http is refused even with crossOrigin set, and
// without it that reason is given rather than "another origin".
INSTANTIATE_TEST_SUITE_P(
    Cases, RedirectPolicy,
    ::testing::Values(
        RedirectCase{"https://a.example/x", "https://a.example/y", false, ""},
        RedirectCase{"https://a.example/x", "https://A.EXAMPLE:443/y", false, ""},
        RedirectCase{"http://a.example/x", "http://a.example:8080/y", false, "another origin"},
        RedirectCase{"https://a.example/x", "https://b.example/y", false, "another origin"},
        RedirectCase{"https://a.example/x", "https://b.example/y", true, ""},
        RedirectCase{"http://a.example/x", "https://a.example/y", false, "another origin"},
        RedirectCase{"https://a.example/x", "http://a.example/y", false, "from https to http"},
        RedirectCase{"https://a.example/x", "http://b.example/y", true, "from https to http"},
        RedirectCase{"https://a.example/x", "ftp://a.example/y", true, "not http or https"},
        RedirectCase{"https://a.example/x", "::nonsense", true, "not a usable address"}));

}  // namespace
}  // namespace fl
