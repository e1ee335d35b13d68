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
#include "text/text_out.h"

namespace trafo {

// Input that brings no number within this many blanks and control bytes is no data file (a device
// of zeros, an endless stream of empty lines): trafo-batch, the Python module and the web page stop
// it with 106 instead of reading it for ever, and the page takes no upload larger than this.
inline constexpr std::size_t kDataFileBlankLimit = std::size_t{1} << 20;

// Fills problem.params and problem.box from the file (an empty name reads the standard input).
// `blankLimit` as TextIn's: 0 reads as trafo always has.
void ReadDataFile(Problem& problem, std::string_view name, std::size_t blankLimit = 0);
// The same from a stream that is already open.
void ReadData(Problem& problem, TextIn& in);
// Writes problem.params and problem.box to the file, replacing it (an empty name writes the
// standard output); `rule` as CreateWrite's: trafo empties its file at once, the Python module
// keeps the old file whole until the new one is.
void SaveDataFile(const Problem& problem, std::string_view name,
                  OldText rule = OldText::kEmptiedAtOpen);
// The same lines into a stream that is already open (CR LF line ends, as every TextOut writes).
void WriteData(const Problem& problem, TextOut& out);

}  // namespace trafo
