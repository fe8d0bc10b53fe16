#pragma once
// A command class as the controller registers it: a name and a parameterless factory. A class
// that is not an ICommand can be registered too; its instances are made and then ignored.
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>

#include "app/i_command.h"

namespace vuz {

struct CommandType {
  std::string name;
  // Makes a new instance; nullptr for a class that is not a command.
  std::function<std::unique_ptr<ICommand>()> create;

  template <class T>
  static CommandType Of() {
    CommandType t;
    t.name = typeid(T).name();
    if constexpr (std::is_base_of_v<ICommand, T>) {
      t.create = [] { return std::unique_ptr<ICommand>(std::make_unique<T>()); };
    } else {
      t.create = []() -> std::unique_ptr<ICommand> {
        [[maybe_unused]] T instance{};
        return nullptr;
      };
    }
    return t;
  }
};

}  // namespace vuz
