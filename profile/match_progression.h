// MatchProgression: the progression around a headless match (the match
// runner's --progress). It runs an engine on the manual clock with stand-ins
// for the match client (in a public room unless private), the time tracking
// and the analytics pipeline, puts the progression keepers on a kept systems
// object, and builds and activates scn_field_basic with the granters, which
// follow the attached session. The remote tuning store holds the hosted
// values of the run's tuning file (or the defaults), so rating, ranks,
// experience and the kick-off schedule read them as on a device. Call Frame once per tick, after it: one engine
// frame, in which the grants of a match share one save.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/result.h"
#include "platform/sim/session/session.h"
#include "profile/hosted_tuning.h"
#include "simulation/match/match_setup.h"

namespace ts {

class LocalTimeTrackingSystem;

class MatchProgression {
 public:
  struct Values {
    int32_t experience = 0;
    int32_t level = 0;
    int32_t rating = 0;
    std::vector<int32_t> badges;  // totals by EBadges
  };

  // Null with the error when the tuning file can not be read.
  static engine::Result<std::unique_ptr<MatchProgression>> Create(bool privateMatch, const TuningSource& tuning);
  ~MatchProgression();
  MatchProgression(const MatchProgression&) = delete;
  MatchProgression& operator=(const MatchProgression&) = delete;

  // Before the session's first tick; `match` must outlive the attachment.
  void Attach(sim::Session& session, const MatchSetup& match);
  // One engine frame of 1/60 s, the time in the match running with it.
  void Frame();
  // Ends the game (its end grants what MatchEnding did not) and the frame after.
  void Finish(sim::Session& session);

  const Values& Before() const { return before_; }
  Values Now() const;
  // Saves that reached storage, and those that storage refused.
  int SavesWritten() const;
  int SavesFailed() const;
  // What the match added, as lines for the run's summary.
  std::string Summary() const;

 private:
  explicit MatchProgression(bool privateMatch);
  engine::Result<void> Start(const TuningSource& tuning);

  std::unique_ptr<engine::Engine> engine_;
  LocalTimeTrackingSystem* time_ = nullptr;
  float matchSeconds_ = 0;
  Values before_;
};

}  // namespace ts
