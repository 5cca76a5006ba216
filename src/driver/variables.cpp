#include "driver/variables.hpp"

#include <cfloat>
#include <cmath>
#include <sstream>

#include "core/errors.hpp"
#include "core/text_utils.hpp"
#include "input/getcfg.hpp"
#include "input/input_check.hpp"
#include "model/model.hpp"
#include "transport/transe.hpp"
#include "waves/wave_input.hpp"

namespace shoalix {

namespace {

// Largest size of a shoreline position, as in the shoreline files (length
// unit).
constexpr double kMaxPosition = 1.0e6;

std::string length_unit(const Model& m) {
  return m.cfg.IUNITS == iunits::METRIC ? "m" : "ft";
}
std::string volume_unit(const Model& m) {
  return m.cfg.IUNITS == iunits::METRIC ? "m3" : "yd3";
}
double lenfac(const Model& m) { return m.cfg.LENFAC; }
double volume_factor(const Model& m) {
  const double y = m.cfg.YDFAC;
  return y * y * y;
}

// The text of a refused value.
std::string text_of(double v) {
  std::ostringstream s;
  s.precision(10);
  s << v;
  return s.str();
}

// A variable: its name, grid, unit, how it is read and, for one that can
// be written, when it can be (`off`: why not in this run, or null), the
// check of one value, how one value is taken and what is re-derived once
// all are. Entries are indexed from 1 along the grid.
struct Variable {
  const char* name;
  Grid grid;
  std::string (*units)(const Model&);
  double (*get)(const Model&, int);
  const char* (*off)(const Model&) = nullptr;
  // "" when the value fits; the refusal otherwise.
  std::string (*check)(const Model&, int, double) = nullptr;
  void (*put)(Model&, int, double) = nullptr;
  void (*after)(Model&) = nullptr;
  bool inlets_stay = false;  // inlet cells keep their value

  bool writable() const { return put != nullptr; }
};

std::string unitless(const Model&) { return "1"; }

const char* cross_shore_off(const Model& m) {
  return m.hyb.ICROSS == 1 ? nullptr
                           : "the cross-shore response is off in this run (a line of CSA, CSB, "
                             "CSCACC or CSCERO switches it on)";
}
const char* trend_off(const Model& m) {
  return m.hyb.ITREND == 1 ? nullptr : "the residual trend is off in this run (a TRENDRATE line "
                                       "switches it on)";
}

// A position of the shoreline type, finite and within the size of the
// shoreline files.
std::string position_fault(double v) {
  if (!std::isfinite(v)) return "is not a finite number";
  if (std::fabs(v) > kMaxPosition) return "lies beyond 1000000 length units";
  return "";
}

// A coefficient kept in single precision: finite as a float.
std::string real_fault(double v) {
  if (!std::isfinite(v) || std::fabs(v) > FLT_MAX) return "is not a finite single-precision number";
  return "";
}
std::string any_real(const Model&, int, double v) { return real_fault(v); }

// The cross-shore rule of the input checks for cell i with one of its
// coefficients replaced: the same message.
std::string cross_shore_fault(int i, float a, float cacc, float cero) {
  if (const auto fault = cross_shore_coefficient_fault(a, cacc, cero))
    return error_line(stop_text(message(*fault), {i}));
  return "";
}

// A coefficient kept in single precision per cell or wall, m.*G.*M.
template <auto G, auto M>
Variable coefficient(const char* name, Grid grid, std::string (*units)(const Model&)) {
  Variable v{name, grid, units,
             [](const Model& m, int i) { return static_cast<double>((m.*G.*M)(i)); }};
  v.check = any_real;
  v.put = [](Model& m, int i, double x) { (m.*G.*M)(i) = static_cast<float>(x); };
  return v;
}

// A cross-shore coefficient of the cells, A2Hyb::*M: written only with the
// process on, checked by the input checks' rule with the cell's other
// coefficients.
template <auto M>
Variable cross_shore(const char* name, std::string (*units)(const Model&)) {
  Variable v = coefficient<&Model::hyb, M>(name, Grid::Cells, units);
  v.off = cross_shore_off;
  v.check = [](const Model& m, int i, double x) {
    std::string f = real_fault(x);
    if (!f.empty()) return f;
    auto value = [&](Array1<float> A2Hyb::*p) {
      return p == M ? static_cast<float>(x) : (m.hyb.*p)(i);
    };
    return cross_shore_fault(i, value(&A2Hyb::CSA), value(&A2Hyb::CSCACC), value(&A2Hyb::CSCERO));
  };
  return v;
}

std::string rate_unit(const Model&) { return "m-2 h-1"; }

double shoreline_of(const Model& m, int i) {
  return (static_cast<double>(m.cfg.YREG(i)) + m.oth.Y(i)) / lenfac(m);
}

const std::vector<Variable>& table() {
  static const std::vector<Variable> kTable = [] {
    std::vector<Variable> t;
    // The shoreline, seaward of the x axis, as the shoreline file gives it.
    {
      Variable v{"shoreline", Grid::Cells, length_unit, shoreline_of};
      v.check = [](const Model& m, int i, double x) {
        std::string f = position_fault(x);
        if (!f.empty()) return f;
        const double y = x * lenfac(m) - m.cfg.YREG(i);
        if (y < m.oth.YS(i))
          return "lies landward of the seawall line that holds the cell (" +
                 text_of((m.oth.YS(i) + m.cfg.YREG(i)) / lenfac(m)) + ")";
        return std::string();
      };
      v.put = [](Model& m, int i, double x) { m.oth.Y(i) = x * lenfac(m) - m.cfg.YREG(i); };
      v.inlets_stay = true;
      t.push_back(v);
    }
    {
      Variable v{"cross_shore_position", Grid::Cells, length_unit,
                 [](const Model& m, int i) { return m.hyb.YCS(i) / lenfac(m); }};
      v.off = cross_shore_off;
      v.check = [](const Model&, int, double x) { return position_fault(x); };
      v.put = [](Model& m, int i, double x) { m.hyb.YCS(i) = x * lenfac(m); };
      v.inlets_stay = true;
      t.push_back(v);
    }
    t.push_back({"sea_level_position", Grid::Cells, length_unit,
                 [](const Model& m, int i) { return m.hyb.YSL(i) / lenfac(m); }});
    t.push_back({"trend_position", Grid::Cells, length_unit,
                 [](const Model& m, int i) { return m.hyb.YTR(i) / lenfac(m); }});
    t.push_back({"cross_shore_volume", Grid::Cells, volume_unit,
                 [](const Model& m, int i) { return m.hyb.VCSCELL(i) / volume_factor(m); }});
    t.push_back({"sea_level_volume", Grid::Cells, volume_unit,
                 [](const Model& m, int i) { return m.hyb.VSLCELL(i) / volume_factor(m); }});
    t.push_back({"trend_volume", Grid::Cells, volume_unit,
                 [](const Model& m, int i) { return m.hyb.VTRCELL(i) / volume_factor(m); }});
    // The landward limit of the shoreline: the seawall line, far landward
    // where no seawall stands.
    t.push_back({"seawall_line", Grid::Cells, length_unit, [](const Model& m, int i) {
                   return (m.oth.YS(i) + m.cfg.YREG(i)) / lenfac(m);
                 }});
    // The cross-shore coefficients, each checked with the cell's others.
    t.push_back(cross_shore<&A2Hyb::CSA>("CSA", [](const Model&) { return std::string("m2 m-1"); }));
    t.push_back(cross_shore<&A2Hyb::CSB>("CSB", [](const Model&) { return std::string("m2"); }));
    t.push_back(cross_shore<&A2Hyb::CSCACC>("CSCACC", rate_unit));
    t.push_back(cross_shore<&A2Hyb::CSCERO>("CSCERO", rate_unit));
    {
      Variable v = coefficient<&Model::hyb, &A2Hyb::TREND>(
          "TRENDRATE", Grid::Cells, [](const Model& m) { return length_unit(m) + " year-1"; });
      v.off = trend_off;
      t.push_back(v);
    }
    // The coefficients per wall. K1 enters the transport constant KAP1N;
    // K2 enters KAP2N, which every step with waves forms from it.
    {
      Variable v = coefficient<&Model::cfg, &A2Cfg::K1N>("K1", Grid::Walls, unitless);
      v.after = derive_kap1n;
      t.push_back(v);
    }
    t.push_back(coefficient<&Model::cfg, &A2Cfg::K2N>("K2", Grid::Walls, unitless));
    // The angle added to the wave angle; the reference wave kept between
    // wave reads takes it too.
    {
      Variable v = coefficient<&Model::xrw, &A2Xrw::ZCNGADEG>(
          "THETADEL", Grid::Walls, [](const Model&) { return std::string("degree"); });
      v.after = [](Model& m) {
        set_angle_offsets(m.xrw);
        if (m.cfg.IT > 0) refresh_kept_reference_angles(m);
      };
      t.push_back(v);
    }
    t.push_back({"net_transport_rate", Grid::Walls,
                 [](const Model& m) { return volume_unit(m) + " year-1"; },
                 [](const Model& m, int i) { return static_cast<double>(m.oth.QINST(i)); }});
    t.push_back({"sea_level", Grid::Scalar, length_unit,
                 [](const Model& m, int) { return m.hyb.SLNOW / lenfac(m); }});
    return t;
  }();
  return kTable;
}

const Variable& find(const std::string& name) {
  for (const Variable& v : table())
    if (name == v.name) return v;
  throw std::invalid_argument("no variable is named " + name);
}

}  // namespace

std::vector<std::string> variable_names() {
  std::vector<std::string> names;
  for (const Variable& v : table()) names.emplace_back(v.name);
  return names;
}

std::vector<std::string> writable_variable_names() {
  std::vector<std::string> names;
  for (const Variable& v : table())
    if (v.writable()) names.emplace_back(v.name);
  return names;
}

Grid variable_grid(const std::string& name) { return find(name).grid; }

std::string variable_units(const Model& m, const std::string& name) { return find(name).units(m); }

bool variable_writable(const Model& m, const std::string& name) {
  const Variable& v = find(name);
  return v.writable() && (v.off == nullptr || v.off(m) == nullptr);
}

int grid_size(const Model& m, Grid grid) {
  switch (grid) {
    case Grid::Cells: return m.cfg.NX;
    case Grid::Walls: return m.cfg.NX + 1;
    case Grid::Scalar: return 1;
  }
  return 0;
}

std::vector<double> grid_x(const Model& m, Grid grid) {
  const A2Cfg& c = m.cfg;
  // The walls from X0, each cell's width in the length unit after the
  // one before; the cells half-way between their walls.
  std::vector<double> walls(static_cast<std::size_t>(c.NX) + 1);
  walls[0] = c.X0;
  for (int i = 1; i <= c.NX; ++i)
    walls[static_cast<std::size_t>(i)] =
        walls[static_cast<std::size_t>(i - 1)] + static_cast<double>(c.DX(i)) / c.LENFAC;
  if (grid == Grid::Walls) return walls;
  if (grid == Grid::Scalar) return {0.0};
  std::vector<double> cells(static_cast<std::size_t>(c.NX));
  for (std::size_t i = 0; i < cells.size(); ++i) cells[i] = 0.5 * (walls[i] + walls[i + 1]);
  return cells;
}

void read_variable(const Model& m, const std::string& name, double* out) {
  const Variable& v = find(name);
  const int n = grid_size(m, v.grid);
  for (int i = 1; i <= n; ++i) out[i - 1] = v.get(m, i);
}

void write_variable(Model& m, const std::string& name, const double* values) {
  const Variable& v = find(name);
  if (!v.writable()) throw InvalidValue(name + " is only read, not written");
  if (v.off != nullptr)
    if (const char* why = v.off(m)) throw InvalidValue(name + " cannot be written: " + why);
  const int n = grid_size(m, v.grid);
  const char* place = v.grid == Grid::Walls ? " of wall " : " of cell ";
  auto taken = [&](int i) {
    return !(v.inlets_stay && m.spd.LINL(i) == 1) && !(values[i - 1] == v.get(m, i));
  };
  for (int i = 1; i <= n; ++i) {
    if (!taken(i)) continue;
    const std::string fault = v.check(m, i, values[i - 1]);
    if (fault.empty()) continue;
    if (fault.rfind("ERROR: ", 0) == 0) throw InvalidValue(trimmed(fault));
    throw InvalidValue(name + place + std::to_string(i) + " (" + text_of(values[i - 1]) + ") " +
                       fault);
  }
  for (int i = 1; i <= n; ++i)
    if (taken(i)) v.put(m, i, values[i - 1]);
  if (v.after != nullptr) v.after(m);
}

}  // namespace shoalix
