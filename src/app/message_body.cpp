/*
 * Pairs a text body with the function that prints it, so ToString need not know the held type.
 */
#include "app/message_body.h"

namespace vuz {

MessageBody::MessageBody(std::string text)
    : value_(std::move(text)),
      text_([](const std::any& v) { return *std::any_cast<std::string>(&v); }) {}

std::string MessageBody::ToString() const {
  if (!value_.has_value()) return "null";
  return text_ ? text_(value_) : std::string(value_.type().name());
}

}  // namespace vuz
