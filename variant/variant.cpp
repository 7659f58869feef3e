// SPDX-License-Identifier: GPL-3.0-or-later
#include "variant/variant.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <type_traits>
#include <utility>

#include "model/cone_by_radius.h"
#include "numtext/number_text.h"
#include "variant/rolling_body.h"

namespace melovir::variant {

namespace {

// A value refused while it is read; SetParameter adds where it was given.
struct Refusal {
  Wording reason;
};

// How names appear in a message: as options on the command line, as line names in a file.
struct Style {
  bool commandLine = false;
  std::string Name(std::string_view name) const {
    return (commandLine ? "--" : "") + std::string(name);
  }
  // "--point rim" or "point = rim".
  std::string Setting(std::string_view name, std::string_view value) const {
    return Name(name) + (commandLine ? " " : " = ") + std::string(value);
  }
};

// The text of a value in messages and in the written variant.
template <typename Number>
std::string Text(Number value) {
  return numtext::ShortestText(value, ".");
}

// Two significant digits, for a range in a message.
template <typename Number>
std::string RoughText(Number value) {
  // Two digits keep the longest results, such as 1.2e+4932, far below 32 characters. The string is
  // built from the two pointers, since to_chars writes no terminating zero.
  std::array<char, 32> text;
  return {text.data(), std::to_chars(text.data(), text.data() + text.size(), value,
                                     std::chars_format::general, 2)
                           .ptr};
}

// Whether a number's text has a nonzero digit before its exponent: then it is not 0, even
// where it reads as 0 (1e-5000).
bool WrittenNonzero(std::string_view text) {
  // Cuts the text at its exponent, or keeps it whole when there is none, so the 5 of "0e5" does
  // not count: that text is a true zero, while "0.001e-9" is not.
  return text.substr(0, text.find_first_of("eE")).find_first_of("123456789") !=
         std::string_view::npos;
}

// The range a number must keep beyond fitting its type. Each entry of kParameters picks one as a
// template argument, and ReadNumber tests it on the long double value before narrowing.
enum class Limit {
  Any,
  Height,    // 0 or more (0 only for a disc given with its radius)
  Positive,  // greater than 0
  Tilt,      // greater than 0 and less than 180 degrees
  Moment,    // 0 or more: a time of the run, which starts at t = 0
};

// Shared by two checks made at different times: ReadNumber refuses a negative height at once,
// while CheckVariant refuses a height of 0 once it is known that no radius came with it.
Wording HeightRange(const std::string& label, const std::string& text, const Style& style) {
  return {label + ": " + text + " is out of range; a height must be greater than 0 (0 with " +
              style.Name("radius") + " for a disc)",
          label + ": " + text + " вне диапазона: высота должна быть больше 0 (0 вместе с " +
              style.Name("radius") + " — это диск)"};
}

// A number of the type the model keeps it in (T: float, double, long double): the text's
// value must come through the conversion to T finite, and nonzero if it was written so.
template <typename T>
T ReadNumber(std::string_view text, const std::string& label, Limit limit, const Style& style) {
  // Read in the widest type first, so that overflow and underflow of the narrower T can be told
  // from the value instead of being lost in the conversion.
  long double value = 0;
  const std::string quoted = Quoted(text);
  try {
    value = numtext::StrToFloat(text, ".");
  } catch (const numtext::ConversionError&) {
    throw Refusal{
        {label + ": " + quoted + " is not a valid floating point value",
         label + ": " + quoted + " — не число (целая и дробная части разделяются точкой)"}};
  }
  using Limits = std::numeric_limits<T>;
  // The negated form also refuses NaN, for which the comparison with max() is false. A value that
  // reads as 0 passes only if its text is a zero; any other must stay nonzero in T, so "1e-50" is
  // refused for a float but accepted for a double.
  if (!(std::fabs(value) <= Limits::max() &&
        (value == 0 ? !WrittenNonzero(text) : static_cast<T>(value) != 0))) {
    // denorm_min is the smallest magnitude T can hold above 0, where min would name only the
    // smallest normal one. For a float the message says 1.4e-45 to 3.4e+38.
    const std::string least = RoughText(Limits::denorm_min()), most = RoughText(Limits::max());
    throw Refusal{{label + ": " + quoted + " is out of range; it must be 0 or of magnitude " +
                       least + " to " + most,
                   label + ": " + quoted +
                       " вне диапазона: значение должно быть 0 или по модулю от " + least + " до " +
                       most}};
  }
  switch (limit) {
    case Limit::Any:
      break;
    case Limit::Height:
      // Zero passes here because a radius may still follow on a later line; CheckVariant decides
      // about it when the whole variant is known.
      if (value < 0) throw Refusal{HeightRange(label, quoted, style)};
      break;
    case Limit::Positive:
      // Texts that would narrow to 0 were refused above, so the stored value is greater than 0
      // too, not just the long double tested here.
      if (!(value > 0)) {
        throw Refusal{{label + ": " + quoted + " is out of range; it must be greater than 0",
                       label + ": " + quoted + " вне диапазона: значение должно быть больше 0"}};
      }
      break;
    case Limit::Tilt:
      if (!(value > 0 && value < 180)) {
        throw Refusal{{label + ": " + quoted +
                           " is out of range; the tilt must be greater than 0 and less than 180 "
                           "degrees (the axis not vertical)",
                       label + ": " + quoted +
                           " вне диапазона: наклон оси должен быть больше 0 и меньше 180 градусов "
                           "(ось не вертикальна)"}};
      }
      break;
    case Limit::Moment:
      if (value < 0) {
        throw Refusal{
            {label + ": " + quoted + " is before the run's start; it must be 0 or more",
             label + ": " + quoted + " раньше начала прогона: момент должен быть не меньше 0"}};
      }
      break;
  }
  return static_cast<T>(value);
}

// The type inside the optional that Member points to. ReadNumber gets it as T, so changing a
// field's type in Variant also changes the range its text is checked against.
template <auto Member>
using ValueOf =
    typename std::remove_reference_t<decltype(std::declval<Variant&>().*Member)>::value_type;

// The order must follow the values of PointRule: PointName uses the rule as an index here, and
// ReadPoint casts the index found back to a rule.
constexpr std::array<std::string_view, 5> kPointNames{"default", "contact", "center", "surface",
                                                      "rim"};

std::string_view PointName(PointRule rule) { return kPointNames[static_cast<std::size_t>(rule)]; }

// A line of the format: its name, how its text is read into a variant, and how its value is
// written (nothing when the variant holds none).
struct Parameter {
  // Serves as the name in a file, as the option name after "--" on the command line, and as the
  // key in Variant::Sources that Later looks up.
  std::string_view name;
  // Reports a bad text by throwing Refusal and stores the value only after all its checks, so a
  // refused text leaves the earlier value in place.
  void (*read)(Variant&, std::string_view text, const std::string& label, const Style& style);
  // An empty result makes VariantText leave the whole line out.
  std::optional<std::string> (*write)(const Variant&);
};

// Builds the table entry of a numeric field. Member and limit are template arguments, so the
// lambdas capture nothing and convert to the plain function pointers of Parameter, which lets the
// table be constexpr.
template <auto Member, Limit limit = Limit::Any>
constexpr Parameter Number(std::string_view name) {
  return {name,
          [](Variant& v, std::string_view text, const std::string& label, const Style& style) {
            v.*Member = ReadNumber<ValueOf<Member>>(text, label, limit, style);
          },
          [](const Variant& v) -> std::optional<std::string> {
            // Tests whether a value is present, not whether it is nonzero: a stored 0 is still
            // written.
            if (!(v.*Member)) return std::nullopt;
            return Text(*(v.*Member));
          }};
}

void ReadTitle(Variant& v, std::string_view text, const std::string& label, const Style&) {
  const std::ptrdiff_t length = PrintableLength(text);
  // Must come before the length test below: cast to size_t, a negative length would become a huge
  // number and be reported as a title that is too long.
  if (length < 0) {
    throw Refusal{{label + std::string(": ") + Quoted(text) +
                       " holds a control character or bytes that are not UTF-8",
                   label + std::string(": в ") + Quoted(text) +
                       " есть управляющий символ или байты не UTF-8"}};
  }
  if (static_cast<std::size_t>(length) > kMaxTitleLength) {
    // The 200 is spelled out in both languages and does not follow kMaxTitleLength by itself;
    // change them together.
    throw Refusal{{label + ": longer than 200 characters", label + ": длиннее 200 символов"}};
  }
  // An empty text removes a title set earlier, and no title line is written for it.
  v.Title = text.empty() ? std::nullopt : std::optional<std::string>(text);
}

void ReadPoint(Variant& v, std::string_view text, const std::string& label, const Style&) {
  std::string names;
  // The match is exact, including case. The list of names grows along the way and is complete only
  // when the loop ends without a match, which is the one case that uses it.
  for (std::size_t i = 0; i < kPointNames.size(); ++i) {
    if (kPointNames[i] == text) {
      v.Point = static_cast<PointRule>(i);
      return;
    }
    names += (names.empty() ? "" : ", ") + std::string(kPointNames[i]);
  }
  throw Refusal{{label + std::string(": ") + Quoted(text) + " is not one of " + names,
                 label + std::string(": ") + Quoted(text) + " — не одно из значений " + names}};
}

// The comma-separated moments, each a time of the run.
void ReadMoments(Variant& v, std::string_view text, const std::string& label, const Style& style) {
  std::vector<double> moments;
  // The bound is <= so that the item after a trailing comma is not dropped: for "1," the second
  // pass starts at 2, equal to the size, and hands an empty item to ReadNumber. For "1,2" start
  // goes 0, 2, 4 and the loop ends.
  for (std::size_t start = 0; start <= text.size();) {
    const std::size_t end = std::min(text.find(',', start), text.size());
    moments.push_back(
        ReadNumber<double>(text.substr(start, end - start), label, Limit::Moment, style));
    start = end + 1;
  }
  // Assigned only after every item has passed, so a bad item leaves the old list untouched. A
  // repeated setting replaces the list and does not extend it.
  v.At = std::move(moments);
}

// Every line of the format, in the order a variant is written.
constexpr std::array kParameters{
    Parameter{"title", ReadTitle, [](const Variant& v) { return v.Title; }},
    Number<&Variant::Height, Limit::Height>("height"),
    Number<&Variant::HalfAngle>("half-angle"),
    Number<&Variant::Radius, Limit::Positive>("radius"),
    Number<&Variant::Slope>("slope"),
    Number<&Variant::FixedHalfAngle>("fixed-half-angle"),
    Number<&Variant::AxisTilt, Limit::Tilt>("axis-tilt"),
    Number<&Variant::ContactCircle, Limit::Positive>("contact-circle"),
    Number<&Variant::CoefA>("A"),
    Number<&Variant::CoefB>("B"),
    Number<&Variant::PowerN>("n"),
    Number<&Variant::PrecessionRate>("precession-rate"),
    Number<&Variant::SpinRate>("spin-rate"),
    Number<&Variant::Duration>("duration"),
    Number<&Variant::TimeStep>("step"),
    Parameter{"point", ReadPoint,
              [](const Variant& v) -> std::optional<std::string> {
                if (!v.Point) return std::nullopt;
                return std::string(PointName(*v.Point));
              }},
    Number<&Variant::RimAngle>("rim-angle"),
    Number<&Variant::Percent>("percent"),
    Parameter{"at", ReadMoments,
              [](const Variant& v) -> std::optional<std::string> {
                if (!v.At) return std::nullopt;
                // Joins the moments with bare commas, the form ReadMoments splits: 0 and 1.5 give
                // "0,1.5".
                std::string moments;
                for (const double t : *v.At) {
                  if (!moments.empty()) moments += ',';
                  moments += Text(t);
                }
                return moments;
              }},
};

// Names accepted in a file but not part of the motion. AddLines stores their values unread in
// TableOptions, and ForWindow lists them as not shown.
constexpr std::array<std::string_view, 3> kTableOptions{"format", "columns", "max-rows"};

// The pointer refers to an entry of the constant table, so it stays valid for the whole run;
// nullptr stands for an unknown name.
const Parameter* FindParameter(std::string_view name) {
  for (const Parameter& parameter : kParameters) {
    if (parameter.name == name) return &parameter;
  }
  return nullptr;
}

// Where the later of the names given was given: the command line comes after every file.
Source Later(const Variant& v, std::initializer_list<std::string_view> names) {
  const Source* later = nullptr;
  for (const std::string_view name : names) {
    const auto found = v.Sources.find(name);
    // Names that were not given are passed over, so callers can list every name that may take part
    // in a conflict.
    if (found == v.Sources.end()) continue;
    const Source& where = found->second;
    if (!later || where.FromCommandLine() ||
        (!later->FromCommandLine() && where.Line > later->Line)) {
      later = &where;
    }
  }
  // None of the names may have a recorded place, as in a variant filled in by code like
  // VariantOfModel; the result is then an empty Source.
  return later ? *later : Source{};
}

// Throws the fault of the names at the later of their places, worded in that place's style.
template <typename Words>
[[noreturn]] void Clash(const Variant& v, std::initializer_list<std::string_view> names,
                        Words words) {
  const Source where = Later(v, names);
  throw VariantError(where, words(Style{where.FromCommandLine()}));
}

// Either of these terms changes how the cones are found: ConeOf then solves them from the rolling
// circle, CheckVariant adds CheckBodyTerms, and WithDefaults leaves height and slope unfilled.
bool BodyGiven(const Variant& v) { return v.AxisTilt || v.ContactCircle; }

// The fixed cone's half-angle given, as fixed-half-angle or through the slope.
std::optional<long double> GivenFixedHalfAngle(const Variant& v) {
  // Which of the two is read first hardly matters in a checked variant, since CheckVariant refuses
  // a pair that disagrees. A slope of 30 gives 60, computed in long double to avoid another
  // rounding.
  if (v.FixedHalfAngle) return *v.FixedHalfAngle;
  if (v.Slope) return 90 - Extended{*v.Slope};
  return std::nullopt;
}

// The terms that, with the radius, fix a body's motion.
constexpr std::array<std::string_view, 4> kBodyTerms{"height", "fixed-half-angle", "axis-tilt",
                                                     "contact-circle"};

void CheckBodyTerms(const Variant& v) {
  // The radius is settled first because the count below leaves it out, and BodyConesOf reads it
  // without testing it again.
  if (!v.Radius) {
    Clash(v, {"axis-tilt", "contact-circle"}, [](const Style& s) -> Wording {
      return {s.Name("axis-tilt") + " and " + s.Name("contact-circle") +
                  " describe a body by its rolling circle: give " + s.Name("radius") + " too",
              s.Name("axis-tilt") + " и " + s.Name("contact-circle") +
                  " описывают тело по его катящейся окружности: задайте и " + s.Name("radius")};
    });
  }
  // Must keep the order of kBodyTerms, whose names are picked by the same index below. Slope and
  // fixed-half-angle make one term together, so giving both, in agreement, counts once.
  const bool present[] = {v.Height.has_value(), GivenFixedHalfAngle(v).has_value(),
                          v.AxisTilt.has_value(), v.ContactCircle.has_value()};
  const auto count = std::count(std::begin(present), std::end(present), true);
  // Exactly two are needed beside the radius: radius, height and axis-tilt pass, radius and
  // axis-tilt alone count 1, and a contact-circle added to the passing three makes 3. The count is
  // at least 1, as CheckVariant comes here only when BodyGiven holds, so the list of given terms
  // is not empty.
  if (count != 2) {
    Clash(v, {"radius", "height", "slope", "fixed-half-angle", "axis-tilt", "contact-circle"},
          [&](const Style& s) -> Wording {
            std::string given, missing;
            for (std::size_t i = 0; i < kBodyTerms.size(); ++i) {
              std::string& list = present[i] ? given : missing;
              list += (list.empty() ? "" : ", ") + s.Name(kBodyTerms[i]);
            }
            if (count < 2) {
              return {s.Name("radius") + " with " + given +
                          " does not fix the motion: give one more of " + missing,
                      s.Name("radius") + " вместе с " + given +
                          " не определяет движение: добавьте ещё одно из " + missing};
            }
            return {s.Name("radius") + " with " + given +
                        " says too much: the radius and two of these fix the motion; leave out "
                        "the others",
                    s.Name("radius") + " вместе с " + given +
                        " задаёт лишнее: движение определяют радиус и два из них; уберите "
                        "остальные"};
          });
  }
  // Applies only to bodies; a plain cone does not come through here. The open range also keeps the
  // sine that BodyConesOf divides by in its message away from 0.
  if (const auto gamma = GivenFixedHalfAngle(v); gamma && !(*gamma > 0 && *gamma < 180)) {
    Clash(v, {"fixed-half-angle", "slope"}, [](const Style& s) -> Wording {
      return {"with " + s.Name("axis-tilt") + " or " + s.Name("contact-circle") +
                  " the fixed cone's half-angle must be greater than 0 and less than 180 degrees "
                  "(a slope between -90 and 90)",
              "вместе с " + s.Name("axis-tilt") + " или " + s.Name("contact-circle") +
                  " угол полураствора неподвижного конуса должен быть больше 0 и меньше 180 "
                  "градусов (наклон образующей — от -90 до 90)"};
    });
  }
}

// The cones of a body given by its terms (CheckBodyTerms passed).
BodyCones BodyConesOf(const Variant& v) {
  // Widens a given term to long double and keeps an absent one absent, so SolveBody can tell which
  // two terms it has to work from.
  const auto wide = [](const auto& value) -> std::optional<long double> {
    if (!value) return std::nullopt;
    return *value;
  };
  const BodyCones cones = SolveBody(
      {*v.Radius, wide(v.Height), GivenFixedHalfAngle(v), wide(v.AxisTilt), wide(v.ContactCircle)});
  // The text reads AxisTilt directly, so it relies on this result coming only for a body given by
  // its tilt. By the stated condition, radius 1 and height 1 make a half-angle of 45 degrees, so a
  // tilt of 140 reaches 185.
  if (cones.Fit == BodyFit::CannotTouch) {
    Clash(v, {"axis-tilt", "height", "fixed-half-angle", "slope"}, [&](const Style& s) -> Wording {
      const std::string other = v.Height ? "the body's half-angle atan(" + s.Name("radius") +
                                               " / " + s.Name("height") + ")"
                                         : "the fixed cone's half-angle";
      const std::string russian = v.Height ? "угол полураствора тела arctg(" + s.Name("radius") +
                                                 " / " + s.Name("height") + ")"
                                           : "угол полураствора неподвижного конуса";
      return {s.Name("axis-tilt") + std::string(" ") + Text(*v.AxisTilt) + " and " + other +
                  " add up to 180 degrees or more: a body so tilted cannot touch the fixed cone",
              s.Name("axis-tilt") + std::string(" ") + Text(*v.AxisTilt) + " и " + russian +
                  " в сумме дают 180 градусов или больше: так наклонённое тело не касается "
                  "неподвижного конуса"};
    });
  }
  if (cones.Fit == BodyFit::OutOfReach) {
    const Extended r = *v.Radius, rc = *v.ContactCircle;
    // A given height fixes the body's slant by itself: radius 3 and height 4 make 5, and a contact
    // circle of 6 is too wide. Clash does not return, so the code after this block deals with
    // bodies without a height.
    if (v.Height) {
      const std::string slant =
          Text(static_cast<double>(std::sqrt(r * r + Extended{*v.Height} * *v.Height)));
      Clash(v, {"contact-circle", "radius", "height"}, [&](const Style& s) -> Wording {
        return {s.Name("contact-circle") + std::string(" ") + Text(*v.ContactCircle) +
                    " is wider than the body's slant sqrt(" + s.Name("radius") + "^2 + " +
                    s.Name("height") + "^2) = " + slant +
                    ": the contact point, that far from the fixed point, cannot run on it",
                s.Name("contact-circle") + std::string(" ") + Text(*v.ContactCircle) +
                    " больше образующей тела sqrt(" + s.Name("radius") + "^2 + " +
                    s.Name("height") + "^2) = " + slant +
                    ": точка касания на таком расстоянии от неподвижной точки не может бежать по "
                    "этой окружности"};
      });
    }
    // With no height, the second term beside the contact circle is taken to be the fixed
    // half-angle, which is why it is read without a test. A contact circle of 1 and a half-angle
    // of 30 degrees give a slant of 2, too short for a radius of 3.
    const std::string slant =
        Text(static_cast<double>(rc / std::sin(*GivenFixedHalfAngle(v) * Pi / 180)));
    Clash(v, {"radius", "contact-circle", "fixed-half-angle", "slope"},
          [&](const Style& s) -> Wording {
            return {s.Name("radius") + std::string(" ") + Text(*v.Radius) +
                        " is larger than the slant " + s.Name("contact-circle") +
                        " / sin(fixed half-angle) = " + slant +
                        " from the fixed point to the contact circle: a circle so large cannot "
                        "touch there",
                    s.Name("radius") + std::string(" ") + Text(*v.Radius) + " больше образующей " +
                        s.Name("contact-circle") +
                        " / sin(угла полураствора неподвижного конуса) = " + slant +
                        ": окружность такого радиуса там не касается"};
          });
  }
  return cones;
}

// The defaults of the window's fields.
const MotionModel& Defaults() {
  // Built once, on first use, and shared as a constant. BuildModel calls SetDefaults on its own
  // model instead, because it goes on to change it.
  static const MotionModel defaults = [] {
    MotionModel m;
    SetDefaults(m);
    return m;
  }();
  return defaults;
}

// The law of the variant: A, B or the rates converted on the model's cones (its sin(alpha)
// and cos(beta)), n.
void SetLaw(MotionModel& m, const Variant& v) {
  // Absent coefficients keep what SetDefaults put in the model. The blocks below may overwrite A
  // and B freely, because CheckVariant refuses a rate given together with A, B, n or the other
  // rate.
  m.CoefA = v.CoefA.value_or(m.CoefA);
  m.CoefB = v.CoefB.value_or(m.CoefB);
  // A uniform precession psi' = W is the uniform spin fi' = W cos(beta) / sin(alpha).
  if (v.PrecessionRate) {
    // For W = 2, slope 0 and half-angle 30 degrees this gives 2 * 1 / 0.5 = 4. A half-angle of 0
    // divides by zero here, and a result may leave the range of a double; CheckModel looks at both
    // afterwards.
    m.CoefA = static_cast<double>(*v.PrecessionRate * m.CosSlope / m.SinHalfAngle);
    // Without this the default B would stay in the model and be added to a law meant to be
    // uniform.
    m.CoefB = 0;
  }
  if (v.SpinRate) {
    m.CoefA = *v.SpinRate;
    m.CoefB = 0;
  }
  m.PowerN = v.PowerN.value_or(m.PowerN);
}

void PlacePoint(MotionModel& m, PointRule rule, Extended percent, std::optional<double> radius) {
  switch (rule) {
    case PointRule::Contact:
      // The variants by radius are used only when BuildModel keeps the given radius; otherwise the
      // point is placed on the cone that the float half-angle makes.
      radius ? PlaceContactPointByRadius(m, *radius) : PlaceContactPoint(m);
      break;
    case PointRule::Center:
      PlaceBaseCenter(m);
      break;
    case PointRule::Surface:
      radius ? PlaceSurfacePointByRadius(m, *radius, percent) : PlaceSurfacePoint(m, percent);
      break;
    case PointRule::Default:  // where the height and percent left it
      // SetConeHeight has already used the percent, but SetConeByRadius changed the cone after
      // that, so the point has to be placed again. Without a radius nothing is left to do.
      if (radius) PlaceSurfacePointByRadius(m, *radius, percent);
      break;
    case PointRule::Rim:  // placed anew at every moment, by melovir-table
      break;
  }
}

// The model after the window's fields, in their order; with keepRadius a cone given by its
// radius keeps it.
MotionModel BuildModel(const Variant& v, bool keepRadius) {
  // For a body this solves the cones and may throw; it also reads the radius untested, so the
  // variant must have passed CheckBodyTerms.
  const Cone cone = ConeOf(v);
  MotionModel m;
  SetDefaults(m);
  const Extended percent = v.Percent.value_or(100);
  SetConeHeight(m, cone.Height, percent);
  SetHalfAngle(m, cone.HalfAngleDeg);
  SetSlope(m, cone.SlopeDeg);
  const std::optional<double> radius = keepRadius ? cone.Radius : std::nullopt;
  // Has to follow SetHalfAngle, which works from an angle rounded to float; in the other order the
  // exact radius would be lost again.
  if (radius) SetConeByRadius(m, *radius);
  // Needs the final cones, since a precession rate is converted with their sine and cosine.
  SetLaw(m, v);
  m.Duration = v.Duration.value_or(m.Duration);
  m.TimeStep = v.TimeStep.value_or(m.TimeStep);
  // Comes last among the steps that depend on the cone, so that the point lies on its final shape.
  PlacePoint(m, v.Point.value_or(PointRule::Default), percent, radius);
  return m;
}

// The values the model needs finite, from the values that passed their own checks.
void CheckModel(const Variant& v, const MotionModel& m, const Cone& cone) {
  const Extended percent = v.Percent.value_or(100);
  const PointRule rule = v.Point.value_or(PointRule::Default);
  // Only these two rules place the point by its percent, so under the others an extreme percent
  // does no harm. An absent percent means 100, whose depth is the height itself.
  if (v.Percent && (rule == PointRule::Surface || rule == PointRule::Default)) {
    const Extended depth = percent * m.ConeHeight / 100;
    // Each factor can be in range while the product is not. Percent 50 of height 4 is a depth of
    // 2, but percent 1e-320 of height 0.001 is about 1e-325, which a double turns into 0. A
    // percent of exactly 0 is allowed to give 0.
    if (!std::isfinite(static_cast<double>(depth)) ||
        (depth != 0 && static_cast<double>(depth) == 0)) {
      Clash(v, {"percent"}, [&](const Style& s) -> Wording {
        const std::string label = s.Name("percent") + std::string(": ") + Quoted(Text(percent));
        return {label +
                    " is out of range; the point's depth, percent x height / 100, must be a "
                    "finite double, and nonzero for a nonzero percent",
                label +
                    " вне диапазона: глубина точки (процент × высота / 100) должна быть "
                    "конечным числом double, отличным от 0 при ненулевом проценте"};
      });
    }
  }
  if (v.PrecessionRate) {
    // Tested before the range of A, which the division by zero has spoiled as well, so that the
    // message names the half-angle as the cause.
    if (m.SinHalfAngle == 0) {
      Clash(v, {"precession-rate"}, [](const Style& s) -> Wording {
        return {s.Name("precession-rate") +
                    " needs a half-angle other than 0: a cone of half-angle 0 does not roll",
                s.Name("precession-rate") +
                    " требует угла полураствора, отличного от 0: конус с углом 0 не катится"};
      });
    }
    // Catches overflow as well as a nonzero rate that shrinks to 0. A rate of exactly 0 rightly
    // gives A = 0 and passes.
    if (!std::isfinite(m.CoefA) || (m.CoefA == 0 && *v.PrecessionRate != 0)) {
      Clash(v, {"precession-rate"}, [&](const Style& s) -> Wording {
        const std::string label =
            s.Name("precession-rate") + std::string(": ") + Quoted(Text(*v.PrecessionRate));
        return {label +
                    " is out of range; it sets A = W cos(slope) / sin(half-angle) beyond the "
                    "range of a double",
                label +
                    " вне диапазона: A = W cos(наклона) / sin(угла полураствора) выходит за "
                    "пределы double"};
      });
    }
  }
  // A given radius is greater than 0, so a half-angle of 0 can only come from rounding. Radius
  // 1e-50 with height 1 makes about 5.7e-49 degrees, below the smallest float.
  if (cone.Radius && cone.HalfAngleDeg == 0) {
    Clash(v, {"radius"}, [&](const Style& s) -> Wording {
      const std::string label = s.Name("radius") + std::string(": ") + Quoted(Text(*cone.Radius));
      return {label + std::string(" is out of range; against the height ") + Text(cone.Height) +
                  " it rounds the half-angle, a float in degrees, to 0",
              label + std::string(" вне диапазона: при высоте ") + Text(cone.Height) +
                  " угол полураствора (float, в градусах) округляется до 0"};
    });
  }
}

// " (line N)" of a file's line, in the language's words; nothing for the command line.
Wording AtLine(const Source& where) {
  if (where.FromCommandLine() || where.Line == 0) return {};
  const std::string number = std::to_string(where.Line);
  return {" (line " + number + ")", " (строка " + number + ")"};
}

Wording NotShown(std::string_view what, const Source& where, std::string_view english,
                 std::string_view russian) {
  const Wording line = AtLine(where);
  return {std::string(what) + line.English + std::string(": ") + std::string(english),
          std::string(what) + line.Russian + std::string(": ") + std::string(russian)};
}

template <typename Number>
bool Same(Number a, Number b) {
  // Stricter than == for zeros, as 0 and -0 differ here, and looser for NaN, which matches itself.
  // A point thus counts as repeated only if its signs are kept too.
  return (a == b && std::signbit(a) == std::signbit(b)) || (std::isnan(a) && std::isnan(b));
}

bool SamePoint(const MotionModel& a, const MotionModel& b) {
  return Same(a.PointDepth, b.PointDepth) && Same(a.PointX, b.PointX) && Same(a.PointY, b.PointY) &&
         Same(a.PointZ, b.PointZ);
}

// The point rule and percent that place the model's point again (see VariantOfModel).
std::pair<PointRule, long double> PointOf(const MotionModel& m, PointRule shown,
                                          long double percent) {
  // Tries a rule on a copy of the model and checks whether the point ends up where it already is.
  // Default has to be tried as Surface: without a radius PlacePoint does nothing for Default, so
  // every point would seem to match.
  const auto places = [&](PointRule rule, long double p) {
    MotionModel placed = m;
    PlacePoint(placed, rule == PointRule::Default ? PointRule::Surface : rule, p, std::nullopt);
    return SamePoint(placed, m);
  };
  // The rule on display has the first say, so that saving keeps the user's choice where several
  // rules lead to the same point.
  if (shown != PointRule::Default && places(shown, percent)) return {shown, percent};
  // The list at its first item over the fields' surface point: the program's start.
  if (shown == PointRule::Contact && places(PointRule::Default, percent)) {
    return {PointRule::Default, percent};
  }
  // Reached when the displayed rule does not explain the point, or is Default. The first match
  // wins, so a point that both Contact and Surface would place is saved as Contact.
  for (const PointRule rule : {PointRule::Contact, PointRule::Center, PointRule::Surface}) {
    if (places(rule, percent)) return {rule, percent};
  }
  // A surface point left by an earlier percent: the percent of its depth.
  long double depthPercent = Extended{m.PointDepth} * 100 / m.ConeHeight;
  for (int step = 0; step < 8; ++step) {
    if (places(PointRule::Surface, depthPercent)) break;
    depthPercent = std::nextafter(
        depthPercent, (step % 2 == 0 ? 1 : -1) * std::numeric_limits<long double>::infinity());
  }
  // Returned whether or not a percent tried above placed the point exactly. SaveVariantText
  // compares the whole result afterwards and refuses to save a state that is not repeated.
  return {PointRule::Surface, depthPercent};
}

}  // namespace

bool IsParameter(std::string_view name) { return FindParameter(name) != nullptr; }

bool IsTableOption(std::string_view name) {
  return std::find(kTableOptions.begin(), kTableOptions.end(), name) != kTableOptions.end();
}

void SetParameter(Variant& v, std::string_view name, std::string_view text, const Source& where) {
  const Style style{where.FromCommandLine()};
  const Parameter* parameter = FindParameter(name);
  // Table options are unknown here as well; a caller that accepts them has to sort them out first,
  // as AddLines does.
  if (!parameter) {
    throw VariantError(where, {std::string("unknown name ") + Quoted(style.Name(name)),
                               std::string("неизвестное имя ") + Quoted(style.Name(name))});
  }
  try {
    parameter->read(v, text, style.Name(name), style);
  } catch (const Refusal& refusal) {
    throw VariantError(where, refusal.reason);
  }
  // Recorded only after the value was accepted, and replaced on repetition, so the place kept
  // always belongs to the value in force.
  v.Sources.insert_or_assign(std::string(name), where);
}

void AddLines(Variant& v, const std::string& file, const std::vector<VariantLine>& lines) {
  // Local to one call, so a name repeated within these lines draws a warning, while one that
  // overrides a setting from an earlier call does not.
  std::map<std::string, int, std::less<>> firstLines;
  for (const VariantLine& line : lines) {
    const Source where{file, line.Number};
    if (IsTableOption(line.Name)) {
      v.TableOptions.push_back({line.Name, line.Value, where});
    } else {
      SetParameter(v, line.Name, line.Value, where);
    }
    if (const auto [first, added] = firstLines.try_emplace(line.Name, line.Number); !added) {
      const std::string name = Quoted(line.Name), firstLine = std::to_string(first->second);
      v.Warnings.emplace_back(
          where, Wording{"warning: " + name + " given again (first on line " + firstLine +
                             "); the value of this line is used",
                         "предупреждение: " + name + " задано повторно (впервые в строке " +
                             firstLine + "); действует значение этой строки"});
    }
  }
}

void CheckVariant(const Variant& v) {
  // The checks run from plain conflicts between settings to the solved cones and the finished
  // models. Keep that order: the later steps read values and assume combinations that the earlier
  // ones have settled.
  if (v.Radius && v.HalfAngle) {
    Clash(v, {"radius", "half-angle"}, [](const Style& s) -> Wording {
      return {s.Name("radius") + " and " + s.Name("half-angle") +
                  " both set the half-angle; give one of them",
              s.Name("radius") + " и " + s.Name("half-angle") +
                  " оба задают угол полураствора; оставьте одно из них"};
    });
  }
  // Uses the same rounding to float as ConeOf, so an accepted pair leads to the same slope
  // whichever of the two is read. Fixed-half-angle 60 agrees with slope 30.
  if (v.FixedHalfAngle && v.Slope &&
      static_cast<float>(90 - Extended{*v.FixedHalfAngle}) != *v.Slope) {
    Clash(v, {"slope", "fixed-half-angle"}, [](const Style& s) -> Wording {
      return {s.Name("slope") + " and " + s.Name("fixed-half-angle") +
                  " disagree: the slope is 90 degrees less the fixed cone's half-angle",
              s.Name("slope") + " и " + s.Name("fixed-half-angle") +
                  " не согласованы: наклон образующей равен 90 градусам минус угол полураствора "
                  "неподвижного конуса"};
    });
  }
  // Giving any one of the three counts as giving the law, even where the others would stay at
  // their defaults.
  const bool lawGiven = v.CoefA || v.CoefB || v.PowerN;
  if (v.PrecessionRate && (lawGiven || v.SpinRate)) {
    Clash(v, {"precession-rate", "A", "B", "n", "spin-rate"}, [](const Style& s) -> Wording {
      const std::string others = s.Name("A") + ", " + s.Name("B") + ", " + s.Name("n");
      return {s.Name("precession-rate") + " sets the spin law: it cannot go with " + others +
                  " or " + s.Name("spin-rate"),
              s.Name("precession-rate") + " задаёт закон вращения: его нельзя сочетать с " +
                  others + " или " + s.Name("spin-rate")};
    });
  }
  if (v.SpinRate && lawGiven) {
    Clash(v, {"spin-rate", "A", "B", "n"}, [](const Style& s) -> Wording {
      const std::string others = s.Name("A") + ", " + s.Name("B") + " or " + s.Name("n");
      return {s.Name("spin-rate") + " sets the spin law: it cannot go with " + others,
              s.Name("spin-rate") + " задаёт закон вращения: его нельзя сочетать с " + s.Name("A") +
                  ", " + s.Name("B") + " или " + s.Name("n")};
    });
  }
  // Compares two yes-or-no facts, so it fails both for a rim point without an angle and for an
  // angle without a rim point. An absent point counts as not being the rim.
  if ((v.Point == PointRule::Rim) != v.RimAngle.has_value()) {
    Clash(v, {"point", "rim-angle"}, [](const Style& s) -> Wording {
      return {s.Setting("point", "rim") + " and " + s.Name("rim-angle") + " go together",
              s.Setting("point", "rim") + " и " + s.Name("rim-angle") + " задаются вместе"};
    });
  }
  // An absent point is not equal to Surface either, so a percent given alone is refused.
  if (v.Percent && !v.Height && !BodyGiven(v) && v.Point != PointRule::Surface) {
    Clash(v, {"percent"}, [](const Style& s) -> Wording {
      return {s.Name("percent") + " is used only with " + s.Name("height") + " or " +
                  s.Setting("point", "surface"),
              s.Name("percent") + " используется только с " + s.Name("height") + " или " +
                  s.Setting("point", "surface")};
    });
  }
  // ReadNumber let 0 through for the sake of discs; without a radius, a height of 0 would leave
  // the cone with no size.
  if (v.Height && *v.Height == 0 && !v.Radius) {
    Clash(v, {"height"},
          [](const Style& s) { return HeightRange(s.Name("height"), Quoted("0"), s); });
  }
  // Must come before ConeOf, which solves the body and reads the radius without testing it.
  if (BodyGiven(v)) CheckBodyTerms(v);
  const Cone cone = ConeOf(v);
  // Both models are checked because their cones can differ slightly when a radius is given: one is
  // built from the rounded half-angle, the other from the radius itself. A value derived from the
  // sine may leave its range in just one of them.
  CheckModel(v, BuildModel(v, false), cone);
  CheckModel(v, BuildModel(v, true), cone);
}

Variant ReadVariantText(const std::string& file, std::string_view bytes) {
  Variant v;
  AddLines(v, file, ParseVariantText(file, DecodeVariantBytes(file, bytes)));
  // Runs after all lines are in, since the lines may come in any order and most rules concern
  // several of them.
  CheckVariant(v);
  return v;
}

Variant ReadVariantFile(const std::string& path) {
  return ReadVariantText(path, ReadVariantFileText(path));
}

Cone ConeOf(const Variant& v) {
  if (BodyGiven(v)) {
    const BodyCones cones = BodyConesOf(v);
    // Narrowed first, so that the half-angle is computed against the height the model will really
    // hold. atan2 needs no division, so a height of 0 gives 90 degrees, a disc.
    const auto height = static_cast<float>(cones.Height);
    return {height, static_cast<float>(std::atan2(cones.Radius, Extended{height}) * 180 / Pi),
            static_cast<float>(cones.SlopeDeg), static_cast<double>(cones.Radius)};
  }
  const MotionModel& defaults = Defaults();
  const float height = v.Height.value_or(defaults.ConeHeight);
  const float slope = v.FixedHalfAngle ? static_cast<float>(90 - Extended{*v.FixedHalfAngle})
                                       : v.Slope.value_or(defaults.SlopeDeg);
  // Without a radius in the result, BuildModel has none to keep, and the window's and the table's
  // models come out the same.
  if (!v.Radius) return {height, v.HalfAngle.value_or(defaults.HalfAngleDeg), slope, std::nullopt};
  // tan(alpha) = R / H; a disc (H = 0) stands at 90 degrees.
  const Extended alpha =
      height == 0 ? Extended{90} : std::atan(*v.Radius / Extended{height}) * 180 / Pi;
  // Radius 1 with height 1 gives 45 degrees. The angle is rounded to float here, so the exact
  // radius travels beside it for TableModel.
  return {height, static_cast<float>(alpha), slope, v.Radius};
}

MotionModel WindowModel(const Variant& v) { return BuildModel(v, false); }

MotionModel TableModel(const Variant& v) { return BuildModel(v, true); }

WindowVariant ForWindow(const Variant& v) {
  const MotionModel m = WindowModel(v);
  // The shown fields come from the model rather than from v, so absent settings appear as their
  // defaults and a cone given by radius appears with its half-angle. The values are matched to the
  // struct by position, so a change in the order of its fields must be repeated here.
  WindowVariant w{
      m,
      m.ConeHeight,
      m.HalfAngleDeg,
      m.SlopeDeg,
      m.CoefA,
      m.CoefB,
      m.PowerN,
      m.Duration,
      m.TimeStep,
      v.Point == PointRule::Rim ? PointRule::Default : v.Point.value_or(PointRule::Default),
      v.Percent.value_or(100),
      v.At && !v.At->empty() ? std::optional<double>(v.At->front()) : std::nullopt,
      v.Title.value_or(""),
      {}};
  for (const TableOption& option : v.TableOptions) {
    w.NotShown.push_back(NotShown(option.Name, option.Where, "an output option of melovir-table",
                                  "параметр вывода melovir-table"));
  }
  if (v.Point == PointRule::Rim) {
    w.NotShown.push_back(NotShown(
        "point = rim", Later(v, {"point"}),
        "a point of the base circle taken from the contact point at each moment is shown by "
        "melovir-table only; the window tracks the point that the height and percent place",
        "точку окружности основания, отсчитываемую от точки касания в каждый момент, показывает "
        "только melovir-table; окно следит за точкой, которую задают высота и процент"));
  }
  if (v.At && v.At->size() > 1) {
    w.NotShown.push_back(NotShown("at", Later(v, {"at"}),
                                  "the window goes to the first moment of the list only",
                                  "окно переходит только к первому моменту списка"));
  }
  const Cone cone = ConeOf(v);
  // The radius that follows from the float half-angle may differ by one part in a million without
  // a note: for radius 2, by up to 0.000002. The negated comparison also reports a BaseRadius that
  // is NaN.
  if (cone.Radius && !(std::abs(Extended{m.BaseRadius} - std::abs(*cone.Radius)) <=
                       1e-6L * std::abs(*cone.Radius))) {
    const std::string shown = Text(m.BaseRadius), given = Text(std::abs(*cone.Radius));
    w.NotShown.push_back(NotShown(
        "radius", Later(v, {"radius"}),
        "the window keeps the half-angle as a float in degrees, which gives its cone the base "
        "radius " +
            shown + " instead of " + given,
        "окно хранит угол полураствора в градусах как float, и радиус основания его конуса — " +
            shown + " вместо " + given));
  }
  return w;
}

OpenResult OpenVariantFile(const std::string& path) {
  try {
    // Turns only VariantError into a result; any other exception passes on to the caller.
    return ForWindow(ReadVariantFile(path));
  } catch (const VariantError& error) {
    return error;
  }
}

std::string VariantText(const Variant& v) {
  std::string text;
  for (const Parameter& parameter : kParameters) {
    const std::optional<std::string> value = parameter.write(v);
    if (!value) continue;
    // Title and point are exempt because their text may contain these letters by chance: the title
    // "Finance" contains "nan". In the other lines they can only come from a number that is not
    // finite.
    if (parameter.name != "title" && parameter.name != "point" &&
        (value->find("inf") != std::string::npos || value->find("nan") != std::string::npos)) {
      const std::string line = std::string(parameter.name) + " = " + *value;
      throw VariantError({}, {line + " cannot be written: a variant holds finite numbers only",
                              line + " не записать: вариант хранит только конечные числа"});
    }
    text += std::string(parameter.name) + " = " + *value + "\n";
  }
  return text;
}

Variant VariantOfModel(const MotionModel& m, PointRule shown, long double percent,
                       std::optional<double> moment, std::string_view title) {
  Variant v;
  // The state is written by height, half-angle and slope, and its law by A, B and n. A radius or
  // rate that once produced it is not recovered.
  v.Height = m.ConeHeight;
  v.HalfAngle = m.HalfAngleDeg;
  v.Slope = m.SlopeDeg;
  v.CoefA = m.CoefA;
  v.CoefB = m.CoefB;
  v.PowerN = m.PowerN;
  v.Duration = m.Duration;
  v.TimeStep = m.TimeStep;
  // The percent saved can differ from the one passed in, when the point stems from an earlier
  // percent than the one now shown.
  const auto [rule, pointPercent] = PointOf(m, shown, percent);
  v.Point = rule;
  v.Percent = pointPercent;
  if (moment) v.At = std::vector<double>{*moment};
  if (!title.empty()) v.Title = std::string(title);
  return v;
}

std::string SaveVariantText(const MotionModel& m, PointRule shown, long double percent,
                            std::optional<double> moment, std::string_view title) {
  const std::string text = VariantText(VariantOfModel(m, shown, percent, moment, title));
  try {
    // Reads the text back as a file would be read and rebuilds the window's model, so the text is
    // returned only if it repeats the state. The reference keeps the returned model alive, and its
    // type makes the comparison one of MotionParameters.
    const MotionParameters& saved = WindowModel(ReadVariantText("variant", text));
    if (saved == m) return text;
  } catch (const VariantError& error) {
    // Drops the place, because the line number belongs to the text made above, which the user has
    // not seen.
    throw VariantError({}, error.Reason());
  }
  throw VariantError({}, {"the window's state cannot be written as a variant that repeats it",
                          "состояние окна не удаётся записать вариантом, который его повторяет"});
}

Variant WithDefaults(const Variant& v) {
  const MotionModel& defaults = Defaults();
  Variant all = v;
  const bool body = BodyGiven(v);
  // A body already has the two terms that fix it; a default height or slope would add a third,
  // which CheckBodyTerms refuses.
  if (!body && !all.Height) all.Height = defaults.ConeHeight;
  // Filled only if both are absent, since radius and half-angle together are refused.
  if (!all.Radius && !all.HalfAngle) all.HalfAngle = defaults.HalfAngleDeg;
  if (!body && !all.Slope && !all.FixedHalfAngle) all.Slope = defaults.SlopeDeg;
  // Either rate stands for the whole law, and CheckVariant refuses it beside A, B or n, so these
  // stay empty then.
  if (!all.PrecessionRate && !all.SpinRate) {
    if (!all.CoefA) all.CoefA = defaults.CoefA;
    if (!all.CoefB) all.CoefB = defaults.CoefB;
    if (!all.PowerN) all.PowerN = defaults.PowerN;
  }
  if (!all.Duration) all.Duration = defaults.Duration;
  if (!all.TimeStep) all.TimeStep = defaults.TimeStep;
  if (!all.Point) all.Point = PointRule::Default;
  // CheckVariant accepts this percent with any point rule, because by now a height is present or a
  // body is given.
  if (!all.Percent) all.Percent = 100;
  return all;
}

}  // namespace melovir::variant
