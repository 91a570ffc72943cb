// The fist report: when a pass of keying practice ends with SK, a window
// over the practice shows what was keyed since "Begin", each figure beside
// what the settings ask for (the set speed, dash ratio and weighting, and
// the 3 and 7 dots of letter and word spacing), and waits for anything to
// be keyed, like the message box. Keying practice shows it when the
// "Fist report" setting is on.

#ifndef PAXMERE_APP_PRACTICE_FIST_REPORT_H_
#define PAXMERE_APP_PRACTICE_FIST_REPORT_H_

#include "keyer/fist_tally.h"

namespace paxmere {

struct Settings;

// Opens the report on figures keyed against settings (columns 15 to 66,
// rows 5 to 16), waits until anything is keyed and closes it again.
void ShowFistReport(const Settings& settings, const FistFigures& figures);

}  // namespace paxmere

#endif  // PAXMERE_APP_PRACTICE_FIST_REPORT_H_
