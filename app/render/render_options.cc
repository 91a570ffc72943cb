/*
 * Turns the command-line arguments into a RenderRequest. ParseRenderRequest goes through them
 * once, in whatever order they come: the two file names are taken as text, and everything else
 * goes to TakeNumber, which looks it up in a table of names, ranges and setters. The first
 * argument that fails ends the parse with its reason, and settings taken before it stay in the
 * request. Whether both names were given is checked only after the loop.
 */
#include "app/render/render_options.h"

#include <charconv>
#include <cstdint>
#include <string_view>

#include "app/settings/settings.h"

namespace paxmere {

namespace {

constexpr std::string_view kRender = "--render=";
constexpr std::string_view kOut = "--out=";
// The number is cast straight to FistStyle, so this range must cover no value without an
// enumerator.
constexpr ValueRange kFistRange{0, 3};

bool StartsWith(std::string_view text, std::string_view prefix) {
  // substr stops at the end of text, so an argument shorter than the prefix compares unequal
  // instead of being read past its end.
  return text.substr(0, prefix.size()) == prefix;
}

// A whole decimal number within low..high, nothing before or after it.
bool ParseNumber(std::string_view text, int64_t low, int64_t high,
                 int64_t* value) {
  const char* end = text.data() + text.size();
  auto [rest, failure] = std::from_chars(text.data(), end, *value);
  // "650Hz" stops at the H, so rest is not end; an empty text or one too large for 64 bits sets
  // failure. *value may have been changed even when this is false.
  return failure == std::errc() && rest == end && *value >= low &&
         *value <= high;
}

// A numbered setting of the render, and where it goes.
struct NumberOption {
  std::string_view name;
  int64_t low, high;
  void (*set)(RenderSettings& settings, int64_t value);
};

// Each name ends in "=", so "--qsb=" does not match "--qsb-rate=60" and the order of the rows does
// not matter. The setters narrow without checking and rely on the range in their row having been
// enforced first.
constexpr NumberOption kNumberOptions[] = {
    {"--speed=", kReadingSpeedRange.min, kReadingSpeedRange.max,
     [](RenderSettings& s, int64_t v) { s.speed = static_cast<int16_t>(v); }},
    {"--pitch=", kPitchRange.min, kPitchRange.max,
     [](RenderSettings& s, int64_t v) { s.pitch = static_cast<uint16_t>(v); }},
    {"--fist=", kFistRange.min, kFistRange.max,
     [](RenderSettings& s, int64_t v) { s.fist = static_cast<FistStyle>(v); }},
    {"--effective=", kReadingEffectiveSpeedRange.min,
     kReadingEffectiveSpeedRange.max,
     [](RenderSettings& s, int64_t v) {
       s.effectiveSpeed = static_cast<int16_t>(v);
     }},
    {"--qrn=", kQrnRange.min, kQrnRange.max,
     [](RenderSettings& s, int64_t v) {
       s.band.qrn = static_cast<int16_t>(v);
     }},
    {"--qsb=", kQsbDepthRange.min, kQsbDepthRange.max,
     [](RenderSettings& s, int64_t v) {
       s.band.qsbDepth = static_cast<int16_t>(v);
     }},
    {"--qsb-rate=", kQsbRateRange.min, kQsbRateRange.max,
     [](RenderSettings& s, int64_t v) {
       s.band.qsbRate = static_cast<int16_t>(v);
     }},
    {"--qrm=", kQrmRange.min, kQrmRange.max,
     [](RenderSettings& s, int64_t v) {
       s.band.qrm = static_cast<int16_t>(v);
     }},
    {"--spread=", kPitchSpreadRange.min, kPitchSpreadRange.max,
     [](RenderSettings& s, int64_t v) {
       s.pitchSpread = static_cast<int16_t>(v);
     }},
    {"--seed=", 0, UINT32_MAX,
     [](RenderSettings& s, int64_t v) { s.seed = static_cast<uint32_t>(v); }},
};

// Sets what arg gives when it is one of the numbered options: *found tells
// whether it was; false with *error set when its value is bad.
bool TakeNumber(std::string_view arg, RenderSettings* settings, bool* found,
                std::string* error) {
  for (const NumberOption& option : kNumberOptions) {
    if (!StartsWith(arg, option.name)) continue;
    *found = true;
    int64_t value = 0;
    if (!ParseNumber(arg.substr(option.name.size()), option.low, option.high,
                     &value)) {
      *error = std::string(arg) + ": a whole number from " +
               std::to_string(option.low) + " to " +
               std::to_string(option.high) + " is needed";
      return false;
    }
    option.set(*settings, value);
    return true;
  }
  *found = false;
  // An unknown argument is no error here; the caller sees *found false and words the message
  // itself.
  return true;
}

}  // namespace

bool IsRenderCommand(const std::vector<std::string>& args) {
  for (const std::string& arg : args) {
    if (StartsWith(arg, kRender)) return true;
  }
  return false;
}

bool ParseRenderRequest(const std::vector<std::string>& args,
                        RenderRequest* request, std::string* error) {
  for (const std::string& arg : args) {
    bool found = false;
    if (StartsWith(arg, kRender)) {
      // A repeated option overwrites the earlier one, and a bare "--render=" leaves an empty name
      // for the check after the loop.
      request->textFile = arg.substr(kRender.size());
    } else if (StartsWith(arg, kOut)) {
      request->outFile = arg.substr(kOut.size());
    } else if (!TakeNumber(arg, &request->settings, &found, error)) {
      return false;
    } else if (!found) {
      *error = "'" + arg + "' is not an option of --render";
      return false;
    }
  }
  // With both names absent, this reason is the one reported.
  if (request->textFile.empty()) {
    *error = "--render needs the name of a text file";
    return false;
  }
  if (request->outFile.empty()) {
    *error = "--render needs --out=FILE, the audio file to write";
    return false;
  }
  return true;
}

}  // namespace paxmere
