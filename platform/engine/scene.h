// Scenes: a build list of (name, build index, builder). Loading is requested
// at any time and happens at the end of the frame: every object not kept with
// DontDestroyOnLoad is destroyed, the new scene's builder creates its objects
// (they wake as they are created), then activeSceneChanged(old, new) is raised.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/event.h"

namespace engine {

class Object;

struct Scene {
  std::string name;
  int buildIndex = -1;
  int handle = 0;  // unique per load; 0 is no scene

  bool IsValid() const { return handle != 0; }
  friend bool operator==(const Scene& a, const Scene& b) { return a.handle == b.handle; }
};

struct SceneEntry {
  std::string name;
  int buildIndex = 0;
  std::function<void()> build;  // creates the scene's objects

  // A scene made of content: its builder copies the object template at
  // `template_path` (content/client/<path>.json); a template that fails to
  // load is logged and the scene stays empty.
  static SceneEntry FromTemplate(std::string name, int buildIndex, std::string template_path);
};

// The progress of an asynchronous load. Today a load completes at the frame
// boundary that follows the request.
struct AsyncOperation {
  bool isDone = false;
  float progress = 0;
  Event<> completed;
};

class SceneManager {
 public:
  static void SetBuildList(std::vector<SceneEntry> scenes);

  // False (and an error logged) when the scene is not in the build list.
  static bool LoadScene(std::string_view name);
  static bool LoadScene(int build_index);
  // Nullptr (and an error logged) when the scene is not in the build list.
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(int build_index);

  // Before the first load: the start-up scene, named "" with build index -1.
  static Scene GetActiveScene();
  static Event<Scene, Scene>& activeSceneChanged();
};

// Keeps the object's root across scene loads.
void DontDestroyOnLoad(Object* object);

}  // namespace engine
