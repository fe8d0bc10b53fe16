/*
 * Starts ChromeDriver as a child process, opens one browser session through it and turns each
 * operation into an HTTP request sent with libcurl. The constructor works in a fixed order: the
 * driver's output gives the port, the port gives base_, and the first request gives session_,
 * which the later requests put in their paths. Call is the single way out to the driver: it
 * returns the answer's "value" and throws on transport and protocol errors.
 */
#include "support/web_driver.h"

#include <curl/curl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <thread>

#include "engine/crypto/base64.h"

namespace testsupport {
namespace {

// Tries the folders of PATH in order and returns the first executable match, or an empty string.
// An empty entry, as in "/bin::/usr/bin", leaves the bare name, which is looked up in the current
// folder.
std::string FindOnPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "/usr/bin";
  size_t start = 0;
  while (start <= dirs.size()) {
    size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    std::filesystem::path candidate = std::filesystem::path(dirs.substr(start, end - start)) / name;
    if (access(candidate.c_str(), X_OK) == 0) return candidate.string();
    start = end + 1;
  }
  return "";
}

// libcurl may deliver one answer in several pieces, so each is appended. Returning a count other
// than the one received would abort the transfer.
size_t Append(char* data, size_t one, size_t n, void* out) {
  static_cast<std::string*>(out)->append(data, one * n);
  return one * n;
}

}  // namespace

WebDriver::WebDriver() {
  std::string driver = FindOnPath("chromedriver");
  const char* chosen = std::getenv("VUZ_CHROMIUM");
  // A variable that is set but empty counts as not set.
  std::string chromium = chosen && *chosen ? chosen : FindOnPath("chromium");
  if (driver.empty() || chromium.empty())
    throw std::runtime_error("no chromedriver or chromium on PATH");
  // Port 0 lets the system pick a free port, so drivers running side by side don't collide; the
  // real number is read from the output below.
  driver_ = std::make_unique<ChildProcess>(driver, std::vector<std::string>{"--port=0"});
  const std::string started = "was started successfully on port ";
  if (!driver_->WaitForLine(started, std::chrono::seconds(20)))
    throw std::runtime_error("chromedriver did not start");
  for (const std::string& line : driver_->Lines()) {
    size_t at = line.find(started);
    // stoi stops at the first character that is not a digit, so "41234." gives 41234.
    if (at != std::string::npos)
      base_ = "http://127.0.0.1:" + std::to_string(std::stoi(line.substr(at + started.size())));
  }
  nlohmann::json args = {"--headless",
                         "--disable-gpu",
                         "--disable-quic",
                         "--no-first-run",
                         "--disable-background-networking",
                         "--disable-component-update",
                         "--disable-sync",
                         "--window-size=1400,1800",
                         "--user-data-dir=" + (profile_ / "chrome")};
  // Chromium refuses to start as root with its sandbox on.
  if (geteuid() == 0) args.push_back("--no-sandbox");
  nlohmann::json caps = {{"capabilities",
                          {{"alwaysMatch",
                            {{"browserName", "chrome"},
                             {"goog:chromeOptions", {{"binary", chromium}, {"args", args}}}}}}}};
  nlohmann::json answer = Call("POST", "/session", caps);
  session_ = answer.value("sessionId", "");
  if (session_.empty()) throw std::runtime_error("no WebDriver session: " + answer.dump());
}

// Ending the session asks the driver to close the browser while it still runs; members go in
// reverse order, so driver_ is destroyed before the profile folder. Errors are swallowed because
// an exception leaving a destructor would end the program.
WebDriver::~WebDriver() {
  if (!session_.empty()) {
    try {
      Call("DELETE", "/session/" + session_, nullptr);
    } catch (const std::exception&) {
    }
  }
}

nlohmann::json WebDriver::Call(const char* method, const std::string& path,
                               const nlohmann::json& body) {
  CURL* e = curl_easy_init();
  std::string answer;
  std::string text = body.is_null() ? "" : body.dump();
  curl_slist* headers = curl_slist_append(nullptr, "Content-Type: application/json");
  curl_easy_setopt(e, CURLOPT_URL, (base_ + path).c_str());
  curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, method);
  curl_easy_setopt(e, CURLOPT_HTTPHEADER, headers);
  // libcurl keeps just the pointer, so `text` has to live until the transfer is done.
  if (std::string(method) == "POST") curl_easy_setopt(e, CURLOPT_POSTFIELDS, text.c_str());
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Append);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, &answer);
  curl_easy_setopt(e, CURLOPT_TIMEOUT, 90L);
  CURLcode code = curl_easy_perform(e);
  curl_slist_free_all(headers);
  curl_easy_cleanup(e);
  if (code != CURLE_OK)
    throw std::runtime_error(std::string("WebDriver ") + path + ": " + curl_easy_strerror(code));
  // With exceptions off, a bad answer is marked as discarded, and its raw text can go into the
  // error.
  auto json = nlohmann::json::parse(answer, nullptr, false);
  if (json.is_discarded()) throw std::runtime_error("WebDriver " + path + ": " + answer);
  if (json["value"].is_object() && json["value"].contains("error"))
    throw std::runtime_error("WebDriver " + path + ": " + json["value"].dump());
  return json["value"];
}

void WebDriver::Open(const std::string& url) {
  Call("POST", "/session/" + session_ + "/url", {{"url", url}});
}

nlohmann::json WebDriver::Run(const std::string& script) {
  return Call("POST", "/session/" + session_ + "/execute/sync",
              {{"script", script}, {"args", nlohmann::json::array()}});
}

// The script runs at least once, even with a limit of zero. The result may be a value that
// `accept` refused, so callers must check it themselves.
nlohmann::json WebDriver::WaitFor(const std::string& script,
                                  const std::function<bool(const nlohmann::json&)>& accept,
                                  std::chrono::milliseconds limit) {
  auto end = std::chrono::steady_clock::now() + limit;
  nlohmann::json value = Run(script);
  while (!accept(value) && std::chrono::steady_clock::now() < end) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    value = Run(script);
  }
  return value;
}

// The driver sends the picture as Base64 text; if that doesn't decode, the result is empty.
std::string WebDriver::ScreenshotPng() {
  nlohmann::json png = Call("GET", "/session/" + session_ + "/screenshot", nullptr);
  auto bytes = engine::Base64::Decode(png.get<std::string>());
  return bytes ? *bytes : std::string();
}

}  // namespace testsupport
