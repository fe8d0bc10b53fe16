/*
 * Answers version requests with a small JSON text built from options. Flags are parsed first, then
 * Prepare lays the config file's values over them, and from then on the fields are only read. The
 * handler calls Answer anew for each request on a worker thread without a lock, so nothing may
 * change the fields while the server runs.
 */
#include "version_service.h"

#include <httplib.h>

#include <CLI/CLI.hpp>
#include <chrono>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <thread>

namespace devserver {

void VersionService::AddOptions(CLI::App& app) {
  app.add_option("--version-status", status_, "version service: status text (first member)");
  app.add_option("--version-message", message_, "version service: message (second member)");
  app.add_option("--update-type", updateType_, "version service: data.update_type");
  app.add_option("--update-url", updateUrl_, "version service: data.update_url");
  app.add_option("--version-body", body_, "version service: answer this text as it is");
  app.add_option("--version-delay-ms", delayMs_, "version service: pause before answering")
      ->check(CLI::NonNegativeNumber);
  app.add_option("--version-config", configFile_,
                 "version service: JSON object with status, message, update_type, update_url, "
                 "body, delay_ms (its values win over the flags)");
}

bool VersionService::Prepare(std::string* error) {
  if (configFile_.empty()) return true;
  std::ifstream in(configFile_);
  // With exceptions off, bad JSON comes back as a discarded value, and a file that cannot be
  // opened ends in the same error.
  nlohmann::json config = nlohmann::json::parse(in, nullptr, false);
  if (!in || config.is_discarded() || !config.is_object()) {
    *error = "version config is not a readable JSON object: " + configFile_;
    return false;
  }
  try {
    // Absent keys keep the flag's value and unknown ones are ignored. A wrong type, such as
    // "message": 5, makes get throw, and the start fails.
    if (config.contains("status")) status_ = config["status"].get<std::string>();
    if (config.contains("message")) message_ = config["message"].get<std::string>();
    if (config.contains("update_type")) updateType_ = config["update_type"].get<double>();
    if (config.contains("update_url")) updateUrl_ = config["update_url"].get<std::string>();
    if (config.contains("body")) body_ = config["body"].get<std::string>();
    if (config.contains("delay_ms")) delayMs_ = config["delay_ms"].get<int>();
  } catch (const nlohmann::json::exception& e) {
    *error = "version config " + configFile_ + ": " + e.what();
    return false;
  }
  return true;
}

std::string VersionService::Answer() const {
  // Tests presence, not content, so a body set to empty text still replaces the whole answer.
  if (body_) return *body_;
  // The ordered type keeps members as inserted: status, message, data. Plain nlohmann::json would
  // sort them by name and put data first.
  nlohmann::ordered_json data;
  // Keeps whole numbers free of a fraction: 2 is written as 2, not 2.0, while 1.5 stays 1.5.
  if (std::trunc(updateType_) == updateType_)
    data["update_type"] = static_cast<long long>(updateType_);
  else
    data["update_type"] = updateType_;
  if (updateUrl_) data["update_url"] = *updateUrl_;
  nlohmann::ordered_json answer;
  answer["status"] = status_;
  answer["message"] = message_;
  answer["data"] = data;
  return answer.dump();
}

void VersionService::Mount(httplib::Server& server) {
  server.Get("/version/info", [this](const httplib::Request&, httplib::Response& res) {
    // Blocks only the worker thread serving this request.
    if (delayMs_ > 0) std::this_thread::sleep_for(std::chrono::milliseconds(delayMs_));
    res.set_content(Answer(), "application/json");
  });
}

}  // namespace devserver
