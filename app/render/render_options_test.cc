/*
 * Checks the parser from the outside: values that must be taken, the defaults that apply without
 * them, and arguments that must be refused with their exact message. Accepted values are read back
 * from the request's fields, so a setter writing to the wrong field shows up as well as a wrong
 * range.
 */
#include "app/render/render_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace paxmere {
namespace {

TEST(RenderOptionsTest, TakesEverySettingWithinItsRange) {
  // The output comes before the text file here, which shows that order is free. Speed, fist and
  // seed are at the top of their ranges and pitch is at the bottom, so an off-by-one bound would
  // fail.
  std::vector<std::string> args = {"--out=story.ogg",  "--render=STORY.TXT",
                                   "--speed=350",      "--pitch=200",
                                   "--fist=3",         "--effective=60",
                                   "--seed=4294967295"};
  ASSERT_TRUE(IsRenderCommand(args));
  RenderRequest request;
  std::string error;
  ASSERT_TRUE(ParseRenderRequest(args, &request, &error)) << error;
  EXPECT_EQ(request.textFile, "STORY.TXT");
  EXPECT_EQ(request.outFile, "story.ogg");
  EXPECT_EQ(request.settings.speed, 350);
  EXPECT_EQ(request.settings.pitch, 200);
  // Ties the number 3 to its enumerator; reordering FistStyle would change what the option means.
  EXPECT_EQ(request.settings.fist, FistStyle::StraightPoor);
  EXPECT_EQ(request.settings.effectiveSpeed, 60);
  EXPECT_EQ(request.settings.seed, 4294967295u);

  // Without them, the defaults.
  RenderRequest plain;
  ASSERT_TRUE(
      ParseRenderRequest({"--render=A.TXT", "--out=a.wav"}, &plain, &error));
  EXPECT_EQ(plain.settings.speed, 150);
  EXPECT_EQ(plain.settings.pitch, 650);
  EXPECT_EQ(plain.settings.fist, FistStyle::Electronic);
  EXPECT_EQ(plain.settings.effectiveSpeed, 0);
}

// The band's options, each at the top of its range, and the two fading
// options apart although one's name begins the other's.
TEST(RenderOptionsTest, TakesTheBand) {
  RenderRequest request;
  std::string error;
  // The rate comes before the depth, and 100 lies beyond the rate's limit of 60, so mixing up the
  // two names would be refused or give unequal values.
  ASSERT_TRUE(ParseRenderRequest(
      {"--render=A.TXT", "--out=a.wav", "--qrn=10", "--qsb-rate=60",
       "--qsb=100", "--qrm=100", "--spread=500"},
      &request, &error))
      << error;
  BandConditions band{.qrn = 10, .qsbDepth = 100, .qsbRate = 60, .qrm = 100};
  // Compares the whole band, so a value that landed in a neighbouring field is noticed too.
  EXPECT_EQ(request.settings.band, band);
  EXPECT_EQ(request.settings.pitchSpread, 500);

  RenderRequest plain;
  ASSERT_TRUE(
      ParseRenderRequest({"--render=A.TXT", "--out=a.wav"}, &plain, &error));
  EXPECT_TRUE(plain.settings.band.off());
  EXPECT_EQ(plain.settings.pitchSpread, 0);
}

TEST(RenderOptionsTest, RefusesWhatItCannotUse) {
  struct Case {
    std::string arg;
    std::string error;
  } cases[] = {
      {"--speed=29", "--speed=29: a whole number from 30 to 350 is needed"},
      {"--speed=351", "--speed=351: a whole number from 30 to 350 is needed"},
      {"--pitch=650Hz",
       "--pitch=650Hz: a whole number from 200 to 1500 is needed"},
      {"--fist=4", "--fist=4: a whole number from 0 to 3 is needed"},
      {"--effective=", "--effective=: a whole number from 0 to 350 is needed"},
      {"--seed=-1", "--seed=-1: a whole number from 0 to 4294967295 is needed"},
      {"--qrn=11", "--qrn=11: a whole number from 0 to 10 is needed"},
      {"--qsb-rate=61", "--qsb-rate=61: a whole number from 0 to 60 is needed"},
      {"--spread=-5", "--spread=-5: a whole number from 0 to 500 is needed"},
      {"--qsb", "'--qsb' is not an option of --render"},
      {"--verbose", "'--verbose' is not an option of --render"},
      {"TRAIN", "'TRAIN' is not an option of --render"},
  };
  // Both file names are valid and come before the argument under test, so the failure can come
  // only from that argument. "--effective=" matches a row and fails on its empty number, while
  // "--qsb" lacks the "=" and matches none.
  for (const Case& c : cases) {
    RenderRequest request;
    std::string error;
    EXPECT_FALSE(ParseRenderRequest({"--render=A.TXT", "--out=a.wav", c.arg},
                                    &request, &error));
    EXPECT_EQ(error, c.error);
  }
  RenderRequest request;
  std::string error;
  EXPECT_FALSE(ParseRenderRequest({"--render=A.TXT"}, &request, &error));
  EXPECT_EQ(error, "--render needs --out=FILE, the audio file to write");
  // The request still holds A.TXT from the call before; the empty "--render=" overwrites it, which
  // is why the text file is reported as missing.
  EXPECT_FALSE(
      ParseRenderRequest({"--render=", "--out=a.wav"}, &request, &error));
  EXPECT_EQ(error, "--render needs the name of a text file");
  EXPECT_FALSE(IsRenderCommand({"TRAIN", "--verbose"}));
}

}  // namespace
}  // namespace paxmere
