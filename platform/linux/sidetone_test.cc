// Where the sidetone sends a station's tone, without a sound device: the
// speaker's one tone on a clean band, a voice of its own under band
// conditions or when the stations are to sound apart.

#include "platform/linux/sidetone.h"

#include <gtest/gtest.h>

namespace paxmere {
namespace {

TEST(SidetoneTest, AStationSoundsApartOnlyWhenTheBandSaysSo) {
  struct Case {
    const char* name;
    BandConditions band;
    bool apart;
  };
  BandConditions noisy;
  noisy.qrn = 3;
  BandConditions apart;
  apart.apart = true;
  const Case cases[] = {
      {"clean band", BandConditions(), false},
      {"noise", noisy, true},
      {"apart", apart, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Sidetone sidetone;
    sidetone.SetBandConditions(c.band);
    sidetone.ToneOn(800);
    sidetone.StationToneOn(600);
    EXPECT_EQ(sidetone.request(), c.apart ? 800 : 600);
    EXPECT_EQ(sidetone.stationRequest(), c.apart ? 600 : 0);
    // The user's key-up leaves a station's tone apart sounding.
    sidetone.ToneOff();
    EXPECT_EQ(sidetone.stationRequest(), c.apart ? 600 : 0);
  }
}

}  // namespace
}  // namespace paxmere
