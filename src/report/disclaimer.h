// The disclaimer box shown at the end of every run and written at the top
// of allTracks.txt.
#pragma once

namespace orvek {

inline constexpr const char* DISCLAIMER[] = {
    "   *********************************************",
    "   *   *** Disclaimer ***                      *",
    "   *       ----------                          *",
    "   *  The liability responsability             *",
    "   *  of the use and results of this program   *",
    "   *  and its consequences,                    *",
    "   *  lie solely on the user.                  *",
    "   *                                           *",
    "   *********************************************",
};

}  // namespace orvek
