/*
 * Turns one frame's pointer events into handler calls on scene objects. RunInputPhase applies the
 * input, then hands each event in order to Down, Move or EndPress, with the PointerEventData that
 * the shared routing state keeps per pointer id. These hit test through RaycastTop, then look for
 * a handler up the tree (HandlerOf, OwnerOf) or on one captured object (On). Captured, hovered and
 * selected objects are held weakly, so they are fetched with get() and may be null. Wheel scroll
 * and text edits follow the pointer events, so text reaches the selection those events left
 * behind.
 */
#include "platform/engine/ui/event_system.h"

#include <cmath>

#include "platform/engine/log.h"
#include "platform/engine/object.h"
#include "platform/engine/scene.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/draw_list.h"
#include "platform/engine/ui/event_handlers.h"
#include "platform/engine/ui/graphic.h"
#include "platform/engine/ui/input_field.h"
#include "platform/engine/ui/input_state.h"
#include "platform/engine/ui/rect_transform.h"
#include "platform/engine/ui/routing_state.h"
#include "platform/engine/ui/scroll_rect.h"
#include "platform/engine/ui/sdl_input.h"
#include "platform/engine/ui/ui_runtime.h"

namespace engine {

namespace {

detail::RoutingState& Routing() { return *detail::Ui().routing; }

bool Live(const Component& c) { return c.IsActiveAndEnabled(); }

// The first live component implementing H from `o` up the tree.
template <class H>
H* HandlerOf(Object* o, Object** owner = nullptr) {
  for (; o; o = o->parent()) {
    for (Component* c : o->GetComponents<Component>()) {
      // The handler interfaces do not derive from Component, so this casts across from the
      // component to its sibling base and gives null where H is not implemented.
      if (auto* h = dynamic_cast<H*>(c); h && Live(*c)) {
        if (owner) *owner = o;
        return h;
      }
    }
  }
  return nullptr;
}

template <class H>
Object* OwnerOf(Object* o) {
  Object* owner = nullptr;
  HandlerOf<H>(o, &owner);
  return owner;
}

// The handler on exactly this object (a captured target).
template <class H>
H* On(Object* o) {
  // Unlike HandlerOf this never climbs: if the captured object is inactive or lacks H, the call is
  // dropped rather than passed to a parent.
  if (!o || !o->activeInHierarchy()) return nullptr;
  for (Component* c : o->GetComponents<Component>())
    if (auto* h = dynamic_cast<H*>(c); h && Live(*c)) return h;
  return nullptr;
}

// Tests run from cheap flags to the virtual filters, and the first refusal ends them. `screen` is
// mapped into the graphic's own plane, so a rotated rect is tested unrotated.
bool Hits(const UIDrawList& list, const UIHitEntry& e, Vector2 screen) {
  const Graphic& g = *e.graphic;
  if (!g.raycastTarget || !g.IsActiveAndEnabled() || !e.blocksRaycasts) return false;
  RectTransform* rt = g.object().GetComponent<RectTransform>();
  if (!rt) return false;
  std::optional<Vector2> local;
  if (e.overlay) {
    // An overlay's world is the screen: the ray runs along z.
    const Matrix4x4& to_local = g.object().worldToLocalMatrix();
    Vector3 origin = to_local.MultiplyPoint3x4({screen.x, screen.y, 0});
    Vector3 direction = to_local.MultiplyVector(Vector3::forward());
    // A graphic turned edge-on runs parallel to the ray and has no crossing point; this also keeps
    // the division below away from zero.
    if (std::fabs(direction.z) < 1e-9f) return false;
    // Solves for z = 0 in local space: an origin z of 6 and a direction z of -2 give t = 3.
    float t = -origin.z / direction.z;
    local = Vector2{origin.x + direction.x * t, origin.y + direction.y * t};
  } else {
    local = rt->ScreenPointToLocal(screen);
  }
  if (!local) return false;
  Rect r = rt->cachedRect();
  if (local->x < r.xMin() || local->x > r.xMax() || local->y < r.yMin() || local->y > r.yMax()) return false;
  if (e.clipped) {
    // The clip rect is compared along world axes, so the local point goes back to world space
    // first.
    Vector3 world = g.object().TransformPoint({local->x, local->y, 0});
    if (world.x < e.clip.xMin() || world.x > e.clip.xMax() || world.y < e.clip.yMin() || world.y > e.clip.yMax())
      return false;
  }
  const Component* camera = e.canvas ? e.canvas->eventCamera : nullptr;
  for (std::uint32_t i = 0; i < e.filter_count; ++i) {
    // Disabled filters have no say; one enabled filter that refuses is enough to reject the hit.
    const Component* c = list.filters[e.first_filter + i];
    if (c->enabled() && !dynamic_cast<const RaycastFilter*>(c)->IsRaycastLocationValid(screen, camera)) return false;
  }
  return true;
}

// The click tolerance in screen units: a canvas scale of 2 makes it 20. Without an object or a
// canvas the plain 10 applies.
float Slop(Object* o) {
  RectTransform* rt = o ? o->GetComponent<RectTransform>() : nullptr;
  Canvas* c = rt ? rt->canvas() : nullptr;
  return EventSystem::kClickSlop * (c ? c->scaleFactor() : 1.0f);
}

// Compares the owners of the enter handler, not the raw hits, so moving between two children of
// one handler sends nothing. An exit goes only to an object that was stored here as an enter
// owner.
void Enter(PointerEventData& p, Object* hit) {
  Object* now = OwnerOf<IPointerEnterHandler>(hit);
  Object* before = p.pointerEnter.get();
  if (now == before) return;
  if (auto* h = On<IPointerExitHandler>(before)) h->OnPointerExit(p);
  p.pointerEnter = Weak<Object>(now);
  if (auto* h = On<IPointerEnterHandler>(now)) h->OnPointerEnter(p);
}

// Sends up, then click, then end of drag, and clears the capture last so that handlers can still
// read it from `p`.
void EndPress(PointerEventData& p, bool cancelled) {
  p.cancelled = cancelled;
  Object* press = p.pointerPress.get();
  if (auto* h = On<IPointerUpHandler>(press)) h->OnPointerUp(p);
  // The click needs a fresh raycast at the up position whose click handler owner is the pressed
  // object itself; a release over one of its children still counts when the child has no click
  // handler of its own.
  if (!cancelled && p.eligibleForClick && press && OwnerOf<IPointerClickHandler>(
                                                        [&]() -> Object* {
                                                          Graphic* g = EventSystem::RaycastTop(p.position);
                                                          return g ? &g->object() : nullptr;
                                                        }()) == press) {
    if (auto* h = On<IPointerClickHandler>(press)) h->OnPointerClick(p);
  }
  if (p.dragging)
    if (auto* h = On<IEndDragHandler>(p.pointerDrag.get())) h->OnEndDrag(p);
  p.pointerPress.reset();
  p.pointerDrag.reset();
  p.dragging = false;
  p.eligibleForClick = false;
}

void Down(PointerEventData& p, Vector2 at) {
  p.position = at;
  p.pressPosition = at;
  p.delta = {};
  p.travel = 0;
  p.cancelled = false;
  p.eligibleForClick = true;
  p.dragging = false;
  Graphic* top = EventSystem::RaycastTop(at);
  Object* hit = top ? &top->object() : nullptr;
  p.pointerCurrentRaycast = Weak<Object>(hit);
  Enter(p, hit);
  // Selection follows the press: pressing what cannot be selected clears it.
  if (EventSystem* es = EventSystem::current()) {
    // Only clears here, and does so before OnPointerDown, so a selection made by that handler
    // survives. Pressing inside the object already selected leaves it alone.
    Object* selectable = OwnerOf<ISelectHandler>(hit);
    if (selectable != es->currentSelectedGameObject()) es->SetSelectedGameObject(nullptr);
  }
  Object* press = OwnerOf<IPointerDownHandler>(hit);
  if (auto* h = On<IPointerDownHandler>(press)) h->OnPointerDown(p);
  // A click handler captures the press only when no down handler was found, so `pointerPress`
  // prefers the down owner even if the click owner sits nearer the hit.
  if (!press) press = OwnerOf<IPointerClickHandler>(hit);
  p.pointerPress = Weak<Object>(press);
  p.pointerDrag = Weak<Object>(OwnerOf<IDragHandler>(hit));
}

void Move(PointerEventData& p, Vector2 at, bool pressed) {
  // Must be read before `position` is overwritten.
  p.delta = at - p.position;
  p.position = at;
  if (!pressed) {
    Graphic* top = EventSystem::RaycastTop(at);
    Enter(p, top ? &top->object() : nullptr);
    // Moves go to the hovered enter owner alone, so an object needs both interfaces to receive
    // them.
    if (auto* h = On<IPointerMoveHandler>(p.pointerEnter.get())) h->OnPointerMove(p);
    return;
  }
  Vector2 moved = at - p.pressPosition;
  // Keeps the furthest distance from the press point, not the current one: 12 units out and back
  // to 3 stays 12, and the click is lost.
  p.travel = std::max(p.travel, moved.magnitude());
  Object* press = p.pointerPress.get();
  // A captured target that went away ends the capture silently.
  if (press && !press->activeInHierarchy()) p.pointerPress.reset(), press = nullptr;
  // Clearing `dragging` along with the target means EndPress sends no end of drag for it.
  if (Object* d = p.pointerDrag.get(); d && !d->activeInHierarchy()) p.pointerDrag.reset(), p.dragging = false;
  const float slop = Slop(press ? press : p.pointerDrag.get());
  if (p.travel >= slop) p.eligibleForClick = false;

  // A list above the pressed object takes a swipe along its axis.
  if (press) {
    // Finds the nearest active list strictly above the pressed object; a press on the list itself
    // takes the ordinary drag path below.
    ScrollRect* list = nullptr;
    for (Object* o = press; o && !list; o = o->parent())
      if (auto* s = o->GetComponent<ScrollRect>(); s && s->IsActiveAndEnabled() && o != press) list = s;
    // With a slop of 10, a move of (3, 12) is taken by a vertical list but not by one that is only
    // horizontal.
    if (list && ((list->horizontal && std::fabs(moved.x) >= slop) || (list->vertical && std::fabs(moved.y) >= slop))) {
      // Must come before the list is stored, since EndPress clears the drag target and flag. It
      // also ends a drag already begun on another object.
      EndPress(p, true);
      p.pointerDrag = Weak<Object>(&list->object());
      p.dragging = true;
      list->OnBeginDrag(p);
      list->OnDrag(p);
      return;
    }
  }
  Object* drag = p.pointerDrag.get();
  if (!drag) return;
  if (!p.dragging) {
    p.dragging = true;
    if (auto* h = On<IBeginDragHandler>(drag)) h->OnBeginDrag(p);
  }
  // The target is fetched again because OnBeginDrag may have destroyed it or changed the capture.
  if (auto* h = On<IDragHandler>(p.pointerDrag.get())) h->OnDrag(p);
}

}  // namespace

EventSystem* EventSystem::current() {
  EventSystem* es = Routing().system.get();
  return es && es->IsActiveAndEnabled() ? es : nullptr;
}

void EventSystem::Awake() {
  auto& r = Routing();
  if (r.system.get() && r.system.get() != this) {
    Log::Warning("[UI] A second EventSystem on " + name() + " was disabled: one runs at a time", this);
    // The first system stays registered; this one never replaces it.
    SetEnabled(false);
    return;
  }
  r.system = Weak<EventSystem>(this);
  // Only a root object is kept across scene loads; a nested system shares the fate of its parents.
  if (!object().parent()) DontDestroyOnLoad(&object());
}

void EventSystem::OnDestroy() {
  auto& r = Routing();
  // A disabled duplicate going away must not unregister the running system.
  if (r.system.get() == this) r.system.reset();
}

Object* EventSystem::currentSelectedGameObject() const { return Routing().selected.get(); }

void EventSystem::SetSelectedGameObject(Object* o) {
  auto& r = Routing();
  Object* old = r.selected.get();
  if (old == o) return;
  // Stored before either callback, so OnDeselect already sees the new selection. If OnDeselect
  // selects something else, the check below skips OnSelect for `o`.
  r.selected = Weak<Object>(o);
  if (auto* h = On<IDeselectHandler>(old)) h->OnDeselect();
  if (r.selected.get() == o)
    if (auto* h = On<ISelectHandler>(o)) h->OnSelect();
}

// Walks the hits from last to first, so what is drawn on top wins. `hitBounds` runs parallel to
// `hits` and rejects most misses before the full test.
Graphic* EventSystem::RaycastTop(Vector2 screen) {
  const UIDrawList& list = UIDrawList::Current();
  for (std::size_t i = list.hits.size(); i-- > 0;) {
    const Rect& b = list.hitBounds[i];
    if (screen.x < b.x || screen.x > b.x + b.width || screen.y < b.y || screen.y > b.y + b.height) continue;
    if (Hits(list, list.hits[i], screen)) return const_cast<Graphic*>(list.hits[i].graphic);
  }
  return nullptr;
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
  auto& r = Routing();
  auto it = r.last_position.find(pointerId);
  // A pointer that has sent no position is over nothing.
  if (it == r.last_position.end()) return false;
  return RaycastTop(it->second) != nullptr;
}

void detail::RunInputPhase(UiState& ui) {
  InputState& s = *ui.input;
  ApplyInput(s);
  RoutingState& r = *ui.routing;
  EventSystem* es = EventSystem::current();
  for (const PointerEvent& e : s.pointer_events) {
    // Recorded even without an active event system, for IsPointerOverGameObject. A cancel leaves
    // the last position as it was.
    if (e.kind != PointerEvent::Cancel) r.last_position[e.id] = e.position;
    if (!es) continue;
    PointerEventData& p = r.pointers[e.id];
    p.pointerId = e.id;
    // `eligibleForClick` covers a press that hit nothing: such a pointer does not hover until it
    // is released or has travelled past the slop.
    const bool pressed = p.pointerPress.get() || p.pointerDrag.get() || p.eligibleForClick;
    switch (e.kind) {
      case PointerEvent::Down:
        Down(p, e.position);
        break;
      case PointerEvent::Move:
        Move(p, e.position, pressed);
        break;
      case PointerEvent::Up:
        p.delta = e.position - p.position;
        // Set before EndPress, which raycasts at this position to decide on the click.
        p.position = e.position;
        EndPress(p, false);
        break;
      case PointerEvent::Cancel:
        EndPress(p, true);
        break;
    }
    if (e.kind == PointerEvent::Up || e.kind == PointerEvent::Cancel) {
      // Ids from 0 up end with their release, so the hover gets its exit and the entry is dropped.
      // Negative ids keep both between presses.
      if (e.id >= 0) {
        Enter(p, nullptr);
        r.pointers.erase(e.id);
      }
    }
  }
  if (!es) return;
  if (s.scroll.x != 0 || s.scroll.y != 0) {
    PointerEventData& p = r.pointers[-1];
    p.scrollDelta = s.scroll;
    p.position = s.mouse;
    Graphic* top = EventSystem::RaycastTop(s.mouse);
    // The wheel ignores any capture and goes to the nearest scroll handler under the mouse.
    if (auto* h = HandlerOf<IScrollHandler>(top ? &top->object() : nullptr)) h->OnScroll(p);
  }
  // The first select handler from the selected object upwards must itself be an InputField,
  // otherwise the edits go nowhere.
  if (auto* field = dynamic_cast<InputField*>(HandlerOf<ISelectHandler>(r.selected.get())))
    field->ProcessInput(s.edits, s.composition);
  SdlInput::SyncTextInput();
}

}  // namespace engine
