#pragma once
// Message ids that the socket client makes itself; they never travel on the wire.
namespace vuz {

struct Protocal {
  static constexpr int Connect = 101;
  static constexpr int Exception = 102;
  static constexpr int Disconnect = 103;
};

}  // namespace vuz
