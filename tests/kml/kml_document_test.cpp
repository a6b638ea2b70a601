// The KML document: header, style block, placemarks and the file itself.
#include "kml/kml_document.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "kml_test_support.h"
#include "model/run_stop.h"
#include "test_support.h"
#include "text/file_path.h"

namespace orvek {
namespace {

using testing::coordinateLineText;
using testing::crlfLines;
using testing::END_BANNER;
using testing::START_BANNER;
using testing::readFile;
using testing::ScratchFolder;
using testing::setPoint;
using testing::TextSink;
using testing::writeKmlFile;

using Lines = std::vector<std::string>;
using testing::expectedLinePlacemark;

const std::string SAMPLE_RUN_NAME = "Oxygen_12min_West" + std::string(23, ' ');
const std::string UNSET_TUPLE = "**********,*********,*********";

void append(Lines& to, const Lines& lines) { to.insert(to.end(), lines.begin(), lines.end()); }

// The document header for a camera of the given texts.
Lines expectedHeader(const std::string& longitude, const std::string& latitude,
                     const std::string& heading, const std::string& name80) {
  return {
      R"(<?xml version= "1.0" encoding="UTF-8"?>)",
      R"(<kml xmlns="http://earth.google.com/kml/2.0">)",
      "<Document>",
      "",
      "  <LookAt>",
      "    <longitude>" + longitude + "</longitude>",
      "    <latitude>" + latitude + "</latitude>",
      "    <range>240000.</range>",
      "    <tilt>45</tilt>",
      "    <heading>" + heading + "</heading>",
      "  </LookAt>",
      "",
      "  <name>" + name80 + "</name>",
      "  <visibility>1</visibility>",
      "",
  };
}

// The style block.
Lines expectedStyleBlock() {
  const Lines style = {
      "\t\t<LineStyle>",
      std::string(33, ' ') + "BBGGRR",
      "\t\t\t<color>00000000</color>",
      "\t\t</LineStyle>",
      "\t\t<PolyStyle>",
      "\t\t\t<color>73ffaaff</color>   ! 73=45% Opacity",
      "\t\t</PolyStyle>",
      "\t</Style>",
  };
  Lines lines = {
      "       " + std::string(46, '='),
      "\t<StyleMap id=\"style_polygon\">",
      "\t\t<Pair>",
      "\t\t        <key>normal</key>",
      "\t\t\t<styleUrl>#sn_polygon</styleUrl>",
      "\t\t</Pair>",
      "\t\t<Pair>",
      "\t\t\t<key>highlight</key>",
      "\t\t\t<styleUrl>#sh_polygon</styleUrl>",
      "\t\t</Pair>",
      "\t</StyleMap>",
      "       " + std::string(32, '-'),
      "\t<Style id=\"sn_polygon\">",
  };
  append(lines, style);
  lines.push_back("       " + std::string(32, '-'));
  lines.push_back("\t<Style id=\"sh_polygon\">");
  append(lines, style);
  lines.push_back("");
  return lines;
}



Lines writtenLines(const TrackTable& table, int pointCount, float splayFlag,
                   const std::string& runName) {
  ScratchFolder folder;
  ScratchPad scratch{RunFolder{}};
  TextSink kml;
  writeKmlContent(kml, scratch, table, pointCount, splayFlag, runName);
  scratch.closeAndRemove();
  return crlfLines(kml.text());
}

TrackTable sampleStartTable() {
  TrackTable table;
  table.reset();
  setPoint(table, WithDecrement, 1, -0.03008f, -78.512139f, 29000.0f);
  table(WithDecrement, Thdg, 1) = 172.69f;
  setPoint(table, WithoutDecrement, 1, -0.03008f, -78.512139f, 30000.0f);
  setPoint(table, LeftSplay, 1, -0.03008f, -78.512139f, 27000.0f);
  setPoint(table, RightSplay, 1, -0.03008f, -78.512139f, 27000.0f);
  return table;
}

TEST(KmlDocument, OfOnePointIsTheHeaderTheStylesAndFourLines) {
  const Lines lines = writtenLines(sampleStartTable(), 1, 1.0f, SAMPLE_RUN_NAME);

  Lines expected = expectedHeader(" -78.51214", "  -0.03008", "122.69",
                                  "OrvekOUT_Oxygen_12min_West.kml" + std::string(50, ' '));
  append(expected, expectedStyleBlock());
  append(expected, expectedLinePlacemark("Actual flight path", "ff0000ff",
                                         {"-78.51214,-0.03008,8839.200"}));
  expected.push_back("");
  append(expected, expectedLinePlacemark("path without decrement", "ff00ffff",
                                         {"-78.51214,-0.03008,9144.000"}));
  expected.push_back("");
  // Splay on: the polygon section is its opening banner only.
  append(expected, {"", START_BANNER, END_BANNER, ""});
  append(expected, expectedLinePlacemark("LEFT Splay limit", "7d4080ff", {}));
  expected.push_back("");
  append(expected, expectedLinePlacemark("RIGHT Splay limit", "7d4080ff", {}));
  expected.push_back("");
  append(expected, {"</Document>", "</kml>"});

  EXPECT_EQ(lines, expected);
}

TEST(KmlDocument, NameLineOfTheSampleRunIs95Characters) {
  const Lines lines = writtenLines(sampleStartTable(), 1, 1.0f, SAMPLE_RUN_NAME);
  ASSERT_GE(lines.size(), 13u);
  EXPECT_EQ(lines[12], "  <name>OrvekOUT_Oxygen_12min_West.kml" + std::string(50, ' ') + "</name>");
  EXPECT_EQ(lines[12].size(), 95u);
}

struct CameraCase {
  float latitude;
  float longitude;
  float heading;
  const char* h6;
  const char* h7;
  const char* h10;
};

TEST(KmlDocument, CameraLinesKeepTheBlanksOfTheirFields) {
  const CameraCase cases[] = {
      {-0.03008f, -78.512139f, 172.69f, "    <longitude> -78.51214</longitude>",
       "    <latitude>  -0.03008</latitude>", "    <heading>122.69</heading>"},
      {45.5f, 120.0f, 30.0f, "    <longitude> 120.00000</longitude>",
       "    <latitude>  45.50000</latitude>", "    <heading>-20.00</heading>"},
      {-90.0f, -180.0f, 360.0f, "    <longitude>-180.00000</longitude>",
       "    <latitude> -90.00000</latitude>", "    <heading>310.00</heading>"},
      {UNSET_VALUE, UNSET_VALUE, UNSET_VALUE, "    <longitude>**********</longitude>",
       "    <latitude>**********</latitude>", "    <heading>******</heading>"},
  };
  for (const CameraCase& c : cases) {
    TrackTable table;
    table(WithDecrement, LAT, 1) = c.latitude;
    table(WithDecrement, LONG, 1) = c.longitude;
    table(WithDecrement, Thdg, 1) = c.heading;
    const Lines lines = writtenLines(table, 1, 0.0f, SAMPLE_RUN_NAME);
    ASSERT_GE(lines.size(), 10u);
    EXPECT_EQ(lines[5], c.h6);
    EXPECT_EQ(lines[6], c.h7);
    EXPECT_EQ(lines[9], c.h10);
  }
}

struct NameCase {
  const char* runName;
  const char* fileName;
  const char* documentName;  // before the blanks that pad it
  std::size_t padding;
};

TEST(KmlDocument, NameIsPaddedAsTypedThenEscaped) {
  const NameCase cases[] = {
      {"Oxygen_12min_West", "OrvekOUT_Oxygen_12min_West.kml", "OrvekOUT_Oxygen_12min_West.kml",
       50},
      {"a&b<c", "OrvekOUT_a&b<c.kml", "OrvekOUT_a&amp;b&lt;c.kml", 62},
      {"x>\"y'", "OrvekOUT_x>\"y'.kml", "OrvekOUT_x&gt;&quot;y&apos;.kml", 62},
      {"  lead", "OrvekOUT_  lead.kml", "OrvekOUT_  lead.kml", 61},
      {"", "OrvekOUT_.kml", "OrvekOUT_.kml", 67},
  };
  for (const NameCase& c : cases) {
    std::string runName = c.runName;
    runName.resize(RUN_NAME_LENGTH, ' ');
    EXPECT_EQ(kmlFileName(runName), c.fileName);
    EXPECT_EQ(kmlDocumentName(runName), c.documentName + std::string(c.padding, ' '));
  }
}

TEST(KmlDocument, WithoutSplayHasNoPolygonsAndUnsetSplayLines) {
  TrackTable table = sampleStartTable();
  setPoint(table, LeftSplay, 1, UNSET_VALUE, UNSET_VALUE, UNSET_VALUE);
  setPoint(table, RightSplay, 1, UNSET_VALUE, UNSET_VALUE, UNSET_VALUE);
  setPoint(table, WithDecrement, 2, -0.1f, -78.5f, 29000.0f);
  setPoint(table, WithoutDecrement, 2, -0.1f, -78.5f, 29000.0f);
  const Lines lines = writtenLines(table, 2, 0.0f, SAMPLE_RUN_NAME);

  Lines expected = expectedLinePlacemark("path without decrement", "ff00ffff",
                                         {"-78.51214,-0.03008,9144.000",
                                          "-78.50000,-0.10000,8839.200"});
  append(expected, {"", END_BANNER, ""});
  append(expected, expectedLinePlacemark("LEFT Splay limit", "7d4080ff", {UNSET_TUPLE}));
  expected.push_back("");
  append(expected, expectedLinePlacemark("RIGHT Splay limit", "7d4080ff", {UNSET_TUPLE}));
  append(expected, {"", "</Document>", "</kml>"});

  ASSERT_GE(lines.size(), expected.size());
  const Lines tail(lines.end() - static_cast<std::ptrdiff_t>(expected.size()), lines.end());
  EXPECT_EQ(tail, expected);
}

TEST(KmlDocument, SplayFlagMustBeExactlyOneForThePolygons) {
  TrackTable table = sampleStartTable();
  for (int p = 2; p <= 3; ++p) {
    for (int v = 1; v <= 4; ++v) setPoint(table, v, p, -0.1f * p, -78.5f, 20000.0f);
  }
  for (const float flag : {0.0f, 0.99f, 1.01f, 2.0f}) {
    const Lines lines = writtenLines(table, 3, flag, SAMPLE_RUN_NAME);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), START_BANNER), 0) << flag;
    EXPECT_EQ(std::count(lines.begin(), lines.end(), END_BANNER), 1) << flag;
  }
  const Lines lines = writtenLines(table, 3, 1.0f, SAMPLE_RUN_NAME);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), START_BANNER), 1);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "\t\t<name>step_2</name>"), 1);
}

TEST(KmlDocumentFile, IsNamedForTheRunAndLeavesNoScratchFile) {
  ScratchFolder folder;
  writeKmlFile(sampleStartTable(), 1, 1.0f, SAMPLE_RUN_NAME);
  const std::string text = readFile("OrvekOUT_Oxygen_12min_West.kml");
  EXPECT_EQ(crlfLines(text), writtenLines(sampleStartTable(), 1, 1.0f, SAMPLE_RUN_NAME));
  EXPECT_FALSE(std::filesystem::exists(SCRATCH_PAD_FILE));
}

TEST(KmlDocumentFile, ReplacesTheFileOfAnEarlierRun) {
  ScratchFolder folder;
  testing::writeFile("OrvekOUT_Oxygen_12min_West.kml", std::string(100000, '~'));
  testing::writeFile(SCRATCH_PAD_FILE, "left over\r\n");
  writeKmlFile(sampleStartTable(), 1, 0.0f, SAMPLE_RUN_NAME);
  const std::string text = readFile("OrvekOUT_Oxygen_12min_West.kml");
  EXPECT_EQ(text.find('~'), std::string::npos);
  EXPECT_EQ(text.substr(text.size() - 21), "</Document>\r\n</kml>\r\n");
  // A file of the scratch file's old name is the user's: left as it is.
  EXPECT_EQ(readFile(SCRATCH_PAD_FILE), "left over\r\n");
}

TEST(KmlDocumentFile, KeepsTheRunNameAsTypedInTheFileName) {
  ScratchFolder folder;
  writeKmlFile(sampleStartTable(), 1, 1.0f, "a&b<c");
  ASSERT_TRUE(std::filesystem::exists("OrvekOUT_a&b<c.kml"));
  const Lines lines = crlfLines(readFile("OrvekOUT_a&b<c.kml"));
  ASSERT_GE(lines.size(), 13u);
  EXPECT_EQ(lines[12], "  <name>OrvekOUT_a&amp;b&lt;c.kml" + std::string(62, ' ') + "</name>");
}

TEST(KmlDocumentFile, ThatCannotBeCreatedStopsTheRunNamingTheFile) {
  ScratchFolder folder;
  std::filesystem::create_directory("OrvekOUT_taken.kml");
  const std::string names[] = {"no_such_folder/x", "taken"};
  for (const std::string& name : names) {
    try {
      writeKmlFile(sampleStartTable(), 1, 1.0f, name);
      ADD_FAILURE() << "no error for " << name;
    } catch (const FileError& error) {
      EXPECT_EQ(error.cause(), "cannot create the file");
      EXPECT_EQ(error.path(), workingFolderPath(kmlFileName(name)));
      EXPECT_FALSE(error.detail().empty());
    }
    EXPECT_FALSE(std::filesystem::exists(SCRATCH_PAD_FILE));
  }
}

}  // namespace
}  // namespace orvek
