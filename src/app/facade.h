#pragma once
// The application facade: forwards commands to the controller and keeps the process-wide
// manager registry (name -> manager component on the "GameManager" scene object). The
// registry holds weak references: a destroyed manager reads as an empty entry.
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "app/command_type.h"
#include "app/i_controller.h"
#include "app/message_body.h"
#include "engine/core/object.h"
#include "engine/core/scene_object.h"
#include "engine/core/weak_ref.h"

namespace vuz {

class Facade {
 public:
  Facade();
  virtual ~Facade() = default;
  Facade(const Facade&) = delete;
  Facade& operator=(const Facade&) = delete;

  virtual void InitFramework();
  virtual void RegisterCommand(const std::string& commandName, CommandType commandType);
  virtual void RemoveCommand(const std::string& commandName);
  virtual bool HasCommand(const std::string& commandName);

  template <class T>
  void RegisterCommand(const std::string& commandName) {
    RegisterCommand(commandName, CommandType::Of<T>());
  }
  void RegisterMultiCommand(const CommandType& commandType, const std::vector<std::string>& names);
  void RemoveMultiCommand(const std::vector<std::string>& names);
  // Dispatches at once, on the calling thread.
  void SendMessageCommand(const std::string& message, MessageBody body = {});

  // The scene object that carries every manager, found by name when the cache is empty.
  engine::SceneObject* AppGameManager();

  // Keeps the first registration under a name.
  void AddManager(const std::string& typeName, engine::Object* obj);
  // The registered manager, or a new T attached to AppGameManager() and registered. An entry
  // of another class throws std::bad_cast; no "GameManager" object gives nullptr (logged).
  template <class T>
  T* AddManager(const std::string& typeName) {
    if (engine::Object* existing = GetManagerObject(typeName)) return CastManager<T>(existing);
    engine::SceneObject* host = AppGameManager();
    if (!host) return nullptr;
    T* manager = host->AddComponent<T>();
    SetManager(typeName, manager);
    return manager;
  }
  // nullptr when the name is not registered or its manager is gone; another class throws
  // std::bad_cast.
  template <class T>
  T* GetManager(const std::string& typeName) {
    engine::Object* entry = GetManagerObject(typeName);
    return entry ? CastManager<T>(entry) : nullptr;
  }
  engine::Object* GetManagerObject(const std::string& typeName);
  // Destroys a component entry, then forgets the name.
  void RemoveManager(const std::string& typeName);

 protected:
  IController* m_controller = nullptr;

 private:
  template <class T>
  static T* CastManager(engine::Object* entry) {
    if (T* t = dynamic_cast<T*>(entry)) return t;
    throw std::bad_cast();
  }
  void SetManager(const std::string& typeName, engine::Object* obj);

  static engine::WeakRef<engine::SceneObject> m_GameManager;
  static std::unordered_map<std::string, engine::WeakRef<engine::Object>> m_Managers;
};

}  // namespace vuz
