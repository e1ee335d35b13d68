// The data file of a small transformer, as the program saves it: 100 V*A at 400 Hz on a core of
// 1.5 W/kg at 1 T and 50 Hz, searched over b 0.2..1.5, j 1..6, x 0.5..3, y 0.5..3, z 0.5..4.
#pragma once

namespace trafo::testing {

inline constexpr char kSampleData[] =
    " 3.0000000000E-01\r\n 9.5000000000E-01\r\n 1.1100000000E+00\r\n 1.2000000000E+00\r\n"
    " 1.0000000000E+02\r\n 1.0000000000E+00\r\n 2.0000000000E+00\r\n 5.0000000000E+01\r\n"
    " 1.0000000000E+03\r\n 1.3000000000E+00\r\n 1.7000000000E+00\r\n 7.6500000000E+00\r\n"
    " 5.0000000000E+01\r\n 1.5000000000E+00\r\n 1.2000000000E-03\r\n 8.9000000000E+00\r\n"
    " 5.0000000000E+01\r\n 4.0000000000E+02\r\n"
    " 2.0000000000E-01 1.5000000000E+00\r\n 1.0000000000E+00 6.0000000000E+00\r\n"
    " 5.0000000000E-01 3.0000000000E+00\r\n 5.0000000000E-01 3.0000000000E+00\r\n"
    " 5.0000000000E-01 4.0000000000E+00\r\n";

}  // namespace trafo::testing
