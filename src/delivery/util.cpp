#include "delivery/util.h"

#include "engine/assets/resources.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>

#include <openssl/evp.h>

#include "app/app_const.h"
#include "delivery/text_decoding.h"
#include "engine/core/destruction.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/log/log.h"
#include "engine/platform/application.h"

namespace vuz {
namespace {

using engine::Application;

std::string LowerAppName() {
  std::string s = AppConst::AppName;
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

std::string Hex(const unsigned char* digest, unsigned int size) {
  static const char* kDigits = "0123456789abcdef";
  std::string out(size * 2, '0');
  for (unsigned int i = 0; i < size; ++i) {
    out[2 * i] = kDigits[digest[i] >> 4];
    out[2 * i + 1] = kDigits[digest[i] & 0xF];
  }
  return out;
}

struct DigestContext {
  DigestContext() : ctx(EVP_MD_CTX_new()) {}
  ~DigestContext() { EVP_MD_CTX_free(ctx); }
  EVP_MD_CTX* ctx;
};

struct FileHandle {
  explicit FileHandle(const std::string& path) : fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {}
  ~FileHandle() {
    if (fd >= 0) ::close(fd);
  }
  int fd;
};

struct ClearStep {
  int id;
  std::function<void()> run;
};
std::vector<ClearStep>& ClearSteps() {
  static std::vector<ClearStep> steps;
  return steps;
}

}  // namespace

std::string Util::DataPath() {
  const std::string game = LowerAppName();
  if (Application::IsMobilePlatform()) return Application::PersistentDataPath() + "/" + game + "/";
  if (Application::Platform() == engine::RuntimePlatform::OSXEditor) {
    const std::string& data = Application::DataPath();
    size_t slash = data.rfind('/');
    return (slash == std::string::npos ? std::string() : data.substr(0, slash + 1)) + game + "/";
  }
  // A fixed drive folder means nothing here; the desktop keeps its data with the user too.
  return Application::PersistentDataPath() + "/" + game + "/";
}

std::string Util::AppContentPath() {
  switch (Application::Platform()) {
    case engine::RuntimePlatform::Android:
      return "jar:file://" + Application::DataPath() + "!/assets/";
    case engine::RuntimePlatform::IPhonePlayer:
      return Application::DataPath() + "/Raw/";
    default:
      return Application::DataPath() + "/StreamingAssets/";
  }
}

std::string Util::GetRelativePath() {
  if (Application::IsMobilePlatform()) return "file:///" + DataPath();
  return "file://" + Application::StreamingAssetsPath() + "/";
}

std::string Util::GetFileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in)
    throw std::runtime_error("GetFileText: cannot open " + path + ": " + std::strerror(errno));
  std::ostringstream bytes;
  bytes << in.rdbuf();
  if (in.bad()) throw std::runtime_error("GetFileText: cannot read " + path);
  return TextDecoding::ToUtf8(bytes.str());
}

std::string Util::md5(std::string_view source) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  if (!EVP_Digest(source.data(), source.size(), digest, &size, EVP_md5(), nullptr))
    throw std::runtime_error("md5() fail: the digest could not be computed");
  return Hex(digest, size);
}

std::string Util::md5file(const std::string& file) {
  auto fail = [](const std::string& cause) {
    return std::runtime_error("md5file() fail, error:" + cause);
  };
  FileHandle f(file);
  if (f.fd < 0) throw fail("cannot open " + file + ": " + std::strerror(errno));
  DigestContext d;
  if (!d.ctx || !EVP_DigestInit_ex(d.ctx, EVP_md5(), nullptr)) throw fail("digest set-up failed");
  std::unique_ptr<unsigned char[]> buffer(new unsigned char[kFileChunkSize]);
  for (;;) {
    ssize_t n = ::read(f.fd, buffer.get(), kFileChunkSize);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      throw fail("cannot read " + file + ": " + std::strerror(errno));
    }
    if (!EVP_DigestUpdate(d.ctx, buffer.get(), static_cast<size_t>(n))) throw fail("digest failed");
  }
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  if (!EVP_DigestFinal_ex(d.ctx, digest, &size)) throw fail("digest failed");
  return Hex(digest, size);
}

void Util::ClearMemory() {
  // Host memory is released as it goes (no managed collector to run); the engine's unreferenced
  // assets go first, then the registered steps (the script runtime's full collection).
  engine::Resources::UnloadUnusedAssets();
  // Steps may add or remove steps while running: walk a copy.
  auto steps = ClearSteps();
  for (auto& s : steps) s.run();
}

int Util::AddClearMemoryStep(std::function<void()> step) {
  static int next = 1;
  ClearSteps().push_back({next, std::move(step)});
  return next++;
}

void Util::RemoveClearMemoryStep(int id) {
  auto& v = ClearSteps();
  v.erase(std::remove_if(v.begin(), v.end(), [id](const ClearStep& s) { return s.id == id; }),
          v.end());
}

std::string Util::Uid(const std::string& uid) {
  size_t at = uid.rfind('_');
  return at == std::string::npos ? uid : uid.substr(at + 1);
}

engine::SceneObject* Util::Child(engine::SceneObject* go, std::string_view subnode) {
  return go ? go->FindChild(subnode) : nullptr;
}

engine::SceneObject* Util::Child(engine::Transform* go, std::string_view subnode) {
  return go ? Child(&go->GetGameObject(), subnode) : nullptr;
}

engine::SceneObject* Util::Peer(engine::SceneObject* go, std::string_view subnode) {
  return go ? Child(go->Parent(), subnode) : nullptr;
}

engine::SceneObject* Util::Peer(engine::Transform* go, std::string_view subnode) {
  return go ? Peer(&go->GetGameObject(), subnode) : nullptr;
}

void Util::ClearChild(engine::Transform* go) {
  if (!go) return;
  for (int i = go->ChildCount() - 1; i >= 0; --i)
    engine::Destroy(&go->GetChild(i)->GetGameObject());
}

bool Util::NetAvailable() {
  return Application::InternetReachability() != engine::NetworkReachability::NotReachable;
}

bool Util::IsWifi() {
  return Application::InternetReachability() == engine::NetworkReachability::ViaLocalAreaNetwork;
}

void Util::Log(std::string_view str) {
  engine::Log::Info(str);
}
void Util::LogWarning(std::string_view str) {
  engine::Log::Warning(str);
}
void Util::LogError(std::string_view str) {
  engine::Log::Error(str);
}

}  // namespace vuz
