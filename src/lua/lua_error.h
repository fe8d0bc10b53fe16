#pragma once
// The one exception type for a Lua error that reaches host code: the script's message and
// the traceback of the point where it was raised.
#include <stdexcept>
#include <string>

namespace lua {

class LuaError : public std::runtime_error {
 public:
  LuaError(std::string message, std::string traceback = {});
  const std::string& Message() const { return message_; }
  const std::string& Traceback() const { return traceback_; }

 private:
  std::string message_;
  std::string traceback_;
};

// A value from a script that a host parameter cannot take; the binding turns it into a Lua
// error prefixed with the class and member being called.
class ConversionError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace lua
