#pragma once
// A headless Chromium driven through ChromeDriver's WebDriver protocol, for tests of web
// pages that change while they are open: open a page, run a script in it, wait for what the
// script returns, take a screenshot. Chromium is found on PATH (or VUZ_CHROMIUM).
#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "support/child_process.h"
#include "support/temp_dir.h"

namespace testsupport {

class WebDriver {
 public:
  // Throws std::runtime_error when ChromeDriver or Chromium does not start.
  WebDriver();
  ~WebDriver();
  WebDriver(const WebDriver&) = delete;
  WebDriver& operator=(const WebDriver&) = delete;

  void Open(const std::string& url);
  // The value the script's `return` gives (a function body; `arguments` are empty).
  nlohmann::json Run(const std::string& script);
  // Runs `script` until `accept` takes its value or `limit` passes; the last value.
  nlohmann::json WaitFor(const std::string& script,
                         const std::function<bool(const nlohmann::json&)>& accept,
                         std::chrono::milliseconds limit = std::chrono::seconds(20));
  // The window's picture as PNG bytes.
  std::string ScreenshotPng();

 private:
  nlohmann::json Call(const char* method, const std::string& path, const nlohmann::json& body);

  TempDir profile_;
  std::unique_ptr<ChildProcess> driver_;
  std::string base_;
  std::string session_;
};

}  // namespace testsupport
