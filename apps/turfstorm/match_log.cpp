/*
 * Turns the delivered events of a match, with the frames they carry, into a timeline, a scoreboard
 * and play counts. Attach routes each event through Heard, which picks the counter, note or score
 * to update by the event's id. Kicks, owner changes and goals share passer_, which holds a pass
 * open until somebody owns the ball. Clock changes can arrive from an event or from See, and both
 * go through ClockChanged, where heardClock_ drops the repeat. Finish then reads the final frame
 * and joins it with the badges and counts kept by entity index, so it belongs after the last
 * event.
 */
#include "apps/turfstorm/match_log.h"

#include <algorithm>
#include <cmath>

#include "apps/turfstorm/event_text.h"
#include "platform/bots/agent.h"
#include "platform/sim/transform.h"
#include "simulation/state/components.h"
#include "simulation/events/events.h"

namespace runner {
namespace {

// The component on the entity that holds T's singleton, or null when the frame has none, so
// callers test the pointer. It points into the frame and must not be kept past it.
template <class T>
const T* Singleton(const sim::Frame& f) {
  const sim::EntityRef e = f.SingletonEntity<T>();
  return e.IsValid() ? f.TryGet<T>(e) : nullptr;
}

// The charge bucket of a kick's strength: quarters, and the full charge.
size_t ChargeBucket(sim::FP strength) {
  // Full charge gets the last bucket to itself, so the division below sees less than One. With One
  // at 65536 a quarter is 16384: 32768 gives bucket 2, 64880 gives 3, and a negative strength is
  // clamped to 0.
  if (strength >= sim::fp::One) return PlayCounts::kChargeBuckets - 1;
  const int64_t quarter = strength.raw / (sim::fp::One.raw / 4);
  return static_cast<size_t>(std::clamp<int64_t>(quarter, 0, PlayCounts::kChargeBuckets - 2));
}

// A pass aimed by hand: within this angle of a team-mate, and nearer to it
// than to the goal the kicker attacks.
constexpr double kAimedPassDegrees = 20;

// A zero-length vector has no direction and counts as 180, the worst match, so it can never pass
// for aimed. The cosine is clamped because rounding can push it just past 1, where acos gives NaN.
double AngleDegrees(double ax, double ay, double bx, double by) {
  const double la = std::hypot(ax, ay), lb = std::hypot(bx, by);
  if (la == 0 || lb == 0) return 180;
  return std::acos(std::clamp((ax * bx + ay * by) / (la * lb), -1.0, 1.0)) * 180 / M_PI;
}

// Fixed point with 16 fraction bits: raw 32768 is 0.5.
double ToDouble(sim::FP v) { return static_cast<double>(v.raw) / 65536.0; }

// Whether a kick along `direction` from `kicker` went towards a team-mate
// rather than towards the goal its team attacks.
bool AimedAtMate(const sim::Frame& f, sim::EntityRef kicker, sim::FPVector2 direction) {
  const ts::TeamLink* team = f.TryGet<ts::TeamLink>(kicker);
  const auto* at = f.TryGet<sim::Transform2D>(kicker);
  // Without a team or a position there is nothing to compare, and the kick falls through to a
  // shot.
  if (team == nullptr || at == nullptr) return false;
  const double dx = ToDouble(direction.x), dy = ToDouble(direction.y);
  const double x = ToDouble(at->position.x), y = ToDouble(at->position.y);
  // The angle between the kick and the line from the kicker to the other entity's position.
  const auto angleTo = [&](const sim::Transform2D& t) {
    return AngleDegrees(dx, dy, ToDouble(t.position.x) - x, ToDouble(t.position.y) - y);
  };
  // Both start at the widest angle, so a side with no candidate on the pitch can not win the
  // comparison below.
  double goal = 180, mate = 180;
  for (int32_t i = 0; i < f.Layout().Config().entityCapacity; ++i) {
    const sim::EntityRef e = f.EntityAt(i);
    // The kicker is left out, as it is a character of its own team and would otherwise be measured
    // as a team-mate.
    const auto* t = e.IsValid() && e != kicker ? f.TryGet<sim::Transform2D>(e) : nullptr;
    if (t == nullptr) continue;
    // The goal a team attacks is the one that scores for it, whichever half it stands in.
    if (const ts::Goal* g = f.TryGet<ts::Goal>(e); g != nullptr && g->scoringTeam == team->team)
      goal = std::min(goal, angleTo(*t));
    const ts::TeamLink* link = f.TryGet<ts::TeamLink>(e);
    if (link != nullptr && link->team == team->team && f.Has<ts::Character>(e)) mate = std::min(mate, angleTo(*t));
  }
  // A mate at 12 degrees with the goal at 30 is a pass; with the goal at 8, or also at 12, it is a
  // shot; a mate at 25 is too wide whatever the goal's angle.
  if (mate <= kAimedPassDegrees && mate < goal) return true;
  return false;
}

// Pads the seconds to two digits and leaves the minutes as they are: 65 gives "1:05", 600 gives
// "10:00". Expects seconds of zero or more.
std::string MinutesSeconds(int64_t seconds) {
  const std::string s = std::to_string(seconds % 60);
  return std::to_string(seconds / 60) + ":" + (s.size() < 2 ? "0" : "") + s;
}

}  // namespace

// The listener holds a pointer to this log, so the log must stay alive and in place for as long as
// `events` delivers. The text line goes out before the log updates itself.
void MatchLog::Attach(sim::EventDispatcher& events, std::function<void(const std::string&)> line) {
  events.Listen<sim::EventBase>([this, line = std::move(line)](const sim::EventBase& e) {
    ++events_;
    if (line) line(std::to_string(e.tick) + " " + DescribeEvent(e));
    Heard(e);
  });
}

std::string MatchLog::Clock(sim::FP gameTime) const {
  // The shift drops the fraction, so with a duration of 300 a time of 300.5 still reads "5:00",
  // and 305 reads "5:00+0:05". A duration of zero turns the split off.
  const int64_t seconds = gameTime.raw >> 16;
  const int64_t duration = matchDuration_.raw >> 16;
  if (duration > 0 && seconds > duration) return MinutesSeconds(duration) + "+" + MinutesSeconds(seconds - duration);
  return MinutesSeconds(seconds);
}

std::string MatchLog::Who(const sim::Frame& f, sim::EntityRef e) const {
  const ts::TeamLink* team = f.TryGet<ts::TeamLink>(e);
  // Any team number but 1 takes the first name, which keeps the index inside the two names. Slots
  // count from zero and are shown from one; an entity without a team shows as "e7", and no entity
  // as "nobody".
  std::string who = team != nullptr ? teamNames_[team->team == 1 ? 1 : 0] + " " + std::to_string(team->index + 1)
                                    : (e.IsValid() ? "e" + std::to_string(e.index) : "nobody");
  if (const ts::PlayerLink* link = f.TryGet<ts::PlayerLink>(e)) who += " (Player " + std::to_string(link->Player + 1) + ")";
  return who;
}

// Stamps the moment with the match clock of the event's own frame; an event without a frame or a
// Game leaves the time at its default.
void MatchLog::Note(const sim::EventBase& e, std::string what) {
  sim::FP gameTime;
  if (e.frame != nullptr)
    if (const ts::Game* game = Singleton<ts::Game>(*e.frame)) gameTime = game->gameTime;
  Note(e.tick, gameTime, std::move(what));
}

void MatchLog::Note(int32_t tick, sim::FP gameTime, std::string what) {
  Moment m;
  m.tick = tick;
  m.gameTime = gameTime;
  m.what = std::move(what);
  // The score as known now. For a goal this is still the old score, which Heard corrects when the
  // new count arrives.
  m.score = score_;
  timeline_.push_back(std::move(m));
}

// `count` names a field of PlayCounts, so one call raises the same field for the match and for the
// character. An event with no valid entity raises only the match's; a character's record is
// created at zero on its first count.
void MatchLog::Add(sim::EntityRef e, int32_t PlayCounts::*count) {
  ++(counts_.*count);
  if (e.IsValid()) ++(playByEntity_[e.index].*count);
}

void MatchLog::CountKick(const sim::Frame& f, sim::EntityRef kicker, bool perfect) {
  const ts::Character* character = f.TryGet<ts::Character>(kicker);
  if (character == nullptr) return;
  // Counted before the split below, so a perfect kick is also a pass or a shot.
  if (perfect) Add(kicker, &PlayCounts::perfectKicks);
  // The kicker is still in Kicking on the tick of the kick, with the target
  // its kick went to; a kick aimed by hand is read from its direction.
  const ts::Kick* kick = f.TryGet<ts::Kick>(kicker);
  // A target that exists settles the matter: a character makes a pass, anything else a shot. The
  // direction is read only when there is no target.
  const bool targeted = f.Exists(character->Target) && f.Has<ts::Character>(character->Target);
  if (targeted || (!f.Exists(character->Target) && kick != nullptr && AimedAtMate(f, kicker, kick->Direction))) {
    Add(kicker, &PlayCounts::passes);
    // Opens the pass for CountPass, replacing one still open from an earlier kick.
    passer_ = kicker;
    return;
  }
  // A shot ends an open pass, so a team-mate who picks it up is not credited to the earlier
  // passer.
  passer_ = sim::EntityRef::None();
  Add(kicker, &PlayCounts::shots);
  const size_t bucket = ChargeBucket(kick != nullptr ? kick->Strength : sim::FP{});
  ++counts_.shotCharge[bucket];
  // Add has already created this character's record if the kicker is valid; the array needs its
  // own line because Add reaches only plain counters.
  ++playByEntity_[kicker.index].shotCharge[bucket];
}

// Both See and the timer event report the clock here, and the first to bring a new state writes
// the moment. The previous state is read before it is overwritten, since it decides the wording.
void MatchLog::ClockChanged(int32_t tick, sim::FP gameTime, ts::EGameClockState clock) {
  if (clock == heardClock_) return;
  const bool afterLastChance = heardClock_ == ts::EGameClockState::LastChance;
  heardClock_ = clock;
  // The sides as the last chance found them: an equaliser levels the score.
  const std::array<int32_t, 2>& sides = afterLastChance ? lastChanceScore_ : score_;
  // With 2-1 at the start of the last chance and 2-2 now, the stored sides still name the second
  // team as the trailing one; the current score could not tell.
  const std::string& leader = teamNames_[sides[0] > sides[1] ? 0 : 1];
  const std::string& trailing = teamNames_[sides[0] > sides[1] ? 1 : 0];
  switch (clock) {
    case ts::EGameClockState::Overtime:
      // Only an equaliser turns a last chance into overtime.
      Note(tick, gameTime,
           afterLastChance ? "overtime: " + trailing + " took the last chance; the next goal wins"
                           : "overtime: the next goal wins");
      break;
    case ts::EGameClockState::LastChance:
      // Kept for the two ways out of the last chance: the sides' names above and the comparison
      // under TimeUp.
      lastChanceScore_ = score_;
      Note(tick, gameTime, "last chance for the trailing team");
      break;
    case ts::EGameClockState::LastBall: Note(tick, gameTime, "last ball"); break;
    case ts::EGameClockState::TimeUp:
      // After a last chance, an unchanged score means the leader kept the lead without scoring,
      // and a changed one that it scored.
      if (!afterLastChance)
        Note(tick, gameTime, "time up");
      else if (score_ != lastChanceScore_)
        Note(tick, gameTime, "time up: " + leader + " scored in the last chance");
      else
        Note(tick, gameTime, "time up: " + leader + " held the ball through the last chance");
      break;
    case ts::EGameClockState::Running: break;
  }
}

// A team with an empty name keeps the name it had, "Red" or "Blue" to begin with.
void MatchLog::TakeTeamNames(const sim::Frame& f) {
  if (const ts::TeamManager* teams = Singleton<ts::TeamManager>(f))
    for (size_t t = 0; t < 2; ++t)
      if (!teams->teams[static_cast<int32_t>(t)].teamName.View().empty())
        teamNames_[t] = std::string(teams->teams[static_cast<int32_t>(t)].teamName.View());
}

void MatchLog::See(const sim::Frame& f) {
  const ts::Game* game = Singleton<ts::Game>(f);
  if (game == nullptr || game->clock == heardClock_) return;
  // Names are refreshed first because the clock's lines may quote them.
  TakeTeamNames(f);
  ClockChanged(f.Tick(), game->gameTime, game->clock);
}

void MatchLog::CountPass(const sim::Frame& f, sim::EntityRef newOwner) {
  // The pass is closed before the checks, so only the first owner after the kick can receive it:
  // an opponent or the passer taking the ball ends it too.
  const sim::EntityRef passer = passer_;
  passer_ = sim::EntityRef::None();
  if (!passer.IsValid() || newOwner == passer) return;
  const ts::TeamLink* from = f.TryGet<ts::TeamLink>(passer);
  const ts::TeamLink* to = f.TryGet<ts::TeamLink>(newOwner);
  if (from != nullptr && to != nullptr && from->team == to->team) Add(passer, &PlayCounts::passesReceived);
}

// The id decides the concrete type of `e`, so each cast relies on its case label.
void MatchLog::Heard(const sim::EventBase& e) {
  switch (e.id) {
    case ts::EventCharacterDidKick::ID: {
      const auto& x = static_cast<const ts::EventCharacterDidKick&>(e);
      if (e.frame != nullptr) CountKick(*e.frame, x.entity, x.perfectKick);
      break;
    }
    case ts::EventOnBallOwnerChanged::ID: {
      const auto& x = static_cast<const ts::EventOnBallOwnerChanged&>(e);
      // A release has no new owner and is skipped, which keeps the pass open while the ball is
      // loose.
      if (e.frame != nullptr && x.newOwnerEntity.IsValid()) CountPass(*e.frame, x.newOwnerEntity);
      break;
    }
    case ts::EventCharacterDidTackle::ID:
      Add(static_cast<const ts::EventCharacterDidTackle&>(e).entitySelf, &PlayCounts::tackles);
      break;
    case ts::EventCharacterSteal::ID:
      Add(static_cast<const ts::EventCharacterSteal&>(e).entity, &PlayCounts::steals);
      break;
    case ts::EventOnCharacterStateChanged::ID: {
      const auto& x = static_cast<const ts::EventOnCharacterStateChanged&>(e);
      if (x.newState == ts::ECharacterState::Dodging) Add(x.entity, &PlayCounts::dodges);
      break;
    }
    case ts::EventShowEmote::ID:
      Add(static_cast<const ts::EventShowEmote&>(e).entity, &PlayCounts::emotes);
      break;
    case ts::EventOnGameStateChanged::ID: {
      const auto& x = static_cast<const ts::EventOnGameStateChanged&>(e);
      // A round also starts again after each goal; the flag lets only the first one through as the
      // kick-off.
      if (x.newState == ts::EGameState::RoundRunning && !kickedOff_) {
        kickedOff_ = true;
        Note(e, "kick-off");
      } else if (x.newState == ts::EGameState::MatchEnding) {
        if (e.frame != nullptr) See(*e.frame);  // time up comes before the whistle
        Note(e, "full time");
      } else if (x.newState == ts::EGameState::MatchWarmup) {
        kickedOff_ = false;  // a restart
      }
      break;
    }
    case ts::EventOnMatchTimerLeft::ID: {
      const auto& x = static_cast<const ts::EventOnMatchTimerLeft&>(e);
      sim::FP gameTime;
      if (e.frame != nullptr)
        if (const ts::Game* game = Singleton<ts::Game>(*e.frame)) gameTime = game->gameTime;
      ClockChanged(e.tick, gameTime, x.clock);
      break;
    }
    case ts::EventOnGoal::ID: {
      const auto& x = static_cast<const ts::EventOnGoal&>(e);
      const ts::Goal* goal = e.frame != nullptr ? e.frame->TryGet<ts::Goal>(x.goalEntity) : nullptr;
      const int32_t team = goal != nullptr ? goal->scoringTeam : -1;
      std::string scorer = e.frame != nullptr ? Who(*e.frame, x.scorerEntity) : "?";
      const ts::TeamLink* link = e.frame != nullptr ? e.frame->TryGet<ts::TeamLink>(x.scorerEntity) : nullptr;
      // Own goal: the team credited by the goal is not the scorer's. With no goal or no team to
      // compare, nothing is added.
      if (link != nullptr && team >= 0 && link->team != team) scorer += ", own goal";
      Note(e, std::move(scorer));
      Add(x.scorerEntity, &PlayCounts::goals);
      passer_ = sim::EntityRef::None();  // the ball goes back to the centre spot
      // back() is the moment Note has just added, so nothing may be put on the timeline in
      // between.
      timeline_.back().goal = true;
      timeline_.back().team = team;
      break;
    }
    case ts::EventOnGoalsChanged::ID: {
      const auto& x = static_cast<const ts::EventOnGoalsChanged&>(e);
      // The index goes straight into a two-element array, so other values are dropped.
      if (x.teamIndex != 0 && x.teamIndex != 1) break;
      score_[static_cast<size_t>(x.teamIndex)] = x.newGoals;
      // The goal of this tick was raised before its count changed.
      for (auto it = timeline_.rbegin(); it != timeline_.rend() && it->tick == e.tick; ++it)
        if (it->goal) it->score = score_;
      break;
    }
    case ts::EventOnBadgeEarned::ID: {
      const auto& x = static_cast<const ts::EventOnBadgeEarned&>(e);
      const auto badge = static_cast<size_t>(x.badge);
      // Bounds the 16 counters; a negative value turns into a huge size_t and fails the test as
      // well.
      if (badge < 16) ++badgesByEntity_[x.entity.index][badge];
      if (x.badge == ts::EBadges::MVP) mvp_ = x.entity.index;
      break;
    }
    case ts::EventOnMatchRestart::ID:
      // Everything kept for each entity starts over, since the new match may give the same indices
      // to its characters.
      badgesByEntity_.clear();
      mvp_ = -1;
      counts_ = {};
      playByEntity_.clear();
      passer_ = sim::EntityRef::None();
      break;
    default:
      break;
  }
}

// Can be called again: the players are rebuilt from the frame each time. The frame's Goals, where
// present, replace the score gathered from events.
void MatchLog::Finish(const sim::Frame& f, const sim::AssetDB* assets, const ts::BotNames* botNames) {
  TakeTeamNames(f);
  if (const ts::Game* game = Singleton<ts::Game>(f)) {
    hasGame_ = true;
    state_ = game->state;
    clock_ = game->clock;
    gameTime_ = game->gameTime;
  }
  if (const ts::Goals* goals = Singleton<ts::Goals>(f)) score_ = {goals->scores[0], goals->scores[1]};

  players_.clear();
  for (int32_t i = 0; i < f.Layout().Config().entityCapacity; ++i) {
    const sim::EntityRef e = f.EntityAt(i);
    // Free slots, and entities that are not characters with a team, give null and are skipped.
    const ts::TeamLink* team = e.IsValid() && f.TryGet<ts::Character>(e) != nullptr ? f.TryGet<ts::TeamLink>(e) : nullptr;
    if (team == nullptr) continue;
    PlayerLine p;
    p.entity = e.index;
    p.team = team->team;
    p.index = team->index;
    p.name = teamNames_[team->team == 1 ? 1 : 0] + " " + std::to_string(team->index + 1);
    if (const ts::PlayerLink* link = f.TryGet<ts::PlayerLink>(e)) p.human = link->Player;
    const ts::Bot* bot = f.TryGet<ts::Bot>(e);
    // `human` has to be set by now, since a character a player controls gets neither bot name nor
    // personality.
    if (p.human < 0 && bot != nullptr && botNames != nullptr) p.botName = std::string(botNames->GetName(bot->NameIndex));
    if (const ts::Score* score = f.TryGet<ts::Score>(e)) {
      p.points = score->score;
      for (int32_t s = 0; s < 4; ++s) p.stats[static_cast<size_t>(s)] = score->scoreboardStats[s];
    }
    // Looked up with find, so a character without badges keeps its zeros and the map does not
    // grow.
    if (auto it = badgesByEntity_.find(e.index); it != badgesByEntity_.end()) p.badges = it->second;
    if (auto it = playByEntity_.find(e.index); it != playByEntity_.end()) p.play = it->second;
    const bots::StateMachineAgent* agent = f.TryGet<bots::StateMachineAgent>(e);
    // A disabled bot, or one without an agent, has no personality to show.
    if (assets != nullptr && p.human < 0 && bot != nullptr && bot->Enabled && agent != nullptr)
      if (const sim::Asset* config = assets->Find(agent->config)) p.personality = config->Path();
    players_.push_back(std::move(p));
  }
  // The scan runs in entity order, which need not follow the teams.
  std::sort(players_.begin(), players_.end(),
            [](const PlayerLine& a, const PlayerLine& b) { return std::tie(a.team, a.index) < std::tie(b.team, b.index); });
}

// Null for an entity not on the scoreboard, and for every entity before Finish. The pointer holds
// until the next Finish clears the list.
const PlayerLine* MatchLog::Player(int32_t entity) const {
  for (const PlayerLine& p : players_)
    if (p.entity == entity) return &p;
  return nullptr;
}

}  // namespace runner
