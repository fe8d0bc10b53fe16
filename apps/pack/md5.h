#pragma once
// MD5 digests as 32 lowercase hexadecimal digits, the form the file list carries.
#include <cstdint>
#include <string>
#include <vector>

namespace vuz::pack {

std::string Md5Hex(const std::vector<uint8_t>& bytes);

}  // namespace vuz::pack
