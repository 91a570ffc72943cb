// Fuzz target: the configuration reader on an arbitrary file. Whatever it
// takes from the file, the settings it then writes must read back the
// same, and the file it writes must be the 32 lines it promises and the
// later ones up to the last that is not at its default.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/settings/kept_settings_testutil.h"
#include "app/settings/setting_file.h"
#include "app/settings/settings.h"
#include "app/settings/sim_machine_testutil.h"
#include "files/forwarding_files_testutil.h"
#include "keyer/keyer_port.h"
#include "runtime/messages.h"
#include "runtime/text_file.h"
#include "tests/fuzz/fuzz_check_testutil.h"

namespace paxmere {
namespace {

// Keeps the names of the files the program asks for.
class AskedFiles : public ForwardingFiles {
 public:
  using ForwardingFiles::ForwardingFiles;

  std::unique_ptr<FileReader> OpenFile(const std::string& name, size_t maxBytes,
                                       std::string* error) override {
    asked.push_back(name);
    return ForwardingFiles::OpenFile(name, maxBytes, error);
  }

  std::vector<std::string> asked;
};

bool InWorkingDirectory(const std::string& name, std::string_view extension) {
  bool control = std::any_of(name.begin(), name.end(), [](char c) {
    return static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
  });
  return !control && name.find('/') == std::string::npos &&
         name.ends_with(extension);
}

void OpenNamedFiles(const Settings& settings, AskedFiles& files) {
  const struct {
    const ShortString& base;
    const char* extension;
  } named[] = {{settings.readingFile, ".TXT"}, {settings.qsoFile, ".QSO"}};
  for (const auto& n : named) {
    files.asked.clear();
    TextFile file;
    if (OpenSettingFile(n.base, n.extension, SIZE_MAX, &file)) file.Close();
    for (const std::string& name : files.asked) {
      FuzzCheck(InWorkingDirectory(name, n.extension),
                "a name from the file reaches only the working directory");
    }
  }
}

void RoundTrip(const uint8_t* data, size_t size) {
  SimMachine machine;
  AskedFiles asked(&machine.files());
  machine.sim().UseFiles(&asked);
  const ShortString configFileName = "FUZZ.CFG";
  machine.files().Put("FUZZ.CFG",
                      std::string(reinterpret_cast<const char*>(data), size));
  Settings settings;
  LoadSettings(settings, configFileName, false);
  KeptSettings read = CurrentKeptSettings(settings);
  OpenNamedFiles(settings, asked);

  FuzzCheck(SaveSettings(settings, configFileName), "the settings are written");
  const std::string written = machine.files().Get("FUZZ.CFG");
  long lines = std::count(written.begin(), written.end(), '\n');
  FuzzCheck(lines >= 32 && lines <= kConfigurationLines,
            "the file has its lines");
  Settings reread;
  SetKeyerDefaults();
  LoadSettings(reread, configFileName, false);
  FuzzCheck(CurrentKeptSettings(reread) == read,
            "what was written reads back the same");
  machine.sim().UseFiles(nullptr);
}

}  // namespace
}  // namespace paxmere

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  paxmere::RoundTrip(data, size);
  return 0;
}
