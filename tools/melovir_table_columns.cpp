#include "tools/melovir_table_columns.h"

#include <algorithm>
#include <array>

namespace melovir::table {

namespace {

// A column of a value of the body kinematics.
template <auto Value>
constexpr Column KinematicColumn(std::string_view name) {
  return {name, [](const RowState& s) -> double { return Value(s.kinematics); }, true};
}

// The coordinates as the results panel reads them: the trajectory entry, float32 in scene
// units, times DrawScale; the product of two floats is exact in a double.
template <float TPoint3::*Coordinate>
constexpr Column PanelCoordinate(std::string_view name) {
  return {name,
          [](const RowState& s) -> double {
            return double{s.state.Entry.*Coordinate} * s.model.DrawScale;
          },
          false};
}

// The three components and the magnitude of a vector of the body kinematics.
template <Vector3 BodyKinematics::*Vector, double BodyKinematics::*Module>
constexpr std::array<Column, 4> KinematicVector(std::string_view x, std::string_view y,
                                                std::string_view z, std::string_view module) {
  return {KinematicColumn<[](const BodyKinematics& k) { return (k.*Vector).X; }>(x),
          KinematicColumn<[](const BodyKinematics& k) { return (k.*Vector).Y; }>(y),
          KinematicColumn<[](const BodyKinematics& k) { return (k.*Vector).Z; }>(z),
          KinematicColumn<[](const BodyKinematics& k) { return k.*Module; }>(module)};
}

template <double RunValues::*Value>
constexpr Column RunValue(std::string_view name) {
  return {name, [](const RowState& s) -> double { return s.state.Values.*Value; }, false};
}

template <double BodyKinematics::*Value>
constexpr Column BodyValue(std::string_view name) {
  return KinematicColumn<[](const BodyKinematics& k) { return k.*Value; }>(name);
}

template <std::size_t... N>
constexpr auto Join(const std::array<Column, N>&... parts) {
  std::array<Column, (N + ...)> all{};
  std::size_t i = 0;
  ((std::copy(parts.begin(), parts.end(), all.begin() + i), i += N), ...);
  return all;
}

// The table of the point's motion as the results panel shows it, printed when --columns is
// not given: step, t, x .. z, vx .. v, ax .. a.
constexpr std::array kDefaultColumns{
    Column{"step", nullptr, false},       RunValue<&RunValues::CurTime>("t"),
    PanelCoordinate<&TPoint3::X>("x"),    PanelCoordinate<&TPoint3::Y>("y"),
    PanelCoordinate<&TPoint3::Z>("z"),    RunValue<&RunValues::VelX>("vx"),
    RunValue<&RunValues::VelY>("vy"),     RunValue<&RunValues::VelZ>("vz"),
    RunValue<&RunValues::VelModule>("v"), RunValue<&RunValues::AccX>("ax"),
    RunValue<&RunValues::AccY>("ay"),     RunValue<&RunValues::AccZ>("az"),
    RunValue<&RunValues::AccModule>("a")};

// The default columns first, then the run values and the body's kinematics.
constexpr auto kColumns = Join(
    kDefaultColumns,
    std::array{RunValue<&RunValues::PosX>("px"), RunValue<&RunValues::PosY>("py"),
               RunValue<&RunValues::PosZ>("pz"), RunValue<&RunValues::Fi>("fi"),
               RunValue<&RunValues::FiDot>("fi_t"), RunValue<&RunValues::FiDDot>("fi_tt"),
               RunValue<&RunValues::Psi>("psi"), RunValue<&RunValues::PsiDot>("psi_t"),
               RunValue<&RunValues::PsiDDot>("psi_tt")},
    KinematicVector<&BodyKinematics::AngularVelocity, &BodyKinematics::AngularSpeed>("wx", "wy",
                                                                                     "wz", "w"),
    KinematicVector<&BodyKinematics::AngularAcceleration,
                    &BodyKinematics::AngularAccelerationModule>("ex", "ey", "ez", "e"),
    KinematicVector<&BodyKinematics::RotationalAcceleration,
                    &BodyKinematics::RotationalAccelerationModule>("arx", "ary", "arz", "ar"),
    KinematicVector<&BodyKinematics::AxipetalAcceleration,
                    &BodyKinematics::AxipetalAccelerationModule>("aox", "aoy", "aoz", "ao"),
    std::array{BodyValue<&BodyKinematics::TangentialAcceleration>("at"),
               BodyValue<&BodyKinematics::NormalAcceleration>("an"),
               BodyValue<&BodyKinematics::CurvatureRadius>("rho"),
               BodyValue<&BodyKinematics::AxisDistance>("h")},
    KinematicVector<&BodyKinematics::AxialAngularAcceleration,
                    &BodyKinematics::AxialAngularAccelerationModule>("e1x", "e1y", "e1z", "e1"),
    KinematicVector<&BodyKinematics::TurningAngularAcceleration,
                    &BodyKinematics::TurningAngularAccelerationModule>("e2x", "e2y", "e2z", "e2"),
    // The angular velocity's part along the body's own axis, and that axis.
    std::array{
        KinematicColumn<[](const BodyKinematics& k) { return Dot(k.AngularVelocity, k.ConeAxis); }>(
            "wk"),
        KinematicColumn<[](const BodyKinematics& k) { return k.ConeAxis.X; }>("kx"),
        KinematicColumn<[](const BodyKinematics& k) { return k.ConeAxis.Y; }>("ky"),
        KinematicColumn<[](const BodyKinematics& k) { return k.ConeAxis.Z; }>("kz")});

}  // namespace

std::span<const Column> AllColumns() { return kColumns; }

std::span<const Column> DefaultColumns() { return AllColumns().first(kDefaultColumns.size()); }

const Column* FindColumn(std::string_view name) {
  for (const Column& column : kColumns) {
    if (column.name == name) return &column;
  }
  return nullptr;
}

}  // namespace melovir::table
