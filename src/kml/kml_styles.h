// The <Style> blocks of the KML documents written beside the main one (the
// terrain check's and the route on the WGS-84 ellipsoid), two spaces in,
// their colours as KML writes them (aabbggrr) and lines 2 pixels wide.
#pragma once

#include "text/xml_text.h"

namespace orvek {

// A style for lines: <Style id="id"> with a <LineStyle> of the colour.
void writeLineStyle(MarkupDocument& kml, const Markup& id, const Markup& colour);

// A style for pins: <Style id="id"> with an <IconStyle> of the colour.
void writeIconStyle(MarkupDocument& kml, const Markup& id, const Markup& colour);

// A style for areas: their outline's colour and their fill's.
void writeAreaStyle(MarkupDocument& kml, const Markup& id, const Markup& lineColour,
                    const Markup& fillColour);

}  // namespace orvek
