#include "tools/melovir_table.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>

#include "model/motion_model.h"
#include "numtext/number_text.h"

namespace melovir::table {

namespace {

constexpr std::string_view kUsage =
    "Usage: melovir-table [--option VALUE]...\n"
    "Computes the run of the rolling-cone animation without a window and prints one row per\n"
    "step: the time and the tracked point's position, velocity and acceleration.\n"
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
    "                       center (base centre) or surface (at --percent)\n"
    "  --percent P          depth of the point in percent of the height from the apex,\n"
    "                       used by --height and --point surface (100)\n"
    "Output:\n"
    "  --format FORMAT      csv: every value to 17 significant digits, fields separated\n"
    "                       by ',' (the default); panel: every value as the results panel\n"
    "                       shows it, with a decimal comma, fields separated by ';'\n"
    "  --at T               one row: the state at exactly t = T, without stepping\n"
    "  --help               this text\n"
    "\n"
    "Numbers are written with '.' as the decimal separator; --option=VALUE works too.\n"
    "Columns: step,t,x,y,z,vx,vy,vz,v,ax,ay,az,a (v and a are the magnitudes).\n";

constexpr std::string_view kProgram = "melovir-table: ";

// A bad option or value; what() names it.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

enum class PointRule { Default, Contact, Center, Surface };
enum class Format { Csv, Panel };

struct Options {
  std::optional<long double> height, halfAngle, slope, percent;
  std::optional<long double> coefA, coefB, powerN, duration, timeStep;
  std::optional<long double> at;
  PointRule point = PointRule::Default;
  Format format = Format::Csv;
  bool help = false;
};

struct NumberOption {
  std::string_view name;
  std::optional<long double> Options::*value;
};

constexpr std::array kNumberOptions{
    NumberOption{"--height", &Options::height}, NumberOption{"--half-angle", &Options::halfAngle},
    NumberOption{"--slope", &Options::slope},   NumberOption{"--percent", &Options::percent},
    NumberOption{"--A", &Options::coefA},       NumberOption{"--B", &Options::coefB},
    NumberOption{"--n", &Options::powerN},      NumberOption{"--duration", &Options::duration},
    NumberOption{"--step", &Options::timeStep}, NumberOption{"--at", &Options::at},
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
};

constexpr std::array kFormats{
    ChoiceName<Format>{"csv", Format::Csv},
    ChoiceName<Format>{"panel", Format::Panel},
};

std::string Quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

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
  } catch (const numtext::ConversionError& error) {
    throw UsageError(std::string(option) + ": " + error.what());
  }
}

bool IsOption(std::string_view option) {
  for (const auto& number : kNumberOptions) {
    if (number.name == option) return true;
  }
  return option == "--point" || option == "--format";
}

void ReadOption(std::string_view option, std::string_view text, Options& options) {
  for (const auto& [name, value] : kNumberOptions) {
    if (name == option) options.*value = ReadNumber(option, text);
  }
  if (option == "--point") options.point = ReadChoice(option, text, kPointRules);
  if (option == "--format") options.format = ReadChoice(option, text, kFormats);
}

// "--name VALUE" or "--name=VALUE" for every option except "--help".
Options ParseOptions(std::span<const std::string_view> args) {
  Options options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string_view option = args[i];
    std::optional<std::string_view> text;
    if (const std::size_t equals = option.find('=');
        option.starts_with("--") && equals != std::string_view::npos) {
      text = option.substr(equals + 1);
      option = option.substr(0, equals);
    }
    if (option == "--help") {
      if (text) throw UsageError("--help takes no value");
      options.help = true;
      continue;
    }
    if (!IsOption(option)) {
      throw UsageError((option.starts_with("-") ? "unknown option " : "unexpected argument ") +
                       Quoted(option));
    }
    if (!text) {
      if (i + 1 == args.size()) throw UsageError(std::string(option) + ": no value");
      text = args[++i];
    }
    ReadOption(option, *text, options);
  }
  if (options.percent && !options.height && options.point != PointRule::Surface) {
    throw UsageError("--percent is used only with --height or --point surface");
  }
  return options;
}

// The model as the window would hold it after these entries, in the window's order.
MotionModel BuildModel(const Options& options) {
  MotionModel m;
  SetDefaults(m);
  const Extended percent = options.percent.value_or(100);
  if (options.height) SetConeHeight(m, *options.height, percent);
  if (options.halfAngle) SetHalfAngle(m, *options.halfAngle);
  if (options.slope) SetSlope(m, *options.slope);
  const auto assign = [](double& target, const std::optional<long double>& value) {
    if (value) target = static_cast<double>(*value);
  };
  assign(m.CoefA, options.coefA);
  assign(m.CoefB, options.coefB);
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
  }
  return m;
}

// Why the stepped run would never reach its duration, or nothing when it ends.
std::optional<std::string_view> NeverEnds(const MotionModel& m) {
  if (!(m.TimeStep > 0)) return "--step must be greater than 0";
  if (!std::isfinite(m.Duration)) return "--duration must be a finite number";
  // Time grows by rounded additions. Below the duration the spacing of doubles is at most
  // the gap under it; a step of more than half that gap always moves the time on, a
  // smaller one leaves it standing once it gets there.
  const double gapBelow = m.Duration - std::nextafter(m.Duration, 0.0);
  if (m.Duration > 0 && !(m.TimeStep > gapBelow / 2)) {
    return "--step is too small for the time to reach --duration";
  }
  return std::nullopt;
}

// Rows of the table into a buffer that goes out in large blocks.
class TableWriter {
 public:
  TableWriter(std::ostream& out, Format format)
      : out_(out), format_(format), separator_(format == Format::Csv ? ',' : ';') {}

  void Header() {
    constexpr std::array<std::string_view, 12> kValueColumns{"t",  "x", "y",  "z",  "vx", "vy",
                                                             "vz", "v", "ax", "ay", "az", "a"};
    buffer_ += "step";
    for (const std::string_view column : kValueColumns) {
      buffer_ += separator_;
      buffer_ += column;
    }
    buffer_ += '\n';
  }

  // One row of the current state; step is left empty for a state not reached by stepping.
  // False once the output has failed.
  bool Row(std::optional<std::int64_t> step, const MotionModel& m) {
    if (step) buffer_ += std::to_string(*step);
    // The coordinates as the results panel reads them: the stored entry times DrawScale.
    const TPoint3 position = CurrentPosition(m);
    const Extended scale = m.DrawScale;
    const std::array<Extended, 12> values{m.CurTime,
                                          position.X * scale,
                                          position.Y * scale,
                                          position.Z * scale,
                                          m.VelX,
                                          m.VelY,
                                          m.VelZ,
                                          m.VelModule,
                                          m.AccX,
                                          m.AccY,
                                          m.AccZ,
                                          m.AccModule};
    for (const Extended value : values) {
      buffer_ += separator_;
      Field(value);
    }
    buffer_ += '\n';
    return buffer_.size() < kBlockSize || Flush();
  }

  // Writes what is buffered; false when the output has failed.
  bool Flush() {
    out_.write(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
    buffer_.clear();
    return static_cast<bool>(out_.flush());
  }

 private:
  static constexpr std::size_t kBlockSize = 1 << 16;

  void Field(Extended value) {
    if (format_ == Format::Panel) {
      buffer_ += numtext::FloatToStrF(value, ",");
      return;
    }
    // Every value is a double (the coordinates are products of two floats, exact in a
    // double), and 17 significant digits bring each back unchanged.
    std::array<char, 32> text;
    const auto end = std::to_chars(text.data(), text.data() + text.size(),
                                   static_cast<double>(value), std::chars_format::general, 17);
    buffer_.append(text.data(), end.ptr);
  }

  std::ostream& out_;
  Format format_;
  char separator_;
  std::string buffer_;
};

// The run the window makes: the stop test before each step, as the timer does.
bool WriteRun(MotionModel& m, TableWriter& writer) {
  for (std::int64_t step = 1; !(m.CurTime >= m.Duration); ++step) {
    StepMotion(m);
    if (!writer.Row(step, m)) return false;
    // Only the newest entry is read: keep the trajectory at one entry.
    ClearTrajectory(m);
  }
  return writer.Flush();
}

}  // namespace

int Run(std::span<const std::string_view> args, std::ostream& out, std::ostream& err) {
  Options options;
  try {
    options = ParseOptions(args);
  } catch (const UsageError& error) {
    err << kProgram << error.what() << "\n\n" << kUsage;
    return kExitBadUsage;
  }
  if (options.help) {
    out << kUsage;
    return out.flush() ? kExitOk : kExitOutputFailed;
  }

  MotionModel m = BuildModel(options);
  TableWriter writer(out, options.format);
  if (options.at) {
    writer.Header();
    EvaluateMotionAt(m, static_cast<double>(*options.at));
    writer.Row(std::nullopt, m);
    return writer.Flush() ? kExitOk : kExitOutputFailed;
  }
  if (const auto reason = NeverEnds(m)) {
    err << kProgram << "the run would never end: " << *reason << '\n';
    return kExitBadUsage;
  }
  writer.Header();
  return WriteRun(m, writer) ? kExitOk : kExitOutputFailed;
}

}  // namespace melovir::table
