/*
 * Sorts one object's components, in a single walk, into the slots that the rest of the interface
 * reads. RectTransform::parts runs it again when the components version has changed.
 */
#include "platform/engine/ui/node_parts.h"

#include "platform/engine/object.h"
#include "platform/engine/ui/ratio_lock.h"
#include "platform/engine/ui/canvas_group.h"
#include "platform/engine/ui/content_size_fitter.h"
#include "platform/engine/ui/graphic.h"
#include "platform/engine/ui/layout_element.h"
#include "platform/engine/ui/layout_group.h"
#include "platform/engine/ui/rect_mask_2d.h"

namespace engine {

// Starts from an empty NodeParts, so removed components drop out. The casts are independent, as
// one component may fill several slots. A single slot keeps the first match, enabled or not.
void NodeParts::Find(const Object& object) {
  *this = NodeParts{};
  for (Component* c : object.GetComponents<Component>()) {
    if (auto* g = dynamic_cast<CanvasGroup*>(c)) groups.push_back(g);
    if (auto* g = dynamic_cast<Graphic*>(c)) graphics.push_back(g);
    if (dynamic_cast<RaycastFilter*>(c)) filters.push_back(c);
    if (auto* l = dynamic_cast<LayoutGroup*>(c); l && !layout) layout = l;
    if (auto* e = dynamic_cast<LayoutElement*>(c); e && !element) element = e;
    if (auto* f = dynamic_cast<ContentSizeFitter*>(c); f && !sizeFitter) sizeFitter = f;
    if (auto* f = dynamic_cast<RatioLock*>(c); f && !ratioLock) ratioLock = f;
    if (auto* m = dynamic_cast<RectMask2D*>(c); m && !mask) mask = m;
  }
}

}  // namespace engine
