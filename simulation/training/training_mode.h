// TrainingMode: the authored tutorial a tutorial match names in its settings
// (RuntimeConfig.trainingMode). It lists the steps in order; its virtual
// operations run them and are called by TrainingSystem from the match's
// signals. Here the step operations do nothing; TrainingTutorial fills them
// in. The bot and placement helpers are the same for every tutorial.
//
// The asset is read, never written, during a match: the steps are copied into
// the Training singleton, where the tutorial's state lives and rolls back.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/sim/asset.h"
#include "platform/sim/asset_registry.h"
#include "platform/sim/entity.h"
#include "platform/sim/fp_vector.h"
#include "platform/sim/frame.h"
#include "simulation/state/enums.h"
#include "simulation/map/record_prototypes.h"
#include "simulation/state/records.h"

namespace ts {

class TrainingMode : public sim::Asset {
 public:
  std::vector<TrainingStep_Prototype> trainingSteps;  // as authored, in tutorial order
  bool disableBallRespawnEffect = false;  // read by the client's ball effects
  sim::FPVector2 initialPlayerPosition;   // where the learner's character is put when linked

  void VisitFields(sim::FieldVisitor& v) override;
  // Refuses steps that could never complete: fewer than one sub-step, the
  // goal CharacterTackle (nothing reports it), or a PathCompleted step whose
  // path does not hold one waypoint per sub-step.
  void Validate(sim::AssetValidation& v) const override;
  void Loaded(const sim::AssetDB& assets) override;

  // The steps as the frame holds them.
  const std::vector<TrainingStep>& Steps() const { return steps_; }

  virtual void SetupStepsDictionnary(sim::Frame&) const {}
  virtual TrainingStep CreateStep(sim::Frame&, int32_t, ETrainingGoals) const { return {}; }
  virtual void StartTraining(sim::Frame&) const {}
  virtual bool TryStartNextStep(sim::Frame&) const { return false; }
  virtual void StartNextStep(sim::Frame&) const {}
  virtual bool IsCurrentSubstepCompleted(sim::Frame&, ETrainingGoals) const { return false; }
  virtual void EndTraining(sim::Frame&) const {}
  virtual void OnSubstepDelayAction(sim::Frame&) const {}

  // A passive sparring partner: a character from the match's prototype with
  // a bot of personality 0 and no configuration set, on the match's bot
  // graph, named by the eighth bot name, in `team`, seeking the ball. Stored
  // as Training.botTraining.
  sim::EntityRef CreateBotTraining(sim::Frame& f, int32_t team) const;
  // Takes Training.botTraining out of the match: a ball it holds is let go,
  // it leaves its team and no ball remembers it; then it is destroyed. No bot
  // is a no-op.
  static void DestroyBotTraining(sim::Frame& f);
  // Position, look rotation and vertical position; an entity without a
  // Transform2DVertical only moves in the plane.
  static void TeleportEntityToCoordinates(sim::Frame& f, sim::EntityRef entity, sim::FPVector2 position,
                                          sim::FP verticalPosition, sim::FP lookRotation);

 private:
  std::vector<TrainingStep> steps_;
};

// The step as the frame holds it, from its authored form.
TrainingStep ToTrainingStep(const TrainingStep_Prototype& authored);

}  // namespace ts
