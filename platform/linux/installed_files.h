// What paxmere finds of its installation: the shared files that the
// Debian package (or cmake --install) puts beside its programs, in
// PREFIX/share/paxmere beside PREFIX/bin, the sample files there and the
// browser site in its web/. A program run from its build directory has
// none, and leaves the working directory as it found it.

#ifndef PAXMERE_PLATFORM_LINUX_INSTALLED_FILES_H_
#define PAXMERE_PLATFORM_LINUX_INSTALLED_FILES_H_

#include <string>
#include <vector>

namespace paxmere {

// PREFIX/share/paxmere for the program at PREFIX/bin, found from the
// running program's own path; empty where there is no such directory.
std::string InstalledDataDir();

// The directory a user trains in: $XDG_DATA_HOME/paxmere, or
// ~/.local/share/paxmere where XDG_DATA_HOME is unset or not absolute;
// empty without either.
std::string TrainingDir();

// A first run of an installed paxmere: where the configuration
// NAME.CFG is not in the current directory and the program runs from an
// installation, it moves to the training directory (made if missing) and
// copies in each sample file of dataDir that it has not copied before
// (the names it copied are kept in the directory's .paxmere-samples), so
// the samples arrive once, and a file there, changed or deleted, is never
// replaced. True with *entered set to the directory it moved to, or
// empty where it stayed; false with a reason where it could not move.
bool EnterTrainingDir(const std::string& dataDir, const std::string& name,
                      std::string* entered, std::string* error);

// paxmere --web [--port=N]: true for such a command line.
bool IsWebCommand(const std::vector<std::string>& args);
// Serves the installed browser site on 127.0.0.1 with Python's
// http.server, the server scripts/run --web uses, after a line with the
// address; returns only where it cannot (with the exit status, 2 for a
// bad command line, 1 for no site or no Python).
int ServeWebSite(const std::vector<std::string>& args);

}  // namespace paxmere

#endif  // PAXMERE_PLATFORM_LINUX_INSTALLED_FILES_H_
