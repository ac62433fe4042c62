/*
 * Holds what facade implementations share: the current instance, the two service events, custom
 * values and the analytics records. Awake makes a component the current instance, and Instance()
 * looks it up from there. The events belong to the program and not to a component, so subscribers
 * can attach before a facade exists and stay attached when it is replaced.
 */
#include "services/core/quillfern_plus_system.h"

#include "platform/engine/preferences.h"
#include "services/core/analytics_records.h"
#include "services/core/instance.h"

namespace ts {

namespace {
// Weak, so this pointer does not keep the component alive; a later Awake overwrites it and the
// newest facade wins.
engine::Weak<quillfernPlusSystem> instance;
}

std::string ItemProgressErrorText(ItemProgressError error) {
  switch (error) {
    case ItemProgressError::NoUser: return "no signed-in user";
    case ItemProgressError::ErrorReply: return "the service replied with an error";
    case ItemProgressError::NotAnInteger: return "the reply is not an integer";
    case ItemProgressError::CallFailed: return "the call failed";
  }
  // Reached only by a value outside the enumerators, which reads as a failed call.
  return "the call failed";
}

quillfernPlusSystem* quillfernPlusSystem::Instance() { return FindInstance(instance); }

quillfernPlusSystem::RemoteConfigFetchDelegate& quillfernPlusSystem::OnRemoteConfigFetch() {
  // Created on first use, so it does not depend on the initialisation order of globals in other
  // source files.
  static RemoteConfigFetchDelegate event;
  return event;
}

engine::Event<>& quillfernPlusSystem::OnFirebaseInitialize() {
  static engine::Event<> event;
  return event;
}

void quillfernPlusSystem::Awake() { instance = engine::Weak<quillfernPlusSystem>(this); }

void quillfernPlusSystem::SetCustomValue(std::string_view key, std::string_view value) {
  engine::Preferences::SetString(key, value);
}

void quillfernPlusSystem::SendAnalyticsInviteToParty(bool from_menu, int32_t users_in_party) {
  Analytics::invite_to_party record;
  record.from_menu = from_menu;
  record.users_in_party = users_in_party;
  Analytics::Utils::EmitEvent(record);
}

void quillfernPlusSystem::SendAnalyticsJoinParty(bool from_menu) {
  Analytics::join_a_party record;
  record.from_menu = from_menu;
  Analytics::Utils::EmitEvent(record);
}

void quillfernPlusSystem::SendAnalyticsAddFriend(std::string source, int32_t friend_count) {
  Analytics::add_friend record;
  record.source = std::move(source);
  record.friend_count = friend_count;
  Analytics::Utils::EmitEvent(record);
}

}  // namespace ts
