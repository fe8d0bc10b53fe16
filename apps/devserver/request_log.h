#pragma once
// Appends one line per answered request ("GET /version/info?game_id=... 200") to a file, so
// tests can check what a client sent.
#include <fstream>
#include <mutex>
#include <string>

namespace httplib {
struct Request;
struct Response;
}  // namespace httplib

namespace devserver {

class RequestLog {
 public:
  bool Open(const std::string& path, std::string* error);
  void Record(const httplib::Request& req, const httplib::Response& res);

 private:
  std::mutex mutex_;
  std::ofstream out_;
};

}  // namespace devserver
