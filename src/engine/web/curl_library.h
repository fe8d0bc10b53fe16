#pragma once
// libcurl's functions, loaded (and curl_global_init run) at the first HTTP(S) transfer, so a
// start that reads only local files never maps libcurl and its TLS, IDN and LDAP libraries.
#include <curl/curl.h>

#include <string>

namespace engine {

struct CurlLibrary {
  decltype(&curl_easy_init) easy_init;
  decltype(&curl_easy_setopt) easy_setopt;
  decltype(&curl_easy_getinfo) easy_getinfo;
  decltype(&curl_easy_cleanup) easy_cleanup;
  decltype(&curl_easy_strerror) easy_strerror;
  decltype(&curl_multi_init) multi_init;
  decltype(&curl_multi_cleanup) multi_cleanup;
  decltype(&curl_multi_add_handle) multi_add_handle;
  decltype(&curl_multi_remove_handle) multi_remove_handle;
  decltype(&curl_multi_perform) multi_perform;
  decltype(&curl_multi_info_read) multi_info_read;
  decltype(&curl_multi_poll) multi_poll;
  decltype(&curl_multi_wakeup) multi_wakeup;
  decltype(&curl_multi_strerror) multi_strerror;

  // The process's libcurl, loaded once; nullptr with `error` set (the same on every call, and
  // logged once) when it cannot be loaded.
  static const CurlLibrary* Get(std::string* error);
  // Loads the functions from `path` (a file or a library name): nullptr with `error` set when
  // it cannot be loaded or lacks one of them.
  static const CurlLibrary* LoadFrom(const std::string& path, std::string* error);
};

}  // namespace engine
