// The voice in which the trainer plays its own Morse prompts (the
// confirmation of "Set default values", and the voice the Skill Drill goes
// back to when it ends). Fixed once at start-up from the speed range of the
// calling stations; later changes of that range do not move it.

#ifndef PAXMERE_APP_PROMPT_VOICE_H_
#define PAXMERE_APP_PROMPT_VOICE_H_

#include <cstdint>

namespace paxmere {

struct Settings;

extern int16_t promptSpeed;
extern int16_t promptPitch;
extern int16_t promptStyle;  // a FistStyle: 0, Electronic

// Computes the voice from settings: the mean of the lowest and highest
// station speeds, 850 Hz, Electronic.
void SetPromptVoice(const Settings& settings);
// Makes the prompt voice the sender's.
void UsePromptVoice();

}  // namespace paxmere

#endif  // PAXMERE_APP_PROMPT_VOICE_H_
