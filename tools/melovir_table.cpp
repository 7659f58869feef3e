// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/melovir_table.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <limits>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "model/body_kinematics.h"
#include "model/cone_pose.h"
#include "model/motion_model.h"
#include "numtext/number_text.h"
#include "tools/melovir_table_columns.h"
#include "tools/output_file.h"
#include "variant/variant.h"

namespace melovir::table {

namespace {

constexpr std::string_view kUsage =
    "Usage: melovir-table [--option VALUE]...\n"
    "       melovir-table --variants FILE... [--option VALUE]...\n"
    "Computes the run of the rolling-cone animation without a window and prints one row per\n"
    "step: the time and the tracked point's position, velocity and acceleration, or the\n"
    "columns chosen with --columns, the rolling body's own kinematics among them.\n"
    "\n"
    "Model (an option left out keeps the default in brackets):\n"
    "  --height H           height of the moving cone, greater than 0 (30)\n"
    "  --half-angle DEG     half-angle at the apex of the moving cone, degrees (20)\n"
    "  --slope DEG          angle between the fixed cone's generatrix and the plane (50)\n"
    "  --A A  --B B  --n N  spin law fi = A*t + B*t^n (1, 3, 2)\n"
    "  --duration T         length of the run (10.8)\n"
    "  --step DT            time step (0.02)\n"
    "  --point RULE         tracked point: default (as the defaults and the cone options\n"
    "                       leave it), contact (base rim on the contact generatrix),\n"
    "                       center (base centre), surface (at --percent) or rim\n"
    "  --percent P          depth of the point in percent of the height from the apex,\n"
    "                       used by --height and --point surface (100)\n"
    "In the problem's own terms (each instead of the option it sets):\n"
    "  --fixed-half-angle DEG  the fixed cone's half-angle: the slope is 90 - DEG; 90 is a\n"
    "                       plane through the apex, above 90 the fixed cone opens upwards\n"
    "                       from an apex below the plane (a coin or a ball whose fixed point\n"
    "                       lies below the table); must agree with --slope when both are given\n"
    "  --radius R           the moving cone's base radius: the half-angle is atan(R / H), R\n"
    "                       kept at double precision; --height 0 with it is a disc\n"
    "  --axis-tilt DEG      the body's axis from the vertical, its top leaning towards the\n"
    "                       contact circle's centre as a rolling coin's (90: a horizontal\n"
    "                       axle)\n"
    "  --contact-circle RC  the radius of the circle the contact point runs on\n"
    "                       With --axis-tilt or --contact-circle the body is its rolling\n"
    "                       circle, --radius, and two of --height, --fixed-half-angle (or\n"
    "                       --slope), --axis-tilt, --contact-circle; its fixed point, the\n"
    "                       apex, is where its axis meets the vertical through the contact\n"
    "                       circle's centre, above or below the plane\n"
    "  --precession-rate W  a uniform precession psi' = W (rad per unit of time): the spin\n"
    "                       law A = W cos(slope) / sin(half-angle), B = 0\n"
    "  --spin-rate S        a uniform spin fi' = S: A = S, B = 0\n"
    "  --point rim --rim-angle DEG\n"
    "                       at every moment the point of the base circle DEG degrees from\n"
    "                       the point touching the fixed cone, measured about the cone's axis\n"
    "                       the way the base turns while fi' > 0 (180: the point opposite)\n"
    "A negative half-angle is a cone rolling inside the fixed cone.\n"
    "Output:\n"
    "  --format FORMAT      csv: every value to 17 significant digits, fields separated\n"
    "                       by ',' (the default); panel: every value as the results panel\n"
    "                       shows it, with a decimal comma, fields separated by ';'\n"
    "  --columns LIST       the columns to print, comma-separated, in that order, or all\n"
    "                       (default step,t,x,y,z,vx,vy,vz,v,ax,ay,az,a)\n"
    "  --header             first a '# name = value' line for every model option in force\n"
    "  --at T1,T2,...       one row per moment: the state at exactly t = T, without\n"
    "                       stepping; at t = 0 each power of t is its limit (t^0 = 1)\n"
    "  --max-rows N         the most rows a run may write (1000000000)\n"
    "  --params FILE        options from a variant FILE (.melovir), one 'name = value' a\n"
    "                       line (names without the dashes, '#' comments); the command line\n"
    "                       overrides them\n"
    "  --variants FILE...   an answer key: each file a variant, one row per variant and\n"
    "                       moment of its 'at' line (or of --at), the first column 'variant'\n"
    "                       the file's name; the other options apply to every variant\n"
    "  --output FILE        the table into FILE, which is replaced only when all of it has\n"
    "                       been written\n"
    "  --help               this text\n"
    "  --version            the version\n"
    "\n"
    "Numbers are written with '.' as the decimal separator; --option=VALUE works too.\n"
    "All columns: step,t,x,y,z,vx,vy,vz,v,ax,ay,az,a (the point: time, coordinates as\n"
    "the panel shows them, velocity, acceleration, v and a the magnitudes), px,py,pz\n"
    "(position at full precision), fi,fi_t,fi_tt,psi,psi_t,psi_tt (spin and precession\n"
    "with their time derivatives), wx,wy,wz,w (angular velocity), ex,ey,ez,e (angular\n"
    "acceleration), arx,ary,arz,ar (rotational part of a), aox,aoy,aoz,ao (axipetal\n"
    "part), at, an (tangential and normal parts), rho (radius of curvature), h (distance\n"
    "from the instantaneous axis), e1x,e1y,e1z,e1 (the part of the angular acceleration\n"
    "along omega: the change of |omega|), e2x,e2y,e2z,e2 (the part across omega, the\n"
    "precession's angular velocity x omega: the turn of omega), wk (omega . k, the angular\n"
    "velocity's part along the body's axis, signed), kx,ky,kz (the axis k, from the base\n"
    "to the apex). Values without meaning are nan; a value beyond the range of a double\n"
    "from finite input is warned of.\n";

constexpr std::string_view kProgram = "melovir-table: ";

// Runs are refused beyond this many rows unless --max-rows allows more.
constexpr std::int64_t kDefaultMaxRows = 1'000'000'000;

enum class Format { Csv, Panel };

using variant::Source;
using variant::Variant;
using variant::VariantError;

// A fault of the table's own options, where it was given (the command line or a file).
VariantError TableError(const Source& where, const std::string& reason) {
  return VariantError(where, {reason, reason});
}

// The options of one table: the variant of the command line and its files, or a set of
// variant files, and the output.
struct Options {
  // A parameter given on the command line, set over each file's values.
  struct Setting {
    std::string name;
    std::string_view text;
  };
  Variant run;                            // the one run: --params files, then the command line
  std::vector<Setting> settings;          // the command line's parameters, in order
  std::vector<std::string> variantFiles;  // --variants
  Format format = Format::Csv;
  std::vector<const Column*> columns;  // empty: the default columns
  std::int64_t maxRows = kDefaultMaxRows;
  std::optional<std::string> output;  // --output
  bool header = false;
  bool help = false;
  bool version = false;
};

std::string Label(std::string_view name, const Source& where) {
  return (where.FromCommandLine() ? "--" : "") + std::string(name);
}

std::vector<const Column*> ReadColumns(const std::string& label, std::string_view text,
                                       const Source& where) {
  const std::span<const Column> all = AllColumns();
  std::vector<const Column*> columns;
  if (text == "all") {
    for (const Column& column : all) columns.push_back(&column);
    return columns;
  }
  for (std::size_t start = 0; start <= text.size();) {
    const std::size_t end = std::min(text.find(',', start), text.size());
    const std::string_view name = text.substr(start, end - start);
    const Column* column = FindColumn(name);
    if (!column) throw TableError(where, label + ": unknown column " + variant::Quoted(name));
    columns.push_back(column);
    start = end + 1;
  }
  return columns;
}

std::int64_t ReadRowCount(const std::string& label, std::string_view text, const Source& where) {
  long double count = -1;
  try {
    count = numtext::StrToFloat(text, ".");
  } catch (const numtext::ConversionError&) {
  }
  if (!(count >= 0 && count <= 0x1p62L && count == std::floor(count))) {
    throw TableError(where, label + ": " + variant::Quoted(text) +
                                " is not a whole number of rows from 0 to 2^62");
  }
  return static_cast<std::int64_t>(count);
}

// An output option (format, columns, max-rows) given at `where`.
void ReadTableOption(std::string_view name, std::string_view text, const Source& where,
                     Options& options) {
  const std::string label = Label(name, where);
  if (name == "format") {
    if (text != "csv" && text != "panel") {
      throw TableError(where, label + ": " + variant::Quoted(text) + " is not one of csv, panel");
    }
    options.format = text == "csv" ? Format::Csv : Format::Panel;
  } else if (name == "columns") {
    options.columns = ReadColumns(label, text, where);
  } else {
    options.maxRows = ReadRowCount(label, text, where);
  }
}

// The run of a --params file: its parameters, and its output options in force.
void ReadParams(const std::string& path, Options& options) {
  const std::string text = variant::ReadVariantFileText(path);
  variant::AddLines(options.run, path, variant::ParseVariantText(path, text));
  for (const variant::TableOption& option : options.run.TableOptions) {
    ReadTableOption(option.Name, option.Value, option.Where, options);
  }
  options.run.TableOptions.clear();
}

// "--name VALUE" or "--name=VALUE" for every option except the flags --help, --header and
// --version; "--variants FILE..." takes the files up to the next option. The parameter files
// are read first, so the command line overrides them.
Options ParseOptions(std::span<const std::string_view> args) {
  struct Given {
    std::string name;
    std::string_view text;
  };
  std::vector<Given> given;
  std::vector<std::string> paramsFiles;
  Options options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string_view option = args[i];
    std::optional<std::string_view> text;
    if (const std::size_t equals = option.find('=');
        option.starts_with("--") && equals != std::string_view::npos) {
      text = option.substr(equals + 1);
      option = option.substr(0, equals);
    }
    const auto fail = [](const std::string& reason) { return TableError({}, reason); };
    if (option == "--help" || option == "--header" || option == "--version") {
      if (text) throw fail(std::string(option) + " takes no value");
      (option == "--help"     ? options.help
       : option == "--header" ? options.header
                              : options.version) = true;
      continue;
    }
    if (option == "--variants") {
      if (text) options.variantFiles.emplace_back(*text);
      while (i + 1 < args.size() && !args[i + 1].starts_with("--")) {
        options.variantFiles.emplace_back(args[++i]);
      }
      if (options.variantFiles.empty()) throw fail("--variants: no file");
      continue;
    }
    const std::string name(option.starts_with("--") ? option.substr(2) : "");
    if (!variant::IsParameter(name) && !variant::IsTableOption(name) && name != "params" &&
        name != "output") {
      throw fail((option.starts_with("-") ? "unknown option " : "unexpected argument ") +
                 variant::Quoted(option));
    }
    if (!text) {
      if (i + 1 == args.size()) throw fail(std::string(option) + ": no value");
      text = args[++i];
    }
    if (name == "params") {
      paramsFiles.emplace_back(*text);
    } else if (name == "output") {
      if (text->empty()) throw fail("--output: the file name is empty");
      options.output = std::string(*text);
    } else {
      given.push_back({name, *text});
    }
  }
  if (!paramsFiles.empty() && !options.variantFiles.empty()) {
    throw TableError({},
                     "--params and --variants do not go together: give the shared options "
                     "on the command line");
  }
  for (const std::string& path : paramsFiles) {
    try {
      ReadParams(path, options);
    } catch (const VariantError& error) {
      // An empty name is the command line's fault.
      if (error.Where().FromCommandLine())
        throw TableError({}, std::string("--params: ") + std::string(error.what()));
      throw;
    }
  }
  for (const auto& [name, text] : given) {
    if (variant::IsTableOption(name)) {
      ReadTableOption(name, text, {}, options);
    } else {
      variant::SetParameter(options.run, name, text, {});
      options.settings.push_back({name, text});
    }
  }
  if (options.variantFiles.empty()) variant::CheckVariant(options.run);
  return options;
}

// The spacing of doubles just below the duration, the widest the time crosses in a run.
double GapBelow(double duration) { return duration - std::nextafter(duration, 0.0); }

// Why the stepped run would never reach its duration, or nothing when it ends. The duration
// is finite: the options refuse any other.
std::optional<std::string_view> NeverEnds(const MotionModel& m) {
  if (!(m.TimeStep > 0)) return "--step must be greater than 0";
  // Time grows by rounded additions. Below the duration the spacing of doubles is at most
  // the gap under it; a step of more than half that gap always moves the time on, a
  // smaller one leaves it standing once it gets there.
  if (m.Duration > 0 && !(m.TimeStep > GapBelow(m.Duration) / 2)) {
    return "--step is too small for the time to reach --duration";
  }
  return std::nullopt;
}

// Whether the stepped run of a model that passed NeverEnds writes more than limit rows.
bool RowsBeyond(const MotionModel& m, std::int64_t limit) {
  // Each addition moves the time on by the step rounded to the spacing of doubles there,
  // which is less than twice the step, and more than half of it when the step is at least
  // the widest spacing: a quotient far from the limit decides at once.
  const Extended quotient = Extended{m.Duration} / m.TimeStep;
  const Extended bound = static_cast<Extended>(limit);
  if (quotient <= bound / 4 && m.TimeStep >= GapBelow(m.Duration)) return false;
  if (quotient >= 4 * (bound + 1)) return true;

  // Otherwise the steps are counted as the run makes them, with the stop test first. Among
  // doubles of one binary exponent (one spacing) every step after the first moves the
  // time on by the same amount, so those are counted at once.
  std::int64_t rows = 0;
  double time = 0, increment = 0;
  int exponent = std::numeric_limits<int>::min();  // of the last step within one exponent
  while (!RunFinishedAt(m, time)) {
    if (rows == limit) return true;
    const double next = StepTime(m, time);
    ++rows;
    const int nextExponent = std::ilogb(next);
    const bool within = std::isnormal(time) && std::ilogb(time) == nextExponent;
    if (within && exponent == nextExponent && next - time == increment && next < m.Duration) {
      // The steps from next that end below both the duration and the next power of two.
      const double spacing = std::ldexp(1.0, nextExponent - 52);
      const double end = std::min(m.Duration, std::ldexp(1.0, nextExponent + 1));
      const auto room = static_cast<std::int64_t>((end - next) / spacing);
      const auto stride = static_cast<std::int64_t>(increment / spacing);
      const std::int64_t steps = (room - 1) / stride;
      if (steps > limit - rows) return true;
      rows += steps;
      time = next + static_cast<double>(steps * stride) * spacing;
      continue;
    }
    exponent = within ? nextExponent : std::numeric_limits<int>::min();
    increment = next - time;
    time = next;
  }
  return false;
}

// Writes text and flushes; 0, or the system's error number of the failed write (EIO when it
// gave none).
int WriteAll(std::ostream& out, std::string_view text) {
  errno = 0;
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  if (out.flush()) return 0;
  return errno ? errno : EIO;
}

// One variant of a table: its file's name for --variants, its values and its model.
struct TableRun {
  std::string name;  // the variant column; empty for the one run
  Variant given;
  MotionModel model;             // variant::TableModel
  std::optional<double> radius;  // the base radius kept apart from the half-angle
};

// The "# name = value" lines of each run's parameters in force, which read back as its
// variant once each line's leading "# " is taken away; a run of --variants first names its
// file in a comment.
std::string HeaderLines(const std::vector<TableRun>& runs) {
  std::string lines;
  for (const TableRun& run : runs) {
    if (!run.name.empty()) lines += "# # " + run.name + "\n";
    const std::string text = variant::VariantText(variant::WithDefaults(run.given));
    for (std::size_t start = 0; start < text.size();) {
      const std::size_t end = text.find('\n', start);
      lines += "# " + text.substr(start, end + 1 - start);
      start = end + 1;
    }
  }
  return lines;
}

// A csv or panel field of text: quoted where it holds the separator, a quote or a line end.
void AppendTextField(std::string& buffer, std::string_view text, char separator) {
  if (text.find_first_of(std::string{separator, '"', '\n', '\r'}) == std::string_view::npos) {
    buffer += text;
    return;
  }
  buffer += '"';
  for (const char c : text) buffer += c == '"' ? std::string("\"\"") : std::string(1, c);
  buffer += '"';
}

// Whether a column's value may be infinite or NaN for a reason the README names: the
// tangential and normal parts and the radius of curvature of a point at rest (or on a
// straight stretch), the distance from the axis of a body that does not turn, and at t = 0
// the values built on a power of t with no finite limit there.
bool NamedCause(const Column& column, const RowState& row) {
  const RunValues& v = row.state.Values;
  if (v.CurTime == 0 && (!std::isfinite(v.FiDot) || !std::isfinite(v.FiDDot))) return true;
  const std::string_view name = column.name;
  if (name != "at" && name != "an" && name != "rho" && name != "h") return false;
  const Vector3& w = row.kinematics.AngularVelocity;
  for (const double value : {v.VelX, v.VelY, v.VelZ, v.AccX, v.AccY, v.AccZ, w.X, w.Y, w.Z}) {
    if (!std::isfinite(value)) return false;
  }
  return true;
}

// Rows of the table into a buffer that goes out in large blocks.
class TableWriter {
 public:
  TableWriter(std::ostream& out, const Options& options, const std::vector<TableRun>& runs)
      : out_(out),
        form_(options.format == Format::Csv ? numtext::TableForm::Csv : numtext::TableForm::Panel),
        separator_(numtext::FieldSeparator(form_)),
        variantColumn_(!options.variantFiles.empty()) {
    if (options.columns.empty()) {
      for (const Column& column : DefaultColumns()) columns_.push_back(&column);
    } else {
      columns_ = options.columns;
    }
    for (const Column* column : columns_) needsKinematics_ |= column->needsKinematics();
    if (options.header) buffer_ += HeaderLines(runs);
    if (variantColumn_) buffer_ += std::string("variant") + separator_;
    for (std::size_t i = 0; i < columns_.size(); ++i) {
      if (i > 0) buffer_ += separator_;
      buffer_ += columns_[i]->name;
    }
    buffer_ += '\n';
  }

  // One row of a state of a run's model; step is left empty for a state not reached by
  // stepping. False once the output has failed.
  bool Row(const TableRun& run, std::optional<std::int64_t> step, const MotionState& motion) {
    ++rows_;
    if (needsKinematics_) kinematics_ = CalcBodyKinematics(run.model, motion.Values);
    const RowState state{run.model, motion, kinematics_};
    if (variantColumn_) {
      AppendTextField(buffer_, run.name, separator_);
      buffer_ += separator_;
    }
    for (std::size_t i = 0; i < columns_.size(); ++i) {
      if (i > 0) buffer_ += separator_;
      if (columns_[i]->quantity) {
        const double value = columns_[i]->ValueOf(state);
        if (!std::isfinite(value) && !firstOverflow_ && !NamedCause(*columns_[i], state)) {
          firstOverflow_ = std::string("row ") + std::to_string(rows_) + std::string(", column ") +
                           std::string(columns_[i]->name);
        }
        numtext::AppendTableNumber(buffer_, value, form_);
      } else if (step) {
        buffer_ += std::to_string(*step);
      }
    }
    buffer_ += '\n';
    return buffer_.size() < kBlockSize || Flush();
  }

  // Writes what is buffered; false when the output has failed, now or before.
  bool Flush() {
    if (error_) return false;
    error_ = WriteAll(out_, buffer_);
    buffer_.clear();
    return error_ == 0;
  }

  // The system's error number of the failed write (EIO when it gave none).
  int Error() const { return error_; }
  // The first row and column whose value came out infinite or NaN for no named cause.
  const std::optional<std::string>& FirstOverflow() const { return firstOverflow_; }

 private:
  static constexpr std::size_t kBlockSize = 1 << 16;

  std::ostream& out_;
  numtext::TableForm form_;
  char separator_;
  bool variantColumn_;
  std::vector<const Column*> columns_;
  bool needsKinematics_ = false;
  BodyKinematics kinematics_;  // of the current row, when a column needs it
  std::string buffer_;
  int error_ = 0;
  std::int64_t rows_ = 0;
  std::optional<std::string> firstOverflow_;
};

// The tracked point's state for the spin of one moment; a rim point is taken anew from the
// contact point of that moment.
MotionState PointState(const TableRun& run, const RunValues& spin) {
  const MotionModel& m = run.model;
  if (run.given.Point != variant::PointRule::Rim) {
    return PointMotionAt(m, spin, m.PointX, m.PointY, m.PointDepth);
  }
  const Extended angle = *run.given.RimAngle * Pi / 180;
  const ConeFramePoint rim = run.radius ? RimPointAt(*run.radius, m.ConeHeight, angle, spin.Fi)
                                        : RimPointAt(m, angle, spin.Fi);
  return PointMotionAt(m, spin, rim.X, rim.Y, rim.Depth);
}

// The run the window makes: the stop test before each step, as the timer does.
bool WriteRun(const TableRun& run, TableWriter& writer) {
  const MotionModel& m = run.model;
  double time = m.CurTime;
  for (std::int64_t step = 1; !RunFinishedAt(m, time); ++step) {
    time = StepTime(m, time);
    if (!writer.Row(run, step, PointState(run, SpinAt(m, time)))) return false;
  }
  return true;
}

// The moments of the run, with the limits from t > 0 at t = 0.
bool WriteMoments(const TableRun& run, TableWriter& writer) {
  for (const double t : *run.given.At) {
    if (!writer.Row(run, std::nullopt, PointState(run, SpinLimitAt(run.model, t)))) return false;
  }
  return true;
}

// Inputs that make a table, but not of a cone rolling as the problem means it.
std::vector<std::string> Warnings(const TableRun& run) {
  const MotionModel& m = run.model;
  std::vector<std::string> warnings;
  if (!run.given.PrecessionRate &&
      std::abs(std::remainder(Extended{m.SlopeDeg} - 90, 180)) <= 1e-6L) {
    warnings.emplace_back(
        "the slope is within 1e-6 degrees of 90, so cos(slope) is about 0: "
        "the precession grows without bound");
  }
  // A disc (half-angle 90) lies in its own plane, whatever its tilt.
  if (std::abs(m.HalfAngleDeg) != 90 &&
      Extended{m.AxisAngleDeg} + std::abs(Extended{m.HalfAngleDeg}) > 180) {
    warnings.emplace_back(
        "the moving cone reaches past the vertical above the apex (the axis "
        "angle and the half-angle add up to more than 180 degrees)");
  }
  if (!run.name.empty()) {
    for (std::string& warning : warnings) warning = run.name + ": " + warning;
  }
  return warnings;
}

// The output (standard output, or the file of that name) failed: quiet when the reader has
// closed the pipe (its normal end, as after "| head"), the reason otherwise.
int OutputFailed(std::ostream& err, int error, const std::string& file = {}) {
  if (error == EPIPE) return kExitOutputFailed;
  err << kProgram << (file.empty() ? "" : variant::Escaped(file) + ": ")
      << "the output failed: " << std::strerror(error) << '\n';
  return kExitOutputFailed;
}

// The table's runs: the one of the command line and its --params files, or one per variant
// file, each file's values with the command line's over them. Throws VariantError.
std::vector<TableRun> Runs(const Options& options, std::ostream& err) {
  std::vector<TableRun> runs;
  const auto add = [&](std::string name, Variant given) {
    const variant::Cone cone = variant::ConeOf(given);
    MotionModel model = variant::TableModel(given);
    runs.push_back({std::move(name), std::move(given), std::move(model), cone.Radius});
  };
  if (options.variantFiles.empty()) {
    add("", options.run);
    return runs;
  }
  for (const std::string& path : options.variantFiles) {
    Variant given;
    const std::string text = variant::ReadVariantFileText(path);
    variant::AddLines(given, path, variant::ParseVariantText(path, text));
    for (const auto& [name, value] : options.settings)
      variant::SetParameter(given, name, value, {});
    variant::CheckVariant(given);
    for (const VariantError& warning : given.Warnings) err << kProgram << warning.what() << '\n';
    for (const variant::TableOption& option : given.TableOptions) {
      err << kProgram
          << TableError(option.Where, "warning: " + option.Name +
                                          " is left out: the options of --variants' table are "
                                          "the command line's")
                 .what()
          << '\n';
    }
    if (!given.At || given.At->empty()) {
      throw TableError({path, 0},
                       "no moments: an answer key needs an 'at' line in each file, or --at");
    }
    const std::u8string file =
        std::filesystem::path(std::u8string(path.begin(), path.end())).filename().u8string();
    add(variant::Escaped(std::string(file.begin(), file.end())), std::move(given));
  }
  return runs;
}

// The table of the runs into out, which is the file of that name if one is given.
int WriteTable(const Options& options, const std::vector<TableRun>& runs, std::ostream& out,
               std::ostream& err, const std::string& file = {}) {
  TableWriter writer(out, options, runs);
  for (const TableRun& run : runs) {
    const bool written = run.given.At ? WriteMoments(run, writer) : WriteRun(run, writer);
    if (!written) return OutputFailed(err, writer.Error(), file);
  }
  if (!writer.Flush()) return OutputFailed(err, writer.Error(), file);
  if (const auto& where = writer.FirstOverflow()) {
    err << kProgram << "warning: " << *where
        << ": a value beyond the range of a double (about 1.8e308) from finite input\n";
  }
  return kExitOk;
}

}  // namespace

int Run(std::span<const std::string_view> args, std::ostream& out, std::ostream& err) {
  Options options;
  std::vector<TableRun> runs;
  try {
    options = ParseOptions(args);
    if (!options.help && !options.version) runs = Runs(options, err);
  } catch (const VariantError& error) {
    err << kProgram << error.what() << '\n';
    if (error.Where().FromCommandLine()) err << '\n' << kUsage;
    return kExitBadUsage;
  }
  for (const VariantError& warning : options.run.Warnings)
    err << kProgram << warning.what() << '\n';
  if (options.help || options.version) {
    const int error = WriteAll(out, options.help ? kUsage : "melovir-table " MELOVIR_VERSION "\n");
    return error == 0 ? kExitOk : OutputFailed(err, error);
  }
  for (const TableRun& run : runs) {
    for (const std::string& warning : Warnings(run)) {
      err << kProgram << "warning: " << warning << '\n';
    }
    if (run.given.At) continue;
    if (const auto reason = NeverEnds(run.model)) {
      err << kProgram << "the run would never end: " << *reason << '\n';
      return kExitBadUsage;
    }
    if (RowsBeyond(run.model, options.maxRows)) {
      err << kProgram << "the run would write more than " << options.maxRows
          << " rows; --max-rows N allows more\n";
      return kExitBadUsage;
    }
  }
  if (!options.output) return WriteTable(options, runs, out, err);
  OutputFile file(*options.output);
  std::string reason;
  if (!file.Open(reason)) {
    err << kProgram << variant::Escaped(*options.output) << ": " << reason << '\n';
    return kExitOutputFailed;
  }
  std::ostringstream messages;
  const int status = WriteTable(options, runs, file.Stream(), messages, *options.output);
  if (status == kExitOk && !file.Commit(reason)) {
    err << messages.str() << kProgram << variant::Escaped(*options.output) << ": " << reason
        << '\n';
    return kExitOutputFailed;
  }
  err << messages.str();
  return status;
}

}  // namespace melovir::table
