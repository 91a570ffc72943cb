/*
 * Takes the prompt speed from the settings' speed range, leaves pitch and style at PromptVoice's
 * defaults, and hands a voice to the sender.
 */
#include "app/shared/prompt_voice.h"

#include "app/settings/settings.h"
#include "morse/sender.h"

namespace paxmere {

PromptVoice PromptVoiceFor(const Settings& settings) {
  int sum = settings.lowestSpeed + settings.highestSpeed;
  PromptVoice voice;
  // Halves are dropped: 125 and 150 give 137.
  voice.promptSpeed = static_cast<int16_t>(sum / 2);
  return voice;
}

void UsePromptVoice(const PromptVoice& voice) {
  SetSenderStyle(voice.promptSpeed, static_cast<uint16_t>(voice.promptPitch),
                 static_cast<FistStyle>(voice.promptStyle));
}

}  // namespace paxmere
