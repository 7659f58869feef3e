#include "tools/melovir_table.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <map>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "model/body_kinematics.h"
#include "model/cone_pose.h"
#include "model/motion_model.h"
#include "numtext/number_text.h"
#include "tools/melovir_table_columns.h"
#include "tools/melovir_table_params.h"

namespace melovir::table {

namespace {

constexpr std::string_view kUsage =
    "Usage: melovir-table [--option VALUE]...\n"
    "Computes the run of the rolling-cone animation without a window and prints one row per\n"
    "step: the time and the tracked point's position, velocity and acceleration, or the\n"
    "columns chosen with --columns, the rolling body's own kinematics among them.\n"
    "\n"
    "Model (an option left out keeps the default in brackets):\n"
    "  --height H           height of the moving cone (30)\n"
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
    "  --fixed-half-angle DEG  the fixed cone's half-angle: the slope is 90 - DEG (90 - DEG\n"
    "                       must agree with --slope when both are given)\n"
    "  --radius R           the moving cone's base radius: the half-angle is atan(R / H)\n"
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
    "  --header             first a '# name=value' line for every model option in force\n"
    "  --at T1,T2,...       one row per moment: the state at exactly t = T, without\n"
    "                       stepping; at t = 0 each power of t is its limit (t^0 = 1)\n"
    "  --max-rows N         the most rows a run may write (1000000000)\n"
    "  --params FILE        options from FILE, one 'name = value' a line (names without\n"
    "                       the dashes, '#' comments); the command line overrides them\n"
    "  --help               this text\n"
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
    "precession's angular velocity x omega: the turn of omega). Values without meaning\n"
    "are nan.\n";

constexpr std::string_view kProgram = "melovir-table: ";

// A bad option or value; what() names it.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Runs are refused beyond this many rows unless --max-rows allows more.
constexpr std::int64_t kDefaultMaxRows = 1'000'000'000;

enum class PointRule { Default, Contact, Center, Surface, Rim };
enum class Format { Csv, Panel };

struct Options {
  std::optional<long double> height, halfAngle, slope, percent;
  std::optional<long double> coefA, coefB, powerN, duration, timeStep;
  // The problem's own terms, turned into the ones above by BuildModel.
  std::optional<long double> fixedHalfAngle, radius, precessionRate, spinRate, rimAngle;
  std::optional<std::vector<long double>> at;  // the moments of --at, in order
  PointRule point = PointRule::Default;
  Format format = Format::Csv;
  std::vector<const Column*> columns;  // empty: the default columns
  std::int64_t maxRows = kDefaultMaxRows;
  bool header = false;
  bool help = false;
  // The parameter file's line that gave --percent, while the command line has not.
  struct FileLine {
    std::string path;
    int number;
  };
  std::optional<FileLine> percentLine;
  std::vector<std::string> warnings;  // said before the table
};

// The type the model keeps a number option's value in: the value must come through the
// conversion to it as a finite number, and a nonzero one as nonzero.
enum class Stored { Float, Double, LongDouble };

struct NumberOption {
  std::string_view name;
  std::optional<long double> Options::*value;
  Stored stored;
  bool moment = false;  // a time of the run, which starts at t = 0
};

constexpr std::array kNumberOptions{
    NumberOption{"--height", &Options::height, Stored::Float},
    NumberOption{"--half-angle", &Options::halfAngle, Stored::Float},
    NumberOption{"--slope", &Options::slope, Stored::Float},
    NumberOption{"--percent", &Options::percent, Stored::LongDouble},
    NumberOption{"--A", &Options::coefA, Stored::Double},
    NumberOption{"--B", &Options::coefB, Stored::Double},
    NumberOption{"--n", &Options::powerN, Stored::Double},
    NumberOption{"--duration", &Options::duration, Stored::Double},
    NumberOption{"--step", &Options::timeStep, Stored::Double},
    NumberOption{"--fixed-half-angle", &Options::fixedHalfAngle, Stored::Float},
    NumberOption{"--radius", &Options::radius, Stored::Double},
    NumberOption{"--precession-rate", &Options::precessionRate, Stored::Double},
    NumberOption{"--spin-rate", &Options::spinRate, Stored::Double},
    NumberOption{"--rim-angle", &Options::rimAngle, Stored::Double},
};

template <typename Choice>
struct ChoiceName {
  std::string_view name;
  Choice choice;
};

constexpr std::array kPointRules{
    ChoiceName<PointRule>{"default", PointRule::Default},
    ChoiceName<PointRule>{"contact", PointRule::Contact},
    ChoiceName<PointRule>{"center", PointRule::Center},
    ChoiceName<PointRule>{"surface", PointRule::Surface},
    ChoiceName<PointRule>{"rim", PointRule::Rim},
};

constexpr std::array kFormats{
    ChoiceName<Format>{"csv", Format::Csv},
    ChoiceName<Format>{"panel", Format::Panel},
};

template <typename Choice, std::size_t N>
Choice ReadChoice(std::string_view option, std::string_view text,
                  const std::array<ChoiceName<Choice>, N>& choices) {
  std::string names;
  for (const auto& [name, choice] : choices) {
    if (name == text) return choice;
    names += (names.empty() ? "" : ", ") + std::string(name);
  }
  throw UsageError(std::string(option) + ": " + Quoted(text) + " is not one of " + names);
}

long double ReadNumber(std::string_view option, std::string_view text) {
  try {
    return numtext::StrToFloat(text, ".");
  } catch (const numtext::ConversionError&) {
    throw UsageError(std::string(option) + ": " + Quoted(text) +
                     " is not a valid floating point value");
  }
}

// Two significant digits, for a range in a message.
template <typename Number>
std::string RoughText(Number value) {
  std::array<char, 32> text;
  return {text.data(), std::to_chars(text.data(), text.data() + text.size(), value,
                                     std::chars_format::general, 2)
                           .ptr};
}

// Whether a number's text has a nonzero digit before its exponent: then it is not 0, even
// where it reads as 0 (1e-5000).
bool WrittenNonzero(std::string_view text) {
  return text.substr(0, text.find_first_of("eE")).find_first_of("123456789") !=
         std::string_view::npos;
}

// Nothing when the value of text comes through the conversion to Number finite, and nonzero
// if it was written so; else the range it must keep to.
template <typename Number>
std::optional<std::string> OutsideRange(long double value, std::string_view text) {
  using Limits = std::numeric_limits<Number>;
  if (std::fabs(value) <= Limits::max() &&
      (value == 0 ? !WrittenNonzero(text) : static_cast<Number>(value) != 0)) {
    return std::nullopt;
  }
  return "0 or of magnitude " + RoughText(Limits::denorm_min()) + " to " + RoughText(Limits::max());
}

// A number option's value, refused when the model could not keep it as it is.
long double ReadValue(std::string_view label, std::string_view text, const NumberOption& number) {
  const long double value = ReadNumber(label, text);
  const std::optional<std::string> range =
      number.stored == Stored::Float    ? OutsideRange<float>(value, text)
      : number.stored == Stored::Double ? OutsideRange<double>(value, text)
                                        : OutsideRange<long double>(value, text);
  if (range) {
    throw UsageError(std::string(label) + ": " + Quoted(text) + " is out of range; it must be " +
                     *range);
  }
  if (number.moment && value < 0) {
    throw UsageError(std::string(label) + ": " + Quoted(text) +
                     " is before the run's start; it must be 0 or more");
  }
  return value;
}

std::vector<const Column*> ReadColumns(std::string_view option, std::string_view text) {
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
    if (!column) throw UsageError(std::string(option) + ": unknown column " + Quoted(name));
    columns.push_back(column);
    start = end + 1;
  }
  return columns;
}

// The comma-separated moments of --at, each a time of the run.
std::vector<long double> ReadMoments(std::string_view option, std::string_view text) {
  constexpr NumberOption kMoment{"--at", nullptr, Stored::Double, true};
  std::vector<long double> moments;
  for (std::size_t start = 0; start <= text.size();) {
    const std::size_t end = std::min(text.find(',', start), text.size());
    moments.push_back(ReadValue(option, text.substr(start, end - start), kMoment));
    start = end + 1;
  }
  return moments;
}

std::int64_t ReadRowCount(std::string_view option, std::string_view text) {
  const long double count = ReadNumber(option, text);
  if (!(count >= 0 && count <= 0x1p62L && count == std::floor(count))) {
    throw UsageError(std::string(option) + ": " + Quoted(text) +
                     " is not a whole number of rows from 0 to 2^62");
  }
  return static_cast<std::int64_t>(count);
}

// The options that take a value, named without their dashes in a parameter file.
bool IsValueOption(std::string_view option) {
  for (const auto& number : kNumberOptions) {
    if (number.name == option) return true;
  }
  return option == "--point" || option == "--format" || option == "--columns" ||
         option == "--max-rows" || option == "--at";
}

// label names the option in a message: as typed on the command line or in the file.
void ReadOption(std::string_view option, std::string_view label, std::string_view text,
                Options& options) {
  for (const NumberOption& number : kNumberOptions) {
    if (number.name == option) options.*number.value = ReadValue(label, text, number);
  }
  if (option == "--point") options.point = ReadChoice(label, text, kPointRules);
  if (option == "--format") options.format = ReadChoice(label, text, kFormats);
  if (option == "--columns") options.columns = ReadColumns(label, text);
  if (option == "--max-rows") options.maxRows = ReadRowCount(label, text);
  if (option == "--at") options.at = ReadMoments(label, text);
}

// The options that say one thing twice or in two ways, refused.
void CheckProblemTerms(const Options& options) {
  if (options.radius && options.halfAngle) {
    throw UsageError("--radius and --half-angle both set the half-angle; give one of them");
  }
  if (options.radius && !(*options.radius > 0 && std::isfinite(*options.radius))) {
    throw UsageError("--radius must be a finite number greater than 0");
  }
  if (options.fixedHalfAngle && options.slope &&
      static_cast<float>(90 - *options.fixedHalfAngle) != static_cast<float>(*options.slope)) {
    throw UsageError(
        "--slope and --fixed-half-angle disagree: the slope is 90 degrees less "
        "the fixed cone's half-angle");
  }
  const bool lawGiven = options.coefA || options.coefB || options.powerN;
  if (options.precessionRate && (lawGiven || options.spinRate)) {
    throw UsageError(
        "--precession-rate sets the spin law: it cannot go with --A, --B, --n or "
        "--spin-rate");
  }
  if (options.spinRate && lawGiven) {
    throw UsageError("--spin-rate sets the spin law: it cannot go with --A, --B or --n");
  }
  if ((options.point == PointRule::Rim) != options.rimAngle.has_value()) {
    throw UsageError("--point rim and --rim-angle go together");
  }
}

// The options of a parameter file, each line in turn; a name given twice is warned of, and
// its later line wins.
void ReadParams(const std::string& path, Options& options) {
  std::map<std::string, int> firstLines;
  for (const ParamsLine& line : ReadParamsFile(path)) {
    const std::string option = "--" + line.name;
    if (!IsValueOption(option)) {
      throw LineError(path, line.number, "unknown name " + Quoted(line.name));
    }
    try {
      ReadOption(option, line.name, line.value, options);
    } catch (const UsageError& error) {
      throw LineError(path, line.number, error.what());
    }
    if (const auto [first, added] = firstLines.try_emplace(line.name, line.number); !added) {
      options.warnings.push_back(
          LineError(path, line.number,
                    "warning: " + Quoted(line.name) + " given again (first on line " +
                        std::to_string(first->second) + "); the value of this line is used")
              .what());
    }
    if (option == "--percent") options.percentLine = {path, line.number};
  }
}

// "--name VALUE" or "--name=VALUE" for every option except the flags "--help" and
// "--header". The parameter files are read first, so the command line overrides them.
Options ParseOptions(std::span<const std::string_view> args) {
  struct Given {
    std::string_view option, text;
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
    if (option == "--help" || option == "--header") {
      if (text) throw UsageError(std::string(option) + " takes no value");
      (option == "--help" ? options.help : options.header) = true;
      continue;
    }
    if (!IsValueOption(option) && option != "--params") {
      throw UsageError((option.starts_with("-") ? "unknown option " : "unexpected argument ") +
                       Quoted(option));
    }
    if (!text) {
      if (i + 1 == args.size()) throw UsageError(std::string(option) + ": no value");
      text = args[++i];
    }
    if (option == "--params") {
      paramsFiles.emplace_back(*text);
    } else {
      given.push_back({option, *text});
    }
  }
  for (const std::string& path : paramsFiles) ReadParams(path, options);
  for (const auto& [option, text] : given) {
    ReadOption(option, option, text, options);
    if (option == "--percent") options.percentLine.reset();
  }
  if (options.percent && !options.height && options.point != PointRule::Surface) {
    if (const auto& line = options.percentLine) {
      throw LineError(line->path, line->number,
                      "percent is used only with height or point = surface");
    }
    throw UsageError("--percent is used only with --height or --point surface");
  }
  CheckProblemTerms(options);
  return options;
}

// The model as the window would hold it after these entries, in the window's order.
MotionModel BuildModel(const Options& options) {
  MotionModel m;
  SetDefaults(m);
  const Extended percent = options.percent.value_or(100);
  if (options.height) SetConeHeight(m, *options.height, percent);
  if (options.halfAngle) SetHalfAngle(m, *options.halfAngle);
  // tan(alpha) = R / H, with the height in force.
  if (options.radius) SetHalfAngle(m, std::atan(*options.radius / m.ConeHeight) * 180 / Pi);
  if (options.slope) SetSlope(m, *options.slope);
  if (options.fixedHalfAngle) SetSlope(m, 90 - *options.fixedHalfAngle);
  const auto assign = [](double& target, const std::optional<long double>& value) {
    if (value) target = static_cast<double>(*value);
  };
  assign(m.CoefA, options.coefA);
  assign(m.CoefB, options.coefB);
  // A uniform precession psi' = W is the uniform spin fi' = W cos(beta) / sin(alpha).
  if (options.precessionRate) {
    m.CoefA = static_cast<double>(*options.precessionRate * m.CosSlope / m.SinHalfAngle);
    m.CoefB = 0;
  }
  if (options.spinRate) {
    m.CoefA = static_cast<double>(*options.spinRate);
    m.CoefB = 0;
  }
  assign(m.PowerN, options.powerN);
  assign(m.Duration, options.duration);
  assign(m.TimeStep, options.timeStep);
  switch (options.point) {
    case PointRule::Default:
      break;
    case PointRule::Contact:
      PlaceContactPoint(m);
      break;
    case PointRule::Center:
      PlaceBaseCenter(m);
      break;
    case PointRule::Surface:
      PlaceSurfacePoint(m, percent);
      break;
    case PointRule::Rim:  // placed anew at every moment
      break;
  }
  return m;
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

// Shortest text that reads back as the same number.
template <typename Number>
std::string ExactText(Number value) {
  std::array<char, 64> text;
  return {text.data(), std::to_chars(text.data(), text.data() + text.size(), value).ptr};
}

// The model options in force, as "# name=value" lines a parameter file accepts once each
// line's leading "# " is taken away.
// A value set through the problem's terms is written as the model holds it.
std::string HeaderLines(const Options& options, const MotionModel& m) {
  MotionModel defaults;
  SetDefaults(defaults);
  const auto number = [](std::string_view name, const std::optional<long double>& given,
                         double fallback) {
    return "# " + std::string(name) + "=" + (given ? ExactText(*given) : ExactText(fallback)) +
           "\n";
  };
  const auto held = [](bool derived, double value, const std::optional<long double>& given) {
    return derived ? std::optional<long double>{value} : given;
  };
  const bool rate = options.precessionRate || options.spinRate;
  std::string lines =
      number("height", options.height, defaults.ConeHeight) +
      number("half-angle", held(options.radius.has_value(), m.HalfAngleDeg, options.halfAngle),
             defaults.HalfAngleDeg) +
      number("slope", held(options.fixedHalfAngle.has_value(), m.SlopeDeg, options.slope),
             defaults.SlopeDeg) +
      number("A", held(rate, m.CoefA, options.coefA), defaults.CoefA) +
      number("B", held(rate, m.CoefB, options.coefB), defaults.CoefB) +
      number("n", options.powerN, defaults.PowerN) +
      number("duration", options.duration, defaults.Duration) +
      number("step", options.timeStep, defaults.TimeStep);
  for (const auto& [name, rule] : kPointRules) {
    if (rule == options.point) lines += "# point=" + std::string(name) + "\n";
  }
  if (options.rimAngle) lines += number("rim-angle", options.rimAngle, 0);
  return lines + number("percent", options.percent, 100);
}

// Writes text and flushes; 0, or the system's error number of the failed write (EIO when it
// gave none).
int WriteAll(std::ostream& out, std::string_view text) {
  errno = 0;
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  if (out.flush()) return 0;
  return errno ? errno : EIO;
}

// Rows of the table into a buffer that goes out in large blocks.
class TableWriter {
 public:
  TableWriter(std::ostream& out, const Options& options, const MotionModel& m)
      : out_(out),
        form_(options.format == Format::Csv ? numtext::TableForm::Csv : numtext::TableForm::Panel),
        separator_(numtext::FieldSeparator(form_)) {
    if (options.columns.empty()) {
      for (const Column& column : DefaultColumns()) columns_.push_back(&column);
    } else {
      columns_ = options.columns;
    }
    for (const Column* column : columns_) needsKinematics_ |= column->needsKinematics();
    if (options.header) buffer_ += HeaderLines(options, m);
  }

  void Header() {
    for (std::size_t i = 0; i < columns_.size(); ++i) {
      if (i > 0) buffer_ += separator_;
      buffer_ += columns_[i]->name;
    }
    buffer_ += '\n';
  }

  // One row of a state of the model; step is left empty for a state not reached by
  // stepping. False once the output has failed.
  bool Row(std::optional<std::int64_t> step, const MotionModel& m, const MotionState& motion) {
    if (needsKinematics_) kinematics_ = CalcBodyKinematics(m, motion.Values);
    const RowState state{m, motion, kinematics_};
    for (std::size_t i = 0; i < columns_.size(); ++i) {
      if (i > 0) buffer_ += separator_;
      if (columns_[i]->quantity) {
        Field(columns_[i]->ValueOf(state));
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

 private:
  static constexpr std::size_t kBlockSize = 1 << 16;

  void Field(double value) { numtext::AppendTableNumber(buffer_, value, form_); }

  std::ostream& out_;
  numtext::TableForm form_;
  char separator_;
  std::vector<const Column*> columns_;
  bool needsKinematics_ = false;
  BodyKinematics kinematics_;  // of the current row, when a column needs it
  std::string buffer_;
  int error_ = 0;
};

// The run the window makes: the stop test before each step, as the timer does.
// The tracked point's state for the spin of one moment; a rim point is taken anew from the
// contact point of that moment.
MotionState PointState(const MotionModel& m, const Options& options, const RunValues& spin) {
  if (options.point != PointRule::Rim) {
    return PointMotionAt(m, spin, m.PointX, m.PointY, m.PointDepth);
  }
  const ConeFramePoint rim = RimPointAt(m, *options.rimAngle * Pi / 180, spin.Fi);
  return PointMotionAt(m, spin, rim.X, rim.Y, rim.Depth);
}

bool WriteRun(const MotionModel& m, const Options& options, TableWriter& writer) {
  double time = m.CurTime;
  for (std::int64_t step = 1; !RunFinishedAt(m, time); ++step) {
    time = StepTime(m, time);
    if (!writer.Row(step, m, PointState(m, options, SpinAt(m, time)))) return false;
  }
  return writer.Flush();
}

// The moments of --at, with the limits from t > 0 at t = 0.
bool WriteMoments(const MotionModel& m, const Options& options, TableWriter& writer) {
  for (const long double t : *options.at) {
    const RunValues spin = SpinLimitAt(m, static_cast<double>(t));
    if (!writer.Row(std::nullopt, m, PointState(m, options, spin))) return false;
  }
  return writer.Flush();
}

// Inputs that make a table, but not of a cone rolling as the problem means it.
std::vector<std::string> Warnings(const MotionModel& m) {
  std::vector<std::string> warnings;
  if (std::abs(std::remainder(Extended{m.SlopeDeg} - 90, 180)) <= 1e-6L) {
    warnings.emplace_back(
        "the slope is within 1e-6 degrees of 90, so cos(slope) is about 0: "
        "the precession grows without bound");
  }
  if (Extended{m.AxisAngleDeg} + std::abs(Extended{m.HalfAngleDeg}) > 180) {
    warnings.emplace_back(
        "the moving cone reaches past the vertical above the apex (the axis "
        "angle and the half-angle add up to more than 180 degrees)");
  }
  return warnings;
}

// The output failed: quiet when the reader has closed the pipe (its normal end, as after
// "| head"), the reason otherwise.
int OutputFailed(std::ostream& err, int error) {
  if (error != EPIPE) err << kProgram << "the output failed: " << std::strerror(error) << '\n';
  return kExitOutputFailed;
}

}  // namespace

int Run(std::span<const std::string_view> args, std::ostream& out, std::ostream& err) {
  Options options;
  try {
    options = ParseOptions(args);
  } catch (const ParamsError& error) {
    err << kProgram << error.what() << '\n';
    return kExitBadUsage;
  } catch (const UsageError& error) {
    err << kProgram << error.what() << "\n\n" << kUsage;
    return kExitBadUsage;
  }
  for (const std::string& warning : options.warnings) err << kProgram << warning << '\n';
  if (options.help) {
    const int error = WriteAll(out, kUsage);
    return error == 0 ? kExitOk : OutputFailed(err, error);
  }

  const MotionModel m = BuildModel(options);
  if (options.precessionRate && m.SinHalfAngle == 0) {
    err << kProgram << "--precession-rate needs a half-angle other than 0: a cone of half-angle 0 "
        << "does not roll\n";
    return kExitBadUsage;
  }
  for (const std::string& warning : Warnings(m)) err << kProgram << "warning: " << warning << '\n';
  TableWriter writer(out, options, m);
  if (options.at) {
    writer.Header();
    return WriteMoments(m, options, writer) ? kExitOk : OutputFailed(err, writer.Error());
  }
  if (const auto reason = NeverEnds(m)) {
    err << kProgram << "the run would never end: " << *reason << '\n';
    return kExitBadUsage;
  }
  if (RowsBeyond(m, options.maxRows)) {
    err << kProgram << "the run would write more than " << options.maxRows
        << " rows; --max-rows N allows more\n";
    return kExitBadUsage;
  }
  writer.Header();
  return WriteRun(m, options, writer) ? kExitOk : OutputFailed(err, writer.Error());
}

}  // namespace melovir::table
