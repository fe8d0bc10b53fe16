#include "request_log.h"

#include <httplib.h>

namespace devserver {

bool RequestLog::Open(const std::string& path, std::string* error) {
  out_.open(path, std::ios::app);
  if (out_) return true;
  *error = "cannot open request log: " + path;
  return false;
}

void RequestLog::Record(const httplib::Request& req, const httplib::Response& res) {
  std::lock_guard lock(mutex_);
  if (!out_.is_open()) return;
  // The raw target keeps the query exactly as the client wrote it.
  out_ << req.method << ' ' << req.target << ' ' << res.status << '\n';
  out_.flush();
}

}  // namespace devserver
