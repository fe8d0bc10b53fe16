#include "audio/sound_manager.h"

#include "app/app_facade.h"
#include "app/defult_object_manager.h"
#include "delivery/resource_manager.h"
#include "delivery/util.h"
#include "engine/assets/resources.h"
#include "engine/core/component_registry.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/log/log.h"
#include "engine/platform/stored_settings.h"
#include "scripting/guarded_call.h"

namespace vuz {

void SoundManager::Start() {
  audio = GetGameObject().GetComponent<engine::AudioSource>();
  if (!audio) engine::Log::Warning("SoundManager: its scene object has no audio source");
}

void SoundManager::Add(const std::string& key, engine::AudioClip* value) {
  // The test is on the live clip, not the key, so an entry whose clip has gone is replaced.
  if (!value || Get(key)) return;
  sounds[key] = value;
}

engine::AudioClip* SoundManager::Get(const std::string& key) const {
  auto it = sounds.find(key);
  return it == sounds.end() ? nullptr : it->second.Get();
}

engine::AudioClip* SoundManager::LoadAudioClip(const std::string& path) {
  // A failed load is not cached, so the next call for the same path tries again.
  if (engine::AudioClip* cached = Get(path)) return cached;
  auto* clip = engine::Resources::Load<engine::AudioClip>(path, engine::AssetClass::AudioClip);
  Add(path, clip);
  return clip;
}

void SoundManager::AsyLoadAudioClip(const std::vector<std::string>& soundName,
                                    lua::LuaFunction func) {
  auto* resources = AppFacade::Instance().GetManager<ResourceManager>("ResourceManager");
  if (!resources) {
    engine::Log::Error("AsyLoadAudioClip: no \"ResourceManager\"");
    return;
  }
  // The load may finish after this manager is gone, so the callback holds it weakly; the script
  // function is called either way.
  engine::WeakRef<SoundManager> self(this);
  resources->LoadWav(kSoundBundle, soundName, [self, soundName, func](const AssetList& assets) {
    SoundManager* me = self.Get();
    // Assets are matched to names by position, up to the shorter list: three names and two assets
    // cache the first two. An asset that is not an audio clip casts to null, which Add ignores.
    if (me)
      for (size_t i = 0; i < assets.size() && i < soundName.size(); ++i)
        me->Add(soundName[i], dynamic_cast<engine::AudioClip*>(assets[i]));
    if (!func) return;
    // The captured function is const inside this lambda, so a copy is invoked and then disposed
    // of; it serves for one call.
    lua::LuaFunction done = func;
    GuardedCall("AsyLoadAudioClip callback", [&] { done.Invoke(); });
    done.Dispose();
  });
}

// Does nothing for a key that is not cached; it never loads.
void SoundManager::PlaySound(const std::string& key) {
  engine::AudioClip* clip = Get(key);
  if (!clip) return;
  engine::Vec3 at;
  DefultObjectManager* objects = DefultObjectManager::getInstance();
  engine::SceneObject* camera = objects ? objects->GetUseCamera() : nullptr;
  if (camera)
    at = camera->GetTransform().Position();
  else
    engine::Log::Warning("PlaySound: no camera in use; playing at the origin");
  engine::AudioSource::PlayClipAtPoint(clip, at);
}

void SoundManager::Play(engine::AudioClip* clip, engine::Vec3 position) {
  if (!CanPlaySoundEffect() || !clip) return;
  engine::AudioSource::PlayClipAtPoint(clip, position);
}

bool SoundManager::CanPlayBackSound() const {
  // The default of 1 leaves music on until another value is stored. PlayBacksound does not consult
  // this switch, so the caller has to.
  return engine::StoredSettings::GetInt(kBackSoundKey, 1) == 1;
}

bool SoundManager::CanPlaySoundEffect() const {
  return engine::StoredSettings::GetInt(kSoundEffectKey, 1) == 1;
}

bool SoundManager::IsCurrentTrack(const std::string& clipName, const std::string& name) {
  if (clipName.empty()) return false;
  if (name == clipName) return true;
  // For "music/bg1" and clip "bg1" the last three characters match and the one before them, at
  // index 5, is '/'. "music/xbg1" fails on the 'x'. The length test comes first to keep the
  // subtractions from wrapping below zero.
  return name.size() > clipName.size() &&
         name.compare(name.size() - clipName.size(), clipName.size(), clipName) == 0 &&
         name[name.size() - clipName.size() - 1] == '/';
}

engine::AudioSource* SoundManager::AudioOrLog(const char* operation) const {
  engine::AudioSource* source = audio.Get();
  if (!source) engine::Log::Warning(std::string(operation) + ": no music audio source");
  return source;
}

void SoundManager::PlayBacksound(const std::string& name, bool canPlay) {
  engine::AudioSource* source = AudioOrLog("PlayBacksound");
  if (!source) return;
  engine::AudioClip* current = source->Clip();
  if (canPlay) {
    if (current && IsCurrentTrack(current->Name(), name)) {
      // The current track asked for again plays again: a paused one would stay silent for good.
      if (source->IsPaused()) source->UnPause();
      return;
    }
    source->loop = true;
    source->SetClip(LoadAudioClip(name));
    source->Play();
    return;
  }
  source->Stop();
  source->SetClip(nullptr);
  Util::ClearMemory();
}

void SoundManager::PauseBacksound() {
  engine::AudioSource* source = AudioOrLog("PauseBacksound");
  if (source && source->Clip()) source->Pause();
}

void SoundManager::UnPauseBacksound() {
  engine::AudioSource* source = AudioOrLog("UnPauseBacksound");
  if (source && source->Clip()) source->UnPause();
}

VUZ_REGISTER_COMPONENT(SoundManager, Manager) {}

}  // namespace vuz
