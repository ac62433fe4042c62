// Events of the characters.
#pragma once

#include <cstdint>
#include <tuple>

#include "simulation/events/event_base.h"

namespace ts {

// A character showed an emote.
struct EventShowEmote : PlainEvent<EventShowEmote, 10, sim::kUnsyncedEvent> {
  static constexpr const char* kTypeName = "EventShowEmote";
  sim::EntityRef entity = {};  // the emoting character
  int32_t emoteIndex = {};
  int32_t team = {};  // its team index, -1 when it has none
  // Three entries and no frame, matching the three values ShowEmote passes. The text names are
  // separate from the member pointers, so renaming a member leaves the name that listeners see
  // unchanged.
  static constexpr auto OwnFields() {
    return std::tuple{Field("entity", &EventShowEmote::entity),
                      Field("emoteIndex", &EventShowEmote::emoteIndex), Field("team", &EventShowEmote::team)};
  }
};

// Unsynced, so a strength change on a predicted frame is recorded at once and need not wait for a
// confirmed one.
struct EventOnKickStrengthChanged : FrameEvent<EventOnKickStrengthChanged, 36, sim::kUnsyncedEvent> {
  static constexpr const char* kTypeName = "EventOnKickStrengthChanged";
  sim::EntityRef entity = {};
  sim::FP oldKickStrength = {};
  sim::FP newKickStrength = {};
  // Old and new strength have the same type; swapping these two entries without changing
  // OnKickStrengthChanged would exchange their values silently.
  static constexpr auto OwnFields() {
    return std::tuple{Field("entity", &EventOnKickStrengthChanged::entity),
                      Field("oldKickStrength", &EventOnKickStrengthChanged::oldKickStrength),
                      Field("newKickStrength", &EventOnKickStrengthChanged::newKickStrength)};
  }
};

// Synced, so a state change raised on a predicted frame leaves no record. Listeners that need an
// instant reaction have to use an unsynced event such as EventCharacterJumped.
struct EventOnCharacterStateChanged : FrameEvent<EventOnCharacterStateChanged, 65, sim::kSyncedEvent> {
  static constexpr const char* kTypeName = "EventOnCharacterStateChanged";
  sim::EntityRef entity = {};
  ECharacterState oldState = {};
  ECharacterState newState = {};
  static constexpr auto OwnFields() {
    return std::tuple{Field("entity", &EventOnCharacterStateChanged::entity),
                      Field("oldState", &EventOnCharacterStateChanged::oldState),
                      Field("newState", &EventOnCharacterStateChanged::newState)};
  }
};

// A plain event with a frame field of its own.
struct EventOnTargetChanged : PlainEvent<EventOnTargetChanged, 66, sim::kUnsyncedEvent> {
  static constexpr const char* kTypeName = "EventOnTargetChanged";
  sim::EntityRef entity = {};        // the character
  sim::EntityRef targetEntity = {};  // its new target, possibly none
  // FrameField() takes no member pointer and must stay first, because OnTargetChanged passes the
  // frame ahead of the two entities. A FrameEvent class does not list it, as its base already
  // brings the frame.
  static constexpr auto OwnFields() {
    return std::tuple{FrameField(), Field("entity", &EventOnTargetChanged::entity),
                      Field("targetEntity", &EventOnTargetChanged::targetEntity)};
  }
};

// Raised together with EventCharacterLandedSynced: listeners choose the
// immediate or the confirmed landing.
struct EventCharacterLanded : FrameEvent<EventCharacterLanded, 67, sim::kUnsyncedEvent> {
  static constexpr const char* kTypeName = "EventCharacterLanded";
  sim::EntityRef entity = {};
  // Lists the same single field as EventCharacterLandedSynced, so one handler body can serve
  // either event.
  static constexpr auto OwnFields() { return std::tuple{Field("entity", &EventCharacterLanded::entity)}; }
};

// The confirmed half of the pair: it differs from EventCharacterLanded in its id and in being
// synced. A listener that reacts to both would handle one landing twice.
struct EventCharacterLandedSynced : FrameEvent<EventCharacterLandedSynced, 68, sim::kSyncedEvent> {
  static constexpr const char* kTypeName = "EventCharacterLandedSynced";
  sim::EntityRef entity = {};
  static constexpr auto OwnFields() {
    return std::tuple{Field("entity", &EventCharacterLandedSynced::entity)};
  }
};

// Synced, although the dodge itself (EventCharacterDodge) is not. On a predicted frame the dodge
// can therefore be recorded while this event is not.
struct EventDodgeBufferActivated : FrameEvent<EventDodgeBufferActivated, 69, sim::kSyncedEvent> {
  static constexpr const char* kTypeName = "EventDodgeBufferActivated";
  sim::EntityRef entity = {};  // the character whose dodge buffer turned on
  static constexpr auto OwnFields() {
    return std::tuple{Field("entity", &EventDodgeBufferActivated::entity)};
  }
};

// Holds one side of a stomp; the other is in EventCharacterStomped. With no field for the victim,
// a listener to this event alone cannot tell who was hit.
struct EventCharacterStomp : FrameEvent<EventCharacterStomp, 70, sim::kUnsyncedEvent> {
  static constexpr const char* kTypeName = "EventCharacterStomp";
  sim::EntityRef entity = {};  // the stomping character
  static constexpr auto OwnFields() { return std::tuple{Field("entity", &EventCharacterStomp::entity)}; }
};

// Has the same layout as EventCharacterStomp but the opposite meaning of entity, so a handler
// shared by both must look at which class it received.
struct EventCharacterStomped : FrameEvent<EventCharacterStomped, 71, sim::kUnsyncedEvent> {
  static constexpr const char* kTypeName = "EventCharacterStomped";
  sim::EntityRef entity = {};  // the stomped character
  static constexpr auto OwnFields() { return std::tuple{Field("entity", &EventCharacterStomped::entity)}; }
};

// Unsynced, as is EventCharacterStartFalling, so both can be recorded on predicted frames. The
// confirmed end of the movement is EventCharacterLandedSynced.
struct EventCharacterJumped : FrameEvent<EventCharacterJumped, 72, sim::kUnsyncedEvent> {
  static constexpr const char* kTypeName = "EventCharacterJumped";
  sim::EntityRef entity = {};
  static constexpr auto OwnFields() { return std::tuple{Field("entity", &EventCharacterJumped::entity)}; }
};

// Carries no height or speed; a listener that needs them has to read them from the character.
struct EventCharacterStartFalling : FrameEvent<EventCharacterStartFalling, 73, sim::kUnsyncedEvent> {
  static constexpr const char* kTypeName = "EventCharacterStartFalling";
  sim::EntityRef entity = {};
  static constexpr auto OwnFields() {
    return std::tuple{Field("entity", &EventCharacterStartFalling::entity)};
  }
};

// The character's side of a kick, unsynced. EventOnBallKicked holds the ball position and force
// but is synced, so on a predicted frame only this one is recorded.
struct EventCharacterDidKick : FrameEvent<EventCharacterDidKick, 74, sim::kUnsyncedEvent> {
  static constexpr const char* kTypeName = "EventCharacterDidKick";
  sim::EntityRef entity = {};  // the kicker
  Bool32 perfectKick = {};
  Bool32 aerialKick = {};
  // Both flags share a type, so their order here must follow OnCharacterDidKick's arguments in
  // CharacterDidKick: perfect first, then aerial.
  static constexpr auto OwnFields() {
    return std::tuple{Field("entity", &EventCharacterDidKick::entity),
                      Field("perfectKick", &EventCharacterDidKick::perfectKick),
                      Field("aerialKick", &EventCharacterDidKick::aerialKick)};
  }
};

// There is no field for the goal or the team. The area is the character's own, so the character's
// team tells a listener which one it is.
struct EventOnEnterGoalArea : FrameEvent<EventOnEnterGoalArea, 75, sim::kUnsyncedEvent> {
  static constexpr const char* kTypeName = "EventOnEnterGoalArea";
  sim::EntityRef entity = {};  // a character entering its own team's goal area
  static constexpr auto OwnFields() { return std::tuple{Field("entity", &EventOnEnterGoalArea::entity)}; }
};

// Mirrors EventOnEnterGoalArea with the same single field, so the class alone tells entering from
// leaving.
struct EventOnExitGoalArea : FrameEvent<EventOnExitGoalArea, 76, sim::kUnsyncedEvent> {
  static constexpr const char* kTypeName = "EventOnExitGoalArea";
  sim::EntityRef entity = {};  // a character leaving its own team's goal area
  static constexpr auto OwnFields() { return std::tuple{Field("entity", &EventOnExitGoalArea::entity)}; }
};

// Synced, so listeners can count steals without counting a predicted one that did not hold. The
// character that lost the ball is not among the fields.
struct EventCharacterSteal : FrameEvent<EventCharacterSteal, 77, sim::kSyncedEvent> {
  static constexpr const char* kTypeName = "EventCharacterSteal";
  sim::EntityRef entity = {};  // the tackler that took the ball
  static constexpr auto OwnFields() { return std::tuple{Field("entity", &EventCharacterSteal::entity)}; }
};

// Here entity is the target of the tackle, while in EventCharacterSteal it is the tackler. Code
// that handles both must not treat the two fields alike.
struct EventCharacterDodge : FrameEvent<EventCharacterDodge, 78, sim::kUnsyncedEvent> {
  static constexpr const char* kTypeName = "EventCharacterDodge";
  sim::EntityRef entity = {};  // the tackled character that dodged
  static constexpr auto OwnFields() { return std::tuple{Field("entity", &EventCharacterDodge::entity)}; }
};

// Unsynced, as is EventStaminaRefilled, so both can be recorded on predicted frames.
struct EventStaminaDepleted : FrameEvent<EventStaminaDepleted, 79, sim::kUnsyncedEvent> {
  static constexpr const char* kTypeName = "EventStaminaDepleted";
  sim::EntityRef entity = {};
  static constexpr auto OwnFields() { return std::tuple{Field("entity", &EventStaminaDepleted::entity)}; }
};

// A refill does not by itself mean the character was exhausted: wasExhausted can be false, so test
// it before ending an exhaustion effect.
struct EventStaminaRefilled : FrameEvent<EventStaminaRefilled, 80, sim::kUnsyncedEvent> {
  static constexpr const char* kTypeName = "EventStaminaRefilled";
  sim::EntityRef entity = {};
  Bool32 wasExhausted = {};  // the character is Exhausted
  static constexpr auto OwnFields() {
    return std::tuple{Field("entity", &EventStaminaRefilled::entity),
                      Field("wasExhausted", &EventStaminaRefilled::wasExhausted)};
  }
};

// Synced like EventCharacterDidTackle, so on a predicted frame neither side of a tackle is
// recorded.
struct EventCharacterGotTackled : FrameEvent<EventCharacterGotTackled, 81, sim::kSyncedEvent> {
  static constexpr const char* kTypeName = "EventCharacterGotTackled";
  sim::EntityRef entity = {};  // the tackled character
  Bool32 withBall = {};        // it held the ball
  // withBall follows the entity, in the order CharacterGotTackled passes them; its bool argument
  // fills a Bool32 field.
  static constexpr auto OwnFields() {
    return std::tuple{Field("entity", &EventCharacterGotTackled::entity),
                      Field("withBall", &EventCharacterGotTackled::withBall)};
  }
};

// The one event of a tackle with both characters in it. If A tackles B, entitySelf is A and
// entityOther is B, while EventCharacterGotTackled has B as its entity.
struct EventCharacterDidTackle : FrameEvent<EventCharacterDidTackle, 82, sim::kSyncedEvent> {
  static constexpr const char* kTypeName = "EventCharacterDidTackle";
  sim::EntityRef entitySelf = {};   // the tackler
  sim::EntityRef entityOther = {};  // the tackled character
  static constexpr auto OwnFields() {
    return std::tuple{Field("entitySelf", &EventCharacterDidTackle::entitySelf),
                      Field("entityOther", &EventCharacterDidTackle::entityOther)};
  }
};

// Reports an attempt that failed for lack of stamina, so it must not be read as the start of a
// sprint.
struct EventTrySprintWithoutStamina : FrameEvent<EventTrySprintWithoutStamina, 83, sim::kUnsyncedEvent> {
  static constexpr const char* kTypeName = "EventTrySprintWithoutStamina";
  sim::EntityRef entity = {};
  static constexpr auto OwnFields() {
    return std::tuple{Field("entity", &EventTrySprintWithoutStamina::entity)};
  }
};

// Has the highest id, 84, which makes it the last entry of the class list as well.
struct EventOnCharacterInstantiated : FrameEvent<EventOnCharacterInstantiated, 84, sim::kUnsyncedEvent> {
  static constexpr const char* kTypeName = "EventOnCharacterInstantiated";
  sim::EntityRef entity = {};
  PlayerRef player = {};
  // The player is listed through PlayerField and not Field, so a new PlayerRef field should follow
  // this entry and not the entity one.
  static constexpr auto OwnFields() {
    return std::tuple{Field("entity", &EventOnCharacterInstantiated::entity),
                      PlayerField("player", &EventOnCharacterInstantiated::player)};
  }
};

}  // namespace ts
