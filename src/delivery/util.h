#pragma once
// Static utilities of the host: where the data directory and the shipped content live, file
// text and MD5 digests, loose value conversions, random numbers, time, scene-tree lookups,
// memory clean-up, network state and logging.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "delivery/any_value.h"
#include "lua/lua_value.h"

namespace engine {
class SceneObject;
class Transform;
}  // namespace engine

namespace vuz {

class Util {
 public:
  // Read size of md5file.
  static constexpr size_t kFileChunkSize = 256 * 1024;
  // The largest files GetFileText and md5file read; they take regular files only.
  static constexpr uint64_t kMaxTextBytes = uint64_t(64) << 20;
  static constexpr uint64_t kMaxDigestBytes = uint64_t(4) << 30;
  // Not filled by host code; scripts may read it.
  static inline std::vector<std::string> luaPaths;

  // Both end in "/" and are computed on every call.
  static std::string DataPath();
  static std::string AppContentPath();
  // The prefix the asset bundle manager puts before a bundle's relative path.
  static std::string GetRelativePath();
  // The whole file as UTF-8 (a byte-order mark decides otherwise); throws std::runtime_error.
  static std::string GetFileText(const std::string& path);
  // 32 lowercase hexadecimal digits.
  static std::string md5(std::string_view source);
  // Throws std::runtime_error "md5file() fail, error:" + the cause.
  static std::string md5file(const std::string& file);

  static bool CheckEnvironment() { return true; }
  // 0: the checks of the development editor do not apply to this host.
  static int CheckRuntimeFile() { return 0; }
  // Runs the clean-up steps (engine asset release, the script runtime's full collection) in
  // the order they were added; the parts that own them add them.
  static void ClearMemory();
  static int AddClearMemoryStep(std::function<void()> step);
  static void RemoveClearMemoryStep(int id);
  // CallFunction(module + "." + func) of the "LuaManager"; none while there is no such manager.
  static lua::LuaResults CallMethod(const std::string& module, const std::string& func,
                                    const std::vector<lua::LuaValue>& args = {});

  // None gives 0; numbers round half to even; texts must be integral. Anything else throws
  // std::invalid_argument, a value out of range std::out_of_range.
  static int32_t Int(const AnyValue& o);
  static int64_t Long(const AnyValue& o);
  // To a float, then to the nearest multiple of 0.01 (halves to even); texts may be decimal.
  static float Float(const AnyValue& o);
  // [min, max) for integers (min when the range is empty); [min, max] for floats.
  static int Random(int min, int max);
  static float Random(float min, float max);
  // The part after the last "_", or the whole text.
  static std::string Uid(const std::string& uid);
  // Milliseconds since 1970-01-01 00:00 UTC.
  static int64_t GetTime();

  // nullptr when nothing matches.
  static engine::SceneObject* Child(engine::SceneObject* go, std::string_view subnode);
  static engine::SceneObject* Child(engine::Transform* go, std::string_view subnode);
  static engine::SceneObject* Peer(engine::SceneObject* go, std::string_view subnode);
  static engine::SceneObject* Peer(engine::Transform* go, std::string_view subnode);
  // Destroys every child object at the end of the frame, last child first.
  static void ClearChild(engine::Transform* go);

  static bool NetAvailable();
  static bool IsWifi();

  static void Log(std::string_view str);
  static void LogWarning(std::string_view str);
  static void LogError(std::string_view str);
};

}  // namespace vuz
