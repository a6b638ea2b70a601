#include "report/track_listing.h"

#include "text/fixed_fields.h"

namespace orvek {

namespace {

const FieldList LISTING_HEADER(
    R"(1X, "Initial Total TRK points = ", I3, /,)"
    R"( T2, "          LAT         LONG      TRK     Palt     Elev   ", "  Thdg   Time", /,)"
    R"( T2, "   ----------  -----------  --------  -------  -------  ", "------  -----")");

const FieldList LISTING_LINE(
    "T1, I3, T5, F10.6, T17, F12.6, T30, F8.1, T40, F7.1, T49, F7.1, T58, F6.1, T66, F5.1");

}  // namespace

std::string listingHeaderText(int pointCount) {
  return formatLines(LISTING_HEADER, {pointCount});
}

std::string listingLineText(const TrackTable& table, int point) {
  const auto value = [&](TrackQuantity q) { return table(WithDecrement, q, point); };
  return formatLines(LISTING_LINE, {point, value(LAT), value(LONG), value(TRK), value(Palt),
                                    value(Elev), value(Thdg), value(Time)});
}

void writeListingHeader(ListingOutput& out, int pointCount) {
  const std::string text = listingHeaderText(pointCount);
  out.console.write(text);
  out.tracksFile.write(text);
}

void writeListingLine(ListingOutput& out, const TrackTable& table, int point) {
  const std::string text = listingLineText(table, point);
  out.console.write(text);
  out.tracksFile.write(text);
}

}  // namespace orvek
