// The version service's answer: read, or refused with the one error the routine handles.
#include "delivery/version_check.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    vuz::VersionAnswer a = vuz::VersionCheck::ParseAnswer(std::string(fuzz::Text(data, size)));
    if (a.updateUrl) (void)vuz::VersionCheck::CleanUrl(*a.updateUrl);
  } catch (const vuz::VersionCheckError&) {
  }
  return 0;
}
