// The replay file: refused with one line naming the file and the line of the damage, or read
// into frames whose pointer phases and time steps are usable.
#include <cmath>
#include <string>

#include "engine/replay/replay_reader.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string bytes(fuzz::Text(data, size));
  std::string error;
  auto rec = engine::ReplayReader::Parse(bytes, "f.rpl", &error);
  if (!rec) {
    FUZZ_CHECK(error.rfind("f.rpl: line ", 0) == 0);
    FUZZ_CHECK(error.find('\n') == std::string::npos);
    return 0;
  }
  FUZZ_CHECK(rec->header.screenWidth > 0 && rec->header.screenHeight > 0);
  for (const engine::ReplayFrame& f : rec->frames) {
    FUZZ_CHECK(std::isfinite(f.timeStep) && f.timeStep >= 0);
    for (const engine::RecordedMessage& m : f.messages)
      FUZZ_CHECK(m.readFrom <= (m.bytes ? m.bytes->size() : 0));
  }
  return 0;
}
