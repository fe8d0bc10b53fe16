#pragma once
// A content file that stops the packer: names the file and says why.
#include <stdexcept>
#include <string>

namespace vuz::pack {

class PackError : public std::runtime_error {
 public:
  PackError(const std::string& file, const std::string& reason)
      : std::runtime_error(file + ": " + reason) {}
};

}  // namespace vuz::pack
