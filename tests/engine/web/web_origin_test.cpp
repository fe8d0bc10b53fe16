// Which redirects a transfer may follow: within the origin, or http to https on the same host.
#include "engine/web/web_origin.h"

#include <gtest/gtest.h>

namespace {

using engine::WebOrigin;

TEST(WebOriginTest, RedirectsStayOnTheOriginOrUpgradeToHttps) {
  struct Case {
    const char* from;
    const char* to;
    bool allowed;
  } cases[] = {
      {"http://a.test/x", "http://a.test/y?z=1", true},
      {"http://a.test/x", "http://A.TEST:80/y", true},
      {"https://a.test/x", "https://a.test:443/y", true},
      {"http://a.test:8080/x", "https://a.test/x", true},
      {"http://[::1]:81/x", "http://[::1]:81/y", true},
      {"http://a.test/x", "http://b.test/x", false},
      {"http://a.test/x", "http://a.test.evil.test/x", false},
      {"http://a.test/x", "http://a.test@b.test/x", false},
      {"http://a.test:8080/x", "http://a.test:8081/x", false},
      {"https://a.test/x", "http://a.test/x", false},  // no downgrade
      {"http://127.0.0.1:5/x", "http://localhost:5/x", false},
      {"http://a.test/x", "file:///etc/passwd", false},
      {"http://a.test/x", "/relative", false},
      {"http://a.test/x", "http://a.test:99999/x", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(WebOrigin::MayRedirect(c.from, c.to), c.allowed) << c.from << " -> " << c.to;
}

}  // namespace
