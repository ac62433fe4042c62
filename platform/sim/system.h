// System: one step of the tick. A match is run by a fixed, ordered list of
// systems (system_list.h); each tick calls Update on every enabled system in
// list order, and signals (signals.h) reach the enabled systems that implement
// them in the same order.
//
// A system holds no simulation state of its own: everything it reads or
// writes lives in the frame, so that a frame copy is a full snapshot. Whether
// it is enabled is a bit in the frame too, so a rollback restores it.
//
//   class ScoreSystem : public sim::System, public ISignalChangeScore {
//    public:
//     ScoreSystem() : System("ScoreSystem") {}
//     void ChangeScore(sim::Frame& f, sim::EntityRef e, int32_t score) override;
//   };
//
// A system may derive from another; the derived one keeps the base's handlers.
#pragma once

#include <string_view>

namespace sim {

class Frame;

class System {
 public:
  explicit System(std::string_view name, bool startsEnabled = true)
      : name_(name), startsEnabled_(startsEnabled) {}
  virtual ~System() = default;
  System(const System&) = delete;
  System& operator=(const System&) = delete;

  // Runs once before the first tick, in list order, for each system that is
  // enabled when its turn comes (an earlier system's Init may enable it), on
  // a frame that counts as verified. Events raised here are delivered once,
  // ahead of tick 1's.
  virtual void Init(Frame&) {}
  // Runs once per tick while the system is enabled.
  virtual void Update(Frame&) {}

  std::string_view Name() const { return name_; }
  // Whether the system's bit is set in a new match's first frame.
  bool StartsEnabled() const { return startsEnabled_; }
  // Position in the list that holds the system; -1 until a list takes it.
  int Index() const { return index_; }

 private:
  friend class SystemList;
  std::string_view name_;
  bool startsEnabled_;
  int index_ = -1;
};

}  // namespace sim
