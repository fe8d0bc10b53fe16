#include "engine/web/curl_library.h"

#include <dlfcn.h>

#include <memory>

#include "engine/log/log.h"

namespace engine {
namespace {

// The library's ABI name: the same on every distribution since libcurl 7.16.
constexpr const char* kLibcurl = "libcurl.so.4";

struct Loaded {
  const CurlLibrary* library = nullptr;
  std::string error;
};

template <class F>
bool Bind(void* handle, const char* name, F* slot, std::string* missing) {
  *slot = reinterpret_cast<F>(dlsym(handle, name));
  if (!*slot && missing->empty()) *missing = name;
  return *slot != nullptr;
}

}  // namespace

const CurlLibrary* CurlLibrary::LoadFrom(const std::string& path, std::string* error) {
  // Kept loaded for the life of the process, as libcurl expects after curl_global_init.
  // Bound lazily: libcurl and its TLS and HTTP/2 libraries bind only the calls a run makes,
  // which takes about a tenth off the load (and off a shutdown that waits for it).
  void* handle = dlopen(path.c_str(), RTLD_LAZY | RTLD_LOCAL);
  if (!handle) {
    if (error) *error = std::string("cannot load libcurl: ") + dlerror();
    return nullptr;
  }
  auto lib = std::make_unique<CurlLibrary>();
  std::string missing;
  decltype(&curl_global_init) globalInit = nullptr;
  Bind(handle, "curl_global_init", &globalInit, &missing);
  Bind(handle, "curl_easy_init", &lib->easy_init, &missing);
  Bind(handle, "curl_easy_setopt", &lib->easy_setopt, &missing);
  Bind(handle, "curl_easy_getinfo", &lib->easy_getinfo, &missing);
  Bind(handle, "curl_easy_cleanup", &lib->easy_cleanup, &missing);
  Bind(handle, "curl_easy_strerror", &lib->easy_strerror, &missing);
  Bind(handle, "curl_multi_init", &lib->multi_init, &missing);
  Bind(handle, "curl_multi_cleanup", &lib->multi_cleanup, &missing);
  Bind(handle, "curl_multi_add_handle", &lib->multi_add_handle, &missing);
  Bind(handle, "curl_multi_remove_handle", &lib->multi_remove_handle, &missing);
  Bind(handle, "curl_multi_perform", &lib->multi_perform, &missing);
  Bind(handle, "curl_multi_info_read", &lib->multi_info_read, &missing);
  Bind(handle, "curl_multi_poll", &lib->multi_poll, &missing);
  Bind(handle, "curl_multi_wakeup", &lib->multi_wakeup, &missing);
  Bind(handle, "curl_multi_strerror", &lib->multi_strerror, &missing);
  if (!missing.empty()) {
    if (error) *error = path + " has no " + missing + " (libcurl 7.68 or later is needed)";
    dlclose(handle);
    return nullptr;
  }
  if (CURLcode rc = globalInit(CURL_GLOBAL_DEFAULT); rc != CURLE_OK) {
    if (error) *error = "libcurl would not start (code " + std::to_string(int(rc)) + ")";
    return nullptr;
  }
  return lib.release();
}

const CurlLibrary* CurlLibrary::Get(std::string* error) {
  static const Loaded loaded = [] {
    Loaded l;
    l.library = LoadFrom(kLibcurl, &l.error);
    if (!l.library) Log::Error("HTTP(S) requests fail in this run: " + l.error);
    return l;
  }();
  if (!loaded.library && error) *error = loaded.error;
  return loaded.library;
}

}  // namespace engine
