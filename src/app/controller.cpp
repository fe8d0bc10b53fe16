/*
 * Routes a message by its name, either to one registered command or, when there is none, to the
 * views that listen for it. ExecuteCommand collects its targets under m_syncRoot and runs them
 * after releasing it, so a handler can call back into the controller. Deliveries are counted per
 * view, and ForgetView uses the count to hold up a view's destruction until other threads have
 * left its OnMessage.
 */
#include "app/controller.h"

#include <algorithm>
#include <memory>
#include <optional>

#include "app/i_view.h"

namespace vuz {

std::atomic<Controller*> Controller::m_instance{nullptr};
std::mutex Controller::m_staticSyncRoot;

IController& Controller::Instance() {
  // The acquire load pairs with the release store below, so a thread that sees the pointer also
  // sees the finished object. The second load, under the lock, stops two threads from each
  // creating a controller.
  Controller* c = m_instance.load(std::memory_order_acquire);
  if (!c) {
    std::lock_guard lock(m_staticSyncRoot);
    c = m_instance.load(std::memory_order_relaxed);
    if (!c) {
      // Never freed: views and background threads may still reach it while the process ends.
      c = new Controller();
      m_instance.store(c, std::memory_order_release);
    }
  }
  return *c;
}

Controller::Controller() {
  InitializeController();
}

void Controller::InitializeController() {
  m_commandMap.clear();
  m_viewCmdMap.clear();
}

// Call with m_syncRoot held. The returned pointer goes into m_viewCmdMap and is invalid once an
// entry is added or erased.
Controller::ViewEntry* Controller::FindView(const IView* view) {
  auto it = std::find_if(m_viewCmdMap.begin(), m_viewCmdMap.end(),
                         [view](const ViewEntry& e) { return e.first == view; });
  return it == m_viewCmdMap.end() ? nullptr : &*it;
}

void Controller::ExecuteCommand(IMessage& message) {
  // Only the factory is copied out: a command runs for every socket message.
  std::function<std::unique_ptr<ICommand>()> create;
  bool isCommand = false;
  std::vector<IView*> views;
  {
    std::lock_guard lock(m_syncRoot);
    auto it = m_commandMap.find(message.Name());
    if (it != m_commandMap.end()) {
      isCommand = true;
      create = it->second.create;
    } else {
      for (auto& [view, names] : m_viewCmdMap)
        if (std::find(names.begin(), names.end(), message.Name()) != names.end())
          views.push_back(view);
    }
  }
  if (isCommand) {
    std::unique_ptr<ICommand> instance = create ? create() : nullptr;
    if (instance) instance->Execute(message);
  }
  // A view handler may destroy another view of the same message before its turn.
  for (IView* view : views) {
    if (!BeginDelivery(view)) continue;
    // The destructor ends the delivery even when OnMessage throws; a count left behind would make
    // ForgetView on another thread wait forever.
    struct End {
      Controller* self;
      IView* view;
      ~End() { self->EndDelivery(view); }
    } end{this, view};
    view->OnMessage(message);
  }
}

namespace {
// The views this thread is delivering to: a view destroyed from inside its own OnMessage
// must not wait for itself.
thread_local std::vector<const IView*> t_delivering;
}  // namespace

// The lookup and the count share one lock, so ForgetView either removes the view first and this
// returns false, or it finds the count raised and waits.
bool Controller::BeginDelivery(IView* view) {
  std::lock_guard lock(m_syncRoot);
  if (!FindView(view)) return false;
  ++m_delivering[view];
  t_delivering.push_back(view);
  return true;
}

void Controller::EndDelivery(IView* view) {
  // Removes the newest entry for this view, as deliveries can nest. base() points one past the
  // element found, hence the - 1: with A, B, A in the list, ending A erases index 2.
  t_delivering.erase(std::find(t_delivering.rbegin(), t_delivering.rend(), view).base() - 1);
  std::lock_guard lock(m_syncRoot);
  if (--m_delivering[view] == 0) m_delivering.erase(view);
  m_delivered.notify_all();
}

void Controller::RegisterCommand(const std::string& messageName, CommandType commandType) {
  std::lock_guard lock(m_syncRoot);
  m_commandMap.insert_or_assign(messageName, std::move(commandType));
}

void Controller::RegisterViewCommand(IView* view, const std::vector<std::string>& commandNames) {
  if (!view) return;
  std::lock_guard lock(m_syncRoot);
  // A known view keeps its place in the delivery order and gains only the names it lacks.
  if (ViewEntry* e = FindView(view)) {
    for (const std::string& name : commandNames)
      if (std::find(e->second.begin(), e->second.end(), name) == e->second.end())
        e->second.push_back(name);
  } else {
    m_viewCmdMap.emplace_back(view, commandNames);
  }
}

bool Controller::HasCommand(const std::string& messageName) {
  std::lock_guard lock(m_syncRoot);
  return m_commandMap.count(messageName) != 0;
}

void Controller::RemoveCommand(const std::string& messageName) {
  std::lock_guard lock(m_syncRoot);
  m_commandMap.erase(messageName);
}

void Controller::RemoveViewCommand(IView* view, const std::vector<std::string>& commandNames) {
  std::lock_guard lock(m_syncRoot);
  ViewEntry* e = FindView(view);
  if (!e) return;
  for (const std::string& name : commandNames) {
    auto it = std::find(e->second.begin(), e->second.end(), name);
    // The entry stays even when its last name goes, so the view keeps its place in the order if it
    // registers again.
    if (it != e->second.end()) e->second.erase(it);
  }
}

std::vector<std::string> Controller::ViewCommands(const IView* view) {
  std::lock_guard lock(m_syncRoot);
  ViewEntry* e = FindView(view);
  return e ? e->second : std::vector<std::string>{};
}

void Controller::ForgetView(const IView* view) {
  Controller* c = m_instance.load(std::memory_order_acquire);
  if (!c) return;
  std::unique_lock lock(c->m_syncRoot);
  auto& v = c->m_viewCmdMap;
  // The entry goes before the wait, so no new delivery to this view can begin meanwhile.
  v.erase(
      std::remove_if(v.begin(), v.end(), [view](const ViewEntry& e) { return e.first == view; }),
      v.end());
  // Deliveries of this thread are further up its own stack; only other threads are waited for.
  int own = int(std::count(t_delivering.begin(), t_delivering.end(), view));
  // With two deliveries running, one of them on this thread, own is 1 and the wait ends when the
  // count drops from 2 to 1. The wait releases m_syncRoot, which EndDelivery needs to lower the
  // count.
  c->m_delivered.wait(lock, [&] {
    auto it = c->m_delivering.find(view);
    return it == c->m_delivering.end() || it->second <= own;
  });
}

}  // namespace vuz
