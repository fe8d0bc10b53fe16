// settings.json: accepted with every required key a non-empty text, or refused with the
// settings error that names the file.
#include "app/app_settings.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    vuz::AppSettings s = vuz::AppSettings::Parse(fuzz::Text(data, size), "settings.json");
    for (const std::string& key : vuz::AppSettings::RequiredKeys()) {
      FUZZ_CHECK(s.Has(key));
      FUZZ_CHECK(!s.Get(key).empty());
    }
  } catch (const vuz::AppSettingsError&) {
  }
  return 0;
}
