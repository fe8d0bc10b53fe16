/*
 * Passes command calls on to the controller and looks after the table of managers. The table and
 * the GameManager reference are static, so every Facade shares them, while the controller pointer
 * is set per object by InitFramework and must be set before any command call.
 */
#include "app/facade.h"

#include "app/controller.h"
#include "app/message.h"
#include "engine/core/component.h"
#include "engine/core/destruction.h"
#include "engine/log/log.h"

namespace vuz {

engine::WeakRef<engine::SceneObject> Facade::m_GameManager;
std::unordered_map<std::string, engine::WeakRef<engine::Object>> Facade::m_Managers;

Facade::Facade() {
  Facade::InitFramework();
}

void Facade::InitFramework() {
  // A derived constructor may run this a second time; the test then keeps the controller already
  // found.
  if (!m_controller) m_controller = &Controller::Instance();
}

void Facade::RegisterCommand(const std::string& commandName, CommandType commandType) {
  m_controller->RegisterCommand(commandName, std::move(commandType));
}

void Facade::RemoveCommand(const std::string& commandName) {
  m_controller->RemoveCommand(commandName);
}

bool Facade::HasCommand(const std::string& commandName) {
  return m_controller->HasCommand(commandName);
}

void Facade::RegisterMultiCommand(const CommandType& commandType,
                                  const std::vector<std::string>& names) {
  for (const std::string& name : names) RegisterCommand(name, commandType);
}

void Facade::RemoveMultiCommand(const std::vector<std::string>& names) {
  for (const std::string& name : names) RemoveCommand(name);
}

void Facade::SendMessageCommand(const std::string& message, MessageBody body) {
  // The message lives on this stack frame, so a handler must not keep a reference to it after
  // returning.
  Message m(message, std::move(body));
  m_controller->ExecuteCommand(m);
}

engine::SceneObject* Facade::AppGameManager() {
  // A failed search is not remembered: the next call searches, and logs, again.
  if (!m_GameManager) {
    m_GameManager = engine::SceneObject::Find("GameManager");
    if (!m_GameManager)
      engine::Log::Error("AppGameManager: the scene has no object named GameManager");
  }
  return m_GameManager.Get();
}

void Facade::AddManager(const std::string& typeName, engine::Object* obj) {
  if (m_Managers.count(typeName)) return;
  m_Managers.emplace(typeName, obj);
}

// Overwrites where AddManager would keep the old entry, because the name may still hold the empty
// reference of a destroyed manager.
void Facade::SetManager(const std::string& typeName, engine::Object* obj) {
  m_Managers.insert_or_assign(typeName, engine::WeakRef<engine::Object>(obj));
}

engine::Object* Facade::GetManagerObject(const std::string& typeName) {
  auto it = m_Managers.find(typeName);
  return it == m_Managers.end() ? nullptr : it->second.Get();
}

void Facade::RemoveManager(const std::string& typeName) {
  auto it = m_Managers.find(typeName);
  if (it == m_Managers.end()) return;
  // The cast gives nullptr both for a manager already destroyed and for an object that is not a
  // component; in either case only the name is dropped.
  if (auto* component = dynamic_cast<engine::Component*>(it->second.Get()))
    engine::Destroy(component);
  m_Managers.erase(it);
}

}  // namespace vuz
