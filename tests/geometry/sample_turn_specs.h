// The three turns of the sample turn input file, as the turn construction
// takes them (the sample runs two of them; a run of three turns all).
#pragma once

#include "geometry/turn_construction.h"

namespace orvek::testing {

inline const TurnSpec SAMPLE_TURNS[] = {
    {28200.0f, 51000.0f, -105.0f, 1.1f},
    {300100.0f, 47000.0f, 175.0f, 1.1f},
    {400100.0f, 39250.0f, 30.0f, 1.1f},
};

}  // namespace orvek::testing
