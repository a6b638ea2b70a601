// The route of the input files in the working folder, projected as a run
// would project it, for the benchmarks that time what comes after.
#pragma once

#include <sstream>
#include <string_view>

#include "driver/run.h"
#include "text/console.h"
#include "text/line_sink.h"

namespace orvek::testing {

// A line sink that keeps nothing.
class DiscardedLines : public LineSink {
 public:
  void write(std::string_view) override {}
};

// PATH_INPUT.txt and TURN_INPUT.txt of the working folder projected under
// the run name "Benchmark", the console's text and the track report
// discarded.
inline RunData projectedRun() {
  RunData run;
  std::istringstream in("Benchmark\n");
  std::ostringstream out;
  Console console(in, out);
  DiscardedLines tracks;
  computeProjection(run, console, tracks);
  return run;
}

}  // namespace orvek::testing
