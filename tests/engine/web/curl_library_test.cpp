// libcurl is loaded by name at the first HTTP(S) request; a file that is not libcurl, or no
// file at all, is refused with the reason.
#include "engine/web/curl_library.h"

#include <gtest/gtest.h>

namespace {

using engine::CurlLibrary;

TEST(CurlLibraryTest, LoadsTheSystemLibraryAndRefusesWhatIsNotIt) {
  std::string error;
  const CurlLibrary* curl = CurlLibrary::Get(&error);
  ASSERT_NE(curl, nullptr) << error;
  EXPECT_STREQ(curl->easy_strerror(CURLE_OK), "No error");

  struct Case {
    const char* path;
    const char* error;
  };
  const Case cases[] = {
      {"/nonexistent/libcurl.so.4", "cannot load libcurl: /nonexistent/libcurl.so.4: "},
      {"libz.so.1", "libz.so.1 has no curl_global_init"},
  };
  for (const Case& c : cases) {
    error.clear();
    EXPECT_EQ(CurlLibrary::LoadFrom(c.path, &error), nullptr) << c.path;
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
  }
}

}  // namespace
