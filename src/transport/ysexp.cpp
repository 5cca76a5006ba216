#include "transport/ysexp.hpp"

#include <vector>

#include "core/fixed_format.hpp"
#include "model/model.hpp"

namespace shoalix {

void YSEXP(const Array1<float>& DD, int NX, const Array1<double>& QQ, Array1<float>& Q,
           const Array1<double>& YS, Array1<double>& Y, const Array1<float>& DX,
           const Array1<int>& LINL, const FreeEnds& ends) {
  // U(j): the explicit one-line update of cell j.
  auto U = [&](int j) {
    Y(j) = Y(j) - static_cast<double>(DD(j) / DX(j) * (Q(j + 1) - Q(j))) +
           static_cast<double>(DD(j)) * QQ(j);
  };
  // Net inflow rate that brings cell j from y0 exactly onto its wall in this
  // step, its source QQ(j) included (negative when the cell has sand to
  // give).
  auto room = [&](int j, double y0) { return ((YS(j) - y0) / DD(j) - QQ(j)) * DX(j); };
  auto inlet = [&](int j) { return LINL(j) == 1; };

  int I = 1;
  while (I <= NX) {
    // The last cell is reached with the transport into it settled: a free
    // right end follows it.
    if (I == NX && ends.right) Q(NX + 1) = ends.right_wall(Q, DX, DD, NX);
    // Through cell: sediment enters from the left and leaves to the right.
    // A cut outflow is the inflow of cell I+1, visited next.
    if (Q(I) >= 0.0f && Q(I + 1) >= 0.0f) {
      if (!inlet(I)) {
        const double y0 = Y(I);
        U(I);
        if (Y(I) < YS(I)) {
          Q(I + 1) = static_cast<float>(Q(I) - room(I, y0));
          Y(I) = YS(I);
        }
      }
      ++I;
      continue;
    }

    // Last cell receiving from both sides: it gains, no wall test.
    if (I == NX && Q(NX) >= 0.0f) {
      if (!inlet(NX)) U(NX);
      break;
    }

    // A run of cells with sediment moving to lower numbers. It starts at I
    // when Q(I) < 0, or at I+1 when cell I receives from both sides; cell
    // LOW = I is the lowest cell to be swept back in either case.
    const int LOW = I;
    const bool converging_first = Q(I) >= 0.0f;
    int E = converging_first ? I + 1 : I;
    bool last_cell_rule = false;
    for (;;) {
      if (E < NX) {
        if (Q(E + 1) >= 0.0f) break;  // E loses sediment to both sides
        ++E;
        continue;
      }
      // The run reaches the last cell. It loses to both sides when the
      // right boundary carries sediment out, and then both outflows are cut
      // in proportion, as for any other cell: cutting only its left outflow
      // could turn it around and take sand from a converging cell NX-1
      // whose left neighbour has already moved. An inlet cell at the end of
      // the grid ends the run here as well: nothing lies beyond wall NX+1.
      last_cell_rule = !(Q(NX + 1) > 0.0f);
      break;
    }

    // End of the run, which gives sediment away on the left (and on the
    // right unless the last-cell rule applies).
    if (!inlet(E)) {
      const double y0 = Y(E);
      U(E);
      if (Y(E) < YS(E)) {
        if (last_cell_rule) {
          Q(NX) = static_cast<float>(Q(NX + 1) + room(NX, y0));
        } else {
          // Both outflows are cut in proportion to what the cell can give,
          // its source included.
          const double R = y0 - YS(E) + static_cast<double>(DD(E)) * QQ(E);
          const float S = Q(E + 1) - Q(E);
          const float qleft = static_cast<float>(Q(E) * R / DD(E) * DX(E) / S);
          const float qright = static_cast<float>(Q(E + 1) * R / DD(E) * DX(E) / S);
          Q(E) = qleft;
          Q(E + 1) = qright;
        }
        Y(E) = YS(E);
      }
    }

    // Back-sweep: each cell's (possibly cut) left outflow feeds the next
    // lower cell.
    for (int K = E - 1; K >= LOW; --K) {
      if (inlet(K)) continue;
      // A free left end follows the transport beside it as cut.
      if (K == 1 && ends.left) Q(1) = ends.left_wall(Q, DX, DD);
      const double y0 = Y(K);
      U(K);
      if (Y(K) < YS(K)) {
        Q(K) = static_cast<float>(Q(K + 1) + room(K, y0));
        Y(K) = YS(K);
      }
    }
    I = E + 1;
  }
}

void setup_seawall_line(Model& m) {
  const A2Cfg& c = m.cfg;
  const A2Spd& s = m.spd;
  A2Other& o = m.oth;
  const int NX = c.NX;

  if (s.NSW < 1) {
    for (int i = 1; i <= NX; ++i) o.YS(i) = -9999.0;
    return;
  }

  // Far landward everywhere, but never seaward of the shoreline.
  for (int i = 1; i <= NX; ++i) {
    o.YS(i) = -9999.0f * c.LENFAC - c.YREG(i);
    if (o.YS(i) > o.Y(i)) o.YS(i) = o.Y(i);
  }

  for (int k = 1; k <= s.NSW; ++k) {
    const int first = s.ISWBEGCELLS(k);
    const int last = s.ISWENDCELLS(k);
    o.YS(first) = s.SWY1(k) * c.LENFAC - c.YREG(first);
    o.YS(last) = s.SWY2(k) * c.LENFAC - c.YREG(last);
    for (int i = first + 1; i <= last - 1; ++i) {
      const float y = (c.XCOORD(i) - c.XCOORD(first)) / (c.XCOORD(last) - c.XCOORD(first)) *
                          (s.SWY2(k) - s.SWY1(k)) +
                      s.SWY1(k);
      o.YS(i) = y * c.LENFAC - c.YREG(i);
    }
  }

  // A wall cannot stand seaward of its own beach: the sweep would pull the
  // shoreline out onto it and create sand. Such a wall is taken at the
  // initial shoreline, and the print file names the cells once.
  std::vector<int> seaward;
  for (int i = 1; i <= NX; ++i) {
    if (o.YS(i) > o.Y(i)) {
      o.YS(i) = o.Y(i);
      seaward.push_back(i);
    }
  }
  if (!seaward.empty()) {
    report(m, Msg::SeawallSeaward);
    m.io.print.lines(integer_lines(static_cast<int>(seaward.size()), 10, 7,
                                   [&](int k) { return seaward[static_cast<std::size_t>(k - 1)]; }));
  }
}

}  // namespace shoalix
