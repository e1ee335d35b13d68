// The data file: one complete problem as 23 text lines.
//
// Lines 1 to 18 hold the parameters Ko ... F, one each; lines 19 to 23 hold Lo and Hi of b, j, x,
// y and z. Each value is written in 17-character scientific form; the two fields of lines 19 to 23
// follow each other, with one blank between them when the second is negative.
#pragma once

#include <cstddef>
#include <string_view>

#include "model/parameters.h"
#include "text/text_in.h"

namespace trafo {

// Fills problem.params and problem.box from the file (an empty name reads the standard input).
// `blankLimit` as TextIn's: 0 reads as trafo always has.
void ReadDataFile(Problem& problem, std::string_view name, std::size_t blankLimit = 0);
// The same from a stream that is already open.
void ReadData(Problem& problem, TextIn& in);
// Writes problem.params and problem.box to the file, replacing it (an empty name writes the
// standard output).
void SaveDataFile(const Problem& problem, std::string_view name);

}  // namespace trafo
