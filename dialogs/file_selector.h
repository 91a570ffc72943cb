// The file selector: the names of the current directory's files of one
// extension, sorted, shown as a grid of cells in a window, and chosen with
// keyed E (forward), T (backward), K (choose) and I (leave). The Skill Drill
// setup picks its QSO file and the reading practice its text through it.

#ifndef PAXMERE_DIALOGS_FILE_SELECTOR_H_
#define PAXMERE_DIALOGS_FILE_SELECTOR_H_

#include <cstdint>

#include "base/short_string.h"
#include "console/screen.h"
#include "dialogs/menu.h"

namespace paxmere {

inline constexpr int kFileListEntries = 150;

struct FileEntry {
  // The whole name, so that the name chosen is one that exists; the grid
  // shows it cut to its cell.
  ShortString name;
  // Where the entry was last drawn.
  uint8_t col = 0;
  uint8_t row = 0;
};

struct FileList {
  // Width of a cell without its separating blank: 8 for base names, 12
  // for names with their extension.
  uint8_t nameWidth = 8;
  int16_t count = 0;
  int16_t current = 1;
  // The page shown; both 0 before the first page is drawn, lastShown also
  // when the list is empty.
  int16_t firstShown = 0;
  int16_t lastShown = 0;
  // Indexed 1 to count; slot 0 is unused.
  FileEntry entries[kFileListEntries + 1];
};

// Lets the user choose a file "*." + extension in a window whose top-left
// corner is point. *name is the name now set (without extension), which is
// highlighted at the start; with *exitChar 'K' it receives the chosen name
// without extension. *exitChar is 'I' when the user left or no file was
// found, and *name is then unchanged.
void SelectFile(const ShortString& title, const ShortString& footer,
                const ShortString& extension, ScreenPoint point,
                ShortString* name, char* exitChar);

// The steps of SelectFile.
// Reads at most 150 entries matching pattern; list->current becomes the
// entry named currentName, if there is one.
void BuildFileList(const ShortString& pattern, FileList* list,
                   const ShortString& currentName);
// Sorts the names in ascending order; the highlight follows its name.
void SortFileList(FileList* list);
// Shows the list in the open window win and reads keyed commands until K
// or I; an empty list always ends with 'I'.
void BrowseFileList(const Window& win, FileList* list, char* exitChar);

}  // namespace paxmere

#endif  // PAXMERE_DIALOGS_FILE_SELECTOR_H_
