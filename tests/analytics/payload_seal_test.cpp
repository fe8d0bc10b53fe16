// The seal of a value's JSON text against the seal of the text written on its own, over a run
// of messages of changing size that reuse the thread's buffers and cipher context.
#include "analytics/payload_seal.h"

#include <gtest/gtest.h>

#include "engine/crypto/aes_cipher.h"
#include "engine/text/compact_json.h"

namespace vuz {
namespace {

using Json = nlohmann::ordered_json;

const std::string kSealKey = "7d2e9b4c1a8f3e6d5c0b9a4f2e7d1c8b";
const std::string kSealIv = "qmvhtrzkwpadxlnc";

TEST(PayloadSealTest, SealOfAValueIsTheSealOfItsTextForEverySizeInTurn) {
  const Json values[] = {Json::object(),
                         {{"game_id", 1003}, {"uid", "x"}, {"topn", 10}},
                         {{"note", std::string(100 * 1024, 'n')}},  // past the kept buffer size
                         {{"b", true}, {"n", nullptr}, {"a", Json::array({1, "\xe6\x88\x90"})}},
                         Json::array()};
  for (const Json& value : values) {
    std::string text = engine::CompactJson::Write(value);
    std::string sealed = PayloadSeal::SealJson(value, kSealKey, kSealIv);
    EXPECT_EQ(sealed, PayloadSeal::Seal(text, kSealKey, kSealIv)) << text.substr(0, 80);
    EXPECT_EQ(PayloadSeal::Open(sealed, kSealKey, kSealIv), text);
  }
  // A bad key fails the seal and leaves the next one whole.
  EXPECT_THROW(PayloadSeal::SealJson(values[1], "short", kSealIv), engine::CipherError);
  EXPECT_EQ(
      PayloadSeal::Open(PayloadSeal::SealJson(values[1], kSealKey, kSealIv), kSealKey, kSealIv),
      engine::CompactJson::Write(values[1]));
}

// The sealed bytes of a fixed envelope, as the service has always received them: any change of
// the JSON text or of the encoding shows here, byte for byte.
TEST(PayloadSealTest, SealOfAFixedEnvelopeKeepsItsBytes) {
  Json e;
  e["_id"] = "-4811202394875640263";
  e["_game_id"] = 1003;
  e["_time"] = 1766500000;
  e["_user"] = {{"uid", "3f9c2a7e"}, {"device", "ANDROID|host|Linux PC"}};
  e["_param"] = {{"event", "play_done"},
                 {"score", -12},
                 {"big", uint64_t(1) << 63},
                 {"ratio", 0.25},
                 {"ok", true},
                 {"none", nullptr},
                 {"tags", {"a\"b", "\n\x01"}},
                 {"name", "\xe6\x88\x90\xff"}};
  const std::string sealed = PayloadSeal::SealJson(e, kSealKey, kSealIv);
  const std::string base64 =
      "86CB3vuGn+Q0CtcFmUYHuug491s6S0jp8+fMP/z8mWf+kAdjj/BNOgrL1Ch3tmAAir+yA2J5Qqyj9nwlDk1vqRpy"
      "cd+RoN5yUrH6RVvHrdpW18mrNKs/213ArjgzPwf3NqN1xI0CvV3iZKgCEWRljD1u4v12hqHEUYD3JxlLYaUH0hdh"
      "ZMC4Zsd0iIuaN1848ox7Av/4zFCzXHSR94kXxEYGvnDQXe5tbuURedT+MPF4cYJtIxp3u/EWQ0lahdaBdjPKUqzY"
      "aqy6smh6rFBqZwv52LGEAYCGMIUTzQrsGgcwO76WbG2e1X6bO1AOZXTIwiB1thv1MtFawidNQOoRP86Ss+EQ9Xfx"
      "O4C3jVWEQ4Rq+61/GgQmxdhaST2edNWI";
  std::string expected;  // every character as "%" and two lower-case hex digits
  for (unsigned char c : base64)
    expected += "%" + std::string{"0123456789abcdef"[c >> 4]} + "0123456789abcdef"[c & 15];
  EXPECT_EQ(sealed, expected);
}

}  // namespace
}  // namespace vuz
