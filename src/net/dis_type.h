#pragma once
// Why a socket connection ended: an error, or the peer closed it.
namespace vuz {

enum class DisType { Exception = 0, Disconnect = 1 };

inline const char* DisTypeName(DisType t) {
  return t == DisType::Exception ? "Exception" : "Disconnect";
}

}  // namespace vuz
