/*
 * Computes the prompt voice once into three globals, which UsePromptVoice later hands to the
 * sender without looking at the settings again.
 */
#include "app/prompt_voice.h"

#include "app/settings.h"
#include "morse/sender.h"

namespace paxmere {

int16_t promptSpeed = 150;
int16_t promptPitch = 850;
int16_t promptStyle = 0;

void SetPromptVoice(const Settings& settings) {
  // An odd sum loses its half: 100 and 145 give 122.
  int sum = settings.lowestSpeed + settings.highestSpeed;
  promptSpeed = static_cast<int16_t>(sum / 2);
  promptPitch = 850;
  promptStyle = 0;
}

void UsePromptVoice() {
  SetSenderStyle(promptSpeed, static_cast<uint16_t>(promptPitch),
                 static_cast<FistStyle>(promptStyle));
}

}  // namespace paxmere
