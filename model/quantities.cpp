// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/quantities.h"

#include <algorithm>

namespace melovir {

namespace {

using Source = QuantitySource;

// The reference points into the body kinematics the source was built over, so it holds only while
// that object lives. Each row below that reads through K sets NeedsKinematics to true; a new row
// that uses K must do the same, because the flag is how a caller learns that the kinematics have
// to be computed first.
const BodyKinematics& K(const Source& s) { return s.kinematics; }
const RunValues& V(const Source& s) { return s.state.Values; }

// Scalars use this for their column names and leave Vector null. The names alone don't tell a
// scalar from a vector, though: the rows we and wr also have no column names, yet they do have a
// Vector reader.
constexpr std::array<std::string_view, 3> kNoComponents{};

// Rows are filled by position in the order of Quantity's fields: Key, Components, Name, PlainName,
// Symbol, Unit, Vector, Value, NeedsKinematics, Tabled. Neighbouring fields often share a type, so
// two swapped texts or flags would still compile. Row order matters too, since Quantities() hands
// it out as the column order. Vector is null for scalars and Value is null for the coordinates, P
// and k, so test either pointer before calling it.
const Quantity kQuantities[] = {
    {"t", kNoComponents, "Время t", "Время t", "t", "T", nullptr,
     [](const Source& s) { return V(s).CurTime; }, false, true},
    // The coordinates as the results panel reads them: the trajectory entry, float32 in scene
    // units, times DrawScale; the product of two floats is exact in a double.
    {"",
     {"x", "y", "z"},
     "Координаты точки (точка траектории)",
     "Координаты точки (точка траектории)",
     "x, y, z",
     "L",
     [](const Source& s) {
       // Widening DrawScale to double makes the products below double as well. A float times a
       // float would be rounded to float32 again: the entry 0.1f times 60 is 6.0000000894 in
       // double but would come out as 6 in float.
       const double scale = s.parameters.DrawScale;
       const TPoint3& e = s.state.Entry;
       // This undoes the division by DrawScale but not the entry's float32 rounding, so x, y, z
       // can differ slightly from px, py, pz, which are read from the double-precision position.
       return Vector3{e.X * scale, e.Y * scale, e.Z * scale};
     },
     nullptr,
     false,
     true},
    {"v",
     {"vx", "vy", "vz"},
     "Скорость точки v",
     "Скорость точки v",
     "|v|",
     "L/T",
     [](const Source& s) {
       // The components and the modulus come from separately stored fields; the modulus is not
       // recomputed here. A state built by hand must therefore fill VelModule as well as the three
       // components.
       return Vector3{V(s).VelX, V(s).VelY, V(s).VelZ};
     },
     [](const Source& s) { return V(s).VelModule; },
     false,
     true},
    {"a",
     {"ax", "ay", "az"},
     "Ускорение точки a",
     "Ускорение точки a",
     "|a|",
     "L/T²",
     [](const Source& s) {
       // This is the total acceleration, taken from the run values, so it needs no body
       // kinematics. For a body turning about a fixed apex it equals ε × r plus ω × (ω × r), the
       // two parts that the rows ar and ao read through K.
       return Vector3{V(s).AccX, V(s).AccY, V(s).AccZ};
     },
     [](const Source& s) { return V(s).AccModule; },
     false,
     true},
    {"",
     {"px", "py", "pz"},
     "Положение точки P",
     "Положение точки P",
     "P",
     "L",
     [](const Source& s) {
       // Already in model length units, so DrawScale does not enter here, unlike in the
       // coordinates row.
       return Vector3{V(s).PosX, V(s).PosY, V(s).PosZ};
     },
     nullptr,
     false,
     true},
    {"fi", kNoComponents, "Угол собственного вращения φ", "Угол собственного вращения φ", "φ",
     "рад", nullptr, [](const Source& s) { return V(s).Fi; }, false, true},
    {"fi_t", kNoComponents, "Скорость собственного вращения φ′",
     "Скорость собственного вращения φ′", "φ′", "рад/T", nullptr,
     [](const Source& s) { return V(s).FiDot; }, false, true},
    {"fi_tt", kNoComponents, "Ускорение собственного вращения φ″",
     "Ускорение собственного вращения φ″", "φ″", "рад/T²", nullptr,
     [](const Source& s) { return V(s).FiDDot; }, false, true},
    {"psi", kNoComponents, "Угол прецессии ψ", "Угол прецессии ψ", "ψ", "рад", nullptr,
     [](const Source& s) { return V(s).Psi; }, false, true},
    {"psi_t", kNoComponents, "Скорость прецессии ψ′", "Скорость прецессии ψ′", "ψ′", "рад/T",
     nullptr, [](const Source& s) { return V(s).PsiDot; }, false, true},
    {"psi_tt", kNoComponents, "Ускорение прецессии ψ″", "Ускорение прецессии ψ″", "ψ″", "рад/T²",
     nullptr, [](const Source& s) { return V(s).PsiDDot; }, false, true},
    {"w",
     {"wx", "wy", "wz"},
     "Угловая скорость ω",
     "Угловая скорость ω",
     "|ω|",
     "рад/T",
     [](const Source& s) { return K(s).AngularVelocity; },
     [](const Source& s) { return K(s).AngularSpeed; },
     true,
     true},
    {"e",
     {"ex", "ey", "ez"},
     "Угловое ускорение ε",
     "Угловое ускорение ε",
     "|ε|",
     "рад/T²",
     [](const Source& s) { return K(s).AngularAcceleration; },
     [](const Source& s) { return K(s).AngularAccelerationModule; },
     true,
     true},
    {"ar",
     {"arx", "ary", "arz"},
     "вращательное ε × r",
     "вращательное ускорение ε × r",
     "|ε × r|",
     "L/T²",
     [](const Source& s) { return K(s).RotationalAcceleration; },
     [](const Source& s) { return K(s).RotationalAccelerationModule; },
     true,
     true},
    {"ao",
     {"aox", "aoy", "aoz"},
     "осестремительное ω × (ω × r)",
     "осестремительное ускорение ω × (ω × r)",
     "|ω × (ω × r)|",
     "L/T²",
     [](const Source& s) { return K(s).AxipetalAcceleration; },
     [](const Source& s) { return K(s).AxipetalAccelerationModule; },
     true,
     true},
    {"at", kNoComponents, "Касательное ускорение a<sub>τ</sub>", "Касательное ускорение a_τ",
     "a<sub>τ</sub>", "L/T²", nullptr, [](const Source& s) { return K(s).TangentialAcceleration; },
     true, true},
    {"an", kNoComponents, "Нормальное ускорение a<sub>n</sub>", "Нормальное ускорение aₙ",
     "a<sub>n</sub>", "L/T²", nullptr, [](const Source& s) { return K(s).NormalAcceleration; },
     true, true},
    {"rho", kNoComponents, "Радиус кривизны траектории ρ", "Радиус кривизны траектории ρ", "ρ", "L",
     nullptr, [](const Source& s) { return K(s).CurvatureRadius; }, true, true},
    {"h", kNoComponents, "Расстояние до мгновенной оси h", "Расстояние до мгновенной оси h", "h",
     "L", nullptr, [](const Source& s) { return K(s).AxisDistance; }, true, true},
    {"e1",
     {"e1x", "e1y", "e1z"},
     "вдоль ω (изменение |ω|) ε<sub>1</sub>",
     "угловое ускорение вдоль ω (изменение |ω|) ε₁",
     "|ε<sub>1</sub>|",
     "рад/T²",
     [](const Source& s) { return K(s).AxialAngularAcceleration; },
     [](const Source& s) { return K(s).AxialAngularAccelerationModule; },
     true,
     true},
    {"e2",
     {"e2x", "e2y", "e2z"},
     "поворот ω: ε<sub>2</sub> = ω<sub>e</sub> × ω",
     "угловое ускорение поворота ω ε₂ = ωₑ × ω",
     "|ε<sub>2</sub>|",
     "рад/T²",
     [](const Source& s) { return K(s).TurningAngularAcceleration; },
     [](const Source& s) { return K(s).TurningAngularAccelerationModule; },
     true,
     true},
    // The angular velocity's part along the body's own axis ("the angular speed about the
    // rod"), signed, and that axis.
    {"wk", kNoComponents, "Угловая скорость вокруг оси тела ω·k",
     "Угловая скорость вокруг оси тела ω·k", "ω·k", "рад/T", nullptr,
     [](const Source& s) { return Dot(K(s).AngularVelocity, K(s).ConeAxis); }, true, true},
    {"",
     {"kx", "ky", "kz"},
     "Ось тела k (от основания к вершине)",
     "Ось тела k (от основания к вершине)",
     "k",
     "—",
     [](const Source& s) { return K(s).ConeAxis; },
     nullptr,
     true,
     true},
    // The parts of omega, which melovir-table does not print.
    {"we", kNoComponents, "переносная ω<sub>e</sub> = ψ′·e<sub>z</sub>",
     "переносная угловая скорость ωₑ = ψ′·e_z", "|ω<sub>e</sub>|", "рад/T",
     [](const Source& s) { return K(s).TransportAngularVelocity; },
     [](const Source& s) { return Norm(K(s).TransportAngularVelocity); }, true, false},
    {"wr", kNoComponents, "относительная ω<sub>r</sub> = φ′·k",
     "относительная угловая скорость ωᵣ = φ′·k", "|ω<sub>r</sub>|", "рад/T",
     [](const Source& s) { return K(s).RelativeAngularVelocity; },
     [](const Source& s) { return Norm(K(s).RelativeAngularVelocity); }, true, false},
};

}  // namespace

// The span covers a static table, so it and pointers to its rows stay valid while the program
// runs. Its size follows from the array, so an added row needs no count changed.
std::span<const Quantity> Quantities() { return kQuantities; }

// Only Key is searched, not the component names: "v" finds the velocity row, while "vx" gives
// nullptr. The result points into the static table and is not the caller's to free.
const Quantity* FindQuantity(std::string_view key) {
  // A linear search that compares text exactly and stops at the first match, so a repeated key
  // would hide the later row.
  const auto found = std::ranges::find(kQuantities, key, &Quantity::Key);
  // Rows without a modulus have no key of their own, so an empty key is refused instead of
  // matching the first of them. The iterator is dereferenced only once both tests have failed.
  return found == std::end(kQuantities) || key.empty() ? nullptr : &*found;
}

}  // namespace melovir
