// The style sheet of the report pages, written inside each page: for the
// screen, and for printing on A4 landscape pages.
#pragma once

#include <string_view>

namespace orvek::html {

// The rules of the route's page.
std::string_view reportPageStyle();

// The rules of the batch summary page.
std::string_view batchPageStyle();

}  // namespace orvek::html
