// The route on the WGS-84 ellipsoid: rhumb lines against lines worked by
// hand, the route with turns and wind against the spherical one it
// mirrors, the 180th meridian, the far north, and routes that cannot be
// laid on the ellipsoid.
#include "geodesy/wgs84_route.h"

#include <GeographicLib/Geodesic.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "hand_rhumb.h"
#include "model/run_stop.h"
#include "recorded_route.h"

namespace orvek {
namespace {

using test::RecordedRoute;
using test::SAMPLE_ROWS;

constexpr double METRES_PER_FOOT = 0.3048;
constexpr double METRES_PER_NM = 1852.0;

Wgs84Route wgs84RouteOf(const RecordedRoute& route) {
  return buildWgs84Route(route.record, route.table, route.pointCount, route.path);
}

RecordedRoute recordedRoute(const PathInput& path, const TurnInput& turns,
                            const std::vector<test::TrackRow>& rows = SAMPLE_ROWS) {
  RecordedRoute route;
  route.path = path;
  route.turns = turns;
  test::computeRecordedRoute(route, rows);
  return route;
}

// A straight route along `bearing` from the start, without wind or splay.
RecordedRoute straightRoute(float startLat, float startLon, float bearing) {
  PathInput path = test::samplePathInput();
  path.startLatitude = startLat;
  path.startLongitude = startLon;
  path.trueBearing = bearing;
  path.splayFlag = 0.0f;
  return recordedRoute(path, TurnInput{});
}

const Wgs84Path* pathOf(const Wgs84Route& route, Wgs84PathKind kind) {
  for (const Wgs84Path& path : route.paths) {
    if (path.kind == kind) return &path;
  }
  return nullptr;
}

double geodesicMetres(double lat1, double lon1, double lat2, double lon2) {
  double metres = 0.0;
  GeographicLib::Geodesic::WGS84().Inverse(lat1, lon1, lat2, lon2, metres);
  return metres;
}

// The great-circle distance in feet on the specified earth, a sphere on
// which a minute of arc is a nautical mile of 6076.1157 ft.
double sphereFeet(double lat1, double lon1, double lat2, double lon2) {
  const double radiusFeet = 6076.1157 * 60.0 * 180.0 / std::numbers::pi;
  const double phi1 = hand::radians(lat1);
  const double phi2 = hand::radians(lat2);
  const double sinHalfDphi = std::sin((phi2 - phi1) / 2.0);
  const double sinHalfDlambda = std::sin(hand::radians(lon2 - lon1) / 2.0);
  const double h =
      sinHalfDphi * sinHalfDphi + std::cos(phi1) * std::cos(phi2) * sinHalfDlambda * sinHalfDlambda;
  return 2.0 * radiusFeet * std::asin(std::sqrt(h));
}

TEST(Wgs84Route, RhumbLinesMatchTheOnesWorkedByHand) {
  struct Case {
    hand::Position from;
    double azimuthDeg;
    double metres;
    hand::Position expected;  // to 8 decimals
  };
  const Case cases[] = {
      {{0.0, 30.0}, 0.0, 185200.0, {1.67488748, 30.0}},
      {{45.0, 10.0}, 90.0, 1000.0, {45.0, 10.01268282}},
  };
  for (const Case& c : cases) {
    const hand::Position byHand = hand::rhumbDestination(c.from, c.azimuthDeg, c.metres);
    EXPECT_NEAR(byHand.latDeg, c.expected.latDeg, 5e-9);
    EXPECT_NEAR(byHand.lonDeg, c.expected.lonDeg, 5e-9);
    const Wgs84Position reached =
        rhumbDestination({c.from.latDeg, c.from.lonDeg}, c.azimuthDeg, c.metres);
    EXPECT_NEAR(reached.latDeg, c.expected.latDeg, 5e-9);
    EXPECT_NEAR(reached.lonDeg, c.expected.lonDeg, 5e-9);
  }
}

// A straight route is one rhumb line: each point lies on it at its track
// distance from the start, as worked by hand.
TEST(Wgs84Route, StraightRoutesOfTheSampleDistancesFollowTheRhumbLine) {
  struct Case {
    float latDeg, lonDeg, bearingDeg;
  };
  const Case cases[] = {
      {-0.030080f, -78.512139f, 172.69f}, {0.0f, 0.0f, 0.0f},     {30.0f, 100.0f, 45.0f},
      {-45.0f, -60.0f, 225.0f},           {60.0f, 10.0f, 90.0f},  {60.0f, 10.0f, 300.0f},
      {-70.0f, 140.0f, 135.0f},           {80.0f, -30.0f, 10.0f}, {20.0f, 179.0f, 260.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.latDeg) + " " + std::to_string(c.lonDeg) + " " +
                 std::to_string(c.bearingDeg));
    const RecordedRoute route = straightRoute(c.latDeg, c.lonDeg, c.bearingDeg);
    const Wgs84Route wgs84 = wgs84RouteOf(route);
    const Wgs84Path& main = wgs84.paths.at(0);
    ASSERT_EQ(main.points.size(), SAMPLE_ROWS.size());
    for (const Wgs84PathPoint& point : main.points) {
      const hand::Position expected = hand::rhumbDestination(
          {double{c.latDeg}, double{c.lonDeg}}, double{c.bearingDeg},
          double{SAMPLE_ROWS[point.point - 1].trkFeet} * METRES_PER_FOOT);
      EXPECT_LT(hand::nearbyDistanceMetres(expected, {point.wgs84.latDeg, point.wgs84.lonDeg}),
                1.0)
          << "point " << point.point;
    }
  }
}

// 100 nm due north from the equator and due east at 45 N end 0.49 nm and
// 0.35 nm from where the sphere puts them.
TEST(Wgs84Route, OneHundredNauticalMilesDeviateAsMeasuredIndependently) {
  struct Case {
    float latDeg, bearingDeg;
    double deviationNm;
  };
  const Case cases[] = {{0.0f, 0.0f, 0.49}, {45.0f, 90.0f, 0.35}};
  for (const Case& c : cases) {
    PathInput path = test::samplePathInput();
    path.startLatitude = c.latDeg;
    path.startLongitude = 0.0f;
    path.trueBearing = c.bearingDeg;
    path.splayFlag = 0.0f;
    const RecordedRoute route =
        recordedRoute(path, TurnInput{}, {{0.0f, 10000.0f, 0.0f}, {607611.57f, 10000.0f, 20.0f}});
    const Wgs84PathPoint end = wgs84RouteOf(route).paths.at(0).points.at(1);
    EXPECT_NEAR(end.deviationFeet * METRES_PER_FOOT / METRES_PER_NM, c.deviationNm, 0.005);
  }
}

// The sample route with its turns, a wind, and a planned step of no length.
RecordedRoute windyTurningRoute(float windKnots) {
  PathInput path = test::samplePathInput();
  path.windSpeed = windKnots;
  path.windFromDirection = 300.0f;
  std::vector<test::TrackRow> rows = SAMPLE_ROWS;
  rows.insert(rows.begin() + 4, {321798.0f, 17000.0f, 10.0f});
  return recordedRoute(path, test::sampleTurnInput(), rows);
}

TEST(Wgs84Route, EachStepIsAsLongAsTheSphericalStepItMirrors) {
  const RecordedRoute route = windyTurningRoute(35.0f);
  const Wgs84Route wgs84 = wgs84RouteOf(route);
  const Wgs84Path& main = wgs84.paths.at(0);
  ASSERT_EQ(static_cast<int>(main.points.size()), route.pointCount);
  ASSERT_GT(route.pointCount, 60);
  for (std::size_t i = 1; i < main.points.size(); ++i) {
    const Wgs84PathPoint& a = main.points[i - 1];
    const Wgs84PathPoint& b = main.points[i];
    const double wgs84Feet =
        geodesicMetres(a.wgs84.latDeg, a.wgs84.lonDeg, b.wgs84.latDeg, b.wgs84.lonDeg) /
        METRES_PER_FOOT;
    const double specifiedFeet = sphereFeet(a.latDeg, a.lonDeg, b.latDeg, b.lonDeg);
    EXPECT_NEAR(wgs84Feet, specifiedFeet, 0.001 * specifiedFeet + 0.1) << "point " << b.point;
  }
}

TEST(Wgs84Route, SplayPointsLieTheSplayDistanceFromTheirMainPoint) {
  const RecordedRoute route = windyTurningRoute(35.0f);
  const Wgs84Route wgs84 = wgs84RouteOf(route);
  const Wgs84Path& main = *pathOf(wgs84, Wgs84PathKind::Main);
  const double splayMetres = 24305.0 * METRES_PER_FOOT;
  for (const Wgs84PathKind side : {Wgs84PathKind::Left, Wgs84PathKind::Right}) {
    const Wgs84Path* limit = pathOf(wgs84, side);
    ASSERT_NE(limit, nullptr);
    ASSERT_EQ(limit->points.size(), main.points.size());
    // Point 1 is the initial point itself.
    EXPECT_EQ(limit->points[0].wgs84.latDeg, double{route.path.startLatitude});
    EXPECT_EQ(limit->points[0].wgs84.lonDeg, double{route.path.startLongitude});
    for (std::size_t i = 1; i < main.points.size(); ++i) {
      const Wgs84Position m = main.points[i].wgs84;
      const Wgs84Position s = limit->points[i].wgs84;
      EXPECT_NEAR(geodesicMetres(m.latDeg, m.lonDeg, s.latDeg, s.lonDeg), splayMetres, 1.0)
          << wgs84PathName(side) << " point " << i + 1;
      // A step of no track length repeats the point before.
      if (main.points[i].trkFeet == main.points[i - 1].trkFeet) {
        EXPECT_EQ(s.latDeg, limit->points[i - 1].wgs84.latDeg);
        EXPECT_EQ(s.lonDeg, limit->points[i - 1].wgs84.lonDeg);
      }
    }
  }
  // The sample flies south at first, so its left limit lies east of the
  // main path there.
  EXPECT_GT(pathOf(wgs84, Wgs84PathKind::Left)->points[1].wgs84.lonDeg, main.points[1].wgs84.lonDeg);
}

TEST(Wgs84Route, DeviationsAreTheGeodesicDistancesBetweenEachPointAndItsImage) {
  const Wgs84Route wgs84 = wgs84RouteOf(windyTurningRoute(35.0f));
  ASSERT_EQ(wgs84.paths.size(), 3u);
  for (const Wgs84Path& path : wgs84.paths) {
    EXPECT_EQ(path.points[0].deviationFeet, 0.0);
    for (const Wgs84PathPoint& point : path.points) {
      const double expectedFeet = geodesicMetres(point.latDeg, point.lonDeg, point.wgs84.latDeg,
                                                 point.wgs84.lonDeg) /
                                  METRES_PER_FOOT;
      EXPECT_NEAR(point.deviationFeet, expectedFeet, 1e-6) << point.point;
    }
  }
}

// The wind carries each point windSpeed x minutes / 60 nm from where the
// calm route has it, towards the bearing opposite the one it comes from.
TEST(Wgs84Route, TheWindCarriesEachImageByItsWholeDrift) {
  const Wgs84Path calm = wgs84RouteOf(windyTurningRoute(0.0f)).paths.at(0);
  const RecordedRoute windy = windyTurningRoute(35.0f);
  const Wgs84Path drifted = wgs84RouteOf(windy).paths.at(0);
  ASSERT_EQ(calm.points.size(), drifted.points.size());
  EXPECT_EQ(drifted.points[0].wgs84.latDeg, calm.points[0].wgs84.latDeg);
  EXPECT_EQ(drifted.points[0].wgs84.lonDeg, calm.points[0].wgs84.lonDeg);
  for (std::size_t i = 1; i < calm.points.size(); ++i) {
    const int p = static_cast<int>(i) + 1;
    const double minutes = double{windy.table(WithDecrement, Time, p)};
    const double driftMetres = 35.0 * minutes / 60.0 * METRES_PER_NM;
    const Wgs84Position from = calm.points[i].wgs84;
    const Wgs84Position to = drifted.points[i].wgs84;
    double metres = 0.0;
    double azimuthDeg = 0.0;
    double backAzimuthDeg = 0.0;
    GeographicLib::Geodesic::WGS84().Inverse(from.latDeg, from.lonDeg, to.latDeg, to.lonDeg,
                                             metres, azimuthDeg, backAzimuthDeg);
    EXPECT_NEAR(metres, driftMetres, 0.001 * driftMetres) << "point " << p;
    EXPECT_NEAR(azimuthDeg, 120.0, 0.1) << "point " << p;
  }
}

// Across the 180th meridian the longitudes run on past 180 as the specified
// ones do; near 85 N the meridians converge fast.  Neither gives a jump or
// a value that is not a number, on the main path or the splay limits.
TEST(Wgs84Route, AcrossTheDateLineAndNearTheNorthPoleNoJumpOrNaN) {
  struct Case {
    float latDeg, lonDeg, bearingDeg, windKnots;
  };
  const Case cases[] = {
      {3.6f, 179.36f, 90.0f, 87.7f},  {-20.0f, -179.5f, 265.0f, 30.0f},
      {84.9f, 20.0f, 45.0f, 40.0f},   {84.9f, 179.0f, 90.0f, 40.0f},
      {85.0f, -100.0f, 300.0f, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.latDeg) + " " + std::to_string(c.lonDeg) + " " +
                 std::to_string(c.bearingDeg));
    PathInput path = test::samplePathInput();
    path.startLatitude = c.latDeg;
    path.startLongitude = c.lonDeg;
    path.trueBearing = c.bearingDeg;
    path.windSpeed = c.windKnots;
    path.windFromDirection = 242.0f;
    const RecordedRoute route = recordedRoute(path, test::sampleTurnInput());
    const Wgs84Route wgs84 = wgs84RouteOf(route);
    ASSERT_EQ(wgs84.paths.size(), 3u);
    for (const Wgs84Path& wgs84Path : wgs84.paths) {
      for (std::size_t i = 0; i < wgs84Path.points.size(); ++i) {
        const Wgs84PathPoint& point = wgs84Path.points[i];
        ASSERT_TRUE(std::isfinite(point.wgs84.latDeg) && std::isfinite(point.wgs84.lonDeg) &&
                    std::isfinite(point.deviationFeet))
            << wgs84PathName(wgs84Path.kind) << " " << point.point;
        EXPECT_NEAR(point.wgs84.latDeg, point.latDeg, 0.05);
        EXPECT_NEAR(point.wgs84.lonDeg, point.lonDeg, 0.5);
        if (i == 0) continue;
        const Wgs84PathPoint& before = wgs84Path.points[i - 1];
        EXPECT_NEAR(point.wgs84.lonDeg - before.wgs84.lonDeg, point.lonDeg - before.lonDeg, 0.5)
            << wgs84PathName(wgs84Path.kind) << " " << point.point;
      }
    }
  }
}

// The sphere takes a route north from 89 N over the pole to latitudes
// beyond 90; the ellipsoid has no such place, and says so.
TEST(Wgs84Route, ARouteOverThePoleStopsWithTheFirstPointWithoutImage) {
  PathInput path = test::samplePathInput();
  path.startLatitude = 89.0f;
  path.startLongitude = 0.0f;
  path.trueBearing = 0.0f;
  const RecordedRoute route = recordedRoute(path, TurnInput{});
  ASSERT_GT(route.table(WithDecrement, LAT, 5), 90.0f);
  ASSERT_LT(route.table(WithDecrement, LAT, 4), 90.0f);
  try {
    wgs84RouteOf(route);
    FAIL() << "no stop";
  } catch (const RunStop& stop) {
    ASSERT_FALSE(stop.messages.empty());
    EXPECT_NE(stop.messages[0].find("point 5 of the main path"), std::string::npos)
        << stop.messages[0];
  }
}

TEST(Wgs84Route, ARecordThatDoesNotBelongToTheTableStops) {
  const RecordedRoute sample = recordedRoute(test::samplePathInput(), test::sampleTurnInput());
  const RecordedRoute other = straightRoute(10.0f, 10.0f, 10.0f);
  EXPECT_THROW(buildWgs84Route(other.record, sample.table, sample.pointCount, sample.path),
               RunStop);
  EXPECT_THROW(buildWgs84Route(PositionRecord{}, sample.table, sample.pointCount, sample.path),
               RunStop);
  // Without the calls, only the start has an image.
  PositionRecord withoutCalls = sample.record;
  withoutCalls.steps.clear();
  try {
    buildWgs84Route(withoutCalls, sample.table, sample.pointCount, sample.path);
    FAIL() << "no stop";
  } catch (const RunStop& stop) {
    EXPECT_NE(stop.messages.at(0).find("point 2 of the main path"), std::string::npos);
  }
  // A route without points has nothing to lay.
  EXPECT_TRUE(buildWgs84Route(PositionRecord{}, sample.table, 0, sample.path).paths.empty());
}

}  // namespace
}  // namespace orvek
