#include "transport/ytexp.hpp"

#include <algorithm>
#include <cstdlib>

#include "model/model_state.hpp"

namespace shoalix {
namespace {

// The transport computation starts at wall 1.
constexpr int first_wall = 1;

// A diffracting groin, active or inactive, inside the group: the salient
// from either side stops at it.
bool salient_limit(int code) { return code == ldg::DIFFRACTING || code == ldg::INACTIVE; }

// A groin that bounds the spreading of the passed transport beyond the
// group: a diffracting or non-diffracting groin.
bool spreading_limit(int code) { return std::abs(code) == ldg::DIFFRACTING; }

}  // namespace

void YTEXP(YtexpPhase phase, YtexpGroup& g, const Array1<float>& DD, int NX,
           const Array1<double>& QQ, Array1<double>& Y, const Array1<double>& YOLD,
           Array1<float>& Q, const Array1<int>& LDG, const Array1<double>& DBY,
           const Array1<float>& QDB, const Array1<float>& DX, const Array1<int>& LINL) {
  const int IA = g.IA, IB = g.IB;
  float& QL = g.QL;
  float& QR = g.QR;
  auto inlet = [&](int j) { return LINL(j) == 1; };
  // U(j): the explicit one-line update of cell j from its position before
  // the transport of the step.
  auto U = [&](int j) {
    if (inlet(j)) return;
    Y(j) = YOLD(j) - static_cast<double>(DD(j) / DX(j) * (Q(j + 1) - Q(j))) +
           static_cast<double>(DD(j)) * QQ(j);
  };
  // Net inflow rate that brings cell j from YOLD onto the breakwater line
  // in this step. The cell's own source QQ(j) fills it first and stays in
  // the cell; transport is only ever cut, never turned around, so a source
  // larger than the room leaves the cell beyond its line by the excess and
  // no inflow.
  auto room = [&](int j) {
    return std::max(((DBY(j) - YOLD(j)) / DD(j) - QQ(j)) * DX(j), 0.0);
  };

  // Lowest and highest wall whose transport this group changes.
  int& LO = g.LO;
  int& HI = g.HI;

  if (phase == YtexpPhase::Divert) {
    LO = IA;
    HI = IB + 1;
    // End diversions. The diverted rate is what enters the lee at the
    // up-drift end, never more than crosses that wall; sand diverted at
    // both ends in the same step meets in the lee, and neither is taken off.
    QL = std::clamp(QDB(IA), 0.0f, std::max(Q(IA), 0.0f));
    QR = std::clamp(QDB(IB + 1), std::min(Q(IB + 1), 0.0f), 0.0f);
    if (QL > 0.0f && QR < 0.0f) {
      QL = 0.0f;
      QR = 0.0f;
    }
    Q(IA) = Q(IA) - QL;
    Q(IB + 1) = Q(IB + 1) - QR;
    return;
  }

  // Room of cells first..last as a rate, and their length.
  auto room_of = [&](int first, int last, double& L) {
    double r = 0.0;
    L = 0.0;
    for (int j = first; j <= last; ++j) {
      r += room(j);
      L += DX(j);
    }
    return r;
  };

  if (phase == YtexpPhase::Spread) {
    // Salient from the left: QL is deposited over cells IA..M in proportion
    // to their widths, up to the room they have; M is the cell before the
    // first groin in the group, else the last cell, or the middle cell when
    // sand may also enter from the right (of an odd number of cells the
    // middle one belongs to both halves, so that either end's salient spreads
    // over as many cells). What finds no room passes on.
    if (LDG(IA) == ldg::OPEN && QL > 0.0f) {
      int G1 = -1;
      for (int w = IA; w <= IB && G1 < 0; ++w)
        if (salient_limit(LDG(w))) G1 = w;
      int M = G1 > 0 ? G1 - 1 : IB;
      if (LDG(IB + 1) == ldg::OPEN) M = G1 > 0 ? G1 - 1 : (IA + IB) / 2;
      M = std::max(M, IA);
      double L = 0.0;
      const double ROOM = room_of(IA, M, L);
      const float P = std::min(QL, static_cast<float>(std::max(ROOM, 0.0)));
      QL = QL - P;
      float QADD = 0.0f;
      for (int j = M; j >= IA + 1; --j) {
        QADD = QADD + P / static_cast<float>(L) * DX(j);
        Q(j) = Q(j) + QADD;
      }
      Q(IA) = Q(IA) + P;
    }

    // Salient from the right, the mirror image: -QR over cells M2..IB.
    if (LDG(IB + 1) == ldg::OPEN && QR < 0.0f) {
      int G2 = -1;
      for (int w = IB; w >= IA && G2 < 0; --w)
        if (salient_limit(LDG(w))) G2 = w;
      int M2 = G2 > 0 ? G2 : IA;
      if (LDG(IA) == ldg::OPEN) M2 = G2 > 0 ? G2 : (IA + IB + 1) / 2;
      M2 = std::min(M2, IB);
      double L = 0.0;
      const double ROOM = room_of(M2, IB, L);
      const float P = std::min(-QR, static_cast<float>(std::max(ROOM, 0.0)));
      QR = QR + P;
      float QADD = 0.0f;
      for (int j = M2; j <= IB - 1; ++j) {
        QADD = QADD - P / static_cast<float>(L) * DX(j);
        Q(j + 1) = Q(j + 1) + QADD;
      }
      Q(IB + 1) = Q(IB + 1) - P;
    }

    // Spreading beyond the left end of what passed to the left: over the
    // cells within the distance of the breakwater line from the shoreline
    // next to the group, one more cell, stopping at a groin, at a cell on
    // another breakwater line or before an inlet cell (an inlet takes what
    // reaches it, and a group next to one spreads nothing); each cell
    // KS..IA-1 receives an equal share.
    if (IA != 1 && QR < 0.0f) {
      const double d = DBY(IA) - Y(IA - 1);
      int n = 0;
      double reach = 0.0;
      for (int j = IA - 1; j >= first_wall; --j) {
        reach += DX(j);
        if (reach > d) break;
        ++n;
      }
      const int KL = std::max(IA - n - 1, first_wall);
      int KS = KL;
      for (int j = IA - 1; j >= KL; --j) {
        if (inlet(j)) {  // no beach to spread over: the inlet takes the rest
          KS = j + 1;
          break;
        }
        if (spreading_limit(LDG(j)) || Y(j) >= DBY(j)) {
          KS = j;
          break;
        }
      }
      const int N = IA - KS;
      int W = N;
      for (int j = IA - 1; j >= KS; --j) {
        Q(j) = Q(j) + QR * static_cast<float>(W - 1) / static_cast<float>(N);
        W = W - 1;
      }
      LO = std::min(LO, KS);
    }

    // The mirror image beyond the right end for what passed to the right;
    // a groin on the right wall of a cell bounds it, so no share crosses it.
    if (IB != NX && QL > 0.0f) {
      const double d = DBY(IB) - Y(IB + 1);
      int n = 0;
      double reach = 0.0;
      for (int j = IB + 1; j <= NX; ++j) {
        reach += DX(j);
        if (reach > d) break;
        ++n;
      }
      const int KR = std::min(IB + 1 + n, NX);
      int KS = KR;
      for (int j = IB + 1; j <= KR; ++j) {
        if (inlet(j)) {
          KS = j - 1;
          break;
        }
        if (spreading_limit(LDG(j + 1)) || DBY(j) <= Y(j)) {
          KS = j;
          break;
        }
      }
      const int NW = KS - IB;
      int W = NW;
      for (int j = IB + 2; j <= KS; ++j) {
        W = W - 1;
        Q(j) = Q(j) + QL * static_cast<float>(W) / static_cast<float>(NW);
      }
      HI = std::max(HI, KS);
    }
    return;
  }

  // Sweep with the breakwater line as upper limit. A cell that would rise
  // above its line is held on it and its inflow cut; the cells up-drift of
  // it, whose outflow that is, are recomputed after it (back-sweep). LOW is
  // the lowest cell a back-sweep reaches; until a cell sets it, the cell
  // before the group.
  int LOW = 0;
  // The inflow through `wall` cut to `held`, the rate that leaves cell K
  // on its line. An inflow is only ever cut, never turned or raised: a cell
  // that lies beyond its line already (a source put it there) keeps its
  // outflows and moves back toward the line by them, with its inflow cut
  // to 0 at most. A wall whose sand leaves the cell is no inflow and stays
  // as it is.
  auto cut_inflow = [&](int K, int wall, double held, bool from_left) {
    const float in = Q(wall);
    if (from_left ? in <= 0.0f : in >= 0.0f) return;
    const float h = static_cast<float>(held);
    const float cut = from_left ? std::clamp(h, 0.0f, in) : std::clamp(h, in, 0.0f);
    Q(wall) = cut;
    if (cut == h) Y(K) = DBY(K);
    else U(K);
  };
  auto hold_inflow_from_right = [&](int K) {  // cell K on its line, inflow cut at wall K+1
    cut_inflow(K, K + 1, Q(K) - room(K), false);
  };
  auto hold_inflow_from_left = [&](int K) {  // cell K on its line, inflow cut at wall K
    cut_inflow(K, K, Q(K + 1) + room(K), true);
  };
  auto back_sweep = [&](int from) {
    if (LOW == 0) LOW = std::max(IA - 1, first_wall);
    for (int K = from; K >= LOW; --K) {
      U(K);
      if (K >= IA && !inlet(K) && Y(K) > DBY(K)) hold_inflow_from_left(K);
    }
  };
  // Run of cells with sediment moving to higher numbers from cell I: its
  // end C is either cell IB passing sand on through wall IB+1, or a cell
  // that also receives from the right.
  auto run_from = [&](int I) {
    int C = I;
    while (Q(C + 1) >= 0.0f && C < IB) ++C;
    if (C == IB && Q(IB + 1) >= 0.0f) {
      U(IB);
      if (!inlet(IB) && Y(IB) > DBY(IB)) hold_inflow_from_left(IB);
      back_sweep(IB - 1);
    } else {
      U(C);
      if (!inlet(C) && Y(C) > DBY(C)) {
        // Both inflows cut in proportion to what the cell can take.
        const double R = room(C);
        const float S = Q(C) - Q(C + 1);
        Q(C) = static_cast<float>(Q(C) * R / S);
        Q(C + 1) = static_cast<float>(Q(C + 1) * R / S);
        Y(C) = DBY(C);
      }
      back_sweep(C - 1);
    }
    return C + 1;
  };

  int I = std::max(first_wall, IA);
  while (I <= IB) {
    if (Q(I) >= 0.0f) {
      I = run_from(I);
    } else if (Q(I + 1) > 0.0f) {
      // Cell I loses sand to both sides: it is the lowest cell the run
      // that starts at I+1 may have to recompute.
      LOW = I;
      if (I == IB) {
        U(IB);
        break;
      }
      I = run_from(I + 1);
    } else {
      // Sand passes cell I toward lower numbers; its inflow is wall I+1.
      U(I);
      LOW = I + 1;
      if (!inlet(I) && Y(I) > DBY(I)) hold_inflow_from_right(I);
      ++I;
    }
  }

  // Pass-through: the diverted transport that found no room crosses the
  // lee unchanged.
  for (int j = IA; j <= IB + 1; ++j) Q(j) = Q(j) + QL + QR;

  // Final recomputation of every cell next to a changed wall.
  for (int j = std::max(LO - 1, first_wall); j <= std::min(HI + 1, NX); ++j) U(j);
}

void YTEXP(const Array1<float>& DD, int NX, int IA, int IB, const Array1<double>& QQ,
           Array1<double>& Y, const Array1<double>& YOLD, Array1<float>& Q,
           const Array1<int>& LDG, const Array1<double>& DBY, const Array1<float>& QDB,
           const Array1<float>& DX, const Array1<int>& LINL) {
  YtexpGroup g;
  g.IA = IA;
  g.IB = IB;
  for (YtexpPhase phase : {YtexpPhase::Divert, YtexpPhase::Spread, YtexpPhase::Hold})
    YTEXP(phase, g, DD, NX, QQ, Y, YOLD, Q, LDG, DBY, QDB, DX, LINL);
}

}  // namespace shoalix
