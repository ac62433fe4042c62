/*
 * Turns a polled stick into a choice among six emotes. While the stick is active, Update maps its
 * axis to a sector, remembers it and repaints on a change; on the first inactive frame it sends
 * the remembered sector or, at the centre, just hides the wheel. Start fills equippedEmotes_ to at
 * least six entries, which Send relies on when it indexes by sector. The character and slot to
 * send for come from the EventOnPlayerReady listener, and FindPlayerView retries each frame until
 * the view exists.
 */
#include "presentation/controls/emote_wheel.h"

#include <cmath>
#include <string>

#include "platform/engine/log.h"
#include "platform/engine/object.h"
#include "platform/view/simulation_runner.h"
#include "profile/user_profile_manager.h"
#include "simulation/events/events_match.h"
#include "simulation/wire/commands.h"

namespace ts {

// Negating x measures the angle from the left, so up (0, 1) gives 90 degrees and sector 1.
int EmoteWheel::SelectedSector(engine::Vector2 axis) {
  if (axis.sqrMagnitude() < 1e-10f) return -1;
  // 0 degrees points left, 90 up, 180 right, 270 down.
  const double degrees = std::atan2(static_cast<double>(axis.y), -static_cast<double>(axis.x)) * 180.0 / M_PI;
  // atan2 yields -180 to 180; the shift and fmod bring it into 0 up to 360, so the division stays
  // within 0 to 5. Down gives -90, then 270, then sector 4.
  const int a = static_cast<int>(std::fmod(degrees + 360.0, 360.0));
  return a / 60;
}

void EmoteWheel::Start() {
  // With four equipped emotes, sectors 4 and 5 get emotes 4 and 5; with no customization the
  // sectors get 0 to 5.
  if (const UserCustomization* c = UserProfileManager::Customization()) equippedEmotes_ = c->equippedEmotes;
  // A profile without six equipped emotes gets the first ones for the rest.
  for (size_t i = equippedEmotes_.size(); i < static_cast<size_t>(kSectors); ++i)
    equippedEmotes_.push_back(static_cast<int32_t>(i));
  if (emoteWheelDisplay) emoteWheelDisplay->SetActive(false);
  if (cancel) cancel->SetColor(defaultColor);
  for (auto& container : emojiContainers)
    if (container) container->SetColor(defaultColor);
  emojiIcons_.assign(kSectors, std::string());
  for (int i = 0; i < kSectors; ++i) {
    const EmoteConfig* emote = emotesContainer ? emotesContainer->At(equippedEmotes_[static_cast<size_t>(i)]) : nullptr;
    if (emote != nullptr) emojiIcons_[static_cast<size_t>(i)] = emote->iconDefault;
  }
  subs_.Listen<EventOnPlayerReady>([this](const EventOnPlayerReady& e) {
    view::Game* game = view::Game::Of(e);
    if (game == nullptr || !game->PlayerIsLocal(e.player)) return;
    localCharacter_ = e.playerEntity;
    localSlot_ = e.player;
    // FindPlayerView returns early while a view is held, so the old one must go before the new
    // character's can be found.
    playerView_.reset();
    FindPlayerView();
  });
}

void EmoteWheel::FindPlayerView() {
  if (playerView_ || !localCharacter_.IsValid()) return;
  view::EntityViewUpdater* updater = entityViewUpdater.get();
  if (updater == nullptr) updater = engine::FindObjectOfType<view::EntityViewUpdater>();
  // A player ready on the game's first tick is told before its view is placed.
  if (view::EntityView* found = updater != nullptr ? updater->GetView(localCharacter_) : nullptr)
    playerView_ = engine::Weak<view::EntityView>(found);
}

// Null for a sector without an authored container, so callers check the result.
engine::Image* EmoteWheel::Field(int sector) const {
  if (sector < 0) return cancel.get();
  return static_cast<size_t>(sector) < emojiContainers.size() ? emojiContainers[static_cast<size_t>(sector)].get()
                                                             : nullptr;
}

void EmoteWheel::Update() {
  FindPlayerView();
  if (!emoteStick) return;
  const JoystickValues& stick = *emoteStick.get();
  if (stick.active) {
    if (emoteWheelDisplay) emoteWheelDisplay->SetActive(true);
    const int s = SelectedSector(stick.axisValue);
    if (arrowPivot) {
      arrowPivot->SetActive(s >= 0);
      if (s >= 0) {
        // The arrow uses the plain angle, counterclockwise from the right: left is 180 here but 0
        // in SelectedSector.
        const float along = std::atan2(stick.axisValue.y, stick.axisValue.x) * 180.0f / static_cast<float>(M_PI);
        arrowPivot->SetLocalEulerAngles({0, 0, along});
      }
    }
    if (s != previousSelectedEmoteIndex_) {
      if (engine::Image* before = Field(previousSelectedEmoteIndex_)) before->SetColor(defaultColor);
      if (engine::Image* now = Field(s)) now->SetColor(selectedColor);
    }
    previousSelectedEmoteIndex_ = s;
  } else if (hadInput_) {
    if (previousSelectedEmoteIndex_ < 0) {
      if (emoteWheelDisplay) emoteWheelDisplay->SetActive(false);
    } else {
      Send(previousSelectedEmoteIndex_);
    }
  }
  // Remembering the last state makes the release branch run for one frame only.
  hadInput_ = stick.active;
}

// Needs a sector of 0 or more. The wheel hides even when nothing could be sent.
void EmoteWheel::Send(int sector) {
  if (playerView_) {
    view::SimulationRunner* runner = view::SimulationRunner::Default();
    if (runner != nullptr && runner->game() != nullptr) {
      CommandShowEmote command;
      command.emoteIndex = equippedEmotes_[static_cast<size_t>(sector)];
      command.emoter = localCharacter_;
      const auto sent = runner->game()->SendCommand(localSlot_, command);
      if (!sent.ok()) engine::Log::Warning("[EmoteWheel] the emote was refused (error " + std::to_string(static_cast<int>(sent.error)) + ")", this);
    }
  }
  if (emoteWheelDisplay) emoteWheelDisplay->SetActive(false);
}

}  // namespace ts
