/*
 * Commands are registered by type rather than as objects, which suits a command made afresh for
 * each message, while views are registered by raw pointer, so a view has to be taken out before it
 * is destroyed.
 */
#pragma once
// The command registry and message dispatcher.
#include <string>
#include <vector>

#include "app/command_type.h"
#include "app/i_message.h"

namespace vuz {

class IView;

class IController {
 public:
  virtual ~IController() = default;
  virtual void RegisterCommand(const std::string& messageName, CommandType commandType) = 0;
  virtual void RegisterViewCommand(IView* view, const std::vector<std::string>& commandNames) = 0;
  virtual void ExecuteCommand(IMessage& message) = 0;
  virtual void RemoveCommand(const std::string& messageName) = 0;
  virtual void RemoveViewCommand(IView* view, const std::vector<std::string>& commandNames) = 0;
  virtual bool HasCommand(const std::string& messageName) = 0;
};

}  // namespace vuz
