// SpriteRenderer: a flat picture in the object's xy plane, facing -z: the
// texture's rect (in pixels, the whole texture when empty) at pixelsPerUnit,
// placed by its pivot (0..1 in the rect), tinted by color.
#pragma once

#include <memory>

#include "platform/engine/color.h"
#include "platform/engine/rect.h"
#include "platform/engine/render/mesh.h"
#include "platform/engine/render/renderer.h"
#include "platform/engine/render/texture_2d.h"

namespace engine {

class SpriteRenderer : public Renderer {
 public:
  SpriteRenderer();

  std::shared_ptr<Texture2D> texture;
  Rect rect;
  Vector2 pivot{0.5f, 0.5f};
  float pixelsPerUnit = 100;
  Color color = Color::white();
  bool flipX = false;
  bool flipY = false;

  // The sprite's size in the object's units.
  Vector2 size() const;
  void Collect(const Camera& camera, std::vector<DrawItem>& out) override;

 private:
  struct Shape {
    Rect rect;
    Vector2 pivot;
    float pixelsPerUnit = 0;
    Color color;
    bool flipX = false, flipY = false;
    int width = 0, height = 0;
    friend bool operator==(const Shape&, const Shape&) = default;
  };
  Shape shape_;
  Mesh mesh_;
  std::shared_ptr<Texture2D> bound_;
};

}  // namespace engine
