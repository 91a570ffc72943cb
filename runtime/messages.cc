/*
 * Turns a table of texts in three languages into one code page 437 column per language while
 * compiling, and keeps a writable copy of one column as the texts in force. SelectLanguage stores
 * a code, LoadMessages copies the column of that code over the texts in force, and Message indexes
 * them by id. The stored code and the copied column are the only state that changes at run time,
 * and they can differ, since a code without a column is stored while the texts stay. Table row,
 * column slot and enum value share one number, so a lookup needs no search.
 */
#include "runtime/messages.h"

#include <array>
#include <string_view>

#include "base/cp437.h"

namespace paxmere {

namespace {

// Also the first code without a column: 0, 1 and 2 have texts, 3 has none. Raising it calls for
// one more text in every row; a row left short still compiles and holds an empty text in the last
// place.
inline constexpr int kLanguages = 3;

// One message before conversion. The place of a text within the row is its language code, so
// English, French and German must stand in that order. The id takes no part in finding a text; it
// is there to be compared with the row's own place. The views refer to string literals, which last
// as long as the program.
struct Row {
  MessageId id;
  std::string_view text[kLanguages];
};

// The texts as they read, in English, French and German. Blanks at either
// end belong to the texts.
// clang-format off
constexpr Row kRows[] = {
    {msgKeyAnything, "Key anything", "Manipulez", "Morsen Sie!"},
    {msgMainMenuTitle, "Main menu", "Menu principal", "Hauptmenu"},
    {msgSkillDrill,
     "Skill Drill",
     "Exercice réflexes-contest",
     "Contest-Reflexübung"},
    {msgKeyingPractice,
     "Keying practice",
     "Exercice de manipulation",
     "Gebeübung"},
    {msgReadingPractice,
     "Reading practice",
     "Exercice de copie",
     "Aufnahmeübung"},
    {msgSetDefaults,
     "Set default values",
     "Mettre les valeurs par défaut",
     "Default-Werte setzen"},
    {msgBlackAndWhite, "Black and white", "Noir et blanc", "Schwarz-Weiss"},
    {msgColors, "Colors", "Couleurs", "Farbig"},
    {msgBackToDos, "Back to DOS", "Retour au DOS", "Zurück zu DOS"},
    {msgMenuKeysHelp,
     "Down = E, Up = T, Select menu entry = K, Enter = K, Quit menu = I",
     "Descendre = E, Monter = T, Sélectionner = K, Entrer = K, Quitter = I",
     "Abwärts = E, Aufwärts = T, Wählen = K, Eingeben = K, Verlassen = I"},
    {msgLogKeysHelp,
     "Down = E, Up = T, Top = B, Quit = I",
     "E,T, Au début = B, Quitter = I",
     "E,T, Zum Anfang = B, Verlassen = I"},
    {msgExploreLog, "Explore log", "Consulter le log", "Log-File nachschlagen"},
    {msgFileNumber, "File number", "Numéro de fichier", "Filenummer"},
    {msgTotalCalls, " Total call: ", " Indicatifs: ", " Rufzeichen: "},
    {msgTotalSuccess, " Total success: ", " Copiés: ", " Aufgenommen: "},
    {msgMeanAnswerTime,
     " Mean answer time: ",
     " Temps moyen : ",
     " Antwortzeit: "},
    {msgSuccessRate,
     " Success rate (c/h): ",
     " Copiés par heure: ",
     " Erfolge/Stunde: "},
    {msgSavedIn, "Saved in ", "Sauvé dans ", "Gespeichert in "},
    {msgPaddle, "Paddle", "Manipulateur", "Paddle"},
    {msgSpeed, "Speed", "Vitesse", "Geschwindigkeit"},
    {msgPitch, "Pitch", "Tonalité", "Tonlage"},
    {msgDashDotRatio,
     "Dash-dot ratio (x1000)",
     "Rapport trait-point (x1000)",
     "Strich-Punktverhältnis x1000"},
    {msgGapDotRatio,
     "Interval-Dot ratio (x1000)",
     "Rapport espace-point (x1000)",
     "Pause-Punktverhältnis x1000"},
    {msgConnection, "Connection", "Branchement", "Anschluss"},
    {msgInverted, "Inverted", "Inversé", "Umgekehrt"},
    {msgNormal, "Normal", "Normal", "Normal"},
    {msgCategory1, "Category 1", "Catégorie 1", "Kategorie 1"},
    {msgCategory2, "Category 2", "Catégorie 2", "Kategorie 2"},
    {msgElectronic, "Electronic", "Electroniques", "Elektronisch"},
    {msgBug, "Bug", "Bugs", "Bugs"},
    {msgStraightGood, "Straight (good)", "\"Manuels\" bon", "Manuell (gut)"},
    {msgStraightPoor,
     "Straight (poor)",
     "\"Manuels\" mauvais",
     "Manuell (schlecht)"},
    {msgRemainingPercent, "What about the remaining ", "Manque ", "Fehlt "},
    {msgExceedingPercent,
     "What about the exceeding ",
     "En trop ",
     "Überschuss: "},
    {msgWorldParameters,
     "\"World\" parameters",
     "Correspondants",
     "Gegenstation"},
    {msgHighestSpeed,
     "Highest speed",
     "Vitesse maximale",
     "Maximale Geschwindigkeit"},
    {msgLowestSpeed,
     "Lowest speed",
     "Vitesse minimale",
     "Minimale Geschwindigkeit"},
    {msgHighestPitch,
     "Highest pitch",
     "Tonalité la plus aiguë",
     "Höchster Ton"},
    {msgLowestPitch, "Lowest pitch", "Tonalité la plus grave", "Tiefster Ton"},
    {msgDelayBetweenCalls,
     "Delay between calls",
     "Délai entre appels",
     "Zeit zwischen Anrufen"},
    {msgPatience, "Patience", "Patience", "Geduld"},
    {msgCategory1HighestSpeed,
     "Category 1 highest speed",
     "Vitesse max. catégorie 1",
     "Max. Geschw. Kategorie 1"},
    {msgBegin, "Begin", "Commencer", "Anfangen"},
    {msgDuration, "Duration (min)", "Durée (min)", "Dauer (Min)"},
    {msgQsoFile, "QSO file", "Fichier QSO", "QSO-File"},
    {msgSaveLogFile, "Save log file", "Sauver le log", "Log-File speichern"},
    {msgMainMenuItem, "Main menu", "Menu principal", "Hauptmenu"},
    {msgSelectFile, "Select file", "Sélectionner un fichier", "File wählen"},
    {msgFileKeysHelp,
     "Forward = E, Backward = T, Select = K, Quit = I",
     "Sélectionner = K, Quitter = I",
     "E,T, Wählen = K, Verlassen = I"},
    {msgContinue, "Continue", "Continuer", "Weiter"},
    {msgAbort, "Abort", "Abandonner", "Aufgeben"},
    {msgStatistics, "Statistics", "Statistiques", "Statistik"},
    {msgRemainingTime,
     " Remaining time:",
     " Temps restant:",
     " Verbleibende Zeit:"},
    {msgEeeeToCorrect,
     "EEEE to correct errors",
     "EEEE pour corriger",
     "EEEE zum Korrigieren"},
    {msgCannotLoadQsoFile,
     "Cannot load QSO file",
     "Le fichier QSO ne peut être chargé",
     "Das QSO-File kann nicht gelesen werden"},
    {msgKeySkToExit,
     "Key SK to exit",
     "Manipuler SK pour finir",
     "Beenden mit SK"},
    {msgFromFile, "From file", "Du fichier", "Aus dem File"},
    {msgCharactersKeyed,
     " Characters keyed: ",
     " Symboles manipulés: ",
     " Gemorste Symbole: "},
    {msgKeyAnythingToPause,
     "Key anything to pause",
     "Manipuler n'importe quoi pour stopper",
     "Zum Stoppen irgend etwas morsen"},
    {msgCannotLoadTextFile,
     "Cannot load text file",
     "Le fichier ne peut être chargé",
     "Das File kann nicht gelesen werden"},
    {msgTimeOut, "Time out", "Le temps est écoulé", "Die Zeit ist abgelaufen"},
    {msgEndOfFile, "End of file", "Fin du fichier", "File-Ende"},
    {msgKeyerNotConnected,
     "Keyer not connected",
     "Manipulateur pas branché",
     "Taste nicht angeschlossen"},
    {msgSelectItem, "Select item", "Faites votre choix", "Wählen Sie!"},
    {msgConfigNameMissing,
     "Configuration file name missing",
     "Pas de fichier de configuration",
     "Kein Konfigurations-File"},
    {msgConfigNameTooLong,
     "Configuration file name too long (251 characters at most)",
     "Nom de configuration trop long (251 caractères au plus)",
     "Konfigurations-Name zu lang (höchstens 251 Zeichen)"},
    {msgIllegalPortNumber,
     "Illegal port number",
     "Numéro de port illégal",
     "Ungültige Portnummer"},
    {msgMemory, "Memory", "Mémoire", "Speicher"},
    {msgEnabled, "Enabled", "Active", "Ja"},
    {msgDisabled, "Disabled", "Inactive", "Nein"},
    {msgNotSavedIn, "Not saved in ", "Pas sauvé dans ", "Nicht gespeichert in "},
    {msgSettingsNotSavedIn,
     "Settings not saved in ",
     "Réglages pas sauvés dans ",
     "Einstellungen nicht gespeichert in "},
    {msgKeyerMode, "Keyer mode", "Manipulation", "Keyer-Modus"},
    {msgStandardKeyer, "Standard", "Standard", "Standard"},
    {msgIambicA, "Iambic A", "Iambique A", "Iambic A"},
    {msgIambicB, "Iambic B", "Iambique B", "Iambic B"},
    {msgUltimatic, "Ultimatic", "Ultimatic", "Ultimatic"},
    {msgBugKey, "Bug", "Semi-automatique", "Halbautomat"},
    {msgStraightKey, "Straight key", "Pioche", "Handtaste"},
    {msgEffectiveSpeed,
     "Effective speed",
     "Vitesse effective",
     "Effektives Tempo"},
    {msgFistReport, "Fist report", "Bilan de manipulation", "Gebe-Auswertung"},
    {msgKeyedColumn, "Keyed", "Manipulé", "Gemorst"},
    {msgSetColumn, "Set", "Réglé", "Soll"},
    {msgCharactersAMinute,
     "Characters a minute",
     "Caractères par minute",
     "Zeichen pro Minute"},
    {msgMeasuredDashDot,
     "Dash-dot ratio",
     "Rapport trait-point",
     "Strich-Punktverhältnis"},
    {msgWeighting, "Weighting", "Pondération", "Gewichtung"},
    {msgLetterSpacing,
     "Letter spacing (dots)",
     "Espace entre lettres (points)",
     "Buchstabenabstand (Punkte)"},
    {msgWordSpacing,
     "Word spacing (dots)",
     "Espace entre mots (points)",
     "Wortabstand (Punkte)"},
    {msgDotSpread, "Spread of dots", "Dispersion des points", "Streuung der Punkte"},
    {msgDashSpread,
     "Spread of dashes",
     "Dispersion des traits",
     "Streuung der Striche"},
    {msgHistory, "History", "Historique", "Verlauf"},
    {msgHistoryChart,
     "History chart",
     "Graphique des progrès",
     "Fortschrittsgrafik"},
    {msgHistoryKeysHelp,
     "Drill, Reading = E, T, Worst characters = W, Quit = I",
     "Exercice, Copie = E, T, Pires caractères = W, Quitter = I",
     "Übung, Aufnahme = E, T, Schwächste Zeichen = W, Verlassen = I"},
    {msgNoRuns, "No runs yet", "Aucune séance", "Noch keine Übungen"},
    {msgNoise, "Noise (QRN)", "Bruit (QRN)", "Rauschen (QRN)"},
    {msgFadingDepth,
     "Fading depth (QSB %)",
     "Profondeur fading (%)",
     "Schwundtiefe (QSB %)"},
    {msgFadingRate,
     "Fading rate (a minute)",
     "Rythme fading (par min)",
     "Schwundrate (pro Min.)"},
    {msgInterference,
     "Interference (QRM %)",
     "Brouillage (QRM %)",
     "Störungen (QRM %)"},
    {msgPitchSpread,
     "Pitch spread (Hz)",
     "Écart de tonalité (Hz)",
     "Tonhöhenstreuung (Hz)"},
    {msgDetailedLog, "Detailed log", "Log détaillé", "Ausführliches Log"},
    {msgMissedCharacters,
     "Characters missed or wrong:",
     "Caractères manqués ou faux :",
     "Verpasste oder falsche Zeichen:"},
    // The heading of the columns: the character, then its two counts,
    // which end under the last letter of their words.
    {msgCharacterColumns,
     " Char In calls   Wrong",
     " Car.   Appels Erreurs",
     " Zeichen  Rufe  Falsch"},
    {msgSeed, " Seed: ", " Graine : ", " Startwert: "},
    {msgWorstCharacters,
     "Worst characters",
     "Pires caractères",
     "Schwächste Zeichen"},
    {msgOnTheAir, "On the air", "Sur l'air", "Auf Sendung"},
    {msgServer, "Server", "Serveur", "Server"},
    {msgChannel, "Channel", "Canal", "Kanal"},
    {msgCallSign, "Call sign", "Indicatif", "Rufzeichen"},
    {msgReceiveDelay,
     "Receive delay (ms)",
     "Délai de réception (ms)",
     "Empfangsverzögerung (ms)"},
    {msgOthersPitch,
     "Others' pitch (Hz)",
     "Tonalité des autres (Hz)",
     "Tonhöhe der anderen (Hz)"},
    {msgConnected, "Connected", "Connecté", "Verbunden"},
    {msgConnecting, "Connecting", "Connexion", "Verbinde"},
    {msgRetrying,
     "Server gone, retrying",
     "Serveur perdu, nouvel essai",
     "Server weg, neuer Versuch"},
    {msgNetworkUnavailable,
     "Network unavailable in this build",
     "Réseau absent de cette version",
     "Netzwerk in dieser Version nicht verfügbar"},
    {msgNetDropped, "Dropped", "Rejetés", "Verworfen"},
    {msgNetLate, "Late", "En retard", "Verspätet"},
    {msgNetYou, "You", "Vous", "Sie"},
    {msgNotACallSign,
     "Not a call sign",
     "Indicatif invalide",
     "Kein Rufzeichen"},
    {msgNotAChannel,
     "Channel: letters, digits, - (32 at most)",
     "Canal : lettres, chiffres, - (32 au plus)",
     "Kanal: Buchstaben, Ziffern, - (höchstens 32)"},
};
// clang-format on

constexpr bool RowsInIdOrder() {
  // The conversion below takes kRows[id] without looking at the id inside the row, so two
  // exchanged rows would give each message the other's text. With the rows of msgSpeed (19) and
  // msgPitch (20) exchanged, this loop stops at 19, where it finds the id 20.
  for (int id = 0; id < kMessageCount; ++id) {
    if (kRows[id].id != id) return false;
  }
  return true;
}
// Compilation stops unless both conditions hold. The size is compared first because RowsInIdOrder
// runs to kMessageCount and relies on that many rows being there. A new message therefore needs
// its enum entry and its row at the same place in both lists, and one added at the very end also
// needs kMessageCount to be derived from it.
static_assert(std::size(kRows) == kMessageCount && RowsInIdOrder());

using Column = std::array<MessageText, kMessageCount>;

// The catalogue in code page 437, converted when compiled.
constexpr std::array<Column, kLanguages> kCatalogue = [] {
  // The table is grouped by message, the result by language. That turn is what lets LoadMessages
  // change every text with a single array assignment. Nothing after this step reads kRows.
  std::array<Column, kLanguages> catalogue;
  for (int lang = 0; lang < kLanguages; ++lang) {
    for (int id = 0; id < kMessageCount; ++id) {
      // The code page gives an accented letter one byte where UTF-8 takes two: "Gebeübung" shrinks
      // from 10 bytes to 9, with ü as 0x81. The capacity of 70 therefore applies to the converted
      // length. The longest text in the table, the French msgMenuKeysHelp, comes to 68, which
      // leaves little room for a longer one.
      catalogue[lang][id] = Cp437Text<kMessageCapacity>(kRows[id].text[lang]);
    }
  }
  return catalogue;
}();

// English from the first moment, so that every message has a text.
constinit Column current = kCatalogue[0];

}  // namespace

// Starts at 0 to agree with the English column that current starts with. Code elsewhere can assign
// it directly, but the texts follow only when LoadMessages is called; until then Message still
// gives those of the language loaded last.
uint8_t language = 0;

// Goes through SelectLanguage so that the code and the texts are put back together. Setting
// language alone would leave the former texts in place, and calling LoadMessages alone would
// reload whatever language was set. It may be called again at any time, as the tests do to undo an
// unknown code.
void InitMessages() { SelectLanguage(0); }

void LoadMessages() {
  // The code is unsigned, so this one comparison covers every value outside the columns. The whole
  // column is copied, never a part of it, so texts of two languages do not mix. With language at 1
  // every slot becomes French; with 7 the assignment is skipped and the slots keep what they had.
  if (language < kLanguages) current = kCatalogue[language];
}

// Reports nothing about an unknown code. A caller that must know whether the texts changed has to
// compare the code with the range 0 to 2 itself.
void SelectLanguage(uint8_t code) {
  // Must come before the load, which reads language and takes no argument. In the other order each
  // call would load the language chosen by the call before it. The code is stored unchecked: after
  // SelectLanguage(2) and then SelectLanguage(255), language is 255 and the texts are still
  // German.
  language = code;
  LoadMessages();
}

// Gives a reference to the live slot, not to the constant catalogue. The reference stays valid for
// the whole run, but its content changes with the next load: one taken for msgPatience in English
// reads "Geduld" after SelectLanguage(2). A text that must outlast a change of language has to be
// copied. The id is not checked against the array, so it must be below kMessageCount.
const MessageText& Message(MessageId id) { return current[id]; }

}  // namespace paxmere
