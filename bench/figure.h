// One measured figure of the benchmarks with the goal it is held to, and
// the two forms the figures are reported in: a table for the reader and
// JSON for tools. Every measurement of bench/ returns Figures; the bench
// program prints them.

#ifndef PAXMERE_BENCH_FIGURE_H_
#define PAXMERE_BENCH_FIGURE_H_

#include <ostream>
#include <string>
#include <vector>

namespace paxmere {

struct Goal {
  enum Kind { None, AtMost, Below, AtLeast };
  Kind kind = None;
  double limit = 0;
};

inline Goal AtMost(double limit) { return {Goal::AtMost, limit}; }
inline Goal Below(double limit) { return {Goal::Below, limit}; }
inline Goal AtLeast(double limit) { return {Goal::AtLeast, limit}; }

struct Figure {
  std::string name;
  double value = 0;
  std::string unit;
  Goal goal;
  // Why the figure could not be measured on this machine; empty when it
  // was.
  std::string skipped;

  bool measured() const { return skipped.empty(); }
  bool met() const;
};

Figure Measured(std::string name, double value, std::string unit,
                Goal goal = {});
Figure Skipped(std::string name, std::string unit, Goal goal,
               std::string reason);
// The same skip for each of several figures.
std::vector<Figure> SkippedAll(const std::vector<Figure>& figures,
                               const std::string& reason);

// "12.3 ns", with fewer decimals for larger values.
std::string FormatValue(double value, const std::string& unit);
// "<= 200 ns", "-" without a goal.
std::string FormatGoal(const Goal& goal, const std::string& unit);

void PrintTable(std::ostream& out, const std::vector<Figure>& figures);
void WriteJson(std::ostream& out, const std::vector<Figure>& figures);

}  // namespace paxmere

#endif  // PAXMERE_BENCH_FIGURE_H_
