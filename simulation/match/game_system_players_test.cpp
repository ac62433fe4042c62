/*
 * Checks how players take over, leave and regain bot-driven characters, how the bot fill draws
 * names and personalities, and how the private lobby answers commands. The tests drive whole
 * matches through PlayerMatch: joins, records, commands and sticks are queued per slot, a Tick
 * runs the simulation, and components and the tick's event log are compared afterwards. Log
 * comparisons are often exact, so the order in which GameSystem raises its events is part of what
 * is pinned down. The last test replays two scripted matches and requires equal checksums, which
 * guards the fixed order of random draws.
 */
#include <gtest/gtest.h>

#include <map>

#include <string>
#include <vector>

#include "platform/bots/components.h"
#include "platform/sim/frame_random.h"
#include "simulation/match/bot_names.h"
#include "simulation/wire/commands.h"
#include "simulation/match/player_match_test_fixture.h"

namespace ts {
namespace {

using sim::EntityRef;
using sim::FP;
using sim::operator""_fp;
using test::PlayerMatch;
using test::PlayerMatchOptions;
using Lines = std::vector<std::string>;

// The team of the player's character; -1 without one.
int32_t TeamOf(const PlayerMatch& m, PlayerRef player) {
  const EntityRef e = m.CharacterOf(player);
  // The validity check comes first because a player without a character has no entity to read a
  // TeamLink from.
  return e.IsValid() ? m.Get<TeamLink>(e).team : -1;
}

// Reads the configuration the bot's state machine runs on, which shows whether CreateBot really
// swapped it; the Bot component's own values are checked separately.
sim::AssetRef AgentConfig(const PlayerMatch& m, EntityRef e) { return m.Get<bots::StateMachineAgent>(e).config; }

// The bots in creation (entity) order.
std::vector<EntityRef> Bots(const PlayerMatch& m) {
  std::vector<EntityRef> out;
  for (auto [e, bot] : m.F().Filter<Bot>()) out.push_back(e);
  return out;
}

// ---- Joining

TEST(PlayerJoin, TakesOverAtOnceOrAfterTheLateJoinWaitByState) {
  // late follows the range test in GetGameStateRound: RoundStarting to RoundFinished give a link
  // that is not Ready and a wait, the states outside it hand over in the joining tick. The match
  // must be public, since a private one hands over at once in any state.
  struct Case {
    EGameState state;
    bool late;
  };
  const Case cases[] = {
      {EGameState::MatchWarmup, false},  {EGameState::MatchStarting, false}, {EGameState::RoundStarting, true},
      {EGameState::RoundRunning, true},  {EGameState::RoundEnding, true},    {EGameState::RoundFinished, true},
      {EGameState::MatchEnding, false},  {EGameState::MatchFinished, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.state));
    PlayerMatch m;
    m.Tick();
    // The first tick already leaves the match in MatchWarmup, because StartMatch ends by switching
    // there, so that case needs no forced switch.
    if (c.state != EGameState::MatchWarmup) m.SwitchTo(c.state);
    // GetFirstBotFromTeam walks in entity order, so the first character of team 0 is the one the
    // joining player must get.
    const EntityRef e = m.Team(0)[0];
    const std::string n = test::EntityName(e);
    // The bot's record before the human comes.
    m.Tick([e](sim::Frame& f) {
      // Each value differs from what a hand-over writes: stamina goes from 0.25 to 1, the
      // inactivity count from 500 to 0, charge and score to 0. Starting from the reset values
      // would let a missing reset pass.
      f.Get<Character>(e).Stamina = 0.25_fp;
      f.Get<Character>(e).DisconnectedTicks = 500_fp;
      f.Get<OnFire>(e).Charge = 40_fp;
      f.Get<Score>(e).score = 70;
      f.Get<Score>(e).scoreboardStats[0] = 2;
    });
    // The stick is pushed before the join, so the controller shows who drives: x above 0 once the
    // human has control, zero while the bot still plays.
    Input stick;
    stick.SetMoveDirection({sim::fp::One, FP{}});
    m.SetInput(0, stick);
    m.Join(0, 0);
    m.Tick();
    // The expectations depend on the state at the moment of linking, so a tick that moved the
    // match on would make the case meaningless.
    ASSERT_EQ(m.State(), c.state);
    ASSERT_EQ(m.CharacterOf(0), e);

    const PlayerLink& link = m.Get<PlayerLink>(e);
    const Character& character = m.Get<Character>(e);
    EXPECT_EQ(bool(link.Ready), !c.late);
    EXPECT_EQ(bool(m.Get<Bot>(e).Enabled), c.late);
    EXPECT_EQ(m.Get<OnFire>(e).Charge, FP{});
    EXPECT_EQ(m.Get<Score>(e).score, 0);
    EXPECT_EQ(m.Get<Score>(e).scoreboardStats[0], 0);
    // LinkPlayerToCharacter raises the link event first and resets the record after it, in both
    // branches. Only the old score in the line that follows differs: 70 when this is the first
    // reset, 0 when the hand-over has already cleared it.
    const Lines linked = {"OnPlayerLinkedToCharacter(" + n + ", 0)", "OnFireChargeAmountChanged(" + n + ", 0)"};
    if (c.late) {
      // The character system's first countdown step ran in the joining tick;
      // the stamina is the behaviour's, not the hand-over's.
      EXPECT_EQ(character.LateJoinTimer, m.Mode().lateJoinDelay - sim::kTickLength);
      EXPECT_EQ(m.Log(m.CurrentTick()),
                (Lines{"OnPlayerDataSet(0)", linked[0], linked[1], "OnScoreChanged(" + n + ", 70, 0)"}));
      // The bot still drives: the human's stick does not reach the controller.
      m.Tick();
      EXPECT_EQ(m.Get<Controller>(e).Input.MoveDirection, sim::FPVector2{});
    } else {
      EXPECT_EQ(character.LateJoinTimer, FP{});
      EXPECT_EQ(character.Stamina, sim::fp::One);
      EXPECT_EQ(character.DisconnectedTicks, FP{});
      // Ready (with its own reset) comes before the link.
      EXPECT_EQ(m.Log(m.CurrentTick()),
                (Lines{"OnPlayerDataSet(0)", "OnFireChargeAmountChanged(" + n + ", 0)",
                       "OnScoreChanged(" + n + ", 70, 0)", "OnPlayerReady(" + n + ", 0)", linked[0], linked[1],
                       "OnScoreChanged(" + n + ", 0, 0)"}));
      m.Tick();
      EXPECT_GT(m.Get<Controller>(e).Input.MoveDirection.x, FP{});
    }
  }
}

// Covers HandOverJoiningCharacters: a link that is still not Ready when the match ends must
// survive MatchEnding and MatchFinished, and become Ready on entering the next warm-up.
TEST(PlayerJoin, AHumanStillJoiningAtTheEndGetsTheCharacterInTheNextWarmup) {
  PlayerMatch m({.tune = [](FootballGameMode& mode) {
    mode.matchEndDelay = 0.5_fp;
    // A restart delay above 0 is what lets ApplyRestartRules start the next match by itself; with
    // 0 it would wait for a restart command.
    mode.matchRestartDelay = 0.5_fp;
  }});
  m.Tick();
  m.SwitchTo(EGameState::RoundRunning);
  m.Join(0, 1);
  m.Tick();
  const EntityRef e = m.CharacterOf(0);
  ASSERT_TRUE(e.IsValid());
  // The bot scores while the human waits, then the match ends.
  m.Tick([e](sim::Frame& f) {
    // The score is set after the join, whose reset would otherwise wipe it. Calling EndMatch in
    // the same tick leaves the human no chance to take over first.
    f.Get<Score>(e).score = 300;
    GameSystem::EndMatch(f);
  });
  // The end-of-match badges add to the bot's points; nothing takes them away while the human waits.
  int32_t finalScore = 0;
  for (EGameState s : {EGameState::MatchEnding, EGameState::MatchFinished}) {
    m.TickUntilState(s);
    EXPECT_FALSE(m.Get<PlayerLink>(e).Ready) << static_cast<int>(s);
    EXPECT_TRUE(m.Get<Bot>(e).Enabled) << static_cast<int>(s);
    // Recorded on reaching MatchEnding, so the equality below does its work in the second pass:
    // the score at MatchFinished must still be the same.
    if (s == EGameState::MatchEnding) finalScore = m.Get<Score>(e).score;
    EXPECT_GE(m.Get<Score>(e).score, 300) << "the final scoreboard shows the bot's points";
    EXPECT_EQ(m.Get<Score>(e).score, finalScore) << static_cast<int>(s);
  }
  // The restart clears the scores in StartMatch and then enters MatchWarmup, where the waiting
  // link is made Ready, the bot disabled and the rest of the wait dropped.
  m.TickUntilState(EGameState::MatchWarmup);
  EXPECT_TRUE(m.Get<PlayerLink>(e).Ready);
  EXPECT_FALSE(m.Get<Bot>(e).Enabled);
  EXPECT_EQ(m.Get<Character>(e).LateJoinTimer, FP{});
  EXPECT_EQ(m.Get<Score>(e).score, 0);
  const Lines restart = m.Log(m.CurrentTick());
  // The hand-over belongs to the state entry itself, so the ready event must appear in the very
  // tick that restarts the match, not in a later one.
  EXPECT_NE(std::find(restart.begin(), restart.end(), "OnPlayerReady(" + test::EntityName(e) + ", 0)"), restart.end());
}

TEST(PlayerJoin, PlayerRecords) {
  {
    SCOPED_TRACE("a second record does not move the player");
    PlayerMatch m;
    m.Join(0, 0);
    m.Tick();
    const EntityRef e = m.CharacterOf(0);
    ASSERT_TRUE(e.IsValid());
    // This record prefers the other team. LinkPlayerToCharacter returns as soon as it finds a
    // character for the player, so the only event left is the one for the record.
    m.Record(0, 1);
    m.Tick();
    EXPECT_EQ(m.CharacterOf(0), e);
    EXPECT_EQ(m.Log(m.CurrentTick()), Lines{"OnPlayerDataSet(0)"});
  }
  {
    SCOPED_TRACE("2 watches, 7 and a full team fail");
    PlayerMatch m;
    // Three joins use up the bots of team 1. Slot 3 then asks to watch and returns before any
    // linking, slot 4 names a team without characters, and slot 5 finds no free bot, hence two
    // failure events and not three.
    for (int32_t slot : {0, 1, 2}) m.Join(slot, 1);
    m.Join(3, 2);
    m.Join(4, 7);
    m.Join(5, 1);
    m.Tick();
    EXPECT_EQ(TeamOf(m, 3), -1);
    EXPECT_EQ(TeamOf(m, 4), -1);
    EXPECT_EQ(TeamOf(m, 5), -1);
    int32_t failed = 0;
    // The match has run a single tick, so its events are under tick 1.
    for (const std::string& line : m.Log(1)) {
      if (line.rfind("FailedToLinkCharacter", 0) == 0) {
        EXPECT_TRUE(line == "FailedToLinkCharacter(4)" || line == "FailedToLinkCharacter(5)") << line;
        ++failed;
      }
    }
    EXPECT_EQ(failed, 2);
  }
  // With team 1 full, a preference of -1 has to give team 0 for each seed. A fair draw that
  // ignored the full team would get four out of four right only once in 16 times, so several seeds
  // make the check count.
  for (int32_t seed : {1, 2, 3, 4}) {
    SCOPED_TRACE("any team avoids a full one, seed " + std::to_string(seed));
    PlayerMatch m({.seed = seed});
    for (int32_t slot : {0, 1, 2}) m.Join(slot, 1);
    m.Tick();
    m.Join(3, -1);
    m.Tick();
    EXPECT_EQ(TeamOf(m, 3), 0);
  }
}

TEST(PlayerLeave, TheBotTakesOverWithTheDefaultConfiguration) {
  // Every bot starts with the one (protective) personality.
  PlayerMatch m({.bots = [](sim::AssetDB&, AIRuntimeConfigData& ai) {
    // The first protective pick stands and later bots fall back to the front of the list, which is
    // the same entry. The character therefore starts on a configuration other than aiData.Config,
    // and the swap on leaving becomes visible.
    ai.BotPersonalities = {sim::AssetRefFromPath("bots/personalities/keeper")};
  }});
  // Slot 2 connects without a record, so it takes no character. It is there to be the one entry
  // left in Game.Players after slot 0 goes.
  m.Connect(2);
  m.Join(0, 1);
  m.Tick();
  const EntityRef e = m.CharacterOf(0);
  ASSERT_TRUE(e.IsValid());
  const TeamLink team = m.Get<TeamLink>(e);
  const int32_t name = m.Get<Bot>(e).NameIndex;
  ASSERT_EQ(AgentConfig(m, e), sim::AssetRefFromPath("bots/personalities/keeper"));
  Input stick;
  stick.SetMoveDirection({FP{}, sim::fp::One});
  stick.Dash = sim::Button::FromDown(true);
  m.SetInput(0, stick);
  m.Tick([e](sim::Frame& f) { f.Get<Score>(e).score = 55; });
  // Proves that the human's dash reached the controller; without it, the released button checked
  // after the disconnect would show nothing.
  ASSERT_TRUE(m.Get<Controller>(e).Input.Dash.IsDown());

  // The disconnect removes the slot from Game.Players and then unlinks the character, which stays
  // in the match with its bot enabled again.
  m.Connect(0, false);
  m.SetInput(0, Input{});
  m.Tick();
  EXPECT_FALSE(m.CharacterOf(0).IsValid());
  EXPECT_FALSE(m.Frame().Has<PlayerLink>(e));
  const Bot& bot = m.Get<Bot>(e);
  EXPECT_TRUE(bot.Enabled);
  // CreateBot gets an existing entity here and only attaches the bot logic to it, so the name, the
  // team and the index within the team must come through unchanged.
  EXPECT_EQ(bot.NameIndex, name);
  EXPECT_EQ(AgentConfig(m, e), m.Match().config.aiData.Config);
  EXPECT_EQ(bot.PersonalityValues, ReadPersonality(nullptr)) << "the default configuration's values";
  EXPECT_EQ(m.Get<TeamLink>(e).team, team.team);
  EXPECT_EQ(m.Get<TeamLink>(e).index, team.index);
  EXPECT_EQ(m.Get<Score>(e).score, 0);
  // Unlinking writes an empty InputData before the bot takes over. Without that, the bot would
  // begin with the human's last stick and a held dash.
  const InputData& input = m.Get<Controller>(e).Input;
  EXPECT_EQ(input.MoveDirection, sim::FPVector2{});
  EXPECT_FALSE(input.Dash.IsDown());
  const auto players = m.Frame().List(m.F().GetSingleton<Game>().Players);
  ASSERT_EQ(players.Count(), 1);
  EXPECT_EQ(players[0], 2);
  // The unlink event precedes those of the record reset, and removing the player from the list
  // raises none, so it must be the first line of the tick.
  EXPECT_EQ(m.Log(m.CurrentTick())[0], "OnPlayerUnlinkedFromCharacter(" + test::EntityName(e) + ", 0)");
}

TEST(PlayerQueries, LinkedCharacterAndFreeBots) {
  PlayerMatch m;
  m.Join(0, 1);
  m.Tick();
  const auto red = m.Team(0);
  const auto blue = m.Team(1);
  ASSERT_EQ(m.CharacterOf(0), blue[0]);
  sim::Frame& f = m.F();
  EXPECT_EQ(GameSystem::GetFirstBotFromTeam(f, 1), blue[1]);
  // Team 2 has no characters, so the search runs through and returns the invalid reference.
  EXPECT_EQ(GameSystem::GetFirstBotFromTeam(f, 2), EntityRef{});
  // Red has three free bots against blue's two.
  EXPECT_EQ(GameSystem::GetBotFromWeakTeam(f), red[0]);
  // Should two characters name one player, the last one counts.
  f.Add<PlayerLink>(red[2])->Player = 0;
  EntityRef found;
  EXPECT_TRUE(GameSystem::TryGetPlayerEntity(f, 0, found));
  // TryGetPlayerEntity keeps overwriting its result while it walks in entity order, so the answer
  // is whichever of the two characters comes later, and the test works that out instead of
  // assuming it.
  EXPECT_EQ(found, red[2] < blue[0] ? blue[0] : red[2]);
  EXPECT_FALSE(GameSystem::TryGetPlayerEntity(f, 5, found));
  // The reference still held a character from the call before; a failed lookup must reset it, not
  // leave the old value for the caller to use.
  EXPECT_EQ(found, EntityRef{});
}

// ---- The bot fill

TEST(BotFill, NamesSpreadOverTheListAndTeamsEndThreeAndThree) {
  // A seed whose first two draws are a = 5 and b = 3.
  int32_t seed = 1;
  // Repeats the first two draws of FillGameWithBots with the same ranges: 0 to 7 for eight names,
  // then a step of 1 to 3. A draw added ahead of them in the set-up, or a changed range, would
  // make the seed found here give other names.
  for (;; ++seed) {
    sim::FrameRandom r = sim::FrameRandom::FromSeed(static_cast<uint64_t>(seed));
    const int32_t a = r.NextInclusive(0, 7);
    if (a == 5 && r.NextInclusive(1, 3) == 3) break;
  }
  PlayerMatch m({.seed = seed, .bots = [](sim::AssetDB& db, AIRuntimeConfigData& ai) {
                   auto names = std::make_unique<BotNames>();
                   names->Names = {"A", "B", "C", "D", "E", "F", "G", "H"};
                   ai.BotNames = db.Add("test/names", "BotNames", std::move(names));
                 }});
  m.Tick();
  std::vector<int32_t> names;
  for (EntityRef e : Bots(m)) names.push_back(m.Get<Bot>(e).NameIndex);
  // Name j is (5 + 3j) % 8: 5, then 8 wraps to 0, then 3, 6, 17 wraps to 1, and 20 wraps to 4. A
  // step of 3 shares no factor with 8, so no name repeats among the six bots.
  EXPECT_EQ(names, (std::vector<int32_t>{5, 0, 3, 6, 1, 4}));
  for (int32_t t = 0; t < 2; ++t) {
    // Each new bot goes to the team with the fewest entities, so six of them split evenly.
    EXPECT_EQ(m.F().GetSingleton<TeamManager>().teams[t].entityCount, 3);
    for (EntityRef e : m.Team(t)) {
      EXPECT_TRUE(m.Get<Bot>(e).Enabled);
      EXPECT_EQ(m.Get<TeamLink>(e).team, t);
    }
  }
}

TEST(BotFill, PersonalityPicks) {
  const sim::AssetRef steady = sim::AssetRefFromPath("bots/personalities/allround");
  const sim::AssetRef rusher = sim::AssetRefFromPath("test/rusher");
  const sim::AssetRef heavy = sim::AssetRefFromPath("test/heavy_keeper");
  const sim::AssetRef zeroA = sim::AssetRefFromPath("test/zero_a");
  const sim::AssetRef zeroB = sim::AssetRefFromPath("test/zero_b");
  const auto addTestPersonalities = [](sim::AssetDB& db) {
    auto add = [&db](const char* path, int32_t weight, FP protective) {
      auto c = std::make_unique<BotConfig>();
      c->values = {bots::NamedValue::Of("Weight", weight), bots::NamedValue::Of("Protective", protective)};
      db.Add(path, "BotConfig", std::move(c));
    };
    // Only values above 0.75 count as protective, so 0.9 does and 0.2 does not. The weight of 1000
    // makes heavy_keeper the likely pick in almost any draw, and the two weights of 0 can never be
    // picked.
    add("test/rusher", 2, 0.2_fp);
    add("test/heavy_keeper", 1000, 0.9_fp);
    add("test/zero_a", 0, 0.9_fp);
    add("test/zero_b", 0, 0.1_fp);
  };
  struct Case {
    const char* name;
    std::vector<sim::AssetRef> personalities;
    int32_t expectedHeavy;  // bots playing heavy_keeper; every other plays `others`
    sim::AssetRef others;   // empty: the default configuration
  };
  // A pick decides little by itself: the first protective one stands, and any other pick is
  // replaced by the first entry. With weights adding up to 0 the running sum never passes the
  // drawn number, so there is no pick and the default configuration is used, as with an empty
  // list.
  const Case cases[] = {
      {"none protective: all the first entry", {steady, rusher}, 0, steady},
      {"one heavily weighted protective: one bot", {steady, heavy}, 1, steady},
      {"protective first: it stands once and, as the first entry, replaces every other pick", {heavy, rusher}, 0, heavy},
      {"an empty list", {}, 0, {}},
      {"weights adding up to 0", {zeroA, zeroB}, 0, {}},
  };
  // Holds the generator's state after one tick with the ordinary content. The fill draws once per
  // bot even from an empty range, so each case below has to end in this same state; a skipped draw
  // would shift all later randomness.
  sim::FrameRandom contentDraws;
  {
    PlayerMatch reference;
    reference.Tick();
    contentDraws = reference.F().Random();
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlayerMatch m({.bots = [&](sim::AssetDB& db, AIRuntimeConfigData& ai) {
      addTestPersonalities(db);
      ai.BotPersonalities = c.personalities;
    }});
    m.Tick();
    // The default configuration is known only from the match, so the table leaves it empty and it
    // is filled in here.
    const sim::AssetRef others = c.others.IsEmpty() ? m.Match().config.aiData.Config : c.others;
    int32_t heavyBots = 0;
    for (EntityRef e : Bots(m)) {
      const sim::AssetRef config = AgentConfig(m, e);
      // When heavy_keeper is itself the first entry, all six bots play it. The second condition
      // sends that case to the equality check instead of the count.
      if (config == heavy && c.others != heavy) ++heavyBots;
      else EXPECT_EQ(config, others);
      // The values stored on the Bot must belong to the configuration it was given, not to the
      // personality that was drawn and then replaced.
      EXPECT_EQ(m.Get<Bot>(e).PersonalityValues,
                ReadPersonality(m.Match().assets->FindAsset<bots::ConfigSet>(config)));
    }
    EXPECT_EQ(heavyBots, c.expectedHeavy);
    EXPECT_EQ(Bots(m).size(), 6u);
    // The same draws whatever the list holds.
    EXPECT_EQ(m.F().Random().state, contentDraws.state);
  }
}

// ---- The private lobby

struct Lobby {
  // All eight slots connect, but none gets a character: in a private match only team requests
  // place players. With fewer bots a team can run out of characters before it reaches its limit of
  // three players.
  explicit Lobby(int32_t bots = 6)
      : m({.privateMatch = true, .tune = [bots](FootballGameMode& mode) { mode.numberOfBots = bots; }}) {
    for (int32_t slot = 0; slot < 8; ++slot) m.Connect(slot);
    m.Tick();
  }
  // The command names its own sender, since ApplyPlayerCommands drops a request whose player is
  // not the slot it came from.
  void Request(int32_t slot, int32_t team) { m.Send(slot, CommandRequestATeam{slot, team}); }
  // Sends the requests in one tick and returns that tick's answers.
  Lines Requests(std::initializer_list<std::pair<int32_t, int32_t>> requests) {
    // All requests go out before the one tick. They are then handled by ascending slot, whatever
    // their order in the list.
    for (auto [slot, team] : requests) Request(slot, team);
    m.Tick();
    Lines answers;
    for (const std::string& line : m.Log(m.CurrentTick()))
      if (line.rfind("OnTeamRequestProcessed", 0) == 0) answers.push_back(line);
    return answers;
  }
  PlayerMatch m;
};

TEST(TeamRequest, Lobby) {
  {
    SCOPED_TRACE("a full team refuses and nothing changes");
    Lobby l;
    l.Requests({{0, 0}, {1, 0}, {2, 0}, {3, 1}});
    const EntityRef before = l.m.CharacterOf(3);
    // The limit is checked before the player is unlinked, so a refusal costs slot 3 nothing and
    // the old character stays linked.
    EXPECT_EQ(l.Requests({{3, 0}}), Lines{"OnTeamRequestProcessed(3, 0, false)"});
    EXPECT_EQ(l.m.CharacterOf(3), before);
  }
  {
    SCOPED_TRACE("either team, with both full");
    Lobby l;
    l.Requests({{0, 0}, {1, 0}, {2, 0}, {3, 1}, {4, 1}, {5, 1}});
    EXPECT_EQ(l.Requests({{6, 2}}), Lines{"OnTeamRequestProcessed(6, 2, false)"});
    EXPECT_EQ(TeamOf(l.m, 6), -1);
  }
  {
    SCOPED_TRACE("leaving");
    Lobby l;
    l.Requests({{0, 1}});
    const EntityRef e = l.m.CharacterOf(0);
    EXPECT_EQ(l.Requests({{0, -2}}), Lines{"OnTeamRequestProcessed(0, -2, true)"});
    EXPECT_FALSE(l.m.CharacterOf(0).IsValid());
    EXPECT_TRUE(l.m.Get<Bot>(e).Enabled);
    // Slot 0 has no character any more. Unlinking then does nothing, but the request is still
    // answered with true.
    EXPECT_EQ(l.Requests({{0, -1}}), Lines{"OnTeamRequestProcessed(0, -1, true)"});
    // A team code outside -2 to 2 falls through to the default branch and gets no answer at all.
    EXPECT_EQ(l.Requests({{0, 5}}), Lines{});
  }
  {
    SCOPED_TRACE("asking for one's own team moves to its first bot");
    Lobby l;
    l.Requests({{0, 0}, {1, 0}});
    const auto team = l.m.Team(0);
    ASSERT_EQ(l.m.CharacterOf(1), team[1]);
    // Slot 0 frees the first character. When slot 1 then asks for the team it is already in, it is
    // unlinked first and gets the first free bot in entity order, which is that freed character
    // and not its own.
    l.Requests({{0, -1}});
    EXPECT_EQ(l.Requests({{1, 0}}), Lines{"OnTeamRequestProcessed(1, 0, true)"});
    EXPECT_EQ(l.m.CharacterOf(1), team[0]);
    EXPECT_TRUE(l.m.Get<Bot>(team[1]).Enabled);
  }
  {
    SCOPED_TRACE("two requests for the last place: the lower slot wins");
    Lobby l;
    l.Requests({{0, 0}, {1, 0}});
    // Slot 3 is sent first but slot 2 is handled first: it finds two players and becomes the
    // third, and slot 3 then meets the limit.
    EXPECT_EQ(l.Requests({{3, 0}, {2, 0}}),
              (Lines{"OnTeamRequestProcessed(2, 0, true)", "OnTeamRequestProcessed(3, 0, false)"}));
    EXPECT_EQ(TeamOf(l.m, 2), 0);
    EXPECT_EQ(TeamOf(l.m, 3), -1);
  }
  {
    SCOPED_TRACE("a request naming another slot, and a leave for another slot, are ignored");
    Lobby l;
    l.Requests({{5, 1}});
    // Sender and named player differ in both commands, so neither is applied and the tick stays
    // without events.
    l.m.Send(4, CommandRequestATeam{5, 0});
    l.m.Send(3, CommandUnlinkMe{5});
    l.m.Tick();
    EXPECT_EQ(l.m.Log(l.m.CurrentTick()), Lines{});
    EXPECT_EQ(TeamOf(l.m, 5), 1);
  }
  {
    SCOPED_TRACE("four bots: a team whose characters are all taken refuses");
    Lobby l(4);
    // Four bots make two characters a team, and slots 0 and 1 hold both of team 0. That team has
    // only two players, below the limit of three, so the refusal comes from CanTake: no free bot,
    // and slot 2's own character is in the other team.
    l.Requests({{0, 0}, {1, 0}, {2, 1}});
    const EntityRef before = l.m.CharacterOf(2);
    EXPECT_EQ(l.Requests({{2, 0}}), Lines{"OnTeamRequestProcessed(2, 0, false)"});
    EXPECT_EQ(l.m.CharacterOf(2), before);
    EXPECT_EQ(l.m.Get<PlayerLink>(before).Player, 2);
    // Either team goes where there is room, whatever the draw.
    EXPECT_EQ(l.Requests({{3, 2}}), Lines{"OnTeamRequestProcessed(3, 2, true)"});
    // Only team 1 has a free bot. If the draw gives 0, HandleTeamRequest turns it into 1 - 0 = 1
    // before linking.
    EXPECT_EQ(TeamOf(l.m, 3), 1);
  }
  {
    SCOPED_TRACE("leave request");
    Lobby l;
    l.Requests({{6, 1}});
    l.m.Send(6, CommandUnlinkMe{6});
    l.m.Tick();
    EXPECT_EQ(TeamOf(l.m, 6), -1);
    const auto players = l.m.Frame().List(l.m.F().GetSingleton<Game>().Players);
    EXPECT_FALSE(players.Contains(6));
    // Unlike a team request of -2, this command also takes the slot out of Game.Players, so eight
    // become seven.
    EXPECT_EQ(players.Count(), 7);
  }
}

// Update reads the lobby commands only when the match is private. Here the request and the kick
// must leave neither a link nor an event.
TEST(TeamRequest, PublicMatchIgnoresLobbyCommands) {
  PlayerMatch m;
  m.Connect(0);
  m.Send(0, CommandRequestATeam{0, 1});
  m.Send(1, CommandKickPlayer{0});
  m.Tick();
  EXPECT_EQ(TeamOf(m, 0), -1);
  EXPECT_EQ(m.Log(m.CurrentTick()), Lines{});
}

TEST(KickPlayer, RaisesTheEventAndChangesNothing) {
  Lobby kicked;
  // Both lobbies get the same history except for the kick, so equal checksums show that the
  // command changed no simulation state.
  Lobby quiet;
  for (Lobby* l : {&kicked, &quiet}) l->Requests({{5, 1}, {2, 0}});
  kicked.m.Send(2, CommandKickPlayer{5});
  kicked.m.Tick();
  quiet.m.Tick();
  EXPECT_EQ(kicked.m.Log(kicked.m.CurrentTick()), Lines{"KickPlayer(5, 2)"});
  EXPECT_EQ(kicked.m.Frame().Checksum(), quiet.m.Frame().Checksum());
  EXPECT_EQ(TeamOf(kicked.m, 5), 1);
}

TEST(PrivateRestart, EveryoneBackToTheLobbyThenTheWarmupWaits) {
  PlayerMatch m({.privateMatch = true, .tune = [](FootballGameMode& mode) {
    mode.matchWarmupTime = 0.1_fp;
    mode.matchEndDelay = 0.1_fp;
  }});
  for (int32_t slot : {0, 1, 4}) m.Connect(slot);
  m.Send(0, CommandRequestATeam{0, 0});
  m.Send(4, CommandRequestATeam{4, 1});
  m.Tick();
  // Slot 1 has no team, yet its command counts. It sets canStartPrivateMatch, without which the
  // warm-up of a private match never moves on.
  m.Send(1, CommandRestartMatch{});  // the host's start
  m.Tick();
  m.TickUntilState(EGameState::RoundStarting);
  m.Tick([](sim::Frame& f) { GameSystem::EndMatch(f); });
  m.TickUntilState(EGameState::MatchFinished);
  const EntityRef first = m.CharacterOf(0);
  const EntityRef second = m.CharacterOf(4);

  // The end-of-match badges left points that the return to the lobby clears.
  const std::map<EntityRef, int32_t> pointsAtEnd{{first, m.Get<Score>(first).score}, {second, m.Get<Score>(second).score}};

  // In MatchFinished the command is passed over by ApplyPrivateCommands and picked up by
  // ApplyRestartRules, which unlinks everybody before it restarts. That order puts the lobby
  // events ahead of the restart's own.
  m.Send(1, CommandRestartMatch{});
  m.Tick();
  EXPECT_EQ(m.State(), EGameState::MatchWarmup);
  const Lines heard = m.Log(m.CurrentTick());
  // Character by character, in entity order.
  Lines expectedStart;
  // ReturnPlayersToLobby collects the links in entity order, not slot order, so the expected order
  // is taken from the entities. For each player come the unlink, the reset of charge and score,
  // and then the answer with team -2.
  for (auto [e, player] : first < second ? std::vector<std::pair<EntityRef, int>>{{first, 0}, {second, 4}}
                                         : std::vector<std::pair<EntityRef, int>>{{second, 4}, {first, 0}}) {
    const std::string n = test::EntityName(e);
    const std::string p = std::to_string(player);
    for (const std::string& line : {"OnPlayerUnlinkedFromCharacter(" + n + ", " + p + ")",
                                    "OnFireChargeAmountChanged(" + n + ", 0)",
                                    "OnScoreChanged(" + n + ", " + std::to_string(pointsAtEnd.at(e)) + ", 0)",
                                    "OnTeamRequestProcessed(" + p + ", -2, true)"})
      expectedStart.push_back(line);
  }
  // Only the beginning of the log is compared, because the restart adds its own events after it.
  // The size check must come first, or the range taken below could run past the end.
  ASSERT_GE(heard.size(), expectedStart.size());
  EXPECT_EQ(Lines(heard.begin(), heard.begin() + static_cast<std::ptrdiff_t>(expectedStart.size())), expectedStart);
  EXPECT_FALSE(m.CharacterOf(0).IsValid());
  EXPECT_FALSE(m.CharacterOf(4).IsValid());
  m.Ticks(120);
  // canStartPrivateMatch was set back to false in MatchFinished, so the warm-up delay is not even
  // looked at, however many ticks pass.
  EXPECT_EQ(m.State(), EGameState::MatchWarmup) << "waits for the host's next start";
}

// ---- Whole runs

// A public match in which two humans join and leave during play, with
// scripted sticks; its checksums for every verified tick.
std::vector<uint64_t> PublicRun(int32_t syncTestTicks) {
  PlayerMatch m({.syncTestTicks = syncTestTicks, .tune = [](FootballGameMode& mode) {
    mode.matchWarmupTime = 1_fp;
    mode.matchStartDelay = 1_fp;
    mode.roundStartDelay = 1_fp;
    mode.lateJoinDelay = 1_fp;
  }});
  // The sticks come from a separate generator with a fixed seed, so every run gets the same input
  // without touching the draws of the simulation.
  sim::FrameRandom script = sim::FrameRandom::FromSeed(99);
  for (int32_t tick = 1; tick <= 900 && !::testing::Test::HasFatalFailure(); ++tick) {
    if (tick == 30) m.Join(0, 0);
    if (tick == 250) m.Join(3, -1);  // during a round: the late-join wait
    if (tick == 500) m.Connect(0, false);
    // The same slot returns after its disconnect and asks for the other team, so a second link for
    // a known player is part of the run.
    if (tick == 620) m.Join(0, 1);
    if (tick == 700) m.Connect(3, false);
    // Both slots draw in every tick, connected or not, which keeps the script's sequence
    // independent of who is playing.
    for (int32_t slot : {0, 3}) {
      Input in;
      in.SetMoveDirection({script.Next(-sim::fp::One, sim::fp::One), script.Next(-sim::fp::One, sim::fp::One)});
      // One value in four presses the dash, so presses and releases are mixed through the run.
      in.Dash = sim::Button::FromDown(script.Next(0, 4) == 0);
      m.SetInput(slot, in);
    }
    m.Tick();
  }
  EXPECT_TRUE(m.CharacterOf(0).IsValid());
  EXPECT_FALSE(m.CharacterOf(3).IsValid());
  return m.checksums;
}

// A private lobby: requests, renames, a kick, the host's start, the match's
// end and a restart.
std::vector<uint64_t> PrivateRun(int32_t syncTestTicks) {
  PlayerMatch m({.privateMatch = true,
                 .syncTestTicks = syncTestTicks,
                 .tune =
                     [](FootballGameMode& mode) {
                       mode.matchWarmupTime = 1_fp;
                       mode.matchStartDelay = 1_fp;
                       mode.roundStartDelay = 1_fp;
                       mode.matchEndDelay = 1_fp;
                     },
                 .rules =
                     [](sim::Frame& f) {
                       // Tied to the frame's own tick number, so the match ends at the same
                       // simulated moment in each run.
                       if (f.Tick() == 400) GameSystem::EndMatch(f);
                     }});
  for (int32_t slot = 0; slot < 8; ++slot) m.Connect(slot);
  for (int32_t tick = 1; tick <= 700 && !::testing::Test::HasFatalFailure(); ++tick) {
    const int32_t slot = tick % 8;
    // The team runs through -2 to 2: tick 5 gives 1 - 2 = -1 for slot 5, tick 10 gives 0 for slot
    // 2, tick 20 gives 2 for slot 4, and tick 25 wraps to -2 for slot 1. Joins, refusals and
    // departures thus mix across the slots.
    if (tick < 200 && tick % 5 == 0) m.Send(slot, CommandRequestATeam{slot, (tick / 5) % 5 - 2});
    if (tick == 90) {
      CommandSetTeamName rename;
      rename.team = 1;
      rename.SetTeamName("Owls");
      m.Send(1, rename);
    }
    if (tick == 120) m.Send(2, CommandKickPlayer{6});
    // The kick only raises an event, so the departure of slot 6 has to be played separately, one
    // tick later.
    if (tick == 121) m.Connect(6, false);
    if (tick == 210) m.Send(0, CommandRestartMatch{});
    // A different slot from the one that started the match sends the restart, as any player's
    // command is accepted.
    if (tick == 520) m.Send(7, CommandRestartMatch{});
    m.Tick();
  }
  EXPECT_EQ(m.State(), EGameState::MatchWarmup);
  return m.checksums;
}

TEST(PlayerRuns, SameChecksumsTwiceAndUnderTheSyncTest) {
  for (auto run : {&PublicRun, &PrivateRun}) {
    const auto first = run(0);
    const auto second = run(0);
    const auto synced = run(8);
    // Two empty lists would compare equal, so the run must first be shown to have produced
    // checksums.
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first, second);
    EXPECT_EQ(first, synced);
  }
}

}  // namespace
}  // namespace ts
