// The voice in which the trainer plays its own Morse prompts (the
// confirmation of "Set default values", and the voice the Skill Drill goes
// back to when it ends). Fixed once at start-up from the speed range of the
// calling stations; later changes of that range do not move it.

#ifndef PAXMERE_APP_SHARED_PROMPT_VOICE_H_
#define PAXMERE_APP_SHARED_PROMPT_VOICE_H_

#include <cstdint>

namespace paxmere {

struct Settings;

// Its defaults are a run's before the settings are read.
struct PromptVoice {
  int16_t promptSpeed = 150;
  int16_t promptPitch = 850;
  int16_t promptStyle = 0;  // a FistStyle: 0, Electronic
};

// The voice of settings: the mean of the lowest and highest station
// speeds, 850 Hz, Electronic.
PromptVoice PromptVoiceFor(const Settings& settings);
// Makes voice the sender's.
void UsePromptVoice(const PromptVoice& voice);

}  // namespace paxmere

#endif  // PAXMERE_APP_SHARED_PROMPT_VOICE_H_
