#include "model/figures.h"

#include <deque>
#include <iterator>
#include <string>
#include <vector>

namespace trafo {
namespace {

using Kind = FigureValue::Kind;

FigureValue Number(Real value) {
  return {Kind::kNumber, {}, value.value};
}
FigureValue Count(Real value) {
  return {Kind::kInteger, {}, 0, static_cast<long long>(value.value)};
}
FigureValue Integer(long long value) {
  return {Kind::kInteger, {}, 0, value};
}
FigureValue Flag(bool value) {
  return {Kind::kBool, {}, 0, 0, value};
}
FigureValue Text(std::string text) {
  return {Kind::kText, std::move(text)};
}

// The ranges that the physics gives: a size, weight, loss or count of a transformer is positive;
// an efficiency is below 1, and the thorough search returns only designs that transmit power.
constexpr FigureRange kPositive{0, 1e300, "above 0"};
constexpr FigureRange kEfficiency{0, 1, "between 0 and 1, a fraction: 0.9 for 90 %"};
constexpr FigureRange kNotNegative{-1e-300, 1e300, "0 or above"};

constexpr FigureOf kDesign = FigureOf::kDesign;
constexpr FigureOf kVoltage = FigureOf::kVoltage;
constexpr FigureOf kWindings = FigureOf::kWindings;
constexpr FigureOf kCore = FigureOf::kCore;
constexpr Improves kLower = Improves::kLower;
constexpr Improves kHigher = Improves::kHigher;

template <int k>
FigureValue Point(const FigureSource& s) {
  return Number((*s.point)[k]);
}
template <Real DesignQuantities::*member>
FigureValue Model(const FigureSource& s) {
  return Number(s.q->*member);
}
template <Real Windings::*member>
FigureValue Wound(const FigureSource& s) {
  return Number(s.windings->*member);
}
// A figure of the magnetising curve, where the material has one.
template <Real Windings::*member>
FigureValue Magnetised(const FigureSource& s) {
  return s.windings->magnetised ? Number(s.windings->*member) : FigureValue{};
}
// The wire of winding `index` (0 the primary).
const Wire& WireOf(const Windings& w, std::size_t index) {
  return index == 0 ? w.wire1 : w.secondaries[index - 1].wire;
}
FigureValue WireDiameter(const FigureSource& s, std::size_t index) {
  return Number(WireOf(*s.windings, index).d);
}
FigureValue Strands(const FigureSource& s, std::size_t index) {
  return Count(WireOf(*s.windings, index).strands);
}
template <Real WindingBuild::*member>
FigureValue Built(const FigureSource& s) {
  return Number(s.windings->wound.*member);
}
// How the turns of winding `index` lie.
template <Real LayeredWinding::*member>
FigureValue Layered(const FigureSource& s, std::size_t index) {
  return Number(s.windings->wound.windings[index].*member);
}
template <Real LayeredWinding::*member>
FigureValue LayeredCount(const FigureSource& s, std::size_t index) {
  return Count(s.windings->wound.windings[index].*member);
}
// A figure of secondary winding `index` (1 the first).
template <Real Secondary::*member>
FigureValue Second(const FigureSource& s, std::size_t index) {
  return Number(s.windings->secondaries[index - 1].*member);
}
template <Real Secondary::*member>
FigureValue SecondCount(const FigureSource& s, std::size_t index) {
  return Count(s.windings->secondaries[index - 1].*member);
}
// A figure of a rectified secondary's rectifier; an ac one has none.
template <Real Secondary::*member>
FigureValue Rectifier(const FigureSource& s, std::size_t index) {
  const Secondary& k = s.windings->secondaries[index - 1];
  return k.asked.Rectified() ? Number(k.*member) : FigureValue{};
}
FigureValue AskedVoltage(const FigureSource& s, std::size_t index) {
  return Number(s.voltages->secondaries[index - 1].U);
}
// The load as the winding list writes it: "ac", "2x ac" for a centre-tapped ac winding, "bridge",
// "centre-tap".
FigureValue LoadText(const FigureSource& s, std::size_t index) {
  const SecondaryWinding& k = s.windings->secondaries[index - 1].asked;
  return Text(k.centreTapped ? "2x ac" : std::string(LoadName(k.load)));
}
template <Real Windings::*member>
FigureValue Turns(const FigureSource& s) {
  return Count(s.windings->*member);
}
// An outer size of a core that gave windings, of a shell-type core or of a toroid.
template <double OuterSizes::*member, bool shell>
FigureValue Outer(const FigureSource& s) {
  const bool mine = (s.core->core->sizes.type == TransformerType::kShell) == shell;
  return mine && s.core->designed ? Number(s.core->outer.*member) : FigureValue{};
}

// clang-format off
constexpr Figure kFigures[] = {
    // The design variables and the model's quantities at the design's point.
    {.name = "b", .caption = "Induction b", .unit = "T", .improves = kLower, .chartable = true,
     .range = kPositive, .read = Point<0>},
    {.name = "j", .caption = "Current density j", .unit = "A/mm²", .improves = kLower,
     .chartable = true, .range = kPositive, .read = Point<1>},
    {.name = "x", .caption = "Core proportion x", .improves = kLower,
     .chartable = true, .range = kPositive, .read = Point<2>},
    {.name = "y", .caption = "Core proportion y", .improves = kLower,
     .chartable = true, .range = kPositive, .read = Point<3>},
    // A toroid's z enters no formula: it may be anything.
    {.name = "z", .caption = "Core proportion z", .improves = kLower,
     .chartable = true, .read = Point<4>},
    {.name = "t", .caption = "Overheat t", .unit = "°C", .improves = kLower, .chartable = true,
     .read = Model<&DesignQuantities::t>},
    {.name = "obj", .caption = "Criterion obj", .unit = "kg/(V·A) or dm³/(V·A)",
     .improves = kLower, .chartable = true, .range = kPositive,
     .read = Model<&DesignQuantities::obj>},
    {.name = "am", .caption = "Core size am", .unit = "m", .improves = kLower, .chartable = true,
     .range = kPositive, .read = Model<&DesignQuantities::am>},
    {.name = "bm", .caption = "Core size bm", .unit = "m", .improves = kLower, .chartable = true,
     .range = kPositive, .read = Model<&DesignQuantities::bm>},
    {.name = "cok", .caption = "Window width cok", .unit = "m", .improves = kLower,
     .chartable = true, .range = kPositive, .read = Model<&DesignQuantities::cok>},
    {.name = "kpd", .caption = "Efficiency kpd", .percent = true, .improves = kHigher,
     .chartable = true, .range = kEfficiency, .read = Model<&DesignQuantities::kpd>},
    {.name = "s", .caption = "Core section s", .unit = "m²", .improves = kLower, .chartable = true,
     .range = kPositive, .read = Model<&DesignQuantities::s>},
    {.name = "pc", .caption = "Core loss pc", .unit = "W", .improves = kLower, .chartable = true,
     .range = kPositive, .read = Model<&DesignQuantities::pc>},
    {.name = "pk", .caption = "Winding loss pk", .unit = "W", .improves = kLower,
     .chartable = true, .range = kPositive, .read = Model<&DesignQuantities::pk>},
    {.name = "lw", .caption = "Mean turn length lw", .unit = "m", .improves = kLower,
     .chartable = true, .range = kPositive, .read = Model<&DesignQuantities::lw>},
    {.name = "gk", .caption = "Winding weight gk", .unit = "kg", .improves = kLower,
     .chartable = true, .range = kPositive, .read = Model<&DesignQuantities::gk>},
    {.name = "gc", .caption = "Core weight gc", .unit = "kg", .improves = kLower,
     .chartable = true, .range = kPositive, .read = Model<&DesignQuantities::gc>},

    // The design's summary.
    {.name = "evaluations", .caption = "Evaluations", .of = kDesign,
     .chartable = true,
     .read = [](const FigureSource& s) { return Integer(s.design->evaluations); }},
    {.name = "t_met", .caption = "Overheat t within t_max", .of = kDesign,
     .read = [](const FigureSource& s) { return Flag(s.design->summary.tMet); }},
    {.name = "on_bounds", .caption = "Bounds of the box the design lies on",
     .of = kDesign,
     .read = [](const FigureSource& s) { return Text(OnBoundsText(s.design->summary)); }},
    {.name = "notes", .caption = "Other conditions of the design", .of = kDesign,
     .read = [](const FigureSource& s) { return Text(NotesText(s.design->summary)); }},

    // The windings: the voltages, what to wind and what the windings so wound give.
    {.name = "U1", .caption = "Primary voltage U1", .unit = "V", .of = kVoltage,
     .chartable = true, .label = "Напряжение первичной обмотки U1=", .reportUnit = "[В]",
     .reportLine = 1, .read = [](const FigureSource& s) { return Number(s.voltages->U1); }},
    {.name = "U2", .caption = "Secondary voltage U2", .unit = "V", .of = kVoltage,
     .chartable = true, .label = "Напряжение вторичной обмотки U2=", .reportUnit = "[В]",
     .reportLine = 2, .winding = 2, .readWinding = AskedVoltage},
    {.name = "e", .caption = "Volts per turn e", .unit = "V", .of = kWindings, .improves = kLower,
     .chartable = true, .range = kPositive, .label = "Напряжение на виток e=", .reportUnit = "[В]",
     .reportLine = 3, .read = Wound<&Windings::e>},
    {.name = "N1", .caption = "Primary turns N1", .of = kWindings, .improves = kLower,
     .chartable = true, .range = kPositive, .label = "Число витков первичной обмотки N1=",
     .reportLine = 6, .read = Turns<&Windings::N1>},
    {.name = "N2", .caption = "Secondary turns N2", .of = kWindings,
     .improves = kLower, .chartable = true, .range = kPositive,
     .label = "Число витков вторичной обмотки N2=", .reportLine = 7, .winding = 2,
     .readWinding = SecondCount<&Secondary::N>},
    {.name = "I1", .caption = "Primary current I1", .unit = "A", .of = kWindings,
     .improves = kLower, .chartable = true, .range = kPositive,
     .label = "Ток первичной обмотки I1=", .reportUnit = "[А]", .reportLine = 4,
     .read = Wound<&Windings::I1>},
    {.name = "I2", .caption = "Secondary current I2", .unit = "A", .of = kWindings,
     .improves = kLower, .chartable = true, .range = kPositive,
     .label = "Ток вторичной обмотки I2=", .reportUnit = "[А]", .reportLine = 5, .winding = 2,
     .readWinding = Second<&Secondary::I>},
    {.name = "d1_bare", .caption = "Primary bare wire d1_bare", .unit = "mm", .of = kWindings,
     .improves = kLower, .chartable = true, .range = kPositive,
     .label = "Расчетный диаметр провода первичной обмотки d1_bare=", .reportUnit = "[мм]",
     .reportLine = 8, .read = Wound<&Windings::d1_bare>},
    {.name = "d2_bare", .caption = "Secondary bare wire d2_bare", .unit = "mm", .of = kWindings,
     .improves = kLower, .chartable = true, .range = kPositive,
     .label = "Расчетный диаметр провода вторичной обмотки d2_bare=", .reportUnit = "[мм]",
     .reportLine = 9, .winding = 2, .readWinding = Second<&Secondary::d_bare>},
    // A requirement on a wire bounds its strand's diameter.
    {.name = "wire1", .caption = "Primary wire", .unit = "mm", .of = kWindings,
     .improves = kLower, .range = kPositive,
     .wire = true, .winding = 1, .readWinding = WireDiameter},
    {.name = "wire2", .caption = "Secondary wire", .unit = "mm", .of = kWindings,
     .improves = kLower, .range = kPositive,
     .wire = true, .winding = 2, .readWinding = WireDiameter},
    {.name = "J1", .caption = "Primary current density J1", .unit = "A/mm²", .of = kWindings,
     .improves = kLower, .chartable = true, .range = kPositive,
     .label = "Плотность тока первичной обмотки J1=", .reportUnit = "[А/мм2]", .reportLine = 14,
     .read = Wound<&Windings::J1>},
    {.name = "J2", .caption = "Secondary current density J2", .unit = "A/mm²", .of = kWindings,
     .improves = kLower, .chartable = true, .range = kPositive,
     .label = "Плотность тока вторичной обмотки J2=", .reportUnit = "[А/мм2]", .reportLine = 15,
     .winding = 2, .readWinding = Second<&Secondary::J>},
    {.name = "R1", .caption = "Primary resistance R1", .unit = "Ω", .of = kWindings,
     .improves = kLower, .chartable = true, .range = kPositive,
     .label = "Сопротивление первичной обмотки R1=", .reportUnit = "[Ом]", .reportLine = 16,
     .read = Wound<&Windings::R1>},
    {.name = "R2", .caption = "Secondary resistance R2", .unit = "Ω", .of = kWindings,
     .improves = kLower, .chartable = true, .range = kPositive,
     .label = "Сопротивление вторичной обмотки R2=", .reportUnit = "[Ом]", .reportLine = 17,
     .winding = 2, .readWinding = Second<&Secondary::R>},
    {.name = "pk_built", .caption = "Winding loss as built", .unit = "W", .of = kWindings,
     .improves = kLower, .chartable = true, .range = kPositive,
     .label = "Потери мощности в обмотках из провода pk_built=", .reportUnit = "[Вт]",
     .reportLine = 20, .read = Wound<&Windings::pk_built>},
    {.name = "gk_built", .caption = "Winding weight as built", .unit = "kg", .of = kWindings,
     .improves = kLower, .chartable = true, .range = kPositive,
     .label = "Вес обмоток из провода gk_built=", .reportUnit = "[кг]", .reportLine = 21,
     .read = Wound<&Windings::gk_built>},
    {.name = "t_built", .caption = "Overheat as built", .unit = "°C", .of = kWindings,
     .improves = kLower, .chartable = true, .label = "Перегрев с обмотками из провода t_built=",
     .reportUnit = "[град С]", .reportLine = 22, .read = Wound<&Windings::t_built>},
    {.name = "kpd_built", .caption = "Efficiency as built, output/(output + losses)",
     .percent = true, .of = kWindings, .improves = kHigher, .chartable = true,
     .range = kEfficiency,
     .label = "КПД с обмотками из провода, отдача/(отдача+потери) kpd_built=",
     .reportUnit = "[%]", .reportLine = 23,
     .read = Wound<&Windings::kpd_built>},
    {.name = "regulation", .caption = "Regulation", .percent = true, .of = kWindings,
     .improves = kLower, .chartable = true, .range = kPositive,
     .label = "Изменение напряжения под нагрузкой regulation=", .reportUnit = "[%]",
     .reportLine = 19, .winding = 2, .readWinding = Second<&Secondary::regulation>},
    {.name = "fill_built", .caption = "Window fill as built", .percent = true,
     .of = kWindings, .improves = kLower, .chartable = true, .range = kPositive,
     .label = "Заполнение окна медью fill_built=", .reportLine = 24,
     .read = Wound<&Windings::fill_built>},
    {.name = "t_built_met", .caption = "Overheat t_built within t_max",
     .of = kWindings, .read = [](const FigureSource& s) { return Flag(s.windings->t_built_met); }},
    {.name = "fits", .caption = "Windings go into the window", .of = kWindings,
     .read = [](const FigureSource& s) { return Flag(s.windings->fits); }},

    // The catalogue core of a design on one: its name, the outer sizes of the shell-type
    // transformer or of the wound toroid, the mass as built, whether it holds and why not.
    {.name = "core", .caption = "Catalogue core", .of = kCore,
     .read = [](const FigureSource& s) { return Text(s.core->core->name); }},
    {.name = "outer_length", .caption = "Outer length as built", .unit = "mm", .of = kCore,
     .chartable = true, .read = Outer<&OuterSizes::length, true>},
    {.name = "outer_height", .caption = "Outer height as built", .unit = "mm", .of = kCore,
     .chartable = true, .read = Outer<&OuterSizes::height, true>},
    {.name = "outer_depth", .caption = "Outer depth as built", .unit = "mm", .of = kCore,
     .chartable = true, .read = Outer<&OuterSizes::depth, true>},
    {.name = "wound_od", .caption = "Wound outer diameter", .unit = "mm", .of = kCore,
     .chartable = true, .read = Outer<&OuterSizes::outer, false>},
    {.name = "wound_id", .caption = "Wound inner diameter", .unit = "mm", .of = kCore,
     .chartable = true, .read = Outer<&OuterSizes::inner, false>},
    {.name = "wound_height", .caption = "Wound height", .unit = "mm", .of = kCore,
     .chartable = true, .read = Outer<&OuterSizes::woundHeight, false>},
    {.name = "mass_built", .caption = "Mass as built, core and copper", .unit = "kg", .of = kCore,
     .chartable = true, .read = [](const FigureSource& s) {
       return s.core->designed ? Number(s.core->massBuilt) : FigureValue{};
     }},
    {.name = "core_holds", .caption = "The core holds", .of = kCore,
     .read = [](const FigureSource& s) { return Flag(s.core->holds); }},
    {.name = "core_fails", .caption = "Why the core does not hold", .of = kCore,
     .read = [](const FigureSource& s) {
       return s.core->holds ? FigureValue{} : Text(s.core->fails);
     }},

    // Added since, after the columns of the first tables.
    // How the turns go into the window (after the fields of earlier releases, so that columns
    // keep their places).
    {.name = "d1_overall", .caption = "Primary wire overall diameter d1_overall", .unit = "mm",
     .of = kWindings, .improves = kLower, .chartable = true, .range = kPositive,
     .label = "Наружный диаметр провода первичной обмотки d1_overall=", .reportUnit = "[мм]",
     .reportLine = 25, .winding = 1, .readWinding = Layered<&LayeredWinding::d_overall>},
    {.name = "d2_overall", .caption = "Secondary wire overall diameter d2_overall", .unit = "mm",
     .of = kWindings, .improves = kLower, .chartable = true, .range = kPositive,
     .label = "Наружный диаметр провода вторичной обмотки d2_overall=", .reportUnit = "[мм]",
     .reportLine = 26, .winding = 2, .readWinding = Layered<&LayeredWinding::d_overall>},
    // A strand group taller than the window's usable height gives 0 turns a layer.
    {.name = "turns_per_layer1", .caption = "Primary turns per layer", .of = kWindings,
     .improves = kLower, .chartable = true,
     .label = "Витков в слое первичной обмотки turns_per_layer1=", .reportLine = 27,
     .winding = 1, .readWinding = LayeredCount<&LayeredWinding::turns_per_layer>},
    {.name = "turns_per_layer2", .caption = "Secondary turns per layer", .of = kWindings,
     .improves = kLower, .chartable = true,
     .label = "Витков в слое вторичной обмотки turns_per_layer2=", .reportLine = 28,
     .winding = 2, .readWinding = LayeredCount<&LayeredWinding::turns_per_layer>},
    {.name = "layers1", .caption = "Primary layers", .of = kWindings, .improves = kLower,
     .chartable = true, .range = kPositive, .label = "Число слоев первичной обмотки layers1=",
     .reportLine = 29, .winding = 1, .readWinding = LayeredCount<&LayeredWinding::layers>},
    {.name = "layers2", .caption = "Secondary layers", .of = kWindings, .improves = kLower,
     .chartable = true, .range = kPositive, .label = "Число слоев вторичной обмотки layers2=",
     .reportLine = 30, .winding = 2, .readWinding = LayeredCount<&LayeredWinding::layers>},
    {.name = "build", .caption = "Winding build", .unit = "mm", .of = kWindings,
     .improves = kLower, .chartable = true, .range = kPositive,
     .label = "Толщина намотки build=", .reportUnit = "[мм]", .reportLine = 31,
     .read = Built<&WindingBuild::build>},
    {.name = "window_build", .caption = "Build the window allows", .unit = "mm", .of = kWindings,
     .improves = kLower, .chartable = true, .label = "Допустимая толщина намотки window_build=",
     .reportUnit = "[мм]", .reportLine = 32, .read = Built<&WindingBuild::window_build>},
    // A figure of a toroid's build only; a shell-type design has no value.
    {.name = "hole_left", .caption = "Hole left in the ring", .unit = "mm", .of = kWindings,
     .improves = kHigher, .chartable = true,
     .label = "Диаметр оставшегося отверстия hole_left=", .reportUnit = "[мм]", .reportLine = 33,
     .read = [](const FigureSource& s) {
       return s.windings->wound.toroid ? Number(s.windings->wound.hole_left) : FigureValue{};
     }},
    {.name = "surface_built", .caption = "Outer surface as built", .unit = "cm²",
     .of = kWindings, .improves = kLower, .chartable = true, .range = kPositive,
     .label = "Наружная поверхность surface_built=", .reportUnit = "[см2]", .reportLine = 34,
     .read = Wound<&Windings::surface_built>},
    {.name = "U2_load", .caption = "Secondary voltage at full load U2_load", .unit = "V",
     .of = kWindings, .improves = kLower, .chartable = true, .range = kPositive,
     .label = "Напряжение вторичной обмотки под нагрузкой U2_load=", .reportUnit = "[В]",
     .reportLine = 18, .winding = 2, .readWinding = Second<&Secondary::U_load>},
    {.name = "wire1_d", .caption = "Primary wire diameter", .unit = "mm", .of = kWindings,
     .improves = kLower, .chartable = true, .range = kPositive,
     .label = "Диаметр провода первичной обмотки dw1=", .reportUnit = "[мм]", .reportLine = 10,
     .winding = 1, .readWinding = WireDiameter},
    {.name = "wire1_n", .caption = "Primary wire strands", .of = kWindings,
     .improves = kLower, .chartable = true, .range = kPositive,
     .label = "Число жил провода первичной обмотки nw1=", .reportLine = 11,
     .winding = 1, .readWinding = Strands},
    {.name = "wire2_d", .caption = "Secondary wire diameter", .unit = "mm", .of = kWindings,
     .improves = kLower, .chartable = true, .range = kPositive,
     .label = "Диаметр провода вторичной обмотки dw2=", .reportUnit = "[мм]", .reportLine = 12,
     .winding = 2, .readWinding = WireDiameter},
    {.name = "wire2_n", .caption = "Secondary wire strands", .of = kWindings,
     .improves = kLower, .chartable = true, .range = kPositive,
     .label = "Число жил провода вторичной обмотки nw2=", .reportLine = 13,
     .winding = 2, .readWinding = Strands},
    {.name = "U2_met", .caption = "Secondary voltage at full load within 10 % of U2",
     .of = kWindings, .winding = 2, .readWinding = [](const FigureSource& s, std::size_t index) {
       return Flag(s.windings->secondaries[index - 1].U_met);
     }},
    // The model's copper loss over the power; checked arithmetic, so a Pg of 0 stops as the
    // model's own divisions do.
    {.name = "pk_share", .caption = "Copper loss share pk_share", .percent = true,
     .improves = kLower, .chartable = true, .range = kPositive,
     .read = [](const FigureSource& s) { return Number(s.q->pk / s.problem->params.Pg); }},
    // The transformer as a bench measures it: off load, at the mains' upper tolerance and when
    // switched on.
    {.name = "U2_open", .caption = "Secondary voltage at no load U2_open", .unit = "V",
     .of = kWindings, .improves = kLower, .chartable = true, .range = kPositive,
     .label = "Напряжение вторичной обмотки на холостом ходу U2_open=", .reportUnit = "[В]",
     .reportLine = 35, .winding = 2, .readWinding = Second<&Secondary::U_open>},
    {.name = "U2_open_rise", .caption = "No-load voltage rise U2_open/U2 - 1", .percent = true,
     .of = kWindings, .improves = kLower, .chartable = true,
     .label = "Превышение напряжения холостого хода над U2 U2_open_rise=", .reportUnit = "[%]",
     .reportLine = 36, .winding = 2, .readWinding = Second<&Secondary::U_open_rise>},
    {.name = "I_fe", .caption = "Core-loss current I_fe", .unit = "A", .of = kWindings,
     .improves = kLower, .chartable = true, .range = kPositive,
     .label = "Ток потерь в магнитопроводе I_fe=", .reportUnit = "[А]", .reportLine = 37,
     .read = Wound<&Windings::I_fe>},
    {.name = "I_mu", .caption = "Magnetising current I_mu", .unit = "A", .of = kWindings,
     .improves = kLower, .chartable = true, .range = kNotNegative,
     .label = "Намагничивающий ток I_mu=", .reportUnit = "[А]", .reportLine = 38,
     .needsCurve = true, .read = Magnetised<&Windings::I_mu>},
    {.name = "I0", .caption = "No-load current I0", .unit = "A", .of = kWindings,
     .improves = kLower, .chartable = true, .range = kPositive,
     .label = "Ток холостого хода I0=", .reportUnit = "[А]", .reportLine = 39,
     .needsCurve = true, .read = Magnetised<&Windings::I0>},
    {.name = "S0", .caption = "No-load apparent power S0", .unit = "V·A", .of = kWindings,
     .improves = kLower, .chartable = true, .range = kPositive,
     .label = "Полная мощность холостого хода S0=", .reportUnit = "[В*А]", .reportLine = 40,
     .needsCurve = true, .read = Magnetised<&Windings::S0>},
    {.name = "I0_share", .caption = "No-load current share I0/I1", .percent = true,
     .of = kWindings, .improves = kLower, .chartable = true, .range = kPositive,
     .label = "Ток холостого хода к току I1 I0_share=", .reportUnit = "[%]", .reportLine = 41,
     .needsCurve = true, .read = Magnetised<&Windings::I0_share>},
    {.name = "b_high", .caption = "Induction at the mains' upper tolerance b_high", .unit = "T",
     .of = kWindings, .improves = kLower, .chartable = true, .range = kPositive,
     .label = "Индукция при повышенном напряжении сети b_high=", .reportUnit = "[Тл]",
     .reportLine = 42, .read = Wound<&Windings::b_high>},
    {.name = "I0_high", .caption = "No-load current at the mains' upper tolerance I0_high",
     .unit = "A", .of = kWindings, .improves = kLower, .chartable = true, .range = kPositive,
     .label = "Ток холостого хода при повышенном напряжении сети I0_high=", .reportUnit = "[А]",
     .reportLine = 43, .needsCurve = true, .read = Magnetised<&Windings::I0_high>},
    {.name = "I_inrush", .caption = "First peak of the inrush current I_inrush", .unit = "A",
     .of = kWindings, .improves = kLower, .chartable = true, .range = kPositive,
     .label = "Первый пик броска тока включения I_inrush=", .reportUnit = "[А]",
     .reportLine = 44, .needsCurve = true, .read = Magnetised<&Windings::I_inrush>},
    {.name = "I_inrush_share", .caption = "Inrush peak over the peak of I1 I_inrush_share",
     .of = kWindings, .improves = kLower, .chartable = true, .range = kPositive,
     .label = "Пик броска тока к амплитуде тока I1 I_inrush_share=", .reportLine = 45,
     .needsCurve = true, .read = Magnetised<&Windings::I_inrush_share>},
    // Several secondaries and the rectifiers they feed: the figures of the first secondary keep
    // the names above, those of winding k follow every column with its number (U3 ...).
    {.name = "regulation_worst", .caption = "Greatest regulation of the secondaries",
     .percent = true, .of = kWindings, .improves = kLower, .chartable = true,
     .range = kPositive, .read = Wound<&Windings::regulation_worst>},
    {.name = "window_share1", .caption = "Primary share of the copper window_share1",
     .percent = true, .of = kWindings, .chartable = true, .read = Wound<&Windings::share1>},
    {.name = "window_share2", .caption = "Secondary share of the copper window_share2",
     .percent = true, .of = kWindings, .chartable = true, .winding = 2,
     .readWinding = Second<&Secondary::share>},
    {.name = "VA", .caption = "Secondary volt-amperes VA", .unit = "V·A", .of = kWindings,
     .improves = kLower, .chartable = true, .range = kPositive, .winding = 2,
     .readWinding = Second<&Secondary::VA>},
    {.name = "load", .caption = "Secondary load", .of = kWindings, .winding = 2,
     .readWinding = LoadText},
    {.name = "form_factor", .caption = "Rectifier form factor, rms over DC current",
     .of = kWindings, .improves = kLower, .chartable = true, .range = kPositive,
     .label = "Коэффициент формы тока выпрямителя form_factor=", .reportLine = 46,
     .winding = 2, .readWinding = Rectifier<&Secondary::form_factor>},
    {.name = "I_peak", .caption = "Rectifier peak current I_peak", .unit = "A", .of = kWindings,
     .improves = kLower, .chartable = true, .range = kPositive,
     .label = "Пиковый ток выпрямителя I_peak=", .reportUnit = "[А]", .reportLine = 47,
     .winding = 2, .readWinding = Rectifier<&Secondary::I_peak>},
    {.name = "ripple", .caption = "Rectifier ripple, peak to peak", .unit = "V", .of = kWindings,
     .improves = kLower, .chartable = true, .range = kNotNegative,
     .label = "Пульсации выпрямленного напряжения ripple=", .reportUnit = "[В]",
     .reportLine = 48, .winding = 2, .readWinding = Rectifier<&Secondary::ripple>},
    {.name = "conduction_angle", .caption = "Rectifier conduction angle", .unit = "°",
     .of = kWindings, .improves = kHigher, .chartable = true, .range = kPositive,
     .label = "Угол проводимости диодов conduction_angle=", .reportUnit = "[град]",
     .reportLine = 49, .winding = 2, .readWinding = Rectifier<&Secondary::conduction_angle>},
    {.name = "capacitor", .caption = "Rectifier smoothing capacitor", .unit = "µF",
     .of = kWindings, .chartable = true, .label = "Емкость сглаживающего конденсатора C=",
     .reportUnit = "[мкФ]", .reportLine = 50, .winding = 2,
     .readWinding = Rectifier<&Secondary::capacitor>},
    {.name = "U2_rms", .caption = "Rectified secondary's rms voltage U2_rms", .unit = "V",
     .of = kWindings, .improves = kLower, .chartable = true, .range = kPositive,
     .label = "Действующее напряжение вторичной обмотки выпрямителя U2_rms=",
     .reportUnit = "[В]", .reportLine = 51, .winding = 2,
     .readWinding = Rectifier<&Secondary::U_rms>},
};
// clang-format on

// The figures of winding k beyond the first secondary: the first secondary's, numbered. Their
// names put k where the first's has its 2, or after it (regulation3, VA3); the report's labels
// name "обмотки k" for "вторичной обмотки".
std::string Numbered(std::string_view text, std::string_view from, const std::string& to) {
  std::string out(text);
  const std::size_t at = out.find(from);
  if (at != std::string::npos) out.replace(at, from.size(), to);
  return out;
}

std::string NumberedName(std::string_view name, int k) {
  const std::string number = std::to_string(k);
  if (name.find('2') != std::string_view::npos) return Numbered(name, "2", number);
  return std::string(name) + number;
}

struct NumberedFigures {
  std::deque<std::string> texts;  // the names, captions and labels the figures point into
  std::vector<Figure> figures;    // the table, then winding 3's, 4's ...
};

const NumberedFigures& AllFigures() {
  static const NumberedFigures all = [] {
    NumberedFigures n;
    n.figures.assign(std::begin(kFigures), std::end(kFigures));
    const auto keep = [&n](std::string text) -> std::string_view {
      return n.texts.emplace_back(std::move(text));
    };
    for (int k = 3; k <= kMostSecondaries + 1; ++k) {
      const std::string number = std::to_string(k);
      for (const Figure& first : kFigures) {
        if (first.winding != 2) continue;
        Figure f = first;
        f.winding = k;
        f.name = keep(NumberedName(first.name, k));
        // The caption names the figure at its end (regulation3), and U2 becomes winding k's U.
        std::string caption(first.caption);
        const std::string tail = " " + std::string(first.name);
        if (caption.ends_with(tail)) {
          caption = caption.substr(0, caption.size() - tail.size()) + " " + std::string(f.name);
        }
        for (std::size_t at; (at = caption.find("U2")) != std::string::npos;) {
          caption.replace(at, 2, "U" + number);
        }
        if (caption.starts_with("Secondary ")) caption = caption.substr(10);
        f.caption = keep("Winding " + number + ": " + caption);
        if (!first.label.empty()) {
          std::string label = Numbered(first.label, "вторичной обмотки", "обмотки " + number);
          label = Numbered(label, "над U2 ", "над U" + number + " ");
          // The label's own name, the word before its "=": dw2 becomes dw3, C becomes C3.
          const std::size_t start = label.rfind(' ', label.size() - 2) + 1;
          const std::string own = label.substr(start, label.size() - 1 - start);
          label = label.substr(0, start) + NumberedName(own, k) + "=";
          f.label = keep(label);
        }
        n.figures.push_back(f);
      }
    }
    return n;
  }();
  return all;
}

std::size_t PerSecondaryCount() {
  std::size_t count = 0;
  for (const Figure& figure : kFigures) count += figure.winding == 2 ? 1 : 0;
  return count;
}

}  // namespace

std::span<const Figure> Figures(std::size_t secondaries) {
  const std::vector<Figure>& all = AllFigures().figures;
  const std::size_t more = secondaries > 1 ? secondaries - 1 : 0;
  const std::size_t most = static_cast<std::size_t>(kMostSecondaries) - 1;
  const std::size_t count = std::size(kFigures) + (more < most ? more : most) * PerSecondaryCount();
  return std::span<const Figure>(all).first(count);
}

const Wire& FigureWire(const Figure& figure, const Windings& windings) {
  return WireOf(windings, static_cast<std::size_t>(figure.winding - 1));
}

std::size_t FirstTablesFigureCount() {
  std::size_t count = 0;
  while (kFigures[count].name != "fits") ++count;
  return count + 1;
}

const Figure* FindFigure(std::string_view name) {
  for (const Figure& figure : AllFigures().figures) {
    if (figure.name == name) return &figure;
  }
  return nullptr;
}

FigureValue ReadFigure(const Figure& figure, const FigureSource& s) {
  bool given = false;
  switch (figure.of) {
    case FigureOf::kPoint:
      given = s.point != nullptr && s.q != nullptr;
      break;
    case FigureOf::kDesign:
      given = s.design != nullptr;
      break;
    case FigureOf::kVoltage:
      given = s.voltages != nullptr &&
              (figure.winding < 2 ||
               static_cast<std::size_t>(figure.winding - 1) <= s.voltages->secondaries.size());
      break;
    case FigureOf::kWindings:
      given = s.windings != nullptr &&
              (figure.winding < 2 ||
               static_cast<std::size_t>(figure.winding - 1) <= s.windings->secondaries.size());
      break;
    case FigureOf::kCore:
      given = s.core != nullptr;
      break;
  }
  if (!given) return {};
  if (figure.readWinding) return figure.readWinding(s, static_cast<std::size_t>(figure.winding - 1));
  return figure.read(s);
}

double FigureNumber(const FigureValue& v) {
  switch (v.kind) {
    case Kind::kNumber:
      return v.number;
    case Kind::kInteger:
      return static_cast<double>(v.integer);
    case Kind::kBool:
      return v.flag ? 1 : 0;
    case Kind::kMissing:
    case Kind::kText:
      break;
  }
  return 0;
}

FigureAxis AxisOf(const Figure& figure) {
  return figure.percent ? FigureAxis{figure.caption, "%", 100}
                        : FigureAxis{figure.caption, figure.unit, 1};
}

bool Reachable(const FigureRange& range, bool atMost, double limit) {
  return atMost ? limit > range.lo : limit < range.hi;
}

}  // namespace trafo
