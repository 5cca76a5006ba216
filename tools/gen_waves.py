#!/usr/bin/env python3
"""Synthetic wave climate for a Shoalix wave station file.

Writes dated wave records, one per line:

    YYYYMMDD HHMM H T ANGLE

H is the significant wave height (metres, 2 decimals), T the wave period
(seconds, 1 decimal) and ANGLE the angle of the wave crests to the x axis in
degrees (1 decimal): 0 means waves arriving normal to the coast, the sign
gives the side they come from.  Times of day are written as zero-padded
four-digit integers (0000, 0300, ...).

The climate is built from a few simple, documented ingredients:

* Seasonal background height: a cosine with its maximum in mid-January
  (winter, northern hemisphere), mean --mean-height and half-range
  --seasonal-amp, multiplied by a slowly varying log-normal factor
  (first-order autoregressive, correlation time about one day) so that
  consecutive records are correlated.
* Storms: arrivals of a Poisson process whose rate follows the season
  (--storms-per-year on average, three times more frequent in the middle
  of winter than in the middle of summer).  Each storm adds a height that
  rises linearly to a peak (exponentially distributed excess over a base
  value) and then decays exponentially.  Storm heights combine with the
  background as the root of the sum of squares (energy adds).
* Period from height: T = a * sqrt(H) with a slowly varying random factor,
  then raised where needed so that the deep-water steepness
  H / (1.56 T^2) stays at or below --max-steepness (default 0.045, well
  below the breaking limit 0.142).  This also keeps
  2.28 H - 68.5 (H/T)^2 / 9.806 positive.
* Direction: the mean angle plus a slowly varying random offset (standard
  deviation --angle-spread), plus a fixed offset per storm; the result is
  clamped to +/- --max-angle (default and upper limit 60 degrees).

Everything is drawn from one random.Random(seed), so a given command line
always produces the same file.  Only the Python standard library is used.

Records start at --start 00:00 and run for --years calendar years plus
--extra-days days (default 1), so that a run from the start date to the
same date N years later never reads past the last record.

Example:

    python3 tools/gen_waves.py --start 20200101 --years 5 --step-hours 3 \\
        --mean-angle 10 --seed 2020 --out waves.dat
"""

import argparse
import datetime as dt
import math
import random
import sys

G = 9.806
BREAKING_STEEPNESS = 0.142


def add_years(day, years):
    """Same calendar day `years` later (29 February falls back to the 28th)."""
    try:
        return day.replace(year=day.year + years)
    except ValueError:
        return day.replace(year=day.year + years, day=28)


def seasonal_mean(t, mean_height, seasonal_amp):
    """Background mean height for time t (datetime); maximum about 15 January."""
    doy = t.timetuple().tm_yday + t.hour / 24.0
    phase = 2.0 * math.pi * (doy - 15.0) / 365.25
    return mean_height + seasonal_amp * math.cos(phase)


def storm_rate_factor(t):
    """Relative storm rate: 1.5 in mid-winter, 0.5 in mid-summer, mean 1."""
    doy = t.timetuple().tm_yday
    return 1.0 + 0.5 * math.cos(2.0 * math.pi * (doy - 15.0) / 365.25)


class Storm:
    def __init__(self, start_h, rise_h, peak, decay_h, angle_offset):
        self.start_h = start_h      # start, hours since the first record
        self.rise_h = rise_h        # duration of the linear rise, hours
        self.peak = peak            # peak height added, metres
        self.decay_h = decay_h      # e-folding time of the decay, hours
        self.angle_offset = angle_offset

    def height(self, t_h):
        s = t_h - self.start_h
        if s < 0.0:
            return 0.0
        if s < self.rise_h:
            return self.peak * s / self.rise_h
        return self.peak * math.exp(-(s - self.rise_h) / self.decay_h)

    def over(self, t_h):
        return t_h - self.start_h > self.rise_h + 6.0 * self.decay_h


def steepness_ok(h, t, max_steepness):
    return (h / (1.56 * t * t) <= max_steepness + 1e-12
            and 2.28 * h - 68.5 * (h / t) ** 2 / G > 0.0)


def generate(args):
    """Yield (datetime, H, T, angle) records."""
    rng = random.Random(args.seed)
    start = dt.datetime.strptime(args.start, "%Y%m%d")
    end = add_years(start, args.years) + dt.timedelta(days=args.extra_days)
    step = dt.timedelta(hours=args.step_hours)
    dt_h = args.step_hours

    # Autoregressive coefficients for a correlation time of `tau` hours.
    def ar(tau):
        return math.exp(-dt_h / tau)

    phi_h, phi_t, phi_a = ar(24.0), ar(36.0), ar(48.0)
    x_h = rng.gauss(0.0, 1.0)     # log-height anomaly (unit variance)
    x_t = rng.gauss(0.0, 1.0)     # period factor anomaly
    x_a = rng.gauss(0.0, 1.0)     # direction anomaly
    storms = []

    t = start
    t_h = 0.0
    while t < end:
        # Background.
        x_h = phi_h * x_h + math.sqrt(1.0 - phi_h ** 2) * rng.gauss(0.0, 1.0)
        x_t = phi_t * x_t + math.sqrt(1.0 - phi_t ** 2) * rng.gauss(0.0, 1.0)
        x_a = phi_a * x_a + math.sqrt(1.0 - phi_a ** 2) * rng.gauss(0.0, 1.0)
        h_bg = seasonal_mean(t, args.mean_height, args.seasonal_amp) \
            * math.exp(0.25 * x_h - 0.5 * 0.25 ** 2)

        # Storm arrivals in this interval (Poisson, seasonal rate).
        rate_per_h = args.storms_per_year * storm_rate_factor(t) / (365.25 * 24.0)
        p = 1.0 - math.exp(-rate_per_h * dt_h)
        if rng.random() < p:
            peak = args.storm_base + rng.expovariate(1.0 / args.storm_excess)
            storms.append(Storm(start_h=t_h,
                                rise_h=rng.uniform(6.0, 24.0),
                                peak=peak,
                                decay_h=rng.uniform(12.0, 36.0),
                                angle_offset=rng.gauss(0.0, args.angle_spread)))
        storms = [s for s in storms if not s.over(t_h)]

        h_storm2 = 0.0
        ang_storm = 0.0
        w_storm = 0.0
        for s in storms:
            hs = s.height(t_h)
            h_storm2 += hs * hs
            ang_storm += s.angle_offset * hs * hs
            w_storm += hs * hs
        h = math.sqrt(h_bg * h_bg + h_storm2)
        h = min(max(h, args.min_height), args.max_height)

        # Period: correlated with height, then steepness limited.
        period = args.period_coef * math.sqrt(h) * math.exp(0.08 * x_t)
        period = max(period, args.min_period)
        t_min = math.sqrt(h / (1.56 * args.max_steepness))
        period = max(period, t_min)
        # Round up to the written precision so the written pair still obeys
        # the steepness limit.
        period = math.ceil(period * 10.0 - 1e-9) / 10.0
        h = round(h, 2)
        while not steepness_ok(h, period, args.max_steepness):
            period += 0.1

        # Direction: slow anomaly plus the energy-weighted storm offset.
        ang = args.mean_angle + args.angle_spread * x_a
        if w_storm > 0.0:
            share = w_storm / (h_bg * h_bg + w_storm)
            ang += share * ang_storm / w_storm
        ang = min(max(ang, -args.max_angle), args.max_angle)

        yield t, h, period, ang
        t += step
        t_h += dt_h


def write_records(records, out):
    n = 0
    for t, h, period, ang in records:
        out.write("%s %02d%02d %.2f %.1f %.1f\n"
                  % (t.strftime("%Y%m%d"), t.hour, t.minute, h, period, ang))
        n += 1
    return n


def parse_args(argv):
    ap = argparse.ArgumentParser(
        description="Generate a synthetic dated wave record file for Shoalix.",
        formatter_class=argparse.ArgumentDefaultsHelpFormatter)
    ap.add_argument("--start", required=True, help="first record date YYYYMMDD (at 00:00)")
    ap.add_argument("--years", type=int, required=True, help="number of calendar years")
    ap.add_argument("--extra-days", type=int, default=1,
                    help="extra days appended after the last year")
    ap.add_argument("--step-hours", type=int, default=3, help="record interval in hours")
    ap.add_argument("--mean-angle", type=float, default=0.0,
                    help="mean crest angle to the x axis, degrees")
    ap.add_argument("--angle-spread", type=float, default=12.0,
                    help="standard deviation of the direction anomaly, degrees")
    ap.add_argument("--max-angle", type=float, default=60.0,
                    help="angles are clamped to +/- this value (at most 60)")
    ap.add_argument("--mean-height", type=float, default=0.9,
                    help="mean background significant height, m")
    ap.add_argument("--seasonal-amp", type=float, default=0.35,
                    help="half-range of the seasonal cycle of the background height, m")
    ap.add_argument("--storms-per-year", type=float, default=8.0)
    ap.add_argument("--storm-base", type=float, default=1.2, help="smallest storm peak, m")
    ap.add_argument("--storm-excess", type=float, default=0.8,
                    help="mean storm peak above the base, m")
    ap.add_argument("--min-height", type=float, default=0.15, help="m")
    ap.add_argument("--max-height", type=float, default=6.0, help="m")
    ap.add_argument("--period-coef", type=float, default=5.0,
                    help="T = coef * sqrt(H) before the limits, s/m^0.5")
    ap.add_argument("--min-period", type=float, default=3.0, help="s")
    ap.add_argument("--max-steepness", type=float, default=0.045,
                    help="largest H / (1.56 T^2)")
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--out", required=True, help="output file ('-' for stdout)")
    args = ap.parse_args(argv)
    if args.step_hours <= 0 or 24 % args.step_hours != 0:
        ap.error("--step-hours must divide 24")
    if args.years < 0 or args.extra_days < 0:
        ap.error("--years and --extra-days must not be negative")
    if not 0.0 < args.max_angle <= 60.0:
        ap.error("--max-angle must be in (0, 60]")
    if not 0.0 < args.max_steepness < BREAKING_STEEPNESS:
        ap.error("--max-steepness must be in (0, 0.142)")
    if abs(args.mean_angle) > args.max_angle:
        ap.error("--mean-angle must lie within +/- --max-angle")
    return args


def main(argv=None):
    args = parse_args(sys.argv[1:] if argv is None else argv)
    if args.out == "-":
        n = write_records(generate(args), sys.stdout)
    else:
        with open(args.out, "w", newline="\n") as f:
            n = write_records(generate(args), f)
        print("%s: %d records" % (args.out, n))
    return 0


if __name__ == "__main__":
    sys.exit(main())
