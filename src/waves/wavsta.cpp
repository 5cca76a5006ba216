#include "waves/wavsta.hpp"

#include <cmath>
#include <string>

#include "output/report_layout.hpp"

namespace shoalix {

namespace {

// A length of time in configured steps.
float configured_steps(const A2Other& o, Ticks t) {
  return static_cast<float>(static_cast<double>(t) / static_cast<double>(o.DTCFGTICKS));
}

}  // namespace

void WAVSTA(Model& m) {
  const A2Cfg& c = m.cfg;
  A2Other& o = m.oth;
  const float w = configured_steps(o, o.DTTICKS);
  for (int i = 1; i <= c.NX + 1; ++i) {
    o.HSUM(i) += w * (o.HBR(i) / c.LENFAC);
    const float a = o.ZBR(i) - o.ZSC(i);
    o.ZBSSUM(i) += w * a;
    o.QPOTSUM(i) += w * (o.HBR(i) * o.HBR(i) * o.CGBR(i) * c.KAP1N(i) * std::sin(2.0f * a));
  }
}

void write_wave_statistics(Model& m) {
  const A2Cfg& c = m.cfg;
  A2Other& o = m.oth;
  const int nwalls = c.NX + 1;

  // Time means over the run; time without waves counts in the divisor.
  const float steps = o.DTCFGTICKS > 0 ? configured_steps(o, o.ELAPSED) : 0.0f;
  const float n = steps > 0.0f ? steps : 1.0f;
  for (int i = 1; i <= nwalls; ++i) {
    o.HSUM(i) /= n;
    o.ZBSSUM(i) = o.ZBSSUM(i) * 180.0f / c.PI / n;
    o.QPOTSUM(i) /= n;
  }

  const bool metric = metric_units(c);
  const float y3 = ydfac3(c);
  std::string out;
  put_blank_line(out);
  put_blank_line(out);
  put_line(out, " ********************");
  put_line(out, " OUTPUT OF UNDIFFRACTED BREAKING WAVE STATISITCS");
  put_line(out, " N.B. THESE VALUES ARE NOT SMOOTHED!");
  put_line(out, metric ? " AVERAGE UNDIFFRACTED BREAKING WAVE HEIGHTS (M)."
                       : " AVERAGE UNDIFFRACTED BREAKING WAVE HEIGHTS (FT).");
  put_v7_2(out, nwalls, [&](int i) { return o.HSUM(i); });
  put_blank_line(out);
  put_line(out, " AVERAGE UNDIFFRACTED BREAKING WAVE ANGLE TO SHORELINE (DEG)");
  put_v7_2(out, nwalls, [&](int i) { return o.ZBSSUM(i); });
  put_blank_line(out);
  if (metric) {
    put_line(out, " AVERAGE LONGSHORE TRANSPORT RATE BASED ON UNDIFFRACTED WAVES *100 (M3/SEC)");
    put_v7_2(out, nwalls, [&](int i) { return 100.0f * o.QPOTSUM(i); });
  } else {
    put_line(out,
             " AVERAGE LONGSHORE TRANSPORT RATE BASED ON UNDIFFRACTED WAVES *100 (YARDS3/SEC)");
    put_v7_2(out, nwalls, [&](int i) { return 100.0f * o.QPOTSUM(i) / y3; });
  }
  put_blank_line(out);
  m.io.print.write(out);
}

}  // namespace shoalix
