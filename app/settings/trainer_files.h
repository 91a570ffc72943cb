// The files the trainer keeps in its working directory, known by their
// names as it finds them (without regard to case): the configurations
// (*.CFG), the history (PAXMERE.HST), the drill logs (*.LOG), the QSO files
// (*.QSO) and the reading texts (*.TXT). The commands that write a file of
// their own (the Morse audio, the history picture) never write over one of
// them, nor over the file they read.

#ifndef PAXMERE_APP_SETTINGS_TRAINER_FILES_H_
#define PAXMERE_APP_SETTINGS_TRAINER_FILES_H_

#include <string>
#include <string_view>

namespace paxmere {

// Which of the trainer's files name (what follows its last /) is, such as "a
// configuration of the trainer (*.CFG)"; nullptr for any other name.
const char* TrainerFileKind(std::string_view name);

// Why a command may not write its output to out, or empty when it may:
// out, or the file its links lead to, is one of the trainer's files, or
// it is input, the file the command reads (input says what that is, such
// as "the text being rendered"): the same file, or a name beside it that
// differs only in letter case, which the trainer takes for the same.
std::string RefusedOutput(const std::string& out, const std::string& input,
                          const std::string& inputIs);

}  // namespace paxmere

#endif  // PAXMERE_APP_SETTINGS_TRAINER_FILES_H_
