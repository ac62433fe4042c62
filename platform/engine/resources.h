// Resources: client and engine assets under content/client/, loaded once per
// run and shared, so an in-memory edit is seen by every holder.
//
// Load<T>("audio/cues/kick") maps content/client/audio/cues/kick.json onto the
// record T (see json_record.h). A record with `Result<void> OnLoaded()` (or
// `void OnLoaded()`) has it called after mapping, to resolve references and
// check itself. A type with `static Result<T> Parse(std::string_view text,
// const std::string& file)` reads itself (its errors name the file). A record that declares `static constexpr bool kStrictContent`
// refuses members it does not list. Load<AudioClip>("audio/clips/kick") finds kick.wav, .flac or
// .ogg (or the path as given) and returns an Unloaded clip. Errors name the
// file and, for JSON, the member.
#pragma once

#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>

#include "platform/engine/audio_clip.h"
#include "platform/engine/json_record.h"
#include "platform/engine/json_strict.h"
#include "platform/engine/result.h"

namespace engine {

class Resources {
 public:
  // The folder paths are relative to: $TURFSTORM_CLIENT_CONTENT, else
  // $TURFSTORM_SOURCE_DIR/content/client, else ./content/client.
  static std::string root();
  // Overrides the folder (tests); "" goes back to the default. Clears the cache.
  static void SetRoot(std::string folder);
  // Forgets every loaded asset.
  static void UnloadAll();

  template <class T>
  static Result<std::shared_ptr<T>> Load(std::string_view path) {
    auto key = std::make_pair(std::type_index(typeid(T)), std::string(path));
    if (auto cached = Cached(key)) return std::static_pointer_cast<T>(cached);
    Result<std::shared_ptr<T>> loaded = LoadFresh<T>(path);
    if (loaded.ok()) Remember(key, loaded.value());
    return loaded;
  }

 private:
  using Key = std::pair<std::type_index, std::string>;
  static std::shared_ptr<void> Cached(const Key& key);
  static void Remember(const Key& key, std::shared_ptr<void> asset);
  static Result<std::string> ReadText(const std::string& file);
  static Result<std::shared_ptr<AudioClip>> LoadClip(std::string_view path);

  template <class T>
  static Result<std::shared_ptr<T>> LoadFresh(std::string_view path) {
    if constexpr (std::is_same_v<T, AudioClip>) {
      return LoadClip(path);
    } else {
      std::string file = root() + "/" + std::string(path) + ".json";
      auto text = ReadText(file);
      if (!text.ok()) return text.error();
      if constexpr (requires { { T::Parse(std::string_view(), file) } -> std::same_as<Result<T>>; }) {
        auto parsed = T::Parse(text.value(), file);
        if (!parsed.ok()) return parsed.error();
        return std::make_shared<T>(std::move(parsed).value());
      } else {
      Result<T> record = Error{""};
      if constexpr (requires { T::kStrictContent; }) {
        record = StrictFromJson<T>(text.value());
      } else {
        record = FromJson<T>(text.value());
      }
      if (!record.ok()) return Error{file + ": " + record.error().message};
      auto asset = std::make_shared<T>(std::move(record).value());
      if constexpr (requires { { asset->OnLoaded() } -> std::same_as<Result<void>>; }) {
        auto checked = asset->OnLoaded();
        if (!checked.ok()) return Error{file + ": " + checked.error().message};
      } else if constexpr (requires { asset->OnLoaded(); }) {
        asset->OnLoaded();
      }
      return asset;
      }
    }
  }
};

}  // namespace engine
