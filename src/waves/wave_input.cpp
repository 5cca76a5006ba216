#include "waves/wave_input.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/free_format.hpp"
#include "model/model.hpp"

namespace shoalix {

namespace {

// Reads one record, one line, of n values from a wave file into v. Stops the
// run at the end of the file (saying first when the file does not exist), on
// a value that cannot be read, and on a line with fewer than n values, whose
// missing values must not be taken from the next record. Records are
// numbered by their line.
void read_wave_record(Model& m, InputText& file, int n, double* v) {
  std::string line;
  if (!file.read_line(line)) {
    if (file.missing()) report(m, Msg::FileNotFound, {file.name()});
    stop(m, Msg::WaveFileEnd, {file.name()});
  }
  int given = 0;
  const ReadStatus status = read_record_items(line, n, [&](int i, const std::string& text) {
    ++given;
    return parse_real(text, v[i - 1]);
  });
  if (status != ReadStatus::Ok || given < n) {
    stop(m, status != ReadStatus::Ok ? Msg::WaveRecordInvalid : Msg::WaveRecordShort,
         {file.name(), std::to_string(file.line_number()), line.substr(0, 80), std::to_string(n)});
  }
}

bool whole(double v) { return v == std::floor(v) && std::fabs(v) < 2.0e9; }

}  // namespace

void read_wave_record_dates(Model& m) {
  A2Cfg& c = m.cfg;
  A2Osw& o = m.osw;
  if (c.NUMWAVES < 1 || c.NUMWAVES > static_cast<int>(m.io.wave.size()))
    stop(m, Msg::BadNumWaves);
  // The stations index the grid: each must stand on a wall of it, in
  // alongshore order.
  for (int n = 1; n <= c.NUMWAVES; ++n) {
    const int cell = m.xrw.IWBND(n);
    if (cell < 1 || cell > c.NX + 1 || (n > 1 && cell <= m.xrw.IWBND(n - 1)))
      stop(m, Msg::BadStationCells);
    // The depth sets the wave number of every wall near the station.
    if (!(m.xrw.WMDEP(n) > 0.0f))
      stop(m, Msg::BadStationDepth, {std::to_string(n)});
  }
  if (c.NWAVREC < 0 || c.NWAVREC > dim::MAXWAVEREC)
    stop(m, Msg::BadRecordCount, {std::to_string(dim::MAXWAVEREC)});
  if (c.NWAVREC >= 1) {
    if (c.NWAVREC < 2) stop(m, Msg::TooFewWaveRecords);
    o.YMD1.resize(c.NWAVREC);
    o.HM1.resize(c.NWAVREC);
    InputText& file = m.io.wave.back();
    for (int k = 1; k <= c.NWAVREC; ++k) {
      double v[5];
      read_wave_record(m, file, 5, v);
      if (!whole(v[0]) || !whole(v[1]) || std::fabs(v[1]) > 32767.0)
        stop(m, Msg::BadRecordDate, {std::to_string(file.line_number()), file.name()});
      o.YMD1(k) = static_cast<int>(v[0]);
      o.HM1(k) = static_cast<std::int16_t>(v[1]);
    }
    file.rewind();

    const int h1 = o.HM1(1) / 100, m1 = o.HM1(1) - 100 * h1;
    const int h2 = o.HM1(2) / 100, m2 = o.HM1(2) - 100 * h2;
    int minutes = 60 * (h2 - h1) + (m2 - m1);
    if (o.YMD1(1) != o.YMD1(2)) {
      const int y1 = o.YMD1(1) / 10000, y2 = o.YMD1(2) / 10000;
      const int mo1 = o.YMD1(1) / 100 - 100 * y1, mo2 = o.YMD1(2) / 100 - 100 * y2;
      if (y1 != y2) stop(m, Msg::WaveStepOverYear);
      if (mo1 != mo2) stop(m, Msg::WaveStepOverMonth);
      const int d1 = o.YMD1(1) % 100, d2 = o.YMD1(2) % 100;
      minutes += 60 * static_cast<int>(24.0f * static_cast<float>(d2 - d1));
    }
    c.DTWAVE = static_cast<float>(minutes) / 60.0f;
  } else {
    c.DTWAVE = c.DT;
  }
  for (int n = 1; n <= MAXWALLS; ++n) m.xrw.WMDEP(n) *= c.LENFAC;
}

void regional_contour_orientation(Model& m) {
  const A2Cfg& c = m.cfg;
  A2Xrw& x = m.xrw;
  const int nx = c.NX;
  auto slope_angle = [&](int a, int b) {
    return std::atan((c.YREG(b) - c.YREG(a)) / (0.5f * (c.DX(a) + c.DX(b))));
  };
  for (int i = 1; i <= nx; ++i) {
    x.YREGANGS(i) = i == 1 ? (nx >= 2 ? slope_angle(1, 2) : 0.0f) : slope_angle(i - 1, i);
    x.YREGANG(i) = x.YREGANGS(i);
  }
  auto mean_over = [&](int first, int last) {
    float sum = 0.0f;
    for (int j = first; j <= last; ++j) sum += x.YREGANGS(j);
    const float mean = sum / static_cast<float>(last - first + 1);
    for (int j = first; j <= last; ++j) x.YREGANG(j) = mean;
  };
  if (c.WAVREGANG == wavregang::WINDOWS) {
    int w = c.IWAVREGSMOOTH;
    if (w <= 0 || w > nx) w = nx;
    // Complete windows of w cells from cell 1 take their mean; the cells
    // after the last complete window keep their own value.
    for (int end = w; end <= nx; end += w) mean_over(end - w + 1, end);
  } else if (c.WAVREGANG == wavregang::WHOLE_GRID) {
    mean_over(1, nx);
  } else if (c.WAVREGANG == wavregang::BY_STATIONS) {
    // Windows end midway between consecutive stations; the last ends at NX.
    int first = 1;
    for (int k = 1; first <= nx; ++k) {
      int last = nx;
      if (k + 1 <= MAXWALLS && k + 1 <= c.NUMWAVES && x.IWBND(k + 1) != 0)
        last = std::clamp((x.IWBND(k) + x.IWBND(k + 1)) / 2, first, nx);
      mean_over(first, last);
      first = last + 1;
    }
  }
  x.YREGANG(nx + 1) = x.YREGANG(nx);
}

void check_wave_time_step(Model& m) {
  const A2Cfg& c = m.cfg;
  if (c.DT > c.DTWAVE) stop(m, Msg::DtOverWaveStep, {c.DTWAVE, c.DT});
  if (std::fmod(1000.0f * c.DTWAVE, 1000.0f * c.DT) != 0.0f)
    stop(m, Msg::WaveStepNotMultiple, {c.DTWAVE, c.DT});
}

void find_start_wave_record(Model& m) {
  A2Cfg& c = m.cfg;
  c.IWAVEVT = 0;
  for (int k = 1; k <= c.NWAVREC; ++k) {
    if (m.osw.YMD1(k) % 10000 == c.SIMDATS % 10000) {
      c.IWAVEVT = k;
      return;
    }
  }
}

namespace {

// The record of station n of this read, screened: a calm record (height or
// period below 0.1), a missing one (above 98) or one whose angle lies
// beyond +-90 degrees (counted in NANGOUT) becomes the calm wave 0, 0.1, 0.
// Dated records before the start date are passed over.
void read_station_wave(Model& m, int n) {
  const A2Cfg& c = m.cfg;
  A2Osw& o = m.osw;
  InputText& file = m.io.wave[static_cast<std::size_t>(n - 1)];
  double v[5];
  if (c.NWAVREC >= 1) {
    do {
      read_wave_record(m, file, 5, v);
    } while (v[0] < static_cast<double>(c.SIMDATS));
    o.YMD1NOW(n) = static_cast<int>(v[0]);
    o.HM1NOW(n) = static_cast<std::int16_t>(std::clamp(v[1], -32768.0, 32767.0));
    o.HIN(n) = static_cast<float>(v[2]);
    o.TIN(n) = static_cast<float>(v[3]);
    o.AIN(n) = static_cast<float>(v[4]);
  } else {
    file.rewind();
    read_wave_record(m, file, 3, v);
    o.HIN(n) = static_cast<float>(v[0]);
    o.TIN(n) = static_cast<float>(v[1]);
    o.AIN(n) = static_cast<float>(v[2]);
  }
  const bool calm = o.HIN(n) < 0.1f || o.TIN(n) < 0.1f;
  const bool missing = o.HIN(n) > 98.0f || o.TIN(n) > 98.0f;
  bool out_of_range = false;
  if (!calm && !missing && (o.AIN(n) > 90.0f || o.AIN(n) < -90.0f)) {
    ++o.NANGOUT;
    out_of_range = true;
  }
  if (missing) o.MISSINGREAD = 1;
  if (calm || missing || out_of_range) {
    o.HIN(n) = 0.0f;
    o.TIN(n) = 0.1f;
    o.AIN(n) = 0.0f;
  }
}

// The wave of the stations at wall i: height (wave height unit), period,
// angle (degrees) and depth, interpolated along x between the stations on
// either side; before the first and after the last station their own wave.
// A wall lies at the left edge of its cell, a station at the middle of its
// cell (a station on wall NX+1 at that wall), so that a coast and its
// mirror image place the walls alike between their stations. `j` is the
// first station beyond the wall, carried from wall to wall.
struct StationWave {
  float h, t, a, d;
};
StationWave station_wave_at_wall(const Model& m, int i, int& j) {
  const A2Cfg& c = m.cfg;
  const A2Xrw& x = m.xrw;
  const A2Osw& o = m.osw;
  const int nst = c.NUMWAVES;
  const int nx = c.NX;
  auto wall_x = [&](int w) { return w > nx ? c.XCOORD(nx) : c.XCOORD(w) - c.DX(w); };
  auto station_x = [&](int n) {
    const int cell = x.IWBND(n);
    return cell > nx ? c.XCOORD(nx) : c.XCOORD(cell) - 0.5f * c.DX(cell);
  };
  const float xw = wall_x(i);
  while (j <= nst && xw >= station_x(j)) ++j;
  const int lower = j == 1 ? 1 : j - 1;
  const int upper = j > nst ? nst : j;
  StationWave w{o.HIN(lower), o.TIN(lower), o.AIN(lower), x.WMDEP(lower)};
  if (upper != lower) {
    const float f = (xw - station_x(lower)) / (station_x(upper) - station_x(lower));
    w.h += (o.HIN(upper) - w.h) * f;
    w.t += (o.TIN(upper) - w.t) * f;
    w.a += (o.AIN(upper) - w.a) * f;
    w.d += (x.WMDEP(upper) - w.d) * f;
  }
  return w;
}

// The angle a (degrees to the x axis) folded into -90..90 and referred to
// the regional contour orientation at wall i, when the contour is used
// (IREG 1); otherwise a as it stands. Returns the referred angle.
float angle_to_contour(const Model& m, int i, float& a) {
  if (m.cfg.IREG != ireg::REGIONAL) return a;
  if (a > 90.0f) a -= 180.0f;
  if (a < -90.0f) a += 180.0f;
  float a_rel = a - m.xrw.YREGANG(i) * 180.0f / m.cfg.PI;
  if (a_rel > 180.0f) a_rel -= 360.0f;
  if (a_rel < -180.0f) a_rel += 360.0f;
  return a_rel;
}

// The deep-water steepness limit at wall i: a height above 0.142 times the
// deep-water wavelength 1.56 T^2 is cut to it, with a warning (the first
// time, or every time when PRWARN is set) and the date line due.
void limit_steepness(Model& m, int i) {
  A2Xrw& x = m.xrw;
  A2Osw& o = m.osw;
  const float l0 = 1.56f * x.TRF(i) * x.TRF(i);
  if (!(x.HRF(i) / l0 > 0.142f)) return;
  x.HRF(i) = 0.142f * l0;
  if (m.cfg.PRWARN || o.ISTEEPW == isteepw::NONE)
    report(m, Msg::SteepWave, {x.HRF(i) / m.cfg.LENFAC});
  if (o.ISTEEPW == isteepw::NONE) o.ISTEEPW = isteepw::FIRST;
  else if (o.ISTEEPW == isteepw::WRITTEN) o.ISTEEPW = isteepw::AGAIN;
}

// The angles of wall i from its station wave w (whose angle is folded in
// place): the reference angle ZRF with the angle factor and offset
// (radians), and the offshore angle to the x axis with them (degrees).
struct WallAngles {
  float zrf, zoff;
};
WallAngles wall_angles(const Model& m, int i, StationWave& w) {
  const A2Xrw& x = m.xrw;
  const float PI = m.cfg.PI;
  const float a_rel = angle_to_contour(m, i, w.a);
  return {a_rel * PI / 180.0f * x.ZCNGF(i) + x.ZCNGA(i),
          (w.a * PI / 180.0f * x.ZCNGF(i) + x.ZCNGA(i)) * 180.0f / PI};
}

}  // namespace

void WAVIN(Model& m) {
  const A2Cfg& c = m.cfg;
  A2Xrw& x = m.xrw;
  A2Osw& o = m.osw;
  const float PI = c.PI;
  o.MISSINGREAD = 0;
  for (int n = 1; n <= c.NUMWAVES; ++n) read_station_wave(m, n);

  int j = 1;
  for (int i = 1; i <= c.NX + 1; ++i) {
    StationWave w = station_wave_at_wall(m, i, j);
    const WallAngles angles = wall_angles(m, i, w);
    // The reference wave with the amplification factors.
    x.HRF(i) = w.h * x.HCNGF(i) * c.WAVFAC;
    x.TRF(i) = w.t;
    x.ZRFPRTOUT(i) = w.a;
    x.ZRF(i) = angles.zrf;
    x.DRF(i) = w.d;
    limit_steepness(m, i);
    // The wave of the step is that of the last wall.
    o.HOFF = x.HRF(i);
    o.TOFF = x.TRF(i);
    o.ZOFFREL = x.ZRF(i) * 180.0f / PI;
    x.ZOFFW(i) = angles.zoff;
    o.ZOFF = x.ZOFFW(i);
  }
}

void refresh_kept_reference_angles(Model& m) {
  A2Xrw& x = m.xrw;
  A2Osw& o = m.osw;
  int j = 1;
  for (int i = 1; i <= m.cfg.NX + 1; ++i) {
    StationWave w = station_wave_at_wall(m, i, j);
    const WallAngles angles = wall_angles(m, i, w);
    x.H1ZRF(i) = angles.zrf;
    o.H1ZOFFREL = x.H1ZRF(i) * 180.0f / m.cfg.PI;
    x.ZOFFW(i) = angles.zoff;
    o.H1ZOFF = x.ZOFFW(i);
  }
}

bool heads_out_to_sea(const Model& m, int i) {
  const float z = m.xrw.ZOFFW(i);
  return !(z < 90.0f && z > -90.0f);
}

void save_reference_wave(Model& m) {
  A2Xrw& x = m.xrw;
  A2Osw& o = m.osw;
  for (int i = 1; i <= m.cfg.NX + 1; ++i) {
    x.H1HRF(i) = x.HRF(i);
    x.H1ZRF(i) = x.ZRF(i);
  }
  o.H1HOFF = o.HOFF;
  o.H1TOFF = o.TOFF;
  o.H1ZOFFREL = o.ZOFFREL;
  o.H1ZOFF = o.ZOFF;
}

void restore_reference_wave(Model& m) {
  A2Xrw& x = m.xrw;
  A2Osw& o = m.osw;
  for (int i = 1; i <= m.cfg.NX + 1; ++i) {
    x.HRF(i) = x.H1HRF(i);
    x.ZRF(i) = x.H1ZRF(i);
  }
  o.HOFF = o.H1HOFF;
  o.TOFF = o.H1TOFF;
  o.ZOFFREL = o.H1ZOFFREL;
  o.ZOFF = o.H1ZOFF;
}

int current_wave_record_date(const Model& m) {
  const int k = m.cfg.IWAVEVT;
  return k >= 1 && k <= m.osw.YMD1.size() ? m.osw.YMD1(k) : 0;
}

int current_wave_record_time(const Model& m) {
  const int k = m.cfg.IWAVEVT;
  return k >= 1 && k <= m.osw.HM1.size() ? m.osw.HM1(k) : 0;
}

}  // namespace shoalix
