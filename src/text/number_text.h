// Numbers in plain decimal notation, for the texts that are not fixed
// columns: messages, comma-separated values, tables of the terrain check and
// the profile picture.
#pragma once

#include <cmath>
#include <string>

#include "model/track_table.h"

namespace orvek {

// A value with `decimals` decimals, as "%.*f" writes it in the C locale but
// never "-0.0": a negative value that rounds to zero is written as zero.
// Empty when the value is not finite.
std::string decimalText(double value, int decimals);

// A value with `decimals` decimals, rounded down (towards minus infinity)
// from its exact binary value: the text is never more than the value, so a
// figure printed on the unsafe side (a least clearance, a margin) never
// shows more room than there is.  Never "-0.0"; empty when the value is not
// finite.
std::string decimalTextRoundedDown(double value, int decimals);

// The same rounded up (towards plus infinity): the text is never less than
// the value, for a figure whose unsafe side is up (a requirement).
std::string decimalTextRoundedUp(double value, int decimals);

// A value a picture or a page can show: finite, and not the fill value of
// a variant of the track table that was never computed (nor anything as
// large).
inline bool isShownValue(double value) {
  return std::isfinite(value) && std::fabs(value) < static_cast<double>(UNSET_VALUE);
}

}  // namespace orvek
