/*
 * Turns the state of the on-screen controls into the input record the runner polls for, and keeps
 * the panel's icons and buttons in step with the match. Start applies the user's settings,
 * subscribes to events and tries to register the poller; OnGameStarted tries again and refreshes
 * the scoreboard button. Polling only reads widget state, so what the widgets hold at that moment
 * is what the record gets. Icon changes made for a predicted event come with a callback that
 * redraws them from the verified frame if the event is canceled.
 */
#include "presentation/controls/auto_input.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/engine/object.h"
#include "platform/view/simulation_runner.h"
#include "presentation/core/event_verification.h"
#include "profile/user_profile_manager.h"
#include "simulation/events/events_match.h"
#include "simulation/state/components.h"

namespace ts {
namespace {

// A stick's float to the simulation's fixed point (a non-number reads 0).
sim::FP ToFP(float v) {
  // Infinities read 0 as well, since llround has no defined result for them either.
  if (!std::isfinite(v)) return {};
  // One unit is 65536 raw, so 0.5 becomes 32768 and -1.5 becomes -98304.
  return sim::FP::FromRaw(static_cast<int64_t>(std::llround(static_cast<double>(v) * 65536.0)));
}

sim::FPVector2 ToFP(engine::Vector2 v) { return {ToFP(v.x), ToFP(v.y)}; }

bool ShowsDodge(ECharacterState s) {
  return s == ECharacterState::HoldBall || s == ECharacterState::Dodging || s == ECharacterState::Kicking;
}

}  // namespace

void AutoInput::Start() {
  UserSettings defaults;
  const UserSettings* settings = UserProfileManager::Settings();
  // With no settings to read, a default-constructed UserSettings still gives the stick a type and
  // the buttons their sides.
  if (settings == nullptr) settings = &defaults;
  if (moveJoystick) moveJoystick->isFixed = settings->joystickType == 0;
  // Read once: a later change takes effect when the match scene is next loaded.
  const bool flipped = settings->controlSchemeFlipped;
  if (button_kick_transform)
    button_kick_transform->SetAnchoredPosition(flipped ? button_right_position : button_left_position);
  if (button_dash_transform)
    button_dash_transform->SetAnchoredPosition(flipped ? button_left_position : button_right_position);

  subs_.Listen<EventOnCharacterStateChanged>([this](const EventOnCharacterStateChanged& e) { OnCharacterStateChanged(e); });
  subs_.Listen<EventOnGameStateChanged>([this](const EventOnGameStateChanged& e) { OnGameStateChanged(e.newState); });
  subs_.Listen<EventOnGameInitialized>([this](const EventOnGameInitialized& e) {
    if (view::Game* game = view::Game::Of(e)) InitializeInputUI(game->Verified());
  });
  RegisterPoller();
}

void AutoInput::RegisterPoller() {
  // The flag is set only after a runner was found, so a call that comes too early can be repeated
  // from OnGameStarted, and a repeat after success does nothing.
  if (pollerRegistered_) return;
  auto* runner = engine::FindObjectOfType<view::SimulationRunner>();
  if (runner == nullptr) return;
  runner->SetInputPoller(this, [this](int32_t slot, std::span<uint8_t> record) { PollInput(slot, record); });
  pollerRegistered_ = true;
}

void AutoInput::OnGameStarted(view::Game& game) {
  RegisterPoller();
  InitializeInputUI(game.Verified());
}

void AutoInput::OnGameResynced(view::Game& game) { InitializeInputUI(game.Verified()); }

// The undo callbacks capture this, so they have to go before the component does.
void AutoInput::OnDestroy() { EventVerification::RemoveCanceledCallbacks(this); }

// The argument is ignored: regaining focus releases the button just as losing it does.
void AutoInput::OnApplicationFocus(bool) { ReleaseTackleRush(); }
void AutoInput::OnApplicationPause(bool) { ReleaseTackleRush(); }

void AutoInput::ReleaseTackleRush() {
  if (tackleRushButton) tackleRushButton->isPressed = false;
}

Input AutoInput::ReadInput() const {
  // A control that is not bound leaves its part of the record at rest: no direction, button up.
  Input in;
  if (moveJoystick) in.SetMoveDirection(ToFP(moveJoystick->axisValue));
  in.Dash = sim::Button::FromDown(tackleRushButton && tackleRushButton->isPressed);
  const ButtonJoystick* kick = kickJoystick.get();
  in.Kick = sim::Button::FromDown(kick != nullptr && kick->values().active);
  if (kick != nullptr) in.SetKickDirection(ToFP(kick->values().axisValue));
  return in;
}

void AutoInput::PollInput(int32_t, std::span<uint8_t> record) const {
  // first<N> requires at least N bytes, so a shorter record is left untouched.
  if (record.size() < Input::kWireBytes) return;
  EncodeInputWire(ReadInput(), record.first<Input::kWireBytes>());
}

void AutoInput::SetActiveState(bool) { ReleaseTackleRush(); }

void AutoInput::EnableOpenScoreboardButton(bool on) {
  if (_OpenScoreboardButton) _OpenScoreboardButton->SetActive(on);
}

void AutoInput::InitializeInputUI(const sim::Frame& frame) {
  const Game* g = const_cast<sim::Frame&>(frame).TryGetSingleton<Game>();
  if (g == nullptr) return;
  const auto s = static_cast<int32_t>(g->state);
  // States 2 to 7 show the button and 1, 8 and 9 hide it; any other value, 0 included, leaves it
  // as it was. OnGameStateChanged uses the same split but also releases the tackle/rush button at
  // 9.
  if (s >= 2 && s <= 7) {
    EnableOpenScoreboardButton(true);
  } else if (s == 1 || s == 8 || s == 9) {
    EnableOpenScoreboardButton(false);
  }
}

void AutoInput::OnGameStateChanged(EGameState state) {
  const auto s = static_cast<int32_t>(state);
  if (s >= 2 && s <= 7) {
    EnableOpenScoreboardButton(true);
  } else if (s == 1 || s == 8) {
    EnableOpenScoreboardButton(false);
  } else if (s == 9) {
    // Without this a finger still on the button would keep Dash down in the polls after the match
    // ends.
    ReleaseTackleRush();
    EnableOpenScoreboardButton(false);
  }
}

void AutoInput::ShowDodgeIcon(bool dodge) {
  if (dodgeImage) dodgeImage->SetActive(dodge);
  if (tackleRushImage) tackleRushImage->SetActive(!dodge);
}

void AutoInput::OnCharacterStateChanged(const EventOnCharacterStateChanged& e) {
  view::Game* game = view::Game::Of(e);
  if (game == nullptr || e.frame == nullptr) return;
  const PlayerLink* link = const_cast<sim::Frame*>(e.frame)->TryGet<PlayerLink>(e.entity);
  if (link == nullptr || !game->PlayerIsLocal(link->Player)) return;
  // The undo sets the icons from the verified character.
  const sim::EntityRef entity = e.entity;
  // The callback outlives this call, so it copies the entity rather than holding e, and looks up
  // the runner and game when it runs. A character missing from the verified frame gives the
  // tackle/rush icon.
  auto undo = [this, entity](const sim::EventKey&) {
    view::SimulationRunner* runner = view::SimulationRunner::Default();
    if (runner == nullptr || runner->game() == nullptr) return;
    const Character* c = const_cast<sim::Frame&>(runner->game()->Verified()).TryGet<Character>(entity);
    ShowDodgeIcon(c != nullptr && ShowsDodge(c->CurrentState));
  };
  // Both tests run, old state first, so going from HoldBall to Kicking ends with the dodge icon
  // on. When neither state is a dodge state the icons stay as they are and no undo is registered.
  if (ShowsDodge(e.oldState)) {
    EventVerification::AddCanceledCallback(e, this, undo);
    ShowDodgeIcon(false);
  }
  if (ShowsDodge(e.newState)) {
    EventVerification::AddCanceledCallback(e, this, undo);
    ShowDodgeIcon(true);
  }
}

// Any number other than 1 selects the second slot. The slot points at the component's own
// references, which may be unbound, so users check what get() returns.
AutoInput::Slot AutoInput::SlotOf(int slot) {
  if (slot == 1) return {&skillOneImage, &skillOneCooldownImage, &skillOneCooldownText, &ability1Joystick};
  return {&skillTwoImage, &skillTwoCooldownImage, &skillTwoCooldownText, &ability2Joystick};
}

void AutoInput::SetSkillOneButton(std::shared_ptr<const engine::Sprite> sprite) {
  if (skillOneImage) skillOneImage->SetSprite(std::move(sprite));
}

void AutoInput::SetSkillTwoButton(std::shared_ptr<const engine::Sprite> sprite) {
  if (skillTwoImage) skillTwoImage->SetSprite(std::move(sprite));
}

void AutoInput::UpdateSkillOneBtn(float timeLeft, float maxTime) { UpdateSkill(SlotOf(1), timeLeft, maxTime); }
void AutoInput::UpdateSkillTwoBtn(float timeLeft, float maxTime) { UpdateSkill(SlotOf(2), timeLeft, maxTime); }
void AutoInput::LockSkillOneBtn(bool shouldLock) { LockSkill(SlotOf(1), shouldLock); }
void AutoInput::LockSkillTwoBtn(bool shouldLock) { LockSkill(SlotOf(2), shouldLock); }

namespace {

void SetAlpha(engine::Image* image, float alpha) {
  // Replaces the whole colour, so any tint the image had becomes white.
  if (image != nullptr) image->SetColor({1, 1, 1, alpha});
}

}  // namespace

void AutoInput::UpdateSkill(const Slot& s, float timeLeft, float maxTime) {
  // The floor on maxTime keeps a zero duration from dividing by zero. With 3 of 4 seconds left the
  // fill is 0.75.
  const float fill = std::clamp(timeLeft / std::max(maxTime, 0.001f), 0.0f, 1.0f);
  // Both ends count as not cooling, so a cooldown with its full time left still draws as ready.
  const bool cooling = fill > 0 && fill < 1;
  if (engine::Image* cooldown = s.cooldown->get()) {
    cooldown->SetFillAmount(fill);
    cooldown->object().SetActive(cooling);
  }
  SetAlpha(s.icon->get(), cooling ? 0.1f : 1);
  if (engine::Text* text = s.text->get()) {
    text->object().SetActive(cooling);
    char digits[32];
    std::snprintf(digits, sizeof digits, "%.1f", static_cast<double>(std::max(timeLeft, 0.0f)));
    text->SetText(digits);
  }
}

void AutoInput::LockSkill(const Slot& s, bool shouldLock) {
  // Lock and cooldown draw on the same overlay, icon and text, so the later call wins: an
  // UpdateSkill after a lock replaces "(X)" with a number while the stick stays locked.
  if (engine::Image* cooldown = s.cooldown->get()) cooldown->object().SetActive(shouldLock);
  SetAlpha(s.icon->get(), shouldLock ? 0.1f : 1);
  if (engine::Text* text = s.text->get()) {
    text->object().SetActive(shouldLock);
    text->SetText("(X)");
  }
  // Its colour follows at its next press or release.
  if (ButtonJoystick* stick = s.stick->get()) stick->isLocked = shouldLock;
}

}  // namespace ts
