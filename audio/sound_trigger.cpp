/*
 * Turns lifecycle moments, button clicks and a random timer into calls of Play and Stop. Play
 * starts a routine on the shared runner, which waits out the delay, checks that its trigger is
 * still alive and enabled, and only then calls the subclass's PlayInternal. The runner has to be
 * set before the first moment that should play, since Play does nothing without it.
 */
#include "audio/sound_trigger.h"

#include <string>

#include "platform/engine/log.h"
#include "platform/engine/object.h"
#include "platform/engine/time.h"

namespace audio {

void SoundTrigger::Awake() {
  if (m_stopEvent == Event::Update) {
    engine::Log::Warning("Sound trigger on \"" + name() + "\" has Update as its stop event, which is ignored", this);
  }
  // The first play waits out an interval too; a timer left at zero would play on the first Update.
  if (m_playEvent == Event::Update) m_playIntervalTimer = m_updatePlayInterval.GetRandomValue();
}

void SoundTrigger::Fire(Event moment) {
  if (m_playEvent == moment) Play();
  if (m_stopEvent == moment && moment != Event::Update) Stop();
}

void SoundTrigger::OnEnable() { Fire(Event::Enable); }

void SoundTrigger::OnDisable() { Fire(Event::Disable); }

void SoundTrigger::Start() {
  Fire(Event::Start);
  if (m_playEvent != Event::ButtonClick && m_stopEvent != Event::ButtonClick) return;
  engine::Button* button = GetComponent<engine::Button>();
  if (button == nullptr) return;
  m_button = button;
  if (m_playEvent == Event::ButtonClick) m_playListener = button->onClick.Add([this] { Play(); });
  if (m_stopEvent == Event::ButtonClick) m_stopListener = button->onClick.Add([this] { Stop(); });
}

void SoundTrigger::Update() {
  if (m_playEvent != Event::Update) return;
  if (m_playIntervalTimer > 0.0f) {
    m_playIntervalTimer -= engine::Time::deltaTime();
  } else {
    Play();
    // Time past zero is not carried over, so real gaps run slightly longer than the drawn
    // interval.
    m_playIntervalTimer = m_updatePlayInterval.GetRandomValue();
  }
}

void SoundTrigger::OnDestroy() {
  Fire(Event::Destroy);
  if (engine::Button* button = m_button.get()) {
    button->onClick.Remove(m_playListener);
    button->onClick.Remove(m_stopListener);
  }
  // Every pending play, not only the latest: none may run for a trigger that is gone.
  if (engine::Component* runner = m_coroutineRunner.get()) {
    for (const auto& pending : m_pendingPlays) runner->StopCoroutine(pending);
  }
  m_pendingPlays.clear();
}

void SoundTrigger::Play() {
  engine::Component* runner = m_coroutineRunner.get();
  if (runner == nullptr) return;
  std::erase_if(m_pendingPlays, [](const engine::Coroutine& c) { return c.IsDone(); });
  engine::Coroutine routine = runner->StartCoroutine(PlayRoutine(this, m_startDelay));
  // Without a delay the routine ends inside StartCoroutine, so only one that still waits is kept
  // for OnDestroy to stop.
  if (!routine.IsDone()) m_pendingPlays.push_back(routine);
  m_playRoutine = routine;
}

engine::Routine SoundTrigger::PlayRoutine(engine::Weak<SoundTrigger> self, float startDelay) {
  if (startDelay > 0.0f) co_await engine::WaitForSeconds{startDelay};
  SoundTrigger* trigger = self.get();
  // A trigger disabled during the delay drops the play, and the play is not counted.
  if (trigger == nullptr || !trigger->IsActiveAndEnabled()) co_return;
  if (!(trigger->m_ignoreFirst && trigger->m_playCount == 0)) trigger->PlayInternal();
  trigger->m_playRoutine = {};
  // Counted even when m_ignoreFirst kept it silent; otherwise the count would stay 0 and every
  // play would be skipped.
  ++trigger->m_playCount;
  if (trigger->m_destroyObjectOnPlay) engine::Destroy(&trigger->object());
}

}  // namespace audio
