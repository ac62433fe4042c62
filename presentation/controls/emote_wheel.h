// EmoteWheel: the emote stick (a Joystick with its emote flag) as a wheel of
// six sectors. While the stick is held the wheel shows, the selected sector
// (or the centre's cancel field) is painted and an arrow points along the
// stick; on release the chosen emote goes to the match as CommandShowEmote
// for the local character, or nothing when released at the centre.
//
// The wheel sends only once the local player's character view has been
// found (the match tells which character once the player is ready; its
// view may come a frame later): the emote bubble sits on that view, so a
// release before it is shown sends nothing.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/color.h"
#include "platform/engine/component.h"
#include "platform/engine/template_refs.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/vector.h"
#include "platform/engine/weak.h"
#include "platform/sim/entity.h"
#include "platform/view/entity_view.h"
#include "platform/view/entity_view_updater.h"
#include "platform/view/event_subscriptions.h"
#include "presentation/controls/joystick_values.h"
#include "profile/asset_containers.h"

namespace ts {

class EmoteWheel : public engine::Component {
 public:
  static constexpr int kSectors = 6;

  engine::AssetPath<JoystickValues> emoteStick;
  engine::Color defaultColor = engine::Color::white();
  engine::Color selectedColor{1, 0.82f, 0.29f, 1};
  engine::ObjectRef emoteWheelDisplay, arrowPivot;
  engine::ComponentRef<engine::Image> cancel;
  std::vector<engine::ComponentRef<engine::Image>> emojiContainers, emojis;
  engine::AssetPath<AssetContainerEmotes> emotesContainer;
  engine::ComponentRef<view::EntityViewUpdater> entityViewUpdater;  // found in the scene when missing

  // The sector of a stick axis: 0 left to upper left, 1 around up, 2 upper
  // right to right, 3 right to lower right, 4 around down, 5 lower left to
  // left; -1 (cancel) for a zero axis.
  static int SelectedSector(engine::Vector2 axis);

  int previousSelectedEmoteIndex() const { return previousSelectedEmoteIndex_; }
  const std::vector<int32_t>& equippedEmotes() const { return equippedEmotes_; }
  // The local character's view, once the player is ready.
  view::EntityView* playerView() const { return playerView_.get(); }
  // The icon of each sector's equipped emote (a content path), as shown.
  const std::vector<std::string>& emojiIcons() const { return emojiIcons_; }

  template <class Self, class Visitor>
  static void Fields(Self& self, Visitor& v) {
    v("emoteStick", self.emoteStick);
    v("defaultColor", self.defaultColor);
    v("selectedColor", self.selectedColor);
    v("emoteWheelDisplay", self.emoteWheelDisplay);
    v("arrowPivot", self.arrowPivot);
    v("cancel", self.cancel);
    v("emojiContainers", self.emojiContainers);
    v("emojis", self.emojis);
    v("emotesContainer", self.emotesContainer);
    v("entityViewUpdater", self.entityViewUpdater);
  }

 protected:
  void Start() override;
  void Update() override;

 private:
  engine::Image* Field(int sector) const;
  void FindPlayerView();
  void Send(int sector);

  bool hadInput_ = false;
  int previousSelectedEmoteIndex_ = -1;
  std::vector<int32_t> equippedEmotes_;
  std::vector<std::string> emojiIcons_;
  engine::Weak<view::EntityView> playerView_;
  sim::EntityRef localCharacter_;
  int32_t localSlot_ = -1;
  view::EventSubscriptions subs_{this};
};

}  // namespace ts
