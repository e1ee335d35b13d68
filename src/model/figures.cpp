#include "model/figures.h"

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
template <Wire Windings::*wire>
FigureValue WireDiameter(const FigureSource& s) {
  return Number((s.windings->*wire).d);
}
template <Wire Windings::*wire>
FigureValue Strands(const FigureSource& s) {
  return Count((s.windings->*wire).strands);
}
template <Real WindingBuild::*member>
FigureValue Built(const FigureSource& s) {
  return Number(s.windings->wound.*member);
}
template <Real WindingBuild::*member>
FigureValue BuiltCount(const FigureSource& s) {
  return Count(s.windings->wound.*member);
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
     .reportLine = 1, .read = [](const FigureSource& s) { return Number((*s.voltages)[0]); }},
    {.name = "U2", .caption = "Secondary voltage U2", .unit = "V", .of = kVoltage,
     .chartable = true, .label = "Напряжение вторичной обмотки U2=", .reportUnit = "[В]",
     .reportLine = 2, .read = [](const FigureSource& s) { return Number((*s.voltages)[1]); }},
    {.name = "e", .caption = "Volts per turn e", .unit = "V", .of = kWindings, .improves = kLower,
     .chartable = true, .range = kPositive, .label = "Напряжение на виток e=", .reportUnit = "[В]",
     .reportLine = 3, .read = Wound<&Windings::e>},
    {.name = "N1", .caption = "Primary turns N1", .of = kWindings, .improves = kLower,
     .chartable = true, .range = kPositive, .label = "Число витков первичной обмотки N1=",
     .reportLine = 6, .read = Turns<&Windings::N1>},
    {.name = "N2", .caption = "Secondary turns N2", .of = kWindings,
     .improves = kLower, .chartable = true, .range = kPositive,
     .label = "Число витков вторичной обмотки N2=", .reportLine = 7, .read = Turns<&Windings::N2>},
    {.name = "I1", .caption = "Primary current I1", .unit = "A", .of = kWindings,
     .improves = kLower, .chartable = true, .range = kPositive,
     .label = "Ток первичной обмотки I1=", .reportUnit = "[А]", .reportLine = 4,
     .read = Wound<&Windings::I1>},
    {.name = "I2", .caption = "Secondary current I2", .unit = "A", .of = kWindings,
     .improves = kLower, .chartable = true, .range = kPositive,
     .label = "Ток вторичной обмотки I2=", .reportUnit = "[А]", .reportLine = 5,
     .read = Wound<&Windings::I2>},
    {.name = "d1_bare", .caption = "Primary bare wire d1_bare", .unit = "mm", .of = kWindings,
     .improves = kLower, .chartable = true, .range = kPositive,
     .label = "Расчетный диаметр провода первичной обмотки d1_bare=", .reportUnit = "[мм]",
     .reportLine = 8, .read = Wound<&Windings::d1_bare>},
    {.name = "d2_bare", .caption = "Secondary bare wire d2_bare", .unit = "mm", .of = kWindings,
     .improves = kLower, .chartable = true, .range = kPositive,
     .label = "Расчетный диаметр провода вторичной обмотки d2_bare=", .reportUnit = "[мм]",
     .reportLine = 9, .read = Wound<&Windings::d2_bare>},
    // A requirement on a wire bounds its strand's diameter.
    {.name = "wire1", .caption = "Primary wire", .unit = "mm", .of = kWindings,
     .improves = kLower, .range = kPositive,
     .wire = &Windings::wire1, .read = WireDiameter<&Windings::wire1>},
    {.name = "wire2", .caption = "Secondary wire", .unit = "mm", .of = kWindings,
     .improves = kLower, .range = kPositive,
     .wire = &Windings::wire2, .read = WireDiameter<&Windings::wire2>},
    {.name = "J1", .caption = "Primary current density J1", .unit = "A/mm²", .of = kWindings,
     .improves = kLower, .chartable = true, .range = kPositive,
     .label = "Плотность тока первичной обмотки J1=", .reportUnit = "[А/мм2]", .reportLine = 14,
     .read = Wound<&Windings::J1>},
    {.name = "J2", .caption = "Secondary current density J2", .unit = "A/mm²", .of = kWindings,
     .improves = kLower, .chartable = true, .range = kPositive,
     .label = "Плотность тока вторичной обмотки J2=", .reportUnit = "[А/мм2]", .reportLine = 15,
     .read = Wound<&Windings::J2>},
    {.name = "R1", .caption = "Primary resistance R1", .unit = "Ω", .of = kWindings,
     .improves = kLower, .chartable = true, .range = kPositive,
     .label = "Сопротивление первичной обмотки R1=", .reportUnit = "[Ом]", .reportLine = 16,
     .read = Wound<&Windings::R1>},
    {.name = "R2", .caption = "Secondary resistance R2", .unit = "Ω", .of = kWindings,
     .improves = kLower, .chartable = true, .range = kPositive,
     .label = "Сопротивление вторичной обмотки R2=", .reportUnit = "[Ом]", .reportLine = 17,
     .read = Wound<&Windings::R2>},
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
     .reportLine = 19, .read = Wound<&Windings::regulation>},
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
     .reportLine = 25, .read = Built<&WindingBuild::d1_overall>},
    {.name = "d2_overall", .caption = "Secondary wire overall diameter d2_overall", .unit = "mm",
     .of = kWindings, .improves = kLower, .chartable = true, .range = kPositive,
     .label = "Наружный диаметр провода вторичной обмотки d2_overall=", .reportUnit = "[мм]",
     .reportLine = 26, .read = Built<&WindingBuild::d2_overall>},
    // A strand group taller than the window's usable height gives 0 turns a layer.
    {.name = "turns_per_layer1", .caption = "Primary turns per layer", .of = kWindings,
     .improves = kLower, .chartable = true,
     .label = "Витков в слое первичной обмотки turns_per_layer1=", .reportLine = 27,
     .read = BuiltCount<&WindingBuild::turns_per_layer1>},
    {.name = "turns_per_layer2", .caption = "Secondary turns per layer", .of = kWindings,
     .improves = kLower, .chartable = true,
     .label = "Витков в слое вторичной обмотки turns_per_layer2=", .reportLine = 28,
     .read = BuiltCount<&WindingBuild::turns_per_layer2>},
    {.name = "layers1", .caption = "Primary layers", .of = kWindings, .improves = kLower,
     .chartable = true, .range = kPositive, .label = "Число слоев первичной обмотки layers1=",
     .reportLine = 29, .read = BuiltCount<&WindingBuild::layers1>},
    {.name = "layers2", .caption = "Secondary layers", .of = kWindings, .improves = kLower,
     .chartable = true, .range = kPositive, .label = "Число слоев вторичной обмотки layers2=",
     .reportLine = 30, .read = BuiltCount<&WindingBuild::layers2>},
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
     .reportLine = 18, .read = Wound<&Windings::U2_load>},
    {.name = "wire1_d", .caption = "Primary wire diameter", .unit = "mm", .of = kWindings,
     .improves = kLower, .chartable = true, .range = kPositive,
     .label = "Диаметр провода первичной обмотки dw1=", .reportUnit = "[мм]", .reportLine = 10,
     .read = WireDiameter<&Windings::wire1>},
    {.name = "wire1_n", .caption = "Primary wire strands", .of = kWindings,
     .improves = kLower, .chartable = true, .range = kPositive,
     .label = "Число жил провода первичной обмотки nw1=", .reportLine = 11,
     .read = Strands<&Windings::wire1>},
    {.name = "wire2_d", .caption = "Secondary wire diameter", .unit = "mm", .of = kWindings,
     .improves = kLower, .chartable = true, .range = kPositive,
     .label = "Диаметр провода вторичной обмотки dw2=", .reportUnit = "[мм]", .reportLine = 12,
     .read = WireDiameter<&Windings::wire2>},
    {.name = "wire2_n", .caption = "Secondary wire strands", .of = kWindings,
     .improves = kLower, .chartable = true, .range = kPositive,
     .label = "Число жил провода вторичной обмотки nw2=", .reportLine = 13,
     .read = Strands<&Windings::wire2>},
    {.name = "U2_met", .caption = "Secondary voltage at full load within 10 % of U2",
     .of = kWindings, .read = [](const FigureSource& s) { return Flag(s.windings->U2_met); }},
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
     .reportLine = 35, .read = Wound<&Windings::U2_open>},
    {.name = "U2_open_rise", .caption = "No-load voltage rise U2_open/U2 - 1", .percent = true,
     .of = kWindings, .improves = kLower, .chartable = true,
     .label = "Превышение напряжения холостого хода над U2 U2_open_rise=", .reportUnit = "[%]",
     .reportLine = 36, .read = Wound<&Windings::U2_open_rise>},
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
};
// clang-format on

}  // namespace

std::span<const Figure> Figures() {
  return kFigures;
}

std::size_t FirstTablesFigureCount() {
  static const std::size_t count = static_cast<std::size_t>(FindFigure("fits") - kFigures) + 1;
  return count;
}

const Figure* FindFigure(std::string_view name) {
  for (const Figure& figure : kFigures) {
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
      given = s.voltages.has_value();
      break;
    case FigureOf::kWindings:
      given = s.windings != nullptr;
      break;
    case FigureOf::kCore:
      given = s.core != nullptr;
      break;
  }
  return given ? figure.read(s) : FigureValue{};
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
