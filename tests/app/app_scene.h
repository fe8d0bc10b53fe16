/*
 * Provides a scene as JSON text and a function that parses it and adds its objects to the running
 * engine, so tests can start from a known object tree. The registry's fields refer to other
 * objects of the same text, which ties the two halves together: the paths must match the tree.
 */
#pragma once
// A small first scene with the registry, the two cameras and the loading screen.
#include <string_view>

#include "engine/core/scene_file.h"

namespace vuz::testscene {

// A ref is a path from a root object, as in Canvas/Loading, so renaming or moving an object means
// changing the refs to it. UIRoot and GuideUI share one target, and GuideGame is deliberately
// null.
inline constexpr std::string_view kFirstScene = R"({"objects": [
  {"name": "Registry", "components": [{"class": "DefultObjectManager", "fields": {
     "MainCanvas": {"ref": "Canvas"}, "UIRoot": {"ref": "Canvas/UIRoot"},
     "GuiCameraObject": {"ref": "GuiCamera"}, "GoMainCamera": {"ref": "MainCamera"},
     "TipsRoot": {"ref": "Canvas/Tips"}, "LoadingRoot": {"ref": "Canvas/Loading"},
     "GuideUI": {"ref": "Canvas/UIRoot"}, "GuideGame": null, "width": 720}}]},
  {"name": "GuiCamera", "components": [{"class": "Camera"}, {"class": "AudioListener"}]},
  {"name": "MainCamera", "components": [{"class": "Camera"}, {"class": "AudioListener"}]},
  {"name": "Canvas", "rect": {}, "components": [{"class": "Canvas"}], "children": [
    {"name": "UIRoot", "rect": {}},
    {"name": "Tips", "rect": {}},
    {"name": "Loading", "rect": {}, "components": [{"class": "LoadingComponent"}], "children": [
      {"name": "TextProgress", "rect": {}, "components": [{"class": "Text"}]},
      {"name": "ImgProgress", "rect": {"anchorMin": [0, 0.5], "anchorMax": [0, 0.5], "size": [10, 20]},
       "components": [{"class": "Image"}]},
      {"name": "LoadAnimation", "rect": {}, "children": [
        {"name": "1", "rect": {}, "active": false},
        {"name": "2", "rect": {}, "active": false},
        {"name": "3", "rect": {}, "active": false}]}]}]}
]})";

// Loads the scene into the current engine; everything in it wakes.
inline void Load() {
  // The second argument is a name for the text, which has no file of its own.
  engine::SceneFile::AddToScene(engine::SceneFile::Parse(kFirstScene, "first_scene.json"));
}

}  // namespace vuz::testscene
