/*
 * Checks the message catalogue through its public functions: exact bytes in each language,
 * switching back and forth, unknown codes, and lengths against the slot capacity. The current
 * language is global and outlives a test, so each test selects the language it needs and leaves
 * English behind for the next.
 */
#include "runtime/messages.h"

#include <gtest/gtest.h>

#include <string_view>

namespace paxmere {
namespace {

// Expected bytes are written out in code page 437 (octal escapes, which end
// after three digits), not through the converter, so that a fault in
// either shows.
TEST(MessagesTest, EveryLanguageGivesItsExactBytes) {
  // The cases favour accented letters, quotation marks and blanks at either end, where a
  // conversion or a trimmed text would go wrong first.
  struct Case {
    uint8_t language;
    MessageId id;
    std::string_view bytes;
  } cases[] = {
      {0, msgKeyAnything, "Key anything"},
      {0, msgTotalCalls, " Total call: "},
      {0, msgRemainingTime, " Remaining time:"},
      {0, msgWorldParameters, "\"World\" parameters"},
      {0, msgMenuKeysHelp,
       "Down = E, Up = T, Select menu entry = K, Enter = K, Quit menu = I"},
      {1, msgSkillDrill, "Exercice r\202flexes-contest"},
      {1, msgMeanAnswerTime, " Temps moyen : "},
      {1, msgStraightPoor, "\"Manuels\" mauvais"},
      {1, msgHighestPitch, "Tonalit\202 la plus aigu\211"},
      {1, msgCannotLoadQsoFile, "Le fichier QSO ne peut \210tre charg\202"},
      {1, msgMenuKeysHelp,
       "Descendre = E, Monter = T, S\202lectionner = K, Entrer = K, "
       "Quitter = I"},
      {2, msgKeyingPractice, "Gebe\201bung"},
      {2, msgExceedingPercent, "\232berschuss: "},
      {2, msgHighestPitch, "H\224chster Ton"},
      {2, msgDashDotRatio, "Strich-Punktverh\204ltnis x1000"},
      {2, msgDisabled, "Nein"},
      {1, msgKeyedColumn, "Manipul\202"},
      {1, msgCharactersAMinute, "Caract\212res par minute"},
      {2, msgMeasuredDashDot, "Strich-Punktverh\204ltnis"},
      {0, msgFadingDepth, "Fading depth (QSB %)"},
      {1, msgPitchSpread, "\220cart de tonalit\202 (Hz)"},
      {2, msgInterference, "St\224rungen (QRM %)"},
  };
  for (const Case& c : cases) {
    // Selected anew for every case, so the cases may stand in any order.
    SelectLanguage(c.language);
    EXPECT_EQ(Message(c.id).view(), c.bytes)
        << int(c.language) << " " << int(c.id);
  }
  SelectLanguage(0);
}

TEST(MessagesTest, SwitchingBackLeavesNothingOfTheOtherLanguage) {
  InitMessages();
  // Holds copies, not references: a reference would follow the slot through each switch, and the
  // final comparison would then compare every text with itself.
  MessageText english[kMessageCount];
  for (int id = 0; id < kMessageCount; ++id)
    english[id] = Message(MessageId(id));
  EXPECT_EQ(language, 0);

  SelectLanguage(1);
  EXPECT_EQ(language, 1);
  EXPECT_EQ(Message(msgTotalSuccess), " Copi\202s: ");
  // The word is the same in English and French, so only the German step below shows this slot
  // changing.
  EXPECT_EQ(Message(msgPatience), "Patience");
  SelectLanguage(2);
  EXPECT_EQ(Message(msgTotalSuccess), " Aufgenommen: ");
  EXPECT_EQ(Message(msgPatience), "Geduld");

  SelectLanguage(0);
  for (int id = 0; id < kMessageCount; ++id) {
    EXPECT_EQ(Message(MessageId(id)), english[id]) << id;
  }
}

TEST(MessagesTest, UnknownCodeKeepsTextsAndIsKept) {
  SelectLanguage(2);
  // 3 is the first code without a column and 255 the largest a uint8_t holds.
  for (uint8_t code : {3, 7, 255}) {
    SelectLanguage(code);
    EXPECT_EQ(language, code);
    EXPECT_EQ(Message(msgContinue), "Weiter");
    // A repeated load with the unknown code still in place must leave the German texts alone too.
    LoadMessages();
    EXPECT_EQ(Message(msgEnabled), "Ja");
  }
  InitMessages();
  EXPECT_EQ(language, 0);
  EXPECT_EQ(Message(msgContinue), "Continue");
}

TEST(MessagesTest, MenuTitleAndItemStaySeparateButEqual) {
  for (uint8_t code : {0, 1, 2}) {
    SelectLanguage(code);
    EXPECT_EQ(Message(msgMainMenuTitle), Message(msgMainMenuItem));
    // Compares addresses: equal words must not make the two ids share a slot.
    EXPECT_NE(&Message(msgMainMenuTitle), &Message(msgMainMenuItem));
  }
  SelectLanguage(0);
}

TEST(MessagesTest, NoTextIsCutByItsSlot) {
  int longest = 0;
  for (uint8_t code : {0, 1, 2}) {
    SelectLanguage(code);
    for (int id = 0; id < kMessageCount; ++id) {
      // Measures converted text, one byte a character.
      longest = std::max(longest, Message(MessageId(id)).size());
    }
  }
  // A text that filled its slot may have been cut to it.
  EXPECT_LT(longest, kMessageCapacity);
  SelectLanguage(0);
}

}  // namespace
}  // namespace paxmere
