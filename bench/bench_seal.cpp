// Sealing a 1 KiB analytics envelope (compact JSON text, AES-256-CBC, Base64, percent-encoding
// of every byte) beside raw EVP AES-256-CBC of the same bytes. BM_SealRateRatio alternates
// the two and reports the seal's rate over the raw cipher's. Also the step of Dot before the
// seal: a script table of many keys taken as a JSON object, beside the JSON library building
// the same object from the same table.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include <openssl/evp.h>
#include <lua.hpp>

#include <nlohmann/json.hpp>

#include "analytics/lua_json.h"
#include "analytics/payload_seal.h"
#include "engine/crypto/aes_cipher.h"
#include "engine/crypto/percent_base64.h"
#include "engine/text/compact_json.h"

namespace {

// Measures the whole seal, its JSON and sealing steps apart, and the bare cipher, all on one
// envelope that is built once and then only read. Every path uses the same key and IV, and the
// byte rates assume the envelope's text is exactly 1024 bytes. RawAes hands the characters to EVP
// as they are, so the key must keep 32 of them and the IV 16.
const std::string kKey = "7d2e9b4c1a8f3e6d5c0b9a4f2e7d1c8b";
const std::string kIv = "qmvhtrzkwpadxlnc";

// An envelope as Dot writes it, its parameter padded so the text is 1024 bytes.
const nlohmann::ordered_json& Envelope() {
  static const nlohmann::ordered_json envelope = [] {
    nlohmann::ordered_json e;
    e["_id"] = "-4811202394875640263";
    e["_game_id"] = 1003;
    e["_type"] = 1003;
    e["_time"] = 1766500000;
    e["_v"] = 12;
    e["_user"] = {{"uid", "3f9c2a7e5b1d4c8f9a0e6b2d7c4f1a83"},
                  {"ua", ""},
                  {"ip", "192.168.1.20"},
                  {"gaid", "3f9c2a7e5b1d4c8f9a0e6b2d7c4f1a83"},
                  {"device", "ANDROID|host|Linux PC"}};
    nlohmann::ordered_json param;
    param["event"] = "play_done";
    param["time"] = 1766500000;
    param["pos_id"] = 1;
    param["source"] = "mediator";
    param["note"] = "";
    e["_param"] = param;
    // Measured with an empty note, then filled up: a text of 400 bytes would get 624 letters, each
    // adding one byte as x needs no escaping. The other fields must stay within 1024 bytes, or the
    // unsigned subtraction wraps.
    size_t size = engine::CompactJson::Write(e).size();
    // The padding goes into the envelope's own copy; changing param here would no longer reach it.
    e["_param"]["note"] = std::string(1024 - size, 'x');
    return e;
  }();
  return envelope;
}

std::string RawAes(const std::string& text) {
  EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
  EVP_EncryptInit_ex(ctx, EVP_aes_256_cbc(), nullptr,
                     reinterpret_cast<const unsigned char*>(kKey.data()),
                     reinterpret_cast<const unsigned char*>(kIv.data()));
  // CBC padding adds 1 to 16 bytes. 1024 is a multiple of 16, so a full block is added and the
  // result is 1040 bytes.
  std::string out(text.size() + 16, '\0');
  int n = 0, tail = 0;
  auto* o = reinterpret_cast<unsigned char*>(out.data());
  EVP_EncryptUpdate(ctx, o, &n, reinterpret_cast<const unsigned char*>(text.data()),
                    int(text.size()));
  EVP_EncryptFinal_ex(ctx, o + n, &tail);
  EVP_CIPHER_CTX_free(ctx);
  out.resize(size_t(n + tail));
  return out;
}

// What Dot does with its envelope.
// The raw cipher at its cheapest: one context, its key set once, only the IV set per message.
class KeptRawAes {
 public:
  KeptRawAes() : ctx_(EVP_CIPHER_CTX_new()) {
    EVP_EncryptInit_ex(ctx_, EVP_aes_256_cbc(), nullptr,
                       reinterpret_cast<const unsigned char*>(kKey.data()),
                       reinterpret_cast<const unsigned char*>(kIv.data()));
  }
  ~KeptRawAes() { EVP_CIPHER_CTX_free(ctx_); }
  std::string operator()(const std::string& text) {
    EVP_EncryptInit_ex(ctx_, nullptr, nullptr, nullptr,
                       reinterpret_cast<const unsigned char*>(kIv.data()));
    std::string out(text.size() + 16, '\0');
    int n = 0, tail = 0;
    auto* o = reinterpret_cast<unsigned char*>(out.data());
    EVP_EncryptUpdate(ctx_, o, &n, reinterpret_cast<const unsigned char*>(text.data()),
                      int(text.size()));
    EVP_EncryptFinal_ex(ctx_, o + n, &tail);
    out.resize(size_t(n + tail));
    return out;
  }

 private:
  EVP_CIPHER_CTX* ctx_;
};

std::string Seal() {
  return vuz::PayloadSeal::SealJson(Envelope(), kKey, kIv);
}

void BM_SealEnvelope(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(Seal());
  // Counts the plain text, not the longer sealed output, so the rate compares directly with the
  // raw cipher's.
  state.SetBytesProcessed(int64_t(state.iterations()) * 1024);
}
BENCHMARK(BM_SealEnvelope);

void BM_RawEvpAes256Cbc(benchmark::State& state) {
  const std::string text = engine::CompactJson::Write(Envelope());
  for (auto _ : state) benchmark::DoNotOptimize(RawAes(text));
  state.SetBytesProcessed(int64_t(state.iterations()) * 1024);
}
BENCHMARK(BM_RawEvpAes256Cbc);

void BM_RawEvpKeptContext(benchmark::State& state) {
  const std::string text = engine::CompactJson::Write(Envelope());
  KeptRawAes aes;
  for (auto _ : state) benchmark::DoNotOptimize(aes(text));
  state.SetBytesProcessed(int64_t(state.iterations()) * 1024);
}
BENCHMARK(BM_RawEvpKeptContext);

// The seal's parts on their own, to show where its time goes.
void BM_JsonTextOnly(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(engine::CompactJson::Write(Envelope()));
}
BENCHMARK(BM_JsonTextOnly);

// The text is made before the loop, leaving out the JSON cost that BM_SealEnvelope includes.
void BM_SealOfReadyText(benchmark::State& state) {
  const std::string text = engine::CompactJson::Write(Envelope());
  for (auto _ : state) benchmark::DoNotOptimize(vuz::PayloadSeal::Seal(text, kKey, kIv));
}
BENCHMARK(BM_SealOfReadyText);

void BM_CipherOnly(benchmark::State& state) {
  const std::string text = engine::CompactJson::Write(Envelope());
  std::string cipher;
  for (auto _ : state) {
    engine::AesCipher::EncryptTo(text, kKey, kIv, cipher);
    benchmark::DoNotOptimize(cipher.data());
  }
}
BENCHMARK(BM_CipherOnly);

void BM_PercentBase64Only(benchmark::State& state) {
  const std::string cipher = RawAes(engine::CompactJson::Write(Envelope()));
  for (auto _ : state) benchmark::DoNotOptimize(engine::PercentBase64::Encode(cipher));
}
BENCHMARK(BM_PercentBase64Only);

// "ratio": the seal's rate over the raw cipher's with a fresh context per message, as a caller
// of EVP without a kept context does; "ratio_kept": over the raw cipher with a kept context.
void BM_SealRateRatio(benchmark::State& state) {
  using clock = std::chrono::steady_clock;
  const std::string text = engine::CompactJson::Write(Envelope());
  KeptRawAes kept;
  double seal = 0, raw = 0, rawKept = 0;
  for (auto _ : state) {
    auto t0 = clock::now();
    benchmark::DoNotOptimize(RawAes(text));
    auto t1 = clock::now();
    benchmark::DoNotOptimize(Seal());
    auto t2 = clock::now();
    benchmark::DoNotOptimize(kept(text));
    auto t3 = clock::now();
    raw += std::chrono::duration<double>(t1 - t0).count();
    seal += std::chrono::duration<double>(t2 - t1).count();
    rawKept += std::chrono::duration<double>(t3 - t2).count();
  }
  state.counters["ratio"] = seal > 0 ? raw / seal : 0;
  state.counters["ratio_kept"] = seal > 0 ? rawKept / seal : 0;
}
BENCHMARK(BM_SealRateRatio)->MinTime(1.0);

// A script table of `keys` members, "k0000001" = 1 and on, inserted in a shuffled order, left
// on the stack of a state of its own.
lua_State* TableState(int keys) {
  lua_State* L = luaL_newstate();
  lua_createtable(L, 0, keys);
  for (int i = 0; i < keys; ++i) {
    int k = int((uint64_t(i) * 7919) % uint64_t(keys));  // 7919 is prime: a permutation
    char name[16];
    std::snprintf(name, sizeof name, "k%07d", k);
    lua_pushinteger(L, k);
    lua_setfield(L, -2, name);
  }
  return L;
}

// Dot's conversion of its parameter table: the binding's converter, as Dot's method calls it.
void BM_DotTableToJson(benchmark::State& state) {
  lua_State* L = TableState(int(state.range(0)));
  for (auto _ : state) {
    vuz::JsonParam param = lua::Converter<vuz::JsonParam>::Check(L, 1);
    benchmark::DoNotOptimize(param.value.size());
  }
  lua_close(L);
  state.SetItemsProcessed(int64_t(state.iterations()) * state.range(0));
}
BENCHMARK(BM_DotTableToJson)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The JSON library's own object (keys sorted, as Dot writes them) filled from one walk of the
// table: the least a conversion can do.
void BM_RawJsonFromTable(benchmark::State& state) {
  lua_State* L = TableState(int(state.range(0)));
  for (auto _ : state) {
    nlohmann::json object = nlohmann::json::object();
    lua_pushnil(L);
    while (lua_next(L, 1)) {
      size_t len = 0;
      const char* key = lua_tolstring(L, -2, &len);
      object[std::string(key, len)] = int64_t(lua_tointeger(L, -1));
      lua_pop(L, 1);
    }
    benchmark::DoNotOptimize(object.size());
  }
  lua_close(L);
  state.SetItemsProcessed(int64_t(state.iterations()) * state.range(0));
}
BENCHMARK(BM_RawJsonFromTable)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
