/*
 * Checks the SVG picture by reading it back: XmlFault() walks its tags for well-formedness and
 * Bars() collects the attributes of its bars, which are compared with positions worked out by
 * hand. The tests of saving go through WriteHistorySvg() on files in memory, and on a real
 * directory where links matter. Those of refused names check the message and then that the files
 * in the way kept their contents. The selected language outlives a call, so the test that changes
 * it sets it back.
 */
#include "app/history/history_svg.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "app/records/history_file.h"
#include "app/settings/trainer_files.h"
#include "files/directory_files.h"
#include "files/memory_files.h"
#include "files/scratch_dir_testutil.h"
#include "runtime/messages.h"

namespace paxmere {
namespace {

// Every element closed in order, attribute values quoted, no bare "<" or
// "&" in the text. Empty when well formed, else what is wrong.
std::string XmlFault(std::string_view xml) {
  // The names of the elements still open, the innermost last.
  std::vector<std::string> open;
  size_t pos = 0;
  while (pos < xml.size()) {
    if (xml[pos] == '&') {
      size_t end = xml.find(';', pos);
      // Without a ';' end is npos and the length wraps round, which gives the rest of the text or
      // nothing; neither is one of the four entities, so the & is reported.
      std::string_view entity = xml.substr(pos, end - pos + 1);
      if (entity != "&amp;" && entity != "&lt;" && entity != "&gt;" &&
          entity != "&quot;") {
        return "bare & at " + std::to_string(pos);
      }
      pos = end + 1;
      continue;
    }
    if (xml[pos] != '<') {
      ++pos;
      continue;
    }
    size_t end = pos + 1;
    bool quoted = false;
    // A '>' inside quotes belongs to the attribute's value and does not end the tag.
    while (end < xml.size() && (quoted || xml[end] != '>')) {
      if (xml[end] == '"') quoted = !quoted;
      if (!quoted && xml[end] == '<')
        return "< in a tag at " + std::to_string(end);
      ++end;
    }
    // Also reached when a quote is never closed, as the scan then runs to the end of the text.
    if (end == xml.size()) return "unended tag at " + std::to_string(pos);
    std::string_view tag = xml.substr(pos + 1, end - pos - 1);
    pos = end + 1;
    // The XML declaration has no closing tag, so it is not put on the stack.
    if (tag.starts_with('?')) continue;
    if (tag.starts_with('/')) {
      if (open.empty() || open.back() != tag.substr(1)) {
        return "</" + std::string(tag.substr(1)) + "> closes nothing open";
      }
      open.pop_back();
      continue;
    }
    // An element such as <line .../> closes itself and leaves nothing open.
    if (tag.ends_with('/')) continue;
    // Only the name is kept, "text" of "text x=...", to match the closing tag; a tag without a
    // blank is taken whole.
    open.emplace_back(tag.substr(0, tag.find(' ')));
  }
  return open.empty() ? "" : "<" + open.back() + "> left open";
}

// The attributes of each bar, in the order drawn.
std::vector<std::map<std::string, std::string>> Bars(std::string_view svg) {
  std::vector<std::map<std::string, std::string>> bars;
  for (size_t at = svg.find("<rect class=\"bar\""); at != std::string::npos;
       at = svg.find("<rect class=\"bar\"", at + 1)) {
    // Ends before the first '>', so the attributes of the bar's own tag are read but not its
    // title.
    std::string_view tag = svg.substr(at, svg.find('>', at) - at);
    std::map<std::string, std::string> attributes;
    for (size_t eq = tag.find("=\""); eq != std::string::npos;
         eq = tag.find("=\"", eq + 2)) {
      // The name runs from after the last blank before the '=' up to it; a value may hold blanks,
      // since the search goes backwards from the '='.
      size_t name = tag.rfind(' ', eq) + 1;
      size_t close = tag.find('"', eq + 2);
      attributes[std::string(tag.substr(name, eq - name))] =
          std::string(tag.substr(eq + 2, close - eq - 2));
    }
    // The date and figure stand in a <title> element within the bar, not in an attribute; 7 is the
    // length of "<title>".
    size_t title = svg.find("<title>", at) + 7;
    attributes["title"] =
        svg.substr(title, svg.find("</title>", title) - title);
    bars.push_back(attributes);
  }
  return bars;
}

// Four lines for four cases: a drill with both figures, a run of a kind that is not charted, a
// drill without a speed, and a drill whose figures are not numbers.
constexpr const char* kHistory =
    "2026-12-01 18:30\tDRILL\trate=100\tspeed=200\r\n"
    "2026-12-02 18:30\tKEYING\tcpm=300\r\n"
    "2026-12-03 18:30\tDRILL\trate=50\r\n"
    "2026-12-04 18:30\tDRILL\trate=x&y\tspeed=<b>\r\n";

// The drill's two panels, one above the other, each a plot 100 high on its
// scale (100 for the rates, 200 for the speeds): bars stand on the zero
// line of their panel in the slot of their run. Reading practice has no
// runs and says so.
TEST(HistorySvgTest, BarsStandWhereTheirRunsAndFiguresPutThem) {
  // In the first panel the plot runs from 40 + 24 = 64 down to 164, so a rate of 50 starts at 114;
  // the second lies 150 lower and its full bar starts at 214. The drill of the third line stands
  // at 95, the second slot, because the KEYING line takes none.
  MemoryFiles files;
  files.Put("paxmere.hst", kHistory);  // found whatever its case
  std::string error;
  ASSERT_TRUE(WriteHistorySvg(files, "chart.svg", &error)) << error;
  std::string svg = files.Get("chart.svg");
  EXPECT_EQ(XmlFault(svg), "");
  EXPECT_TRUE(
      svg.starts_with("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<svg xmlns=\"http://www.w3.org/2000/svg\""));

  const struct {
    const char* x;
    const char* y;
    const char* height;
    const char* title;
  } expected[] = {
      {"75", "64", "100", "2026-12-01 18:30: 100"},
      {"95", "114", "50", "2026-12-03 18:30: 50"},
      {"75", "214", "100", "2026-12-01 18:30: 200"},
  };
  std::vector<std::map<std::string, std::string>> bars = Bars(svg);
  // Must hold before the loop, which indexes expected by the bars found.
  ASSERT_EQ(bars.size(), std::size(expected));
  for (size_t i = 0; i < bars.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(bars[i]["x"], expected[i].x);
    EXPECT_EQ(bars[i]["y"], expected[i].y);
    EXPECT_EQ(bars[i]["height"], expected[i].height);
    EXPECT_EQ(bars[i]["width"], "10");
    EXPECT_EQ(bars[i]["title"], expected[i].title);
  }
  EXPECT_NE(svg.find(">Success rate (c/h)</text>"), std::string::npos);
  EXPECT_NE(svg.find(">2026-12-01 18:30 .. 2026-12-04 18:30</text>"),
            std::string::npos)
      << "the run without figures still counts";
  EXPECT_NE(svg.find(">No runs yet</text>"), std::string::npos);
  // The unreadable figure must not get into the picture, least of all with its bare &.
  EXPECT_EQ(svg.find("x&y"), std::string::npos);
}

// Texts of the catalogue come out in UTF-8 and in the current language.
TEST(HistorySvgTest, TextsAreTheCurrentLanguagesInUtf8) {
  SelectLanguage(1);
  std::string svg = HistorySvg({});
  // Set back before the checks, so the tests that follow find the language they expect. The
  // picture is already made and does not change with it.
  SelectLanguage(0);
  EXPECT_EQ(XmlFault(svg), "");
  // The è is the two bytes C3 A8 in UTF-8; the hex escape ends at the "s", which is no hex digit.
  EXPECT_NE(svg.find("<title>Graphique des progr\xC3\xA8s</title>"),
            std::string::npos);
  EXPECT_NE(svg.find(">Exercice de copie</text>"), std::string::npos);
  EXPECT_TRUE(Bars(svg).empty());
}

// Covers both ways to fail around a valid name: the history cannot be read, or the picture cannot
// be written. The message names the history in the first case and the output in the second.
TEST(HistorySvgTest, FailuresNameTheFileAndWriteNothing) {
  MemoryFiles files;
  std::string error;
  EXPECT_FALSE(WriteHistorySvg(files, "chart.svg", &error));
  EXPECT_EQ(error, "PAXMERE.HST: No such file or directory");
  EXPECT_FALSE(files.Has("chart.svg"));

  // With the history now readable, the directory in the output's place is what makes the save
  // fail.
  files.Put("PAXMERE.HST", kHistory);
  files.MakeDirectory("chart.svg");
  EXPECT_FALSE(WriteHistorySvg(files, "chart.svg", &error));
  EXPECT_EQ(error, "chart.svg: Is a directory");
}

// A slip of the name (a completion one letter short) must not cost the
// history or the files beside it: the picture goes over none of the
// trainer's files, in whatever case the name is typed.
TEST(HistorySvgTest, ThePictureGoesOverNoneOfTheTrainersFiles) {
  MemoryFiles files;
  const char* const kept[] = {"PAXMERE.HST", "TRAIN.CFG", "1.LOG", "ONE.QSO",
                              "STORY.TXT"};
  // Each holds a readable history, so reading PAXMERE.HST succeeds and the refusal of the name is
  // what gets tested; a picture written over one would show as changed contents.
  for (const char* name : kept) files.Put(name, kHistory);
  const struct {
    const char* name;
    const char* reason;
  } cases[] = {
      {"PAXMERE.HST", "is the history the chart is drawn from"},
      {"paxmere.hst", "is the history the chart is drawn from"},
      {"TRAIN.CFG", "is a configuration of the trainer (*.CFG)"},
      {"train.cfg", "is a configuration of the trainer (*.CFG)"},
      {"1.LOG", "is a drill log of the trainer (*.LOG)"},
      {"new.log", "is a drill log of the trainer (*.LOG)"},
      {"ONE.QSO", "is a QSO file of the trainer (*.QSO)"},
      {"STORY.TXT", "is a text of reading practice (*.TXT)"},
  };
  // new.log does not exist beforehand: the name's ending is enough for a refusal. The message
  // repeats the name as it was typed, not as the directory has it.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    EXPECT_FALSE(WriteHistorySvg(files, c.name, &error));
    EXPECT_EQ(error, std::string(c.name) + ": " + c.reason);
  }
  for (const char* name : kept) EXPECT_EQ(files.Get(name), kHistory) << name;
  // The general description of the history differs from the one in the refusals above, which comes
  // from WriteHistorySvg() itself.
  EXPECT_EQ(TrainerFileKind(kHistoryFileName),
            std::string("the trainer's history"));
}

// Nor through a link, which a save follows to the file it leads to.
TEST(HistorySvgTest, ThePictureGoesOverNoneOfTheTrainersFilesThroughALink) {
  // Links need a real file system, so this test works in a scratch directory with DirectoryFiles
  // instead of MemoryFiles.
  InScratchDir here;
  namespace fs = std::filesystem;
  InScratchDir::Put("PAXMERE.HST", kHistory);
  ASSERT_EQ(::mkdir("conf", 0755), 0);
  InScratchDir::Put("conf/TRAIN.CFG", "settings");
  // The link names end in .svg, which the name check alone would let pass; only following the link
  // shows where a save would go.
  fs::create_symlink("PAXMERE.HST", "history.svg");
  fs::create_symlink("conf/TRAIN.CFG", "settings.svg");
  DirectoryFiles files;
  const struct {
    const char* name;
    const char* reason;
  } cases[] = {
      {"history.svg", "is the history the chart is drawn from"},
      {"settings.svg",
       "leads to conf/TRAIN.CFG, a configuration of the trainer (*.CFG)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    EXPECT_FALSE(WriteHistorySvg(files, c.name, &error));
    EXPECT_EQ(error, std::string(c.name) + ": " + c.reason);
  }
  EXPECT_EQ(FileText("PAXMERE.HST"), kHistory);
  EXPECT_EQ(FileText("conf/TRAIN.CFG"), "settings");
  // An ordinary name is still accepted in the same directory, so the refusals above are due to the
  // links and not to a store that cannot write.
  std::string error;
  EXPECT_TRUE(WriteHistorySvg(files, "chart.svg", &error)) << error;
}

}  // namespace
}  // namespace paxmere
