#include "dialogs/file_selector.h"

#include <string>
#include <string_view>
#include <utility>

#include "console/console.h"
#include "console/screen.h"
#include "console/text_format.h"
#include "dialogs/framed_window.h"
#include "morse/morse_code.h"
#include "runtime/text_file.h"

namespace paxmere {

namespace {

// Every kind of directory entry, directories and hidden files included.
constexpr int kAnyEntry = 63;

// The name a found entry is listed under: the whole name, or without its
// extension. Only the last dot starts the extension, because a Linux name
// may hold more than one and the caller appends the extension again.
ShortString ListedName(const std::string& found, bool withExtension) {
  if (withExtension) return ShortString(found);
  size_t dot = found.rfind('.');
  return ShortString(std::string_view(found).substr(0, dot));
}

void SortRange(FileList* list, int lo, int hi) {
  int i = lo;
  int j = hi;
  const ShortString pivot = list->entries[(lo + hi) / 2].name;
  while (i <= j) {
    while (list->entries[i].name.view() < pivot.view()) ++i;
    while (pivot.view() < list->entries[j].name.view()) --j;
    if (i <= j) {
      std::swap(list->entries[i].name, list->entries[j].name);
      if (list->current == j) {
        list->current = i;
      } else if (list->current == i) {
        list->current = j;
      }
      ++i;
      --j;
    }
  }
  if (lo < j) SortRange(list, lo, j);
  if (i < hi) SortRange(list, i, hi);
}

// Shows a list in its window as pages of name cells filled row by row and
// moves the highlight, scrolling the page by one row when it leaves it.
class FileBrowser {
 public:
  FileBrowser(const Window& win, FileList* list)
      : win_(win),
        list_(list),
        normal_(TextAttribute),
        rows_(win.height - 3),
        cellsPerRow_((win.right - win.left - 1) / (list->nameWidth + 1)),
        pageSize_(rows_ * cellsPerRow_) {}

  // Shows the page holding the current entry, the current entry as the
  // last cell when it lies beyond the first page.
  void ShowFirstPage() {
    FileList& list = *list_;
    list.firstShown =
        list.current <= pageSize_ ? 1 : list.current - pageSize_ + 1;
    SetLastShown();
    if (list.lastShown == 0) return;
    DrawFilePage();
    MoveFileBar();
  }

  void MoveFileBar() {
    FileList& list = *list_;
    if (previous_ != 0) {
      const FileEntry& old = list.entries[previous_];
      TextAttribute = normal_;
      GotoColRow(old.col, old.row);
      Write(PadName(old.name) + " ");
    }
    if (list.current < list.firstShown) {
      list.firstShown -= cellsPerRow_;
      SetLastShown();
      DrawFilePage();
    }
    if (list.current > list.lastShown) {
      list.firstShown += cellsPerRow_;
      SetLastShown();
      DrawFilePage();
    }
    const FileEntry& entry = list.entries[list.current];
    ShortString shown = entry.name;
    shown.Truncate(list.nameWidth);
    TextAttribute = Colour(ColourRole::EditField);
    GotoColRow(entry.col, entry.row);
    Write(shown);
    TextAttribute = normal_;
    Write(std::string(list.nameWidth - shown.size(), ' '));
    GotoColRow(entry.col, entry.row);
    previous_ = list.current;
  }

 private:
  void SetLastShown() {
    list_->lastShown =
        std::min<int>(list_->firstShown + pageSize_ - 1, list_->count);
  }

  // The name cut or padded with blanks to the cell width, so that a long
  // name never runs into the next cell.
  ShortString PadName(const ShortString& name) const {
    std::string cell(name.view().substr(0, list_->nameWidth));
    cell.resize(list_->nameWidth, ' ');
    return ShortString(cell);
  }

  void DrawFilePage() {
    FileList& list = *list_;
    cellCol_ = win_.innerLeft;
    cellRow_ = win_.innerTop;
    cellsInRow_ = 0;
    if (list.firstShown <= 0) list.firstShown = 1;
    int drawn = 0;
    for (int k = list.firstShown; k <= list.lastShown; ++k) {
      list.entries[k].col = static_cast<uint8_t>(cellCol_);
      list.entries[k].row = static_cast<uint8_t>(cellRow_);
      PutNameCell(PadName(list.entries[k].name));
      ++drawn;
    }
    for (; drawn < pageSize_; ++drawn) PutNameCell(PadName(" "));
  }

  void PutNameCell(const ShortString& text) {
    GotoColRow(cellCol_, cellRow_);
    Write(text + " ");
    if (++cellsInRow_ == cellsPerRow_) {
      cellCol_ = win_.innerLeft;
      ++cellRow_;
      cellsInRow_ = 0;
    } else {
      cellCol_ += list_->nameWidth + 1;
    }
  }

  const Window& win_;
  FileList* list_;
  const uint8_t normal_;
  const int rows_;
  const int cellsPerRow_;
  const int pageSize_;
  int previous_ = 0;  // the entry shown highlighted; 0 before the first
  int cellCol_ = 0;
  int cellRow_ = 0;
  int cellsInRow_ = 0;
};

}  // namespace

void SelectFile(const ShortString& title, const ShortString& footer,
                const ShortString& extension, ScreenPoint point,
                ShortString* name, char* exitChar) {
  FileList list;
  BuildFileList("*." + extension, &list, *name);
  SortFileList(&list);
  Window win = FramedWindow(point.col, point.row, 50, 6, title, footer);
  OpenWindow(&win);
  BrowseFileList(win, &list, exitChar);
  if (*exitChar != 'I') *name = list.entries[list.current].name;
  CloseWindow(&win);
}

void BuildFileList(const ShortString& pattern, FileList* list,
                   const ShortString& currentName) {
  std::string_view afterDot = pattern.view();
  afterDot.remove_prefix(std::min(afterDot.find('.'), afterDot.size()));
  bool withExtension = afterDot.find('*') != std::string_view::npos;
  list->nameWidth = withExtension ? 12 : 8;
  list->count = 0;
  FoundEntry found;
  int status = FindFirstEntry(pattern.str(), kAnyEntry, &found);
  while (status == 0 && list->count < kFileListEntries) {
    ++list->count;
    FileEntry& entry = list->entries[list->count];
    entry.name = ListedName(found.name, withExtension);
    if (entry.name == currentName) list->current = list->count;
    status = FindNextEntry(&found);
  }
}

void SortFileList(FileList* list) {
  if (list->count > 0) SortRange(list, 1, list->count);
}

void BrowseFileList(const Window& win, FileList* list, char* exitChar) {
  FileBrowser browser(win, list);
  SetCursor(false);
  browser.ShowFirstPage();
  ShortString pending;
  for (bool done = false; !done;) {
    if (pending.empty()) pending = ReadKeyedChar();
    if (pending.empty()) continue;
    char c = pending[0];
    pending.Erase(0, 1);
    *exitChar = c;
    if (c == 'I' || c == 'K') {
      done = true;
    } else if (c == 'E') {
      if (list->current < list->count) ++list->current;
    } else if (c == 'T') {
      if (list->current > 1) --list->current;
    }
    if (!done && list->lastShown != 0) browser.MoveFileBar();
  }
  if (list->lastShown == 0) *exitChar = 'I';
}

}  // namespace paxmere
