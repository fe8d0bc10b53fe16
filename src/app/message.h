/*
 * Holds the name, body and type by value. The name is fixed at construction, while the body and
 * type can be replaced on the way through dispatch.
 */
#pragma once
// The message that the facade builds and the controller dispatches.
#include "app/i_message.h"

namespace vuz {

class Message : public IMessage {
 public:
  explicit Message(std::string name, MessageBody body = {}, std::optional<std::string> type = {})
      : m_name(std::move(name)), m_type(std::move(type)), m_body(std::move(body)) {}

  // The getters return references to the members, so a result must not outlive the message.
  const std::string& Name() const override { return m_name; }
  const MessageBody& Body() const override { return m_body; }
  void SetBody(MessageBody body) override { m_body = std::move(body); }
  const std::optional<std::string>& Type() const override { return m_type; }
  void SetType(std::optional<std::string> type) override { m_type = std::move(type); }
  std::string ToString() const override;

 private:
  std::string m_name;
  std::optional<std::string> m_type;
  MessageBody m_body;
};

}  // namespace vuz
