// The quick JSON reader of start-up files against nlohmann's parser: whatever it reads must be
// nlohmann's document exactly, value types included; whatever nlohmann refuses it must leave.
#include "engine/core/plain_json_reader.h"
#include "fuzz_support.h"

namespace {

bool Same(const nlohmann::json& a, const nlohmann::json& b) {
  if (a.type() != b.type() || a.size() != b.size()) return false;
  if (a.is_object()) {
    for (auto it = a.begin(); it != a.end(); ++it) {
      auto other = b.find(it.key());
      if (other == b.end() || !Same(*it, *other)) return false;
    }
    return true;
  }
  if (a.is_array()) {
    for (size_t i = 0; i < a.size(); ++i)
      if (!Same(a[i], b[i])) return false;
    return true;
  }
  return a == b;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text = fuzz::Text(data, size);
  std::optional<nlohmann::json> quick = engine::PlainJsonReader::Read(text);
  if (!quick) return 0;
  nlohmann::json full = nlohmann::json::parse(text, nullptr, false);
  FUZZ_CHECK(!full.is_discarded());
  FUZZ_CHECK(Same(*quick, full));
  return 0;
}
