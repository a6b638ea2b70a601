#include "kml/kml_styles.h"

namespace orvek {

namespace {

void openStyle(MarkupDocument& kml, const Markup& id) {
  kml.line("  <Style id=\"" + id + "\">");
}

Markup lineStyle(const Markup& colour) {
  return "<LineStyle>" + markupElement("color", {}, colour) + "<width>2</width></LineStyle>";
}

}  // namespace

void writeLineStyle(MarkupDocument& kml, const Markup& id, const Markup& colour) {
  openStyle(kml, id);
  kml.line("    " + lineStyle(colour));
  kml.line("  </Style>");
}

void writeIconStyle(MarkupDocument& kml, const Markup& id, const Markup& colour) {
  openStyle(kml, id);
  kml.line("    <IconStyle>" + markupElement("color", {}, colour) + "</IconStyle>");
  kml.line("  </Style>");
}

void writeAreaStyle(MarkupDocument& kml, const Markup& id, const Markup& lineColour,
                    const Markup& fillColour) {
  openStyle(kml, id);
  kml.line("    " + lineStyle(lineColour));
  kml.line("    <PolyStyle>" + markupElement("color", {}, fillColour) + "</PolyStyle>");
  kml.line("  </Style>");
}

}  // namespace orvek
