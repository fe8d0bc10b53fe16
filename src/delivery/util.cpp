/*
 * Holds the host's helpers, which share one piece of state, the list of memory clean-up steps.
 * Paths are put together from the platform, the application's folders and the lower-cased app
 * name. Text reading and file digests take one route: FileHandle admits the file, ReadChunks feeds
 * it in pieces to a callback, and a failure of either ends as a thrown message. The scene lookups
 * accept null and return null for it, so they can be chained.
 */
#include "delivery/util.h"

#include "engine/assets/resources.h"

#include <fcntl.h>
#include <sys/stat.h>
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
    // High four bits first: 0x3F becomes 3 then f, so a 16-byte MD5 digest gives 32 characters.
    out[2 * i] = kDigits[digest[i] >> 4];
    out[2 * i + 1] = kDigits[digest[i] & 0xF];
  }
  return out;
}

// Frees the context on each way out of md5file, throws included. ctx is null when the allocation
// failed, which the user must check; freeing null does nothing.
struct DigestContext {
  DigestContext() : ctx(EVP_MD_CTX_new()) {}
  ~DigestContext() { EVP_MD_CTX_free(ctx); }
  EVP_MD_CTX* ctx;
};

// A regular file opened for reading, or fd -1 with `why` set. Devices, FIFOs and sockets are
// refused before anything is read (a FIFO is opened without waiting for a writer), and so is
// a file larger than `maxBytes`: reads of them would never end.
struct FileHandle {
  FileHandle(const std::string& path, uint64_t maxBytes)
      : fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)) {
    if (fd < 0) {
      why = "cannot open " + path + ": " + std::strerror(errno);
      return;
    }
    // The checks look at the open descriptor, not the path, so they hold for the very file that is
    // read even if the path is replaced meanwhile.
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
      why = path + " is not a regular file";
    } else if (uint64_t(st.st_size) > maxBytes) {
      why = path + " is larger than " + std::to_string(maxBytes) + " bytes";
    } else {
      ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
      // Only this way out keeps the descriptor open; the refusals fall through to the close below.
      return;
    }
    ::close(fd);
    fd = -1;
  }
  ~FileHandle() {
    if (fd >= 0) ::close(fd);
  }
  int fd;
  std::string why;
};

// Reads up to `limit` bytes, calling `take` with each chunk; false with `why` on an error.
template <class Take>
bool ReadChunks(int fd, uint64_t limit, unsigned char* buffer, size_t chunk, Take take,
                std::string* why) {
  uint64_t total = 0;
  for (;;) {
    ssize_t n = ::read(fd, buffer, chunk);
    if (n == 0) return true;
    if (n < 0) {
      if (errno == EINTR) continue;
      *why = std::strerror(errno);
      return false;
    }
    total += uint64_t(n);
    // A total equal to limit passes. The chunk that crosses it is not given to take.
    if (total > limit) {  // it grew while being read
      *why = "larger than " + std::to_string(limit) + " bytes";
      return false;
    }
    // take ends the read by returning false and has to set the reason itself, since nothing is
    // written to why here.
    if (!take(buffer, size_t(n))) return false;
  }
}

struct ClearStep {
  int id;
  std::function<void()> run;
};
// Built on first use, so steps can be added even during the static initialisation of other files.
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
    // Takes the folder that holds the data path: /p/Assets with the app name Foo gives /p/foo/.
    // Without a slash the result is the relative foo/.
    size_t slash = data.rfind('/');
    return (slash == std::string::npos ? std::string() : data.substr(0, slash + 1)) + game + "/";
  }
  // A fixed drive folder means nothing here; the desktop keeps its data with the user too.
  return Application::PersistentDataPath() + "/" + game + "/";
}

std::string Util::AppContentPath() {
  switch (Application::Platform()) {
    case engine::RuntimePlatform::Android:
      // An address inside the package archive, not a path that ordinary file calls can open.
      return "jar:file://" + Application::DataPath() + "!/assets/";
    case engine::RuntimePlatform::IPhonePlayer:
      return Application::DataPath() + "/Raw/";
    default:
      return Application::DataPath() + "/StreamingAssets/";
  }
}

std::string Util::GetRelativePath() {
  // Mobile platforms take bundles from the data folder, where updates are switched in; the others
  // from the shipped streaming assets.
  if (Application::IsMobilePlatform()) return "file:///" + DataPath();
  return "file://" + Application::StreamingAssetsPath() + "/";
}

std::string Util::GetFileText(const std::string& path) {
  FileHandle f(path, kMaxTextBytes);
  if (f.fd < 0) throw std::runtime_error("GetFileText: " + f.why);
  std::string bytes;
  unsigned char buffer[64 * 1024];
  std::string why;
  auto take = [&](const unsigned char* p, size_t n) {
    bytes.append(reinterpret_cast<const char*>(p), n);
    return true;
  };
  if (!ReadChunks(f.fd, kMaxTextBytes, buffer, sizeof buffer, take, &why))
    throw std::runtime_error("GetFileText: cannot read " + path + ": " + why);
  // Decoding waits for the whole file, as a character may straddle two chunks.
  return TextDecoding::ToUtf8(bytes);
}

std::string Util::md5(std::string_view source) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  if (!EVP_Digest(source.data(), source.size(), digest, &size, EVP_md5(), nullptr))
    throw std::runtime_error("md5() fail: the digest could not be computed");
  return Hex(digest, size);
}

// Digests in chunks, so memory use does not grow with the file. The update compares the result as
// text with the digest in its list, so the lowercase form matters.
std::string Util::md5file(const std::string& file) {
  auto fail = [](const std::string& cause) {
    return std::runtime_error("md5file() fail, error:" + cause);
  };
  FileHandle f(file, kMaxDigestBytes);
  if (f.fd < 0) throw fail(f.why);
  DigestContext d;
  if (!d.ctx || !EVP_DigestInit_ex(d.ctx, EVP_md5(), nullptr)) throw fail("digest set-up failed");
  std::unique_ptr<unsigned char[]> buffer(new unsigned char[kFileChunkSize]);
  std::string why;
  bool digestFailed = false;
  auto take = [&](const unsigned char* p, size_t n) {
    digestFailed = !EVP_DigestUpdate(d.ctx, p, n);
    if (digestFailed) why = "digest failed";
    return !digestFailed;
  };
  // digestFailed keeps the two causes apart, so that a digest error is not reported as an
  // unreadable file.
  if (!ReadChunks(f.fd, kMaxDigestBytes, buffer.get(), kFileChunkSize, take, &why))
    throw fail(digestFailed ? why : "cannot read " + file + ": " + why);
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
  // A step removed during this pass still runs in it; one added waits for the next call.
  for (auto& s : steps) s.run();
}

int Util::AddClearMemoryStep(std::function<void()> step) {
  // Ids start at 1 and count up, so a removed step's id is not given out again.
  static int next = 1;
  ClearSteps().push_back({next, std::move(step)});
  return next++;
}

// An unknown or already removed id changes nothing.
void Util::RemoveClearMemoryStep(int id) {
  auto& v = ClearSteps();
  v.erase(std::remove_if(v.begin(), v.end(), [id](const ClearStep& s) { return s.id == id; }),
          v.end());
}

std::string Util::Uid(const std::string& uid) {
  // a_b_12 gives 12, 12 stays 12, and a_ gives an empty text.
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
  // Backwards, so the indexes still to visit hold even if a child leaves the list at once.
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
