/*
 * File operations that touch no disk: reads give empty or zero results, writes are dropped and
 * IoResult() reports 0.
 */
#include "ui/text_file.h"

namespace paxmere {

int IoResult() { return 0; }
std::string ResolveFileName(const std::string& name) { return name; }
void TextFile::OpenRead(const ShortString&) {}
void TextFile::Create(const ShortString&) {}
void TextFile::CreateReplacing(const ShortString&) {}
void TextFile::Close() {}
ShortString TextFile::ReadLine(int) { return {}; }
int16_t TextFile::ReadInteger() { return 0; }
// True from the start, so a loop that reads until the end runs no times.
bool TextFile::AtEnd() { return true; }
void TextFile::WriteText(std::string_view) {}
void TextFile::WriteInteger(long) {}
void TextFile::WriteReal(double, int, int) {}
void TextFile::WriteChar(char) {}
void TextFile::EndLine() {}
// Neither search fills in the entry.
int FindFirstEntry(const std::string&, int, FoundEntry*) { return 18; }
int FindNextEntry(FoundEntry*) { return 18; }

}  // namespace paxmere
