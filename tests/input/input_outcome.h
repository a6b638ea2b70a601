// Reads the two input files of the working folder as a run does and sorts
// the outcome into the six the reader may give: values, an end-of-file
// report, an input conversion report, the stop for too many track points,
// a file not found, or a line beyond its limit.
// Anything else is described in `problem`.  Shared by the input tests and the
// fuzz target, so it uses no test framework.
#pragma once

#include <cmath>
#include <exception>
#include <string>

#include "input/input_files.h"
#include "model/run_stop.h"
#include "model/track_table.h"

namespace orvek::testing {

struct InputReadResult {
  enum class Kind { Values, EndOfFile, ConversionError, CountStop, NotFound, LineTooLong, Other };
  Kind kind = Kind::Other;
  TrackTable table;
  PathInput path;
  TurnInput turns;
  int pointCount = 0;
  std::string errorPath;    // FileError only
  std::string errorDetail;  // FileError only
  std::string problem;      // empty when the outcome is an acceptable one
};

namespace detail {

inline void requireFinite(std::string& problem, const char* name, float value) {
  if (problem.empty() && !std::isfinite(value)) {
    problem = std::string(name) + " is not finite";
  }
}

inline bool endsWith(const std::string& text, const std::string& tail) {
  return text.size() >= tail.size() &&
         text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// Quantities the reader never writes keep what the reset put there; track
// point values beyond the first `pointsRead` points too.
inline std::string untouchedTableProblem(const TrackTable& table, int pointsRead) {
  for (int p = 1; p <= MAX_POINTS; ++p) {
    for (int q = 1; q <= QUANTITY_COUNT; ++q) {
      const bool readByReader = p <= pointsRead && (q == TRK || q == Palt || q == Time);
      for (int v = LeftSplay; v <= WithoutDecrement; ++v) {
        if (v == WithDecrement && readByReader) continue;
        const float expected = v == WithoutDecrement ? 0.0f : UNSET_VALUE;
        if (table(v, q, p) != expected) {
          return "table value (" + std::to_string(v) + ", " + std::to_string(q) + ", " +
                 std::to_string(p) + ") was changed";
        }
      }
    }
  }
  return {};
}

inline std::string valuesProblem(const InputReadResult& r) {
  std::string problem;
  const PathInput& p = r.path;
  requireFinite(problem, "startLatitude", p.startLatitude);
  requireFinite(problem, "startLongitude", p.startLongitude);
  requireFinite(problem, "trueBearing", p.trueBearing);
  requireFinite(problem, "deltaIsa", p.deltaIsa);
  requireFinite(problem, "windSpeed", p.windSpeed);
  requireFinite(problem, "windFromDirection", p.windFromDirection);
  requireFinite(problem, "splayFlag", p.splayFlag);
  requireFinite(problem, "splayDistance", p.splayDistance);
  requireFinite(problem, "altitudeType", p.altitudeType);
  for (const TurnSpec& turn : r.turns.turns) {
    requireFinite(problem, "startDistance", turn.startDistance);
    requireFinite(problem, "radius", turn.radius);
    requireFinite(problem, "headingChange", turn.headingChange);
    requireFinite(problem, "gradientDecrement", turn.gradientDecrement);
  }
  if (!problem.empty()) return problem;
  if (r.pointCount != p.trackPointCount) return "pointCount differs from trackPointCount";
  if (r.pointCount > MAX_POINTS) return "more than MAX_POINTS points accepted";
  for (int point = 1; point <= r.pointCount; ++point) {
    requireFinite(problem, "TRK", r.table(WithDecrement, TRK, point));
    requireFinite(problem, "Palt", r.table(WithDecrement, Palt, point));
    requireFinite(problem, "Time", r.table(WithDecrement, Time, point));
  }
  if (!problem.empty()) return problem + " at a track point";
  return untouchedTableProblem(r.table, r.pointCount);
}

}  // namespace detail

inline InputReadResult readInputFilesOfWorkingFolder() {
  InputReadResult r;
  r.table.reset();
  try {
    readInputFiles(RunFolder{}, r.table, r.path, r.turns, r.pointCount);
    r.kind = InputReadResult::Kind::Values;
    r.problem = detail::valuesProblem(r);
  } catch (const FileError& error) {
    r.errorPath = error.path();
    r.errorDetail = error.detail();
    if (error.cause() == "end-of-file during read") {
      r.kind = InputReadResult::Kind::EndOfFile;
    } else if (error.cause() == "input conversion error") {
      r.kind = InputReadResult::Kind::ConversionError;
    } else if (error.cause().rfind("not found in ", 0) == 0) {
      r.kind = InputReadResult::Kind::NotFound;
    } else if (error.cause() == "line too long") {
      r.kind = InputReadResult::Kind::LineTooLong;
    } else {
      r.problem = "unexpected file error: " + std::string(error.what());
    }
    if (r.problem.empty() && !detail::endsWith(error.path(), "/PATH_INPUT.txt") &&
        !detail::endsWith(error.path(), "/TURN_INPUT.txt")) {
      r.problem = "file error names neither input file: " + error.path();
    }
  } catch (const RunStop& stop) {
    r.kind = InputReadResult::Kind::CountStop;
    if (r.pointCount <= MAX_POINTS) {
      r.problem = "RunStop without a point count above MAX_POINTS";
    } else if (stop.messages.empty()) {
      r.problem = "RunStop without a message";
    } else {
      // The stop comes before any track point row is read.
      r.problem = detail::untouchedTableProblem(r.table, 0);
    }
  } catch (const std::exception& error) {
    r.problem = std::string("unexpected exception: ") + error.what();
  } catch (...) {
    r.problem = "unexpected exception of unknown type";
  }
  return r;
}

}  // namespace orvek::testing
