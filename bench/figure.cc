/*
 * Builds figures, judges them against their goals and writes them as an aligned table or as JSON.
 * Both writers take the goal text from FormatGoal, which rounds the limit through FormatValue. The
 * verdict comes from Figure::met on the unrounded value, so a value can print the same as its
 * limit and still miss it.
 */
#include "bench/figure.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iomanip>

namespace paxmere {

namespace {

std::string Quoted(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", c);
      out += buf;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

// A skip outranks the goal, and a figure without a goal shows nothing, although met() holds for
// it.
std::string Status(const Figure& f) {
  if (!f.measured()) return "skipped: " + f.skipped;
  if (f.goal.kind == Goal::None) return "";
  return f.met() ? "met" : "MISSED";
}

}  // namespace

bool Figure::met() const {
  if (!measured()) return false;
  switch (goal.kind) {
    case Goal::None:
      return true;
    case Goal::AtMost:
      return value <= goal.limit;
    case Goal::Below:
      return value < goal.limit;
    case Goal::AtLeast:
      return value >= goal.limit;
  }
  return false;
}

Figure Measured(std::string name, double value, std::string unit, Goal goal) {
  return {std::move(name), value, std::move(unit), goal, ""};
}

Figure Skipped(std::string name, std::string unit, Goal goal,
               std::string reason) {
  return {std::move(name), 0, std::move(unit), goal, std::move(reason)};
}

// Takes over only name, unit and goal, so a list with placeholder values serves as input.
std::vector<Figure> SkippedAll(const std::vector<Figure>& figures,
                               const std::string& reason) {
  std::vector<Figure> out;
  for (const Figure& f : figures) {
    out.push_back(Skipped(f.name, f.unit, f.goal, reason));
  }
  return out;
}

std::string FormatValue(double value, const std::string& unit) {
  double size = std::fabs(value);
  // Chosen on the magnitude before rounding: 123.4 prints as 123, 12.34 as 12.3, 1.234 as 1.23 and
  // a whole 5 as 5, while 99.96 still counts as below 100 and prints as 100.0.
  int decimals = size >= 100 || size == std::floor(size) ? 0
                 : size >= 10                            ? 1
                                                         : 2;
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, value);
  return unit.empty() ? buf : std::string(buf) + " " + unit;
}

std::string FormatGoal(const Goal& goal, const std::string& unit) {
  switch (goal.kind) {
    case Goal::None:
      return "-";
    case Goal::AtMost:
      return "<= " + FormatValue(goal.limit, unit);
    case Goal::Below:
      return "< " + FormatValue(goal.limit, unit);
    case Goal::AtLeast:
      return ">= " + FormatValue(goal.limit, unit);
  }
  return "-";
}

void PrintTable(std::ostream& out, const std::vector<Figure>& figures) {
  constexpr int kValue = 16, kGoal = 14;
  // Wide enough for the longest name, so that no value runs into one.
  size_t name = 44;
  for (const Figure& f : figures) name = std::max(name, f.name.size() + 2);
  // left stays set on the stream, but setw covers only the next item and so is repeated for each
  // column.
  out << std::left << std::setw(static_cast<int>(name)) << "figure"
      << std::setw(kValue) << "value" << std::setw(kGoal) << "goal"
      << "\n";
  for (const Figure& f : figures) {
    std::string value = f.measured() ? FormatValue(f.value, f.unit) : "-";
    out << std::setw(static_cast<int>(name)) << f.name << std::setw(kValue)
        << value << std::setw(kGoal) << FormatGoal(f.goal, f.unit) << Status(f)
        << "\n";
  }
}

void WriteJson(std::ostream& out, const std::vector<Figure>& figures) {
  out << "{\"figures\": [";
  const char* separator = "\n";
  for (const Figure& f : figures) {
    out << separator << "  {\"figure\": " << Quoted(f.name)
        << ", \"unit\": " << Quoted(f.unit) << ", \"value\": ";
    if (f.measured()) {
      // The default six significant digits would write 1234567.8 as 1.23457e+06.
      out << std::setprecision(9) << f.value;
    } else {
      out << "null";
    }
    out << ", \"goal\": " << Quoted(FormatGoal(f.goal, f.unit))
        << ", \"met\": ";
    // Without a goal met() returns true, so that case is caught here and written as null.
    if (!f.measured() || f.goal.kind == Goal::None) {
      out << "null";
    } else {
      out << (f.met() ? "true" : "false");
    }
    out << ", \"skipped\": " << (f.measured() ? "null" : Quoted(f.skipped))
        << "}";
    separator = ",\n";
  }
  out << "\n]}\n";
}

}  // namespace paxmere
