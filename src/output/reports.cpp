#include "output/reports.hpp"

#include <algorithm>
#include <string>

#include "core/fixed_format.hpp"
#include "output/budget_report.hpp"
#include "output/column_files.hpp"
#include "output/inlet_files.hpp"
#include "output/report_layout.hpp"
#include "output/wave_reports.hpp"

namespace shoalix {

namespace {

constexpr const char* release_date = "2026-12-12";

// Beneath the total volume change, the parts of it that the cross-shore
// response, the sea-level recession and the residual trend moved, when
// they are on.
void put_hybrid_volume_lines(std::string& out, const Model& m) {
  const A2Hyb& h = m.hyb;
  const double y3 = ydfac3(m.cfg);
  const bool metric = metric_units(m.cfg);
  if (h.ICROSS == 1)
    put_volume_term_line(out, " OF WHICH CROSS-SHORE EXCHANGE      = ", h.VCSTOT / y3, metric);
  if (h.ISLR == 1)
    put_volume_term_line(out, " OF WHICH SEA-LEVEL RECESSION       = ", h.VSLTOT / y3, metric);
  if (h.ITREND == 1)
    put_volume_term_line(out, " OF WHICH RESIDUAL TREND            = ", h.VTRTOT / y3, metric);
}

// Decorative wave lines of the console block of the anniversary report
// (63 characters each).
constexpr const char* wave_line_1 =
    "~^~~^~~^~~^~~^~~^~~^~~^~~^~~^~~^~~^~~^~~^~~^~~^~~^~~^~~^~~^~~^~";
constexpr const char* wave_line_2 =
    "^~^^~^^~^^~^^~^^~^^~^^~^^~^^~^^~^^~^^~^^~^^~^^~^^~^^~^^~^^~^^~^";

const char* const logo[] = {
    "       ####  #   #   ###     #    #      #####  #   #",
    "      #      #   #  #   #   # #   #        #     # #",
    "       ###   #####  #   #  #   #  #        #      #",
    "          #  #   #  #   #  #####  #        #     # #",
    "      ####   #   #   ###   #   #  #####  #####  #   #",
};

const char* const box_border = "+-------------------------------------+";
const char* const box_name = "              Shoalix                  ";

std::string version_line() {
  return std::string("Version ") + SHOALIX_VERSION + ", released " + release_date;
}

// Fortran Aw: text right-justified in w columns, or its first w characters.
void put_a(std::string& out, std::string_view text, std::size_t w) {
  if (text.size() >= w) {
    out += text.substr(0, w);
    return;
  }
  out.append(w - text.size(), ' ');
  out += text;
}

// Shoreline-type report: (YREG(i) + Y(i)) / LENFAC for cells 1..NX (V11).
template <class Arr>
void put_positions(std::string& out, const Model& m, const Arr& y) {
  const A2Cfg& c = m.cfg;
  put_v11(out, c.NX, [&](int i) {
    return (static_cast<double>(c.YREG(i)) + static_cast<double>(y(i))) /
           static_cast<double>(c.LENFAC);
  });
}

// Header of the anniversary shoreline sections.
void put_anniversary_header(std::string& out, const Model& m, std::string_view what, int years) {
  const A2Cfg& c = m.cfg;
  out += ' ';
  out += what;
  out += text_of_width(c.GENUNITS, 6);
  out += " AFTER ";
  put_i(out, years, 3);
  out += " YEARS  =";
  put_i(out, c.IT, 8);
  out += " TIME STEPS.  DATE IS ";
  put_i(out, c.NXTDAT, 8);
  out += '\n';
}

// Header line of the anniversary wave sections: text, date in 8 columns.
}  // namespace

void write_banner(const Model& m, std::string_view executable) {
  std::string out;
  put_line(out, FreeRecord() << "\f");
  put_line(out, " Shoalix: a one-line model of shoreline change");
  put_line(out, " Longshore transport, structures, beach fills, bypassing and inlets");
  put_line(out, " Developed and maintained by the Shoalix project team");
  put_blank_line(out);
  for (const char* l : logo) put_line(out, l);
  put_blank_line(out);
  put_line(out, std::string("      ") + box_border);
  put_line(out, std::string("      ") + box_name);
  put_line(out, std::string("      ") + box_border);
  put_line(out, "      " + version_line());
  put_line(out, "      Executable: " + std::string(executable));
  put_blank_line(out);
  put_blank_line(out);
  put_blank_line(out);
  m.io.print.write(out);

  m.console_line("");
  m.console_line("");
  m.console(FreeRecord() << box_border);
  m.console(FreeRecord() << box_name);
  m.console(FreeRecord() << box_border);
  m.console(FreeRecord() << version_line());
  m.console(FreeRecord() << "Executable: " << executable);
  m.console_line("");
  m.console_line("");
}

namespace {

// Title and unit system.
void put_title_and_units(std::string& out, const A2Cfg& c) {
  out += ' ';
  out += std::string_view(" RUN: ").substr(0, 4);
  out += ' ';
  put_a(out, text_of_width(c.TITLE, 64), 70);
  out += '\n';
  put_blank_line(out);
  put_blank_line(out);
  if (metric_units(c)) {
    put_line(out, " METRIC UNITS");
  } else {
    put_line(out, " AMERICAN CUSTOMARY UNITS");
    if (c.WAVFAC == 1.0f) put_line(out, " Wave heights input and reported in meters");
    // Exact text, the "&" and the blanks of a continued line included.
    put_line(out, " Median Grain Size (D50) input and reported in &    millimeters");
  }
  put_blank_line(out);
}

// Groins, detached breakwaters, beach fills, bypass operations and
// seawalls, each section only when there are any.
void put_structures(std::string& out, const A2Cfg& c, const A2Spd& s) {
  if (s.NGR > 0) {
    put_line(out, " GROIN X-COORDINATES");
    put_i7(out, s.NGR, [&](int i) { return s.IXGR(i); });
    put_line(out, " DISTANCE TO GROIN TIPS FROM X-AXIS");
    put_v11(out, s.NGR, [&](int i) { return s.YGR(i) / c.LENFAC; });
    put_line(out, " GROIN PERMEABILITIES");
    put_v11(out, s.NGR, [&](int i) { return s.PERM(i); });
    put_blank_line(out);
  }

  // The boundary markers of the tip list (a first entry -1, a last entry
  // -2) are not printed.
  if (s.NDB > 0) {
    const int first = s.IXDB(1) == -1 ? 2 : 1;
    const int last = s.IXDB(s.NTIP) == -2 ? s.NTIP - 1 : s.NTIP;
    const int n = std::max(0, last - first + 1);
    put_line(out, " X-COORDINATES OF DETACHED BREAKWATER TIPS");
    put_i7(out, n, [&](int k) { return s.IXDB(first + k - 1); });
    put_line(out, " DISTANCE TO BREAKWATER TIPS FROM X-AXIS");
    put_v11(out, n, [&](int k) { return s.YDB(first + k - 1) / c.LENFAC; });
    put_line(out, " DETACHED BREAKWATER TRANSMISSION COEFFICIENTS");
    if (s.KTVAR == 1)
      put_line(out, " VARIABLE");
    else
      put_v11(out, s.NDB, [&](int i) { return s.TRANDB(i); });
    put_blank_line(out);
  }

  if (s.NBF > 0) {
    put_line(out, " DATES OR TIME STEPS WHEN FILLS START");
    put_i10(out, s.NBF, [&](int i) { return s.BFDATS(i); });
    put_line(out, " DATES OR TIME STEPS WHEN FILLS END");
    put_i10(out, s.NBF, [&](int i) { return s.BFDATE(i); });
    put_line(out, " CELL INDEX WHERE FILLS START");
    put_i7(out, s.NBF, [&](int i) { return s.IBFS(i); });
    put_line(out, " CELL INDEX WHERE FILLS END");
    put_i7(out, s.NBF, [&](int i) { return s.IBFE(i); });
    put_blank_line(out);
  }

  // Bypass operations as given: the rate for the whole range of cells, in
  // the volume unit per hour. (More than the limit stops the set-up after
  // this summary; the stored ones are shown.)
  if (s.NBP > 0) {
    const int n = std::min(s.NBP, dim::MAXBYPASS);
    put_line(out, " DATES OR TIME STEPS WHEN BYPASS OPERATIONS START");
    put_i10(out, n, [&](int k) { return s.BPDATS(k); });
    put_line(out, " DATES OR TIME STEPS WHEN BYPASS OPERATIONS END");
    put_i10(out, n, [&](int k) { return s.BPDATE(k); });
    put_line(out, " CELL INDEX WHERE BYPASS OPERATIONS START");
    put_i7(out, n, [&](int k) { return s.IBPS(k); });
    put_line(out, " CELL INDEX WHERE BYPASS OPERATIONS END");
    put_i7(out, n, [&](int k) { return s.IBPE(k); });
    put_line(out, metric_units(c) ? " BYPASS RATES (M3 PER HOUR, NEGATIVE REMOVES)"
                                  : " BYPASS RATES (CY PER HOUR, NEGATIVE REMOVES)");
    put_v11(out, n, [&](int k) { return s.QBP(k); });
    put_blank_line(out);
  }

  // Seawalls: cells and positions as given (input length unit).
  if (s.NSW > 0) {
    put_line(out, " CELL INDEX WHERE SEAWALLS START");
    put_i7(out, s.NSW, [&](int k) { return s.ISWBEGCELLS(k); });
    put_line(out, " CELL INDEX WHERE SEAWALLS END");
    put_i7(out, s.NSW, [&](int k) { return s.ISWENDCELLS(k); });
    put_line(out, " DISTANCE TO SEAWALL FROM X-AXIS AT START CELLS");
    put_v11(out, s.NSW, [&](int k) { return s.SWY1(k); });
    put_line(out, " DISTANCE TO SEAWALL FROM X-AXIS AT END CELLS");
    put_v11(out, s.NSW, [&](int k) { return s.SWY2(k); });
    put_blank_line(out);
  }

  // Inlets: their cells and the beach cells that receive their sand.
  if (s.NINL > 0) {
    const int n = std::min(s.NINL, dim::MAXINLETS);
    put_line(out, " CELL INDEX WHERE INLETS START");
    put_i7(out, n, [&](int k) { return s.IINLS(k); });
    put_line(out, " CELL INDEX WHERE INLETS END");
    put_i7(out, n, [&](int k) { return s.IINLE(k); });
    put_line(out, " CELLS RECEIVING INLET SAND ON THE LEFT, FIRST AND LAST");
    put_i7(out, 2 * n, [&](int j) { return j % 2 == 1 ? s.IBYPL1((j + 1) / 2) : s.IBYPL2(j / 2); });
    put_line(out, " CELLS RECEIVING INLET SAND ON THE RIGHT, FIRST AND LAST");
    put_i7(out, 2 * n, [&](int j) { return j % 2 == 1 ? s.IBYPR1((j + 1) / 2) : s.IBYPR2(j / 2); });
    put_blank_line(out);
  }
}

// The grid and time-step line, the wave line and the station depths.
void put_grid_and_waves(std::string& out, const A2Cfg& c, const A2Xrw& x) {
  if (c.IDXFILE == 0) {
    out += " DX =";
    put_f(out, c.DX(1) / c.LENFAC, 7, 1);
    out += "    DT =";
  } else {
    out += " DX = VARIES    DT =";
  }
  put_f(out, c.DT, 8, 2);
  out += "    ISSTART =";
  put_i(out, c.ISSTART, 3);
  out += "    NX =";
  put_i(out, c.NX, 8);
  out += "    NTS =";
  put_i(out, c.NTS, 7);
  out += '\n';

  out += " NWAVES =";
  put_i(out, c.NWAVES, 3);
  out += "    NWFIL =";
  put_f(out, static_cast<double>(c.NUMWAVES), 5, 1);
  out += "   D50 =";
  put_f(out, c.D50, 7, 1);
  out += '\n';
  for (int k = 1; k <= c.NUMWAVES; ++k) {
    out += "    WMDEP  = ";
    put_f(out, x.WMDEP(k) / c.LENFAC, 6, 1);
    out += '\n';
  }
}

// The alongshore-varying parameters of cells 1..NX.
void put_cell_parameters(std::string& out, const A2Cfg& c, const A2Xrw& x) {
  const int NX = c.NX;
  const float deg = degrees_per_radian(c);
  put_line(out, " Wave Height Amplification Factor (HAMP or HCNGF) =");
  put_v11(out, NX, [&](int i) { return x.HCNGF(i); });
  put_line(out, " Wave Angle Amplification Factor (THETAAMP or ZCNGF) =");
  put_v11(out, NX, [&](int i) { return x.ZCNGF(i); });
  put_line(out, " Wave Angle Incremental Adjustment Term (THETADEL or ZCNGA) =");
  put_v11(out, NX, [&](int i) { return x.ZCNGA(i) * deg; });
  put_line(out, " Longshore Sediment Transport Coefficient (K1) =");
  put_v11(out, NX, [&](int i) { return c.K1N(i); });
  put_line(out, " Longshore Sediment Transport Coefficient 2 (K2) =");
  put_v11(out, NX, [&](int i) { return c.K2N(i); });
  put_line(out, " Depth of Closure (DCLOS) =");
  put_v11(out, NX, [&](int i) { return c.DCLOS(i) / c.LENFAC; });
  put_line(out, " Average Berm Height (ABH) =");
  put_v11(out, NX, [&](int i) { return c.ABH(i) / c.LENFAC; });
  put_blank_line(out);
}

}  // namespace

void write_run_summary(const Model& m) {
  if (!m.io.write_files) return;
  std::string out;
  put_title_and_units(out, m.cfg);
  put_structures(out, m.cfg, m.spd);
  put_grid_and_waves(out, m.cfg, m.xrw);
  put_cell_parameters(out, m.cfg, m.xrw);
  m.io.print.write(out);
}

void write_initial_shoreline(const Model& m) {
  if (!m.io.write_files) return;
  std::string out;
  put_line(out, metric_units(m.cfg) ? " INITIAL SHORELINE POSITION (M)"
                                    : " INITIAL SHORELINE POSITION (FT)");
  put_positions(out, m, m.oth.Y);
  m.io.print.write(out);
}

void write_intermediate_report(const Model& m) {
  write_transport_volume_records(m, 1.0f);
  if (!m.io.write_files) return;
  const A2Cfg& c = m.cfg;
  const A2Other& o = m.oth;
  const bool metric = metric_units(c);
  const float y3 = ydfac3(c);
  const int NX = c.NX;
  std::string out;

  // Shoreline.
  put_blank_line(out);
  out += ' ';
  out += metric ? " SHORELINE POSITION (M) AFTER " : " SHORELINE POSITION (FT) AFTER ";
  put_i(out, c.IT, 8);
  out += " TIME STEPS. DATE IS ";
  put_i(out, c.NXTDAT, 8);
  out += '\n';
  put_positions(out, m, o.Y);
  put_blank_line(out);

  // Transport volumes since the last anniversary report, as accumulated:
  // the unit part never carries "/1000" here, as the values are unscaled.
  const char* unit_part = metric ? " (M3) FROM " : " (YARDS3) FROM ";
  put_hdr_dates(out, " MEAN ANNUALIZED NET TRANSPORT", unit_part, c.SIMDATS, c.NXTDAT);
  put_v7_0(out, NX + 1, [&](int i) { return o.VNTOT(i); });
  put_blank_line(out);
  put_hdr_dates(out, " MEAN ANNUALIZED TRANSPORT TO THE LEFT", unit_part, c.SIMDATS, c.NXTDAT);
  put_v7_0(out, NX + 1, [&](int i) { return o.VLTOT(i); });
  put_blank_line(out);
  put_hdr_dates(out, " MEAN ANNUALIZED TRANSPORT TO THE RIGHT", unit_part, c.SIMDATS, c.NXTDAT);
  put_v7_0(out, NX + 1, [&](int i) { return o.VRTOT(i); });
  put_blank_line(out);

  // Volume change.
  put_line(out, FreeRecord() << (metric ? " CALCULATED VOLUME CHANGE (M3 PER GRID"
                                        : " CALCULATED VOLUME CHANGE (CY PER GRID")
                             << " CELL) ");
  put_v11(out, NX, [&](int i) { return o.VOLCCELL(i) / y3; });
  put_blank_line(out);
  put_line(out, FreeRecord() << (metric ? " CALCULATED VOLUME CHANGE (M3 PER LINEAR"
                                        : " CALCULATED VOLUME CHANGE (CY PER LINEAR")
                             << (metric ? " M) " : " FT) "));
  put_v11(out, NX, [&](int i) { return o.VOLCLINEAR(i) * c.LENFAC / y3; });
  put_blank_line(out);
  put_e_total_line(out, o.VOLTOT / y3, metric);
  put_hybrid_volume_lines(out, m);
  put_blank_line(out);
  m.io.print.write(out);
}

namespace {

// The anniversary's lines on the console, between two lines of waves.
void write_anniversary_console_block(const Model& m, int years) {
  const std::string stars(63, '*');
  m.console_line("");
  m.console(FreeRecord() << wave_line_1);
  m.console(FreeRecord() << wave_line_2);
  m.console(FreeRecord() << stars);
  m.console_line("");
  std::string when = " CALCULATED ";
  put_i(when, years, 3);
  when += " YEARS  =";
  put_i(when, m.cfg.IT, 8);
  when += " TIME STEPS.  DATE IS ";
  put_i(when, m.cfg.NXTDAT, 8);
  m.console_line(when);
  m.console(FreeRecord() << std::string(46, ' '));
  m.console(FreeRecord() << stars);
  m.console(FreeRecord() << wave_line_1);
  m.console(FreeRecord() << wave_line_2);
}

// The breaking and offshore wave angles and heights at every wall, dated
// NXTDAT.
void put_anniversary_waves(std::string& out, const Model& m) {
  const A2Cfg& c = m.cfg;
  const A2Other& o = m.oth;
  const int nw = c.NX + 1;
  const float deg = degrees_per_radian(c);
  const std::string wave_unit = text_of_width(c.WAVUNITS, 6);
  put_blank_line(out);
  put_dated_header(out, " BREAKING WAVE ANGLE TO X-AXIS (Deg). DATE IS ", c.NXTDAT);
  put_v7_2(out, nw, [&](int i) { return o.ZBTOT(i) * deg; });
  put_blank_line(out);
  put_dated_header(out, " OFFSHORE WAVE ANGLE TO X-AXIS (Deg). DATE IS ", c.NXTDAT);
  put_v7_2(out, nw, [&](int i) { return m.xrw.ZRFPRTOUT(i); });
  put_blank_line(out);
  put_dated_header(out, " BREAKING WAVE HEIGHT " + wave_unit + " DATE IS ", c.NXTDAT);
  put_v7_2(out, nw, [&](int i) { return o.HBTOT(i) / c.WAVFAC; });
  put_blank_line(out);
  put_dated_header(out, " OFFSHORE WAVE HEIGHT " + wave_unit + " DATE IS ", c.NXTDAT);
  put_v7_2(out, nw, [&](int i) { return m.xrw.HRF(i) / c.WAVFAC; });
}

// The gross, net, left and right volumes since the last anniversary, in
// thousands when the bookkeeping has scaled them.
void put_anniversary_volumes(std::string& out, const Model& m) {
  const A2Cfg& c = m.cfg;
  const A2Other& o = m.oth;
  const bool metric = metric_units(c);
  const int nw = c.NX + 1;
  const char* unit_part = o.LASTPRINT_SCALED == 1 ? (metric ? " (M3/1000)" : " (YARDS3/1000)")
                                                  : (metric ? " (M3)" : " (YARDS3)");
  const std::string from = std::string(unit_part) + " FROM ";
  put_blank_line(out);
  put_blank_line(out);
  put_line(out, "********************");
  put_hdr_dates(out, " GROSS TRANSPORT VOLUME", from, c.SIMDATS, c.NXTDAT);
  put_v7_0(out, nw, [&](int i) { return o.VGTOT(i); });
  put_blank_line(out);
  put_hdr_dates(out, " NET TRANSPORT VOLUME", from, c.SIMDATS, c.NXTDAT);
  put_v7_0(out, nw, [&](int i) { return o.VNTOT(i); });
  put_blank_line(out);
  put_hdr_dates(out, " TRANSPORT VOLUME TO THE LEFT", from, c.SIMDATS, c.NXTDAT);
  put_v7_0(out, nw, [&](int i) { return o.VLTOT(i); });
  put_blank_line(out);
  put_hdr_dates(out, " TRANSPORT VOLUME TO THE RIGHT", from, c.SIMDATS, c.NXTDAT);
  put_v7_0(out, nw, [&](int i) { return o.VRTOT(i); });
}

}  // namespace

void write_anniversary_report(const Model& m) {
  const A2Cfg& c = m.cfg;
  const A2Other& o = m.oth;
  const int years = (c.NXTDAT - c.SIMDATS) / 10000;
  // The files always receive the volumes in VOLUNIT.
  write_transport_volume_records(m, o.LASTPRINT_SCALED == 1 ? 1000.0f : 1.0f);
  if (!m.io.write_files) {
    write_anniversary_console_block(m, years);
    return;
  }
  std::string out;
  put_blank_line(out);
  put_anniversary_header(out, m, "SHORELINE POSITION ", years);
  put_positions(out, m, o.Y);
  put_anniversary_header(out, m, "SHORELINE CHANGE ", years);
  put_v11(out, c.NX, [&](int i) { return o.YDIFF(i) / c.LENFAC; });
  write_anniversary_console_block(m, years);
  put_anniversary_waves(out, m);
  put_anniversary_volumes(out, m);
  m.io.print.write(out);
  flush_column_files(m);
  flush_inlet_volume_files(m);
  m.io.print.flush();
}

namespace {

// The mean annual transports of the run, in thousands.
void put_mean_annual_transports(std::string& out, const Model& m) {
  const A2Other& o = m.oth;
  const bool metric = metric_units(m.cfg);
  const int nw = m.cfg.NX + 1;
  put_blank_line(out);
  put_line(out, metric ? " MEAN NET ANNUAL TRANSPORT (M3/1000) "
                       : " MEAN NET ANNUAL TRANSPORT (YARDS3/1000)");
  put_v7_0(out, nw, [&](int i) { return o.QNMEAN(i) / 1000.0; });
  put_blank_line(out);
  put_line(out, metric ? " MEAN ANNUAL TRANSPORT TO THE LEFT (M3/1000) "
                       : " MEAN ANNUAL TRANSPORT TO THE LEFT (YARDS3/1000)");
  put_v7_0(out, nw, [&](int i) { return o.QLMEAN(i) / 1000.0; });
  put_blank_line(out);
  put_line(out, metric ? " MEAN ANNUAL TRANSPORT TO THE RIGHT (M3/1000) "
                       : " MEAN ANNUAL TRANSPORT TO THE RIGHT (YARDS3/1000)");
  put_v7_0(out, nw, [&](int i) { return o.QRMEAN(i) / 1000.0; });
}

// The last step: its number and date, and its offshore wave.
void put_last_step(std::string& out, const Model& m) {
  const A2Cfg& c = m.cfg;
  put_blank_line(out);
  out += " OUTPUT LAST TIMESTEP NO.";
  put_i(out, c.IT, 8);
  out += " DATE IS ";
  put_i(out, c.NXTDAT, 8);
  out += '\n';
  put_blank_line(out);
  put_line(out, " OFFSHORE WAVE DATA INPUT:");
  put_line(out, FreeRecord() << "  HZ =" << m.osw.HOFF / c.WAVFAC << " T =" << m.osw.TOFF
                             << "    ZZ =" << m.oth.THETA0 * degrees_per_radian(c));
  put_blank_line(out);
}

// The transport of the last step; the final, seawardmost and landwardmost
// shoreline; the offshore contour.
void put_final_shorelines(std::string& out, const Model& m) {
  const A2Cfg& c = m.cfg;
  const A2Other& o = m.oth;
  const bool metric = metric_units(c);
  const int NX = c.NX;
  put_blank_line(out);
  if (metric) {
    put_line(out, " LONGSHORE TRANSPORT FOR LAST TIME STEP *100  (M3/SEC)");
    put_v7_2(out, NX + 1, [&](int i) { return o.QSUM(i) * 100.0f; });
  } else {
    // Exact text, the "&" of a continued line included.
    put_line(out, " LONGSHORE TRANSPORT FOR LAST TIME STEP *100 (YARDS3/SE&C)");
    put_v7_2(out, NX + 1, [&](int i) { return o.QSUM(i) * 100.0f / ydfac3(c); });
  }
  put_line(out, metric ? " CALCULATED FINAL SHORELINE POSITION (M)"
                       : " CALCULATED FINAL SHORELINE POSITION (FT)");
  put_positions(out, m, o.Y);
  put_blank_line(out);
  put_line(out, metric ? " CALCULATED SEAWARDMOST SHORELINE POSITION (M)"
                       : " CALCULATED SEAWARDMOST SHORELINE POSITION (FT)");
  put_positions(out, m, o.YMAX);
  put_blank_line(out);
  put_line(out, metric ? " CALCULATED LANDWARDMOST SHORELINE POSITION (M)"
                       : " CALCULATED LANDWARDMOST SHORELINE POSITION (FT)");
  put_positions(out, m, o.YMIN);
  put_blank_line(out);
  put_line(out, std::string(" CALCULATED REPRESENTATIVE OFFSHORE CONTOUR") +
                    (metric ? " POSITION (M)" : " POSITION (FT)"));
  put_v11(out, NX, [&](int i) { return (o.YOFF(i) + c.YREG(i)) / c.LENFAC; });
  put_blank_line(out);
}

// The volume change of the final shoreline per cell and per unit length.
void put_final_volume_change(std::string& out, const Model& m) {
  const A2Cfg& c = m.cfg;
  const A2Other& o = m.oth;
  const bool metric = metric_units(c);
  const float y3 = ydfac3(c);
  put_blank_line(out);
  put_line(out, metric ? " CALCULATED VOLUME CHANGE (M3 PER GRID CELL) "
                       : " CALCULATED VOLUME CHANGE (CY PER GRID CELL) ");
  put_v11(out, c.NX, [&](int i) { return o.VOLCCELL(i) / y3; });
  put_blank_line(out);
  put_line(out, metric ? " CALCULATED VOLUME CHANGE (M3 PER LINEAR M) "
                       : " CALCULATED VOLUME CHANGE (CY PER LINEAR FT) ");
  put_v11(out, c.NX, [&](int i) { return o.VOLCLINEAR(i) * c.LENFAC / y3; });
}

// Writes the text gathered so far to the print file and starts again.
void flush_text(const Model& m, std::string& out) {
  m.io.print.write(out);
  out.clear();
}

}  // namespace

void write_end_of_run_report(const Model& m) {
  write_mean_annual_transport_records(m);
  if (!m.io.write_files) {
    // Wave records rejected for their angle.
    if (m.osw.NANGOUT > 0) report(m, Msg::AnglesRejected, {m.osw.NANGOUT});
    return;
  }
  std::string out;
  put_mean_annual_transports(out, m);
  put_last_step(out, m);
  flush_text(m, out);
  write_wave_statistics(m);
  put_final_shorelines(out, m);
  flush_text(m, out);
  if (m.spd.KTVAR == 1) write_breakwater_kt_statistics(m);
  // Wave records rejected for their angle.
  if (m.osw.NANGOUT > 0) report(m, Msg::AnglesRejected, {m.osw.NANGOUT});
  put_final_volume_change(out, m);
  flush_text(m, out);
  if (m.budget.NTORVV > 0 || m.budget.NTORVQ > 0) write_sediment_budget(m);
  put_blank_line(out);
  put_e_total_line(out, m.oth.VOLTOT / ydfac3(m.cfg), metric_units(m.cfg));
  put_hybrid_volume_lines(out, m);
  put_line(out, " SIGN CONVENTION:  EROSION (-), ACCRETION (+)");
  m.io.print.write(out);
  flush_column_files(m);
  flush_inlet_volume_files(m);
  m.io.print.flush();
}

void write_breakwater_kt_statistics(const Model& m) {
  const A2Dif& d = m.dif;
  const int n = m.spd.NDB;
  auto values = [&](const char* label, const Array1<float>& v) {
    FreeRecord rec;
    rec << label;
    for (int ib = 1; ib <= n; ++ib) rec << v(ib);
    m.print(rec);
  };
  m.print_line("");
  m.print(FreeRecord() << " DETACHED BREAKWATER KT STATISTICS: ");
  values(" AVG KT VALUE(S)  = ", d.AVGKTDB);
  values(" MAX KT VALUE(S)  = ", d.DBKTMAX);
  values(" MIN KT VALUE(S)  = ", d.DBKTMIN);
  m.print_line("");
}

}  // namespace shoalix
