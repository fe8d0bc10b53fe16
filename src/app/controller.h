#pragma once
// The process-wide command registry and dispatcher. Messages also arrive from background
// threads (the file worker), so both maps are locked; commands and views run unlocked, on
// the sender's thread.
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "app/i_controller.h"

namespace vuz {

class Controller : public IController {
 public:
  // Created on first use and kept for the whole process.
  static IController& Instance();

  Controller();
  virtual void InitializeController();
  void ExecuteCommand(IMessage& message) override;
  void RegisterCommand(const std::string& messageName, CommandType commandType) override;
  void RegisterViewCommand(IView* view, const std::vector<std::string>& commandNames) override;
  bool HasCommand(const std::string& messageName) override;
  void RemoveCommand(const std::string& messageName) override;
  void RemoveViewCommand(IView* view, const std::vector<std::string>& commandNames) override;

  // The message names `view` receives (empty when it is unknown).
  std::vector<std::string> ViewCommands(const IView* view);
  // Drops a view that is being destroyed and waits until no other thread is still inside its
  // OnMessage; does nothing before the singleton exists. Views call it before their own
  // members go (View's destructor, or earlier in a derived one).
  static void ForgetView(const IView* view);

 private:
  using ViewEntry = std::pair<IView*, std::vector<std::string>>;
  ViewEntry* FindView(const IView* view);
  // Marks a delivery to `view` as running; false when it is no longer registered.
  bool BeginDelivery(IView* view);
  void EndDelivery(IView* view);

  std::unordered_map<std::string, CommandType> m_commandMap;
  // In registration order, which is the order views hear a message in.
  std::vector<ViewEntry> m_viewCmdMap;
  std::mutex m_syncRoot;
  // Deliveries running now, per view, for ForgetView to wait on.
  std::unordered_map<const IView*, int> m_delivering;
  std::condition_variable m_delivered;

  static std::atomic<Controller*> m_instance;
  static std::mutex m_staticSyncRoot;
};

}  // namespace vuz
