// Obstacle files made by the tests: vector files written through GDAL's
// vector API (shapefiles, GeoPackages) or as text (GeoJSON, CSV).
#pragma once

#include <gdal.h>
#include <ogr_api.h>
#include <ogr_srs_api.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace orvek::testing {

struct VectorField {
  std::string name;
  OGRFieldType type = OFTString;
};

// One feature: its geometry as WKT in the layer's CRS (x first), and the
// values of the fields in their order ("" leaves a field unset).
struct VectorFeature {
  std::string wkt;
  std::vector<std::string> values;
};

// One layer: its name, its CRS as GDAL takes it from the user (empty for
// none), its fields and features.
struct VectorLayer {
  std::string name;
  std::string crs;
  std::vector<VectorField> fields;
  std::vector<VectorFeature> features;
};

inline void writeVectorLayer(GDALDatasetH dataset, const VectorLayer& content) {
  OGRSpatialReferenceH srs = nullptr;
  if (!content.crs.empty()) {
    srs = OSRNewSpatialReference(nullptr);
    OSRSetFromUserInput(srs, content.crs.c_str());
    OSRSetAxisMappingStrategy(srs, OAMS_TRADITIONAL_GIS_ORDER);
  }
  OGRLayerH layer =
      GDALDatasetCreateLayer(dataset, content.name.c_str(), srs, wkbUnknown, nullptr);
  if (srs) OSRDestroySpatialReference(srs);
  if (!layer) throw std::runtime_error("cannot create the test layer " + content.name);
  for (const VectorField& field : content.fields) {
    OGRFieldDefnH definition = OGR_Fld_Create(field.name.c_str(), field.type);
    OGR_L_CreateField(layer, definition, TRUE);
    OGR_Fld_Destroy(definition);
  }
  for (const VectorFeature& row : content.features) {
    OGRFeatureH feature = OGR_F_Create(OGR_L_GetLayerDefn(layer));
    for (std::size_t i = 0; i < row.values.size(); ++i) {
      if (!row.values[i].empty()) {
        OGR_F_SetFieldString(feature, static_cast<int>(i), row.values[i].c_str());
      }
    }
    OGRGeometryH geometry = nullptr;
    char* wkt = const_cast<char*>(row.wkt.c_str());
    OGR_G_CreateFromWkt(&wkt, nullptr, &geometry);
    OGR_F_SetGeometryDirectly(feature, geometry);
    const OGRErr written = OGR_L_CreateFeature(layer, feature);
    OGR_F_Destroy(feature);
    if (written != OGRERR_NONE) throw std::runtime_error("cannot write a test feature");
  }
}

// Writes the layers into a new file with the GDAL driver `driverName`
// ("ESRI Shapefile" takes one layer, "GPKG" any number).
inline void writeVectorFile(const std::string& driverName, const std::string& fileName,
                            const std::vector<VectorLayer>& layers) {
  GDALAllRegister();
  GDALDriverH driver = GDALGetDriverByName(driverName.c_str());
  GDALDatasetH dataset = GDALCreate(driver, fileName.c_str(), 0, 0, 0, GDT_Unknown, nullptr);
  if (!dataset) throw std::runtime_error("cannot create the test file " + fileName);
  for (const VectorLayer& layer : layers) writeVectorLayer(dataset, layer);
  GDALClose(dataset);
}

// A place in a CRS from WGS 84 longitude and latitude, through GDAL.
inline void projectedPoint(const std::string& crs, double lonDeg, double latDeg, double& x,
                           double& y) {
  OGRSpatialReferenceH target = OSRNewSpatialReference(nullptr);
  OGRSpatialReferenceH wgs84 = OSRNewSpatialReference(nullptr);
  OSRSetFromUserInput(target, crs.c_str());
  OSRSetFromUserInput(wgs84, "EPSG:4326");
  OSRSetAxisMappingStrategy(target, OAMS_TRADITIONAL_GIS_ORDER);
  OSRSetAxisMappingStrategy(wgs84, OAMS_TRADITIONAL_GIS_ORDER);
  OGRCoordinateTransformationH transformation = OCTNewCoordinateTransformation(wgs84, target);
  x = lonDeg;
  y = latDeg;
  OCTTransform(transformation, 1, &x, &y, nullptr);
  OCTDestroyCoordinateTransformation(transformation);
  OSRDestroySpatialReference(target);
  OSRDestroySpatialReference(wgs84);
}

}  // namespace orvek::testing
