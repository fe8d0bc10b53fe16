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

}  // namespace
}  // namespace vuz
