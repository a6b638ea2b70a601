#include "geometry/turn_construction.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "geometry/initial_track.h"
#include "geometry/position_record.h"
#include "geometry/position_step.h"
#include "model/run_stop.h"

namespace orvek {

namespace {

// The turn would need point MAX_POINTS + 1.
RunStop tableFullStop() {
  return RunStop{{"ERROR - Turn construction needs more than 200 track points.",
                  "        Re-Start, and reduce the track points, the turns, "
                  "or their heading changes."}};
}

// The turn has to fly an arc but its radius cannot give one.
RunStop unusableRadiusStop(const TurnSpec& turn) {
  char where[64];
  std::snprintf(where, sizeof where, "%.1f",
                static_cast<double>(turn.startDistance));
  return RunStop{{"ERROR - Turn RADIUS must be a number greater than 0 ft.",
                  std::string("        Re-Start, and correct the radius of the "
                              "turn starting at ") +
                      where + " ft."}};
}

// One turn built on the main path: the walk over all points with the arc
// state it carries from point to point.  Every loop moves the point index
// forward and every insertion is refused beyond MAX_POINTS, so the walk ends
// within MAX_POINTS points whatever the turn values are.
class TurnWalk {
 public:
  TurnWalk(TrackTable& table, int& pointCount, const TurnSpec& turn,
           float headingStep, const PointListener& listPoint, PositionRecord* record)
      : table_(table),
        pointCount_(pointCount),
        turn_(turn),
        signedStepDeg_(turn.headingChange >= 0.0f ? std::fabs(headingStep)
                                                  : -std::fabs(headingStep)),
        listPoint_(listPoint),
        record_(record) {}

  TurnArcExtent walk();

 private:
  float& at(int variant, int quantity, int point) {
    return table_(variant, quantity, point);
  }
  float trk(int point) const { return table_(WithDecrement, TRK, point); }

  bool turnUnfinished() const;
  bool onFinalHeading() const;
  void requireUsableRadius() const;
  void list(int point);

  int startTurnBetweenPoints(int p);
  void continueArcFrom(int p);
  void arcStepTowards(int p);
  float headingStepDeg() const;
  float shortenedStepDeg(float lengthFeet) const;

  void openSlot(int p);
  void interpolate(int p, float fraction, int variant, int quantity);
  void insertTurnStartPoint(int p);
  void insertArcPoint(int p, const ArcPosition& end);

  TrackTable& table_;
  int& pointCount_;
  const TurnSpec& turn_;
  const float signedStepDeg_;  // +step for a right turn, -step for a left one
  const PointListener& listPoint_;
  PositionRecord* const record_;  // null when no record is kept

  // The arc state.
  float latDeg_ = 0.0f;
  float lonDeg_ = 0.0f;
  float headingDeg_ = 0.0f;
  float accumulatedDeg_ = 0.0f;
  float arcDistanceFeet_ = 0.0f;
  bool arcStepTaken_ = false;
  TurnArcExtent extent_;
};

// Unfinished while the accumulated change has not reached the heading
// change; a heading change of 0 (or not a number) is finished from the start.
bool TurnWalk::turnUnfinished() const {
  const float change = turn_.headingChange;
  return (change >= 0.0f && accumulatedDeg_ < change) ||
         (change < 0.0f && accumulatedDeg_ > change);
}

// The turn is complete, so the rest of the track goes straight on.
bool TurnWalk::onFinalHeading() const {
  return turn_.headingChange != 0.0f && accumulatedDeg_ == turn_.headingChange;
}

// Checked where the arc begins, before the table is changed: a turn that
// never reaches its start does not need a radius.
void TurnWalk::requireUsableRadius() const {
  if (!(turn_.radius > 0.0f) || !std::isfinite(turn_.radius)) {
    throw unusableRadiusStop(turn_);
  }
}

void TurnWalk::list(int point) {
  if (listPoint_) listPoint_(table_, point);
}

TurnArcExtent TurnWalk::walk() {
  if (pointCount_ > MAX_POINTS) throw tableFullStop();
  const float start = turn_.startDistance;
  for (int p = 1;; ++p) {
    if (turnUnfinished() && trk(p) <= start) {
      // Before the turn: the point stays where it is.
    } else if (turnUnfinished() && p >= 2 && trk(p) > start &&
               trk(p - 1) < start) {
      p = startTurnBetweenPoints(p);
    } else if (turnUnfinished() && p >= 2 && trk(p) > start &&
               trk(p - 1) >= start) {
      continueArcFrom(p);
    } else if (!turnUnfinished() && p >= 2 && onFinalHeading() &&
               trk(p) > start) {
      continueStraightFromPreviousPoint(table_, p, record_);  // on the final heading
    }
    // Otherwise (no heading change, or the accumulated change went past it
    // without meeting it) the point stays as it is.
    list(p);
    if (p >= pointCount_) return extent_;
  }
}

// Inserts the turn-start point before point p, lists it, and takes the first
// arc step towards the old point p; returns that point's new index.
int TurnWalk::startTurnBetweenPoints(int p) {
  requireUsableRadius();
  insertTurnStartPoint(p);
  list(p);
  latDeg_ = at(WithDecrement, LAT, p);
  lonDeg_ = at(WithDecrement, LONG, p);
  arcDistanceFeet_ = trk(p);
  const int next = p + 1;
  headingDeg_ = at(WithDecrement, Thdg, next);
  arcStepTowards(next);
  return next;
}

// The arc goes on from point p-1, which lies at or beyond the turn start.
void TurnWalk::continueArcFrom(int p) {
  requireUsableRadius();
  latDeg_ = at(WithDecrement, LAT, p - 1);
  lonDeg_ = at(WithDecrement, LONG, p - 1);
  arcDistanceFeet_ = trk(p - 1);
  // The turn starts exactly at point p-1: the arc takes the heading of the
  // point that follows it.
  if (!arcStepTaken_) headingDeg_ = at(WithDecrement, Thdg, p);
  arcStepTowards(p);
}

// The heading change of the next full step, cut so that it ends on the
// heading change of the turn.
float TurnWalk::headingStepDeg() const {
  const float change = turn_.headingChange;
  const float stepped = accumulatedDeg_ + signedStepDeg_;
  if ((change >= 0.0f && stepped > change) ||
      (change < 0.0f && stepped < change)) {
    return change - accumulatedDeg_;
  }
  return signedStepDeg_;
}

// The heading change of an arc of lengthFeet; negated for a left turn, so
// that a negative length (a track running backwards) turns the heading back.
float TurnWalk::shortenedStepDeg(float lengthFeet) const {
  const float deltaDeg = lengthFeet / turn_.radius * 180.0f / PI_FLOAT;
  return turn_.headingChange < 0.0f ? -deltaDeg : deltaDeg;
}

// One arc step from the arc state towards point p: at most one heading step,
// shortened to end on point p when it would pass it.  The end of the step
// becomes point p, or an arc point inserted before it.
void TurnWalk::arcStepTowards(int p) {
  const float radius = turn_.radius;
  if (!arcStepTaken_) {
    extent_.hasArc = true;
    extent_.firstTrkFeet = arcDistanceFeet_;
  }
  float deltaDeg = headingStepDeg();
  // The angle is rounded to float before it scales the radius.
  float arcFeet = radius * static_cast<float>(radiansFromDegrees(deltaDeg));
  if (turn_.headingChange < 0.0f) arcFeet = -arcFeet;

  if (arcDistanceFeet_ + arcFeet > trk(p)) {
    deltaDeg = shortenedStepDeg(trk(p) - arcDistanceFeet_);
    arcDistanceFeet_ = trk(p);
  } else {
    arcDistanceFeet_ = arcDistanceFeet_ + arcFeet;
  }

  const ChordOffsets chord = chordOffsets(deltaDeg, radius);
  const ArcPosition end = arcAdvance(latDeg_, lonDeg_, headingDeg_,
                                     chord.along, chord.cross, deltaDeg);
  recordPositionStep(record_, latDeg_, lonDeg_, headingDeg_, chord.along, chord.cross,
                     {end.lat, end.lon});
  accumulatedDeg_ = accumulatedDeg_ + deltaDeg;
  latDeg_ = end.lat;
  lonDeg_ = end.lon;
  headingDeg_ = end.heading;
  arcStepTaken_ = true;

  if (arcDistanceFeet_ == trk(p)) {
    at(WithDecrement, LAT, p) = end.lat;
    at(WithDecrement, LONG, p) = end.lon;
    at(WithDecrement, Thdg, p) = end.heading;
  } else if (trk(p) > arcDistanceFeet_) {
    insertArcPoint(p, end);
  }
  // A distance that is not a number matches neither: nothing is placed.
  extent_.lastTrkFeet = trk(p);
}

// Moves points p to pointCount of variants 1 to 3 one place on; point p
// keeps its values until it is filled.  Refused when the table is full.
void TurnWalk::openSlot(int p) {
  if (pointCount_ >= MAX_POINTS) throw tableFullStop();
  for (int i = pointCount_; i >= p; --i) {
    for (int q = 1; q <= QUANTITY_COUNT; ++q) {
      for (int v = LeftSplay; v <= RightSplay; ++v) {
        at(v, q, i + 1) = at(v, q, i);
      }
    }
  }
  ++pointCount_;
}

// Quantity of the new point p between its neighbours p-1 and p+1.
void TurnWalk::interpolate(int p, float fraction, int variant, int quantity) {
  const float before = at(variant, quantity, p - 1);
  const float after = at(variant, quantity, p + 1);
  at(variant, quantity, p) = (after - before) * fraction + before;
}

void TurnWalk::insertTurnStartPoint(int p) {
  openSlot(p);
  const float fraction =
      (turn_.startDistance - trk(p - 1)) / (trk(p + 1) - trk(p - 1));
  for (int v = LeftSplay; v <= RightSplay; ++v) {
    for (int q = 1; q <= QUANTITY_COUNT; ++q) interpolate(p, fraction, v, q);
  }
  // On the straight track, from the point before at the interpolated TRK.
  continueStraightFromPreviousPoint(table_, p, record_);
}

void TurnWalk::insertArcPoint(int p, const ArcPosition& end) {
  openSlot(p);
  const float fraction =
      (arcDistanceFeet_ - trk(p - 1)) / (trk(p + 1) - trk(p - 1));
  for (int v : {LeftSplay, RightSplay}) {
    for (int q = 1; q <= QUANTITY_COUNT; ++q) interpolate(p, fraction, v, q);
  }
  // The stored TRK is the interpolated one, which may differ from the arc
  // distance in the last place; the next step starts from the stored value.
  for (int q : {TRK, Palt, Elev, Time}) interpolate(p, fraction, WithDecrement, q);
  at(WithDecrement, LAT, p) = end.lat;
  at(WithDecrement, LONG, p) = end.lon;
  at(WithDecrement, Thdg, p) = end.heading;
}

}  // namespace

TurnArcExtent constructTurn(TrackTable& table, int& pointCount, const TurnSpec& turn,
                            float headingStep, const PointListener& listPoint,
                            PositionRecord* record) {
  return TurnWalk(table, pointCount, turn, headingStep, listPoint, record).walk();
}

}  // namespace orvek
