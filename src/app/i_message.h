#pragma once
// One facade message: a name, an optional body and an optional type.
#include <optional>
#include <string>

#include "app/message_body.h"

namespace vuz {

class IMessage {
 public:
  virtual ~IMessage() = default;
  virtual const std::string& Name() const = 0;
  virtual const MessageBody& Body() const = 0;
  virtual void SetBody(MessageBody body) = 0;
  virtual const std::optional<std::string>& Type() const = 0;
  virtual void SetType(std::optional<std::string> type) = 0;
  virtual std::string ToString() const = 0;
};

}  // namespace vuz
