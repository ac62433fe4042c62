/*
 * Turns scene requests into queued loads. A request by name or index is looked up in the build
 * list, and a match goes into World's pending_loads together with an AsyncOperation that the
 * caller may also hold. Nothing is built in the call itself. The build list, the active scene and
 * its change event live in World.
 */
#include "platform/engine/scene.h"

#include "platform/engine/log.h"
#include "platform/engine/object.h"
#include "platform/engine/object_template.h"
#include "platform/engine/resources.h"
#include "platform/engine/world.h"

namespace engine {

namespace {

using detail::World;

// The first match wins when names repeat. The pointer leads into the build list, so it must not be
// held past a SetBuildList call.
const SceneEntry* Find(std::string_view name) {
  for (const SceneEntry& e : World::Get().build_list)
    if (e.name == name) return &e;
  Log::Error("[Engine] Scene '" + std::string(name) + "' is not in the build list");
  return nullptr;
}

// Compares the entry's own buildIndex, not its position in the list.
const SceneEntry* Find(int build_index) {
  for (const SceneEntry& e : World::Get().build_list)
    if (e.buildIndex == build_index) return &e;
  Log::Error("[Engine] Scene build index " + std::to_string(build_index) + " is not in the build list");
  return nullptr;
}

std::shared_ptr<AsyncOperation> Queue(const SceneEntry* entry) {
  if (!entry) return nullptr;
  auto operation = std::make_shared<AsyncOperation>();
  World::Get().pending_loads.push_back({*entry, operation});
  return operation;
}

}  // namespace

SceneEntry SceneEntry::FromTemplate(std::string name, int buildIndex, std::string template_path) {
  // Captures copies, since name is moved from below and the builder runs later; the template is
  // loaded when the scene is built, not here.
  auto build = [name, template_path] {
    auto loaded = Resources::Load<ObjectTemplate>(template_path);
    if (!loaded.ok()) {
      Log::Error("[Engine] Scene " + name + ": " + loaded.error().message);
      return;
    }
    Instantiate(*loaded.value());
  };
  return SceneEntry{std::move(name), buildIndex, std::move(build)};
}

void SceneManager::SetBuildList(std::vector<SceneEntry> scenes) { World::Get().build_list = std::move(scenes); }

// True means the load was queued, not that the scene is loaded.
bool SceneManager::LoadScene(std::string_view name) { return Queue(Find(name)) != nullptr; }
bool SceneManager::LoadScene(int build_index) { return Queue(Find(build_index)) != nullptr; }

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name) { return Queue(Find(name)); }
std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int build_index) { return Queue(Find(build_index)); }

// Without a world this gives a Scene with handle 0, for which IsValid() is false.
Scene SceneManager::GetActiveScene() { return World::current ? World::current->active_scene : Scene{}; }

Event<Scene, Scene>& SceneManager::activeSceneChanged() { return World::Get().active_scene_changed; }

void DontDestroyOnLoad(Object* object) {
  if (object) World::Get().KeepAcrossLoads(*object);
}

}  // namespace engine
