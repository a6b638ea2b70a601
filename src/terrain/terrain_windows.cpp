// The values of the model read in windows.
#include <algorithm>
#include <string>

#include "model/run_stop.h"
#include "terrain/gdal_messages.h"
#include "terrain/terrain_model_gdal.h"
#include "text/visible_text.h"

namespace orvek {

void TerrainModel::readWindow(std::int64_t row, std::int64_t rowCount, std::int64_t column,
                              std::int64_t columnCount, float* values) {
  GdalMessages messages;
  const CPLErr result = GDALRasterIO(
      gdal_->band, GF_Read, static_cast<int>(column), static_cast<int>(row),
      static_cast<int>(columnCount), static_cast<int>(rowCount), values,
      static_cast<int>(columnCount), static_cast<int>(rowCount), GDT_Float32, 0, 0);
  if (result != CE_None || messages.anyFailure()) {
    std::string where = visibleText(filePaths_[0]);
    if (filePaths_.size() > 1) {
      where += " and " + std::to_string(filePaths_.size() - 1) + " more files of the mosaic";
    }
    throw FileError("cannot read the terrain model", where,
                    "rows " + std::to_string(row + 1) + "-" + std::to_string(row + rowCount) +
                        ", columns " + std::to_string(column + 1) + "-" +
                        std::to_string(column + columnCount) + ": " +
                        messages.text("GDAL gives no reason"));
  }
  for (const std::string& warning : messages.warningList()) {
    if (warnings_.size() < 20 &&
        std::find(warnings_.begin(), warnings_.end(), warning) == warnings_.end()) {
      warnings_.push_back(warning);
    }
  }
}

}  // namespace orvek
