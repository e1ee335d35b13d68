// The windings a transformer is asked for: one primary and one or more secondaries, each with its
// voltage, its current (or a share of the overall power) and the load it feeds.
#pragma once

#include <string_view>
#include <vector>

namespace trafo {

// What a secondary feeds.
enum class WindingLoad {
  kAc,         // a resistive load at the rated rms voltage and current
  kBridge,     // a full-wave bridge into a smoothing capacitor, rated by its DC output
  kCentreTap,  // two diodes on a centre-tapped winding into a capacitor, rated the same way
};

// One secondary as asked. An ac winding is rated by its rms voltage (each half's, where it is
// centre-tapped) and rms current; a rectified one by the DC voltage and current of its output.
struct SecondaryWinding {
  double U = 0;  // V
  // A; 0: the one secondary of a plain U1:U2 transformer, which carries the overall power Pg.
  double I = 0;
  WindingLoad load = WindingLoad::kAc;
  bool centreTapped = false;  // an ac winding of two halves, 2 x U at I

  bool Rectified() const { return load != WindingLoad::kAc; }
  friend bool operator==(const SecondaryWinding&, const SecondaryWinding&) = default;
};

// The windings of a design: the primary's rms voltage and the secondaries in their order on the
// core (the primary next to it).
struct WindingList {
  double U1 = 0;
  std::vector<SecondaryWinding> secondaries;

  friend bool operator==(const WindingList&, const WindingList&) = default;
};

// The plain transformer of one ac secondary U2 that carries the overall power.
inline WindingList PlainWindings(double U1, double U2) {
  return {U1, {{U2}}};
}

// Whether the secondaries state their currents, so that the overall power follows from them.
inline bool StatesCurrents(const WindingList& list) {
  for (const SecondaryWinding& s : list.secondaries) {
    if (s.I > 0) return true;
  }
  return false;
}

// The most secondaries one transformer takes: a mains transformer has a few; the limit keeps the
// tables' columns and the window's list within reason.
inline constexpr int kMostSecondaries = 16;

// The load's name as the winding list writes it ("ac", "bridge", "centre-tap").
constexpr std::string_view LoadName(WindingLoad load) {
  switch (load) {
    case WindingLoad::kBridge:
      return "bridge";
    case WindingLoad::kCentreTap:
      return "centre-tap";
    case WindingLoad::kAc:
      break;
  }
  return "ac";
}

}  // namespace trafo
