/*
 * Gives every graphic access to its RectTransform and builds the single-colour quads that the
 * graphic kinds emit.
 */
#include "platform/engine/ui/graphic.h"

#include "platform/engine/object.h"
#include "platform/engine/ui/rect_transform.h"

namespace engine {

RectTransform& Graphic::rectTransform() const { return *RectOf(object()); }

void Graphic::Awake() { RectOf(object()); }

UIQuad Graphic::Quad(const Rect& r, const Rect& uv, TextureId texture) const {
  UIQuad q;
  // Corners run bottom-left, top-left, top-right, bottom-right, and the uvs follow the same order;
  // code that overwrites one must overwrite the other to match.
  q.corners = {Vector3{r.xMin(), r.yMin(), 0}, Vector3{r.xMin(), r.yMax(), 0}, Vector3{r.xMax(), r.yMax(), 0},
               Vector3{r.xMax(), r.yMin(), 0}};
  q.uvs = {Vector2{uv.xMin(), uv.yMin()}, Vector2{uv.xMin(), uv.yMax()}, Vector2{uv.xMax(), uv.yMax()},
           Vector2{uv.xMax(), uv.yMin()}};
  q.colors = {color_, color_, color_, color_};
  q.texture = texture;
  q.source = this;
  return q;
}

}  // namespace engine
