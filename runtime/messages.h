// The catalogue of the texts the trainer shows in the user's language
// (English, French or German): one current text per message, reloaded all
// at once when the language changes. Menus, dialogs, exercises and the
// start-up checks take their texts from here; the configuration stores the
// language code.

#ifndef PAXMERE_RUNTIME_MESSAGES_H_
#define PAXMERE_RUNTIME_MESSAGES_H_

#include <cstdint>

#include "base/short_string.h"

namespace paxmere {

// Numbered in the catalogue's order.
enum MessageId : uint8_t {
  msgKeyAnything,
  msgMainMenuTitle,
  msgSkillDrill,
  msgKeyingPractice,
  msgReadingPractice,
  msgSetDefaults,
  msgBlackAndWhite,
  msgColors,
  msgBackToDos,
  msgMenuKeysHelp,
  msgLogKeysHelp,
  msgExploreLog,
  msgFileNumber,
  msgTotalCalls,
  msgTotalSuccess,
  msgMeanAnswerTime,
  msgSuccessRate,
  msgSavedIn,
  msgPaddle,
  msgSpeed,
  msgPitch,
  msgDashDotRatio,
  msgGapDotRatio,
  msgConnection,
  msgInverted,
  msgNormal,
  msgCategory1,
  msgCategory2,
  msgElectronic,
  msgBug,
  msgStraightGood,
  msgStraightPoor,
  msgRemainingPercent,
  msgExceedingPercent,
  msgWorldParameters,
  msgHighestSpeed,
  msgLowestSpeed,
  msgHighestPitch,
  msgLowestPitch,
  msgDelayBetweenCalls,
  msgPatience,
  msgCategory1HighestSpeed,
  msgBegin,
  msgDuration,
  msgQsoFile,
  msgSaveLogFile,
  msgMainMenuItem,
  msgSelectFile,
  msgFileKeysHelp,
  msgContinue,
  msgAbort,
  msgStatistics,
  msgRemainingTime,
  msgEeeeToCorrect,
  msgCannotLoadQsoFile,
  msgKeySkToExit,
  msgFromFile,
  msgCharactersKeyed,
  msgKeyAnythingToPause,
  msgCannotLoadTextFile,
  msgTimeOut,
  msgEndOfFile,
  msgKeyerNotConnected,
  msgSelectItem,
  msgConfigNameMissing,
  msgConfigNameTooLong,
  msgIllegalPortNumber,
  msgMemory,
  msgEnabled,
  msgDisabled,
  msgNotSavedIn,
  msgSettingsNotSavedIn,
  msgKeyerMode,
  msgStandardKeyer,
  msgIambicA,
  msgIambicB,
  msgUltimatic,
  msgBugKey,
  msgStraightKey,
  msgEffectiveSpeed,
  msgFistReport,
  msgKeyedColumn,
  msgSetColumn,
  msgCharactersAMinute,
  msgMeasuredDashDot,
  msgWeighting,
  msgLetterSpacing,
  msgWordSpacing,
  msgDotSpread,
  msgDashSpread,
  msgHistory,
  msgHistoryChart,
  msgHistoryKeysHelp,
  msgNoRuns,
  msgNoise,
  msgFadingDepth,
  msgFadingRate,
  msgInterference,
  msgPitchSpread,
  msgDetailedLog,
  msgMissedCharacters,
  msgCharacterColumns,
  msgSeed,
  msgWorstCharacters,
  msgCourse,
  msgCharacterOrder,
  msgLesson,
  msgGroupLength,
  msgGroupsPerRound,
  msgPassMark,
  msgConfusions,
  msgNoConfusions,
  msgConfusionColumns,
  msgScore,
  msgLessonPassed,
  msgLessonNotPassed,
  msgCourseComplete,
  msgRepeatHelp,
  msgCannotLoadOrder,
  msgOrderEmpty,
  msgOrderTooShort,
  msgOrderTooLong,
  msgOrderUnknown,
  msgOrderTwice,
  msgGroup,
  msgInstantRecognition,
  msgTargetTime,
  msgMedianReactions,
  msgWordList,
  msgWords,
  msgNoWords,
  msgCharactersSent,
  msgOnTheAir,
  msgServer,
  msgChannel,
  msgCallSign,
  msgReceiveDelay,
  msgOthersPitch,
  msgConnected,
  msgConnecting,
  msgRetrying,
  msgNetworkUnavailable,
  msgNetDropped,
  msgNetLate,
  msgNetYou,
  msgNotACallSign,
  msgNotAChannel,
  msgArToConfirm,
};

inline constexpr int kMessageCount = msgArToConfirm + 1;
inline constexpr int kMessageCapacity = 70;
using MessageText = BoundedString<kMessageCapacity>;

// The current language: 0 English, 1 French, 2 German. Any other code is
// kept as set but loads nothing.
extern uint8_t language;

// Start-up: English, language 0. Until then the texts are English too.
void InitMessages();
// Every current text from the column of the current language; a code of 3
// or more leaves every text as it was.
void LoadMessages();
// Stores code in language, then loads.
void SelectLanguage(uint8_t code);
// The current text of id; callers copy it and never change the slot.
const MessageText& Message(MessageId id);

}  // namespace paxmere

#endif  // PAXMERE_RUNTIME_MESSAGES_H_
