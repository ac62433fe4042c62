// AutoInput: the in-match control component. It owns no touch handling of
// its own: the move stick (its JoystickValues), the kick stick-button and
// the tackle/rush button keep their state, and AutoInput reads that state
// once per tick, when the runner asks for the local player's input, into a
// fresh Input record (the session repeats it for a tick whose input is
// late). Around the poll it places the kick and dash buttons on the side
// the player chose, swaps the tackle/rush and dodge icons by the local
// character's state, shows the open-scoreboard button by match state, and
// draws the two ability slots that only a developer tool uses.
//
// A focus loss or pause releases the tackle/rush button as the widgets
// release on the cancelled pointers, so the next poll has both buttons up
// and both directions zero.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "platform/engine/template_refs.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/rect_transform.h"
#include "platform/engine/ui/sprite.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/vector.h"
#include "platform/view/event_subscriptions.h"
#include "platform/view/simulation_callbacks.h"
#include "presentation/controls/button_joystick.h"
#include "presentation/controls/joystick_values.h"
#include "presentation/controls/touch_button.h"
#include "simulation/events/events_character.h"
#include "simulation/state/enums.h"
#include "simulation/state/input.h"

namespace ts {

class AutoInput : public view::SimulationCallbacks {
 public:
  engine::AssetPath<JoystickValues> moveJoystick;
  engine::ComponentRef<ButtonJoystick> kickJoystick, ability1Joystick, ability2Joystick;
  engine::ComponentRef<TouchButton> tackleRushButton;
  engine::ObjectRef _OpenScoreboardButton;  // may be absent
  engine::ObjectRef tackleRushImage, dodgeImage;
  engine::ComponentRef<engine::Image> skillOneImage, skillOneCooldownImage, skillTwoImage, skillTwoCooldownImage;
  engine::ComponentRef<engine::Text> skillOneCooldownText, skillTwoCooldownText;
  engine::ComponentRef<engine::RectTransform> button_kick_transform, button_dash_transform;
  engine::Vector2 button_left_position, button_right_position;

  // The record of one tick from the controls' state as they stand.
  Input ReadInput() const;
  // The runner's poll: ReadInput in its wire form.
  void PollInput(int32_t slot, std::span<uint8_t> record) const;

  // Releases the tackle/rush button, whatever the state (the HUD's player
  // and spectator controls swap).
  void SetActiveState(bool state);
  void EnableOpenScoreboardButton(bool on);
  // The open-scoreboard button from the frame's match state; nothing
  // without the Game singleton.
  void InitializeInputUI(const sim::Frame& frame);

  void SetSkillOneButton(std::shared_ptr<const engine::Sprite> sprite);
  void SetSkillTwoButton(std::shared_ptr<const engine::Sprite> sprite);
  void UpdateSkillOneBtn(float timeLeft, float maxTime);
  void UpdateSkillTwoBtn(float timeLeft, float maxTime);
  void LockSkillOneBtn(bool shouldLock);
  void LockSkillTwoBtn(bool shouldLock);

  // The listeners of the match's events.
  void OnCharacterStateChanged(const EventOnCharacterStateChanged& e);
  void OnGameStateChanged(EGameState state);

  template <class Self, class Visitor>
  static void Fields(Self& self, Visitor& v) {
    v("moveJoystick", self.moveJoystick);
    v("kickJoystick", self.kickJoystick);
    v("ability1Joystick", self.ability1Joystick);
    v("ability2Joystick", self.ability2Joystick);
    v("tackleRushButton", self.tackleRushButton);
    v("_OpenScoreboardButton", self._OpenScoreboardButton);
    v("tackleRushImage", self.tackleRushImage);
    v("dodgeImage", self.dodgeImage);
    v("skillOneImage", self.skillOneImage);
    v("skillOneCooldownImage", self.skillOneCooldownImage);
    v("skillOneCooldownText", self.skillOneCooldownText);
    v("skillTwoImage", self.skillTwoImage);
    v("skillTwoCooldownImage", self.skillTwoCooldownImage);
    v("skillTwoCooldownText", self.skillTwoCooldownText);
    v("button_kick_transform", self.button_kick_transform);
    v("button_dash_transform", self.button_dash_transform);
    v("button_left_position", self.button_left_position);
    v("button_right_position", self.button_right_position);
  }

 protected:
  void Start() override;
  void OnDestroy() override;
  void OnApplicationFocus(bool focused) override;
  void OnApplicationPause(bool paused) override;
  void OnGameStarted(view::Game& game) override;
  void OnGameResynced(view::Game& game) override;

 private:
  struct Slot {
    engine::ComponentRef<engine::Image>* icon;
    engine::ComponentRef<engine::Image>* cooldown;
    engine::ComponentRef<engine::Text>* text;
    engine::ComponentRef<ButtonJoystick>* stick;
  };
  Slot SlotOf(int slot);
  void UpdateSkill(const Slot& s, float timeLeft, float maxTime);
  void LockSkill(const Slot& s, bool shouldLock);
  void RegisterPoller();
  void ReleaseTackleRush();
  void ShowDodgeIcon(bool dodge);

  view::EventSubscriptions subs_{this};
  bool pollerRegistered_ = false;
};

}  // namespace ts
