#pragma once
// The six settings that are arrays in memory but one text column of the
// Project row (and lines of the text project file). Mode 2 encodes the
// arrays into s; any other mode decodes s into the arrays. Several decoders
// consume the caller's text (see each); pass a copy when it is needed after.
// A malformed number fails with error 13 (type mismatch), a malformed region
// sequence with error 9, as the caller's failure handling expects.
#include <cstdint>
#include <string>

#include "core/model/Variant.h"

// gDisabledTransGroups: one "T"/"F" per group from slot 3 on. Decoding
// re-creates slots 0..n + 2 and pads s with "F" to n characters.
void ConvertTransTypeFlags(std::string& s, int16_t n, int16_t mode);
// gGraphOptions(0..8) as nine "T"/"F". Decoding leaves s unchanged.
void ConvertGraphOptionFlags(std::string& s, int16_t mode);
// gRegionSequence: count, then region,timesteps per entry ("2,1,50,2,50").
void ConvertRegionSequence(std::string& s, int16_t mode);
// gMultOptions(0..3) joined by ",".
void ConvertMultOptions(Variant& s, int16_t mode);
void ConvertMultOptions(std::string& s, int16_t mode);
// gGraphIntervalEnds(0..m) joined by ","; decoding sets gNumGraphIntervals.
// Without an interval (gNumGraphIntervals 0) the text is empty.
void ConvertGraphMeanTimeInts(Variant& s, int16_t mode);
void ConvertGraphMeanTimeInts(std::string& s, int16_t mode);
// gLineGraphRange(0..1) then gBarGraphTimesteps(0..3).
void ConvertGraphTimesteps(std::string& s, int16_t mode);
