// Timing of the coordinate text: one number through the scratch file, one
// whole coordinate line, and the field formatting alone for comparison.
// Runs in the working folder, where it opens the private scratch file of a
// run (mapped into memory) the same way a run does.
#include <benchmark/benchmark.h>

#include <string_view>

#include "kml/coordinate_text.h"
#include "model/track_table.h"
#include "text/fixed_fields.h"
#include "text/file_path.h"
#include "text/line_sink.h"

namespace {

class NullSink : public orvek::LineSink {
 public:
  void write(std::string_view text) override { benchmark::DoNotOptimize(text.data()); }
};

// The three numbers of a tuple in turn, as the coordinate lines convert them.
void numberTextThroughScratchFile(benchmark::State& state) {
  orvek::ScratchPad scratch{orvek::RunFolder{}};
  const float values[] = {-78.512139f, -0.03008f, 8839.2f};
  const orvek::FieldList* fields[] = {&orvek::longitudeField(), &orvek::latitudeField(),
                                      &orvek::altitudeField()};
  int i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(scratch.numberText(values[i], *fields[i]));
    i = (i + 1) % 3;
  }
  scratch.closeAndRemove();
}
BENCHMARK(numberTextThroughScratchFile);

void coordinateLineThroughScratchFile(benchmark::State& state) {
  orvek::ScratchPad scratch{orvek::RunFolder{}};
  orvek::TrackTable table;
  table(orvek::WithDecrement, orvek::LAT, 1) = -0.03008f;
  table(orvek::WithDecrement, orvek::LONG, 1) = -78.512139f;
  table(orvek::WithDecrement, orvek::Elev, 1) = 29000.0f;
  NullSink sink;
  for (auto _ : state) orvek::coordinateLine(sink, scratch, table, orvek::WithDecrement, 1);
  scratch.closeAndRemove();
}
BENCHMARK(coordinateLineThroughScratchFile);

// The same field text without the file, to show what the file costs.
void fieldTextInMemory(benchmark::State& state) {
  const float values[] = {-78.512139f, -0.03008f, 8839.2f};
  const orvek::FieldList* fields[] = {&orvek::longitudeField(), &orvek::latitudeField(),
                                      &orvek::altitudeField()};
  int i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(orvek::formatLines(*fields[i], {values[i]}));
    i = (i + 1) % 3;
  }
}
BENCHMARK(fieldTextInMemory);

}  // namespace

BENCHMARK_MAIN();
