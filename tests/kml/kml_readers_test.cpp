// The KML document as real readers see it: xmllint must find it well-formed,
// and GDAL's ogrinfo (both its KML drivers) must read every placemark with
// its geometry.  Both tools are installed by the test script; a missing tool
// is a failure, not a skip.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>

#include "kml/kml_document.h"
#include "kml_test_support.h"
#include "test_support.h"

namespace orvek {
namespace {

using testing::CommandResult;
using testing::runCommand;
using testing::ScratchFolder;
using testing::setPoint;
using testing::shellQuoted;
using testing::writeKmlFile;

bool toolExists(const std::string& tool) {
  return runCommand("command -v " + tool).status == 0;
}

void expectWellFormed(const std::filesystem::path& kml) {
  ASSERT_TRUE(toolExists("xmllint"))
      << "xmllint is missing: install the package libxml2-utils (scripts/run-tests.sh does)";
  const CommandResult result = runCommand("xmllint --noout " + shellQuoted(kml.string()));
  EXPECT_EQ(result.status, 0) << result.output;
  EXPECT_EQ(result.output, "") << "xmllint warned about " << kml;
}

struct Geometries {
  int features = 0;
  std::map<std::string, int> byType;  // LINESTRING, POLYGON, ...
};

// The features ogrinfo reads from the document; `skipLibkml` forces GDAL's
// own Expat-based KML driver instead of the libkml one.
Geometries readWithOgrinfo(const std::filesystem::path& kml, bool skipLibkml) {
  Geometries geometries;
  const std::string options = skipLibkml ? "--config GDAL_SKIP LIBKML " : "";
  const CommandResult result =
      runCommand("ogrinfo " + options + "-ro -al " + shellQuoted(kml.string()));
  EXPECT_EQ(result.status, 0) << result.output;
  std::size_t start = 0;
  while (start < result.output.size()) {
    std::size_t end = result.output.find('\n', start);
    if (end == std::string::npos) end = result.output.size();
    const std::string line = result.output.substr(start, end - start);
    start = end + 1;
    if (line.rfind("OGRFeature(", 0) == 0) ++geometries.features;
    if (line.rfind("  ", 0) == 0 && line.size() > 2 && std::isupper(line[2])) {
      const std::string type = line.substr(2, line.find(' ', 2) - 2);
      if (type == "LINESTRING" || type == "POLYGON" || type == "POINT" ||
          type.rfind("MULTI", 0) == 0 || type == "GEOMETRYCOLLECTION") {
        ++geometries.byType[type];
      }
    }
  }
  return geometries;
}

void expectGeometries(const std::filesystem::path& kml, int lines, int polygons) {
  ASSERT_TRUE(toolExists("ogrinfo"))
      << "ogrinfo is missing: install the package gdal-bin (scripts/run-tests.sh does)";
  for (const bool skipLibkml : {false, true}) {
    const Geometries read = readWithOgrinfo(kml, skipLibkml);
    EXPECT_EQ(read.features, lines + polygons) << kml << (skipLibkml ? " (KML driver)" : "");
    const std::map<std::string, int> expected = {{"LINESTRING", lines}, {"POLYGON", polygons}};
    EXPECT_EQ(read.byType, expected) << kml << (skipLibkml ? " (KML driver)" : "");
  }
}

// Five points along a descent with two level parts, splay limits 0.1
// degrees to each side: level ends at points 2, 3 and 4.
TrackTable fivePointTable() {
  TrackTable table;
  table.reset();
  const float elevFeet[] = {29000, 29000, 17000, 17000, 10000};
  for (int p = 1; p <= 5; ++p) {
    const float latitude = -0.1f * static_cast<float>(p - 1);
    const float longitude = -78.5f;
    setPoint(table, WithDecrement, p, latitude, longitude, elevFeet[p - 1]);
    setPoint(table, WithoutDecrement, p, latitude, longitude, elevFeet[p - 1]);
    const float side = p == 1 ? 0.0f : 0.1f;
    setPoint(table, LeftSplay, p, latitude, longitude + side, elevFeet[p - 1] - 2000.0f);
    setPoint(table, RightSplay, p, latitude, longitude - side, elevFeet[p - 1] - 2000.0f);
    table(WithDecrement, TRK, p) = 10000.0f * static_cast<float>(p - 1);
    table(WithDecrement, Thdg, p) = 180.0f;
  }
  return table;
}

TEST(KmlReaders, ReadAHandMadeDocument) {
  ScratchFolder folder;
  writeKmlFile(fivePointTable(), 5, 1.0f, "Readers_test");
  const std::filesystem::path kml = folder.path() / "OrvekOUT_Readers_test.kml";
  expectWellFormed(kml);
  // 2 paths + 2 splay limits + 3 level ends; polygons step_1 to step_4.
  expectGeometries(kml, 7, 4);
}

TEST(KmlReaders, ReadADocumentWhoseRunNameHoldsMarkupCharacters) {
  ScratchFolder folder;
  writeKmlFile(fivePointTable(), 5, 1.0f, "R&D<1>\"q'");
  const std::filesystem::path kml = folder.path() / "OrvekOUT_R&D<1>\"q'.kml";
  ASSERT_TRUE(std::filesystem::exists(kml));
  expectWellFormed(kml);
  expectGeometries(kml, 7, 4);
}

TEST(KmlReaders, ReadTheSampleRunDocument) {
  const std::filesystem::path kml =
      testing::testData("golden/sample/OrvekOUT_Oxygen_12min_West.kml");
  expectWellFormed(kml);
  // 2 paths + 2 splay limits + 4 level ends; 64 points give 63 polygons.
  expectGeometries(kml, 8, 63);
}

}  // namespace
}  // namespace orvek
