/*
 * Finds the geocentric longitude of Uranus or Neptune by correcting a mean ellipse and then
 * viewing it from the Earth. OldTheoryPosition runs the chain: polynomial elements, periodic
 * corrections, Kepler's equation, heliocentric place, and last the Sun's vector. Corrections enter
 * at two stages, some in the elements before Kepler's equation is solved, the rest in the finished
 * longitude, latitude and radius. No state outlives a call.
 */
#include "engine/old_theory.h"

#include <cmath>
#include <numbers>

#include "engine/angles.h"
#include "engine/transforms.h"

namespace {

constexpr double KeplerRadToDeg = 57.29577951308232;
constexpr int KeplerMaxPasses = 100;  // e = 0.05 needs a handful; only absurd years come near this

double Cubic(double c0, double c1, double c2, double c3, double t) { return c0 + (c1 + (c2 + c3 * t) * t) * t; }

struct Arguments {
  double Nu, P, Q, S, G, H, Theta;
};

// The angles stay unreduced, since they serve only as arguments of sines and cosines. S and G must
// be set before H and Theta. H is slow, 2 * 218.4901 - 428.4677 = 8.5125 degrees a century, so its
// terms take some 4200 years to repeat.
Arguments ArgumentsAt(double t) {
  Arguments a;
  a.Nu = t / 5 + 0.1;
  a.P = 237.47555 + 3034.9061 * t;
  a.Q = 265.91650 + 1222.1139 * t;
  a.S = 243.51721 + 428.4677 * t;
  a.G = 83.76922 + 218.4901 * t;
  a.H = 2 * a.G - a.S;
  a.Theta = a.G - a.S;
  return a;
}

TOuterPerturbations UranusPerturbations(const Arguments& g, double e) {
  const double nu = g.Nu, S = g.S, H = g.H, th = g.Theta;
  const double zeta = S - g.P, eta = S - g.Q, W = 2 * g.P - 6 * g.Q + 3 * S;
  const double cH = CosD(H), sH = SinD(H), c2H = CosD(2 * H), s2H = SinD(2 * H);
  const double cS = CosD(S), sS = SinD(S), cEta = CosD(eta), sEta = SinD(eta);

  TOuterPerturbations p;
  p.A = 0.001 *
        ((82.222 - 6.833 * nu) * cH + (864.319 - 1.583 * nu) * sH + 36.017 * s2H - 3.019 * c2H + 8.122 * SinD(W));
  const double B = (0.019472 - 0.000947 * nu) * cH + 0.120303 * sH + 0.006197 * s2H;
  // Dividing by a small eccentricity magnifies B: at e = 0.0463444 it counts about 21.6 times. e
  // must not be zero.
  p.AMinusBOverE = p.A - B / e;
  p.De = 0.0000001 * (20981 * cH + (163 * nu - 3349) * sH + 1311 * c2H);
  p.Da = -0.003825 * cH;
  p.Dl = 0.001 * ((2.031 * nu - 38.581 - 1.91 * nu * nu) * CosD(S + eta) + (10.122 - 0.988 * nu) * SinD(S + eta) +
                  (34.964 - 1.038 * nu + 0.868 * nu * nu) * CosD(2 * S + eta) + 5.594 * SinD(S + 3 * th) -
                  14.808 * SinD(zeta) - 5.794 * sEta + 2.347 * cEta + 9.872 * SinD(th) + 8.803 * SinD(2 * th) -
                  4.308 * SinD(3 * th));
  p.Db = 0.000001 * ((458 * sEta - 642 * cEta - 517 * CosD(4 * th)) * sS -
                     (853 * cEta + 347 * sEta + 517 * SinD(4 * eta)) * cS +
                     403 * (SinD(2 * S) * CosD(2 * th) + SinD(2 * th) * CosD(2 * S)));
  p.Dr = 0.000001 * ((5795 * cS - 1165 * sS + 1388 * CosD(2 * S)) * sEta - 25948 + 4985 * CosD(zeta) +
                     (1351 * cS + 5702 * sS + 1388 * SinD(2 * S)) * cEta - 1230 * cS + 904 * CosD(2 * th) +
                     3354 * cEta + 894 * (CosD(th) - CosD(3 * th)));
  return p;
}

TOuterPerturbations NeptunePerturbations(const Arguments& g, double e) {
  const double nu = g.Nu, G = g.G, H = g.H, th = g.Theta;
  const double zeta = G - g.P, eta = G - g.Q;
  const double cH = CosD(H), sH = SinD(H), c2H = CosD(2 * H), s2H = SinD(2 * H);
  const double sG = SinD(G), cG = CosD(G), c2t = CosD(2 * th), s2t = SinD(2 * th);

  TOuterPerturbations p;
  p.A = (0.004658 * nu - 0.056094) * cH + (0.001089 * nu - 0.589833) * sH - 0.024286 * s2H;
  const double B = 0.001 * (24.039 * sH - 25.303 * cH + 6.206 * s2H - 5.992 * c2H);
  p.AMinusBOverE = p.A - B / e;
  p.De = 0.0000001 * (4262 * cH + 4389 * sH + 1129 * s2H + 1089 * c2H);
  p.Da = 0.000001 * (8189 * cH - 817 * sH + 781 * c2H);
  p.Dl = 0.001 * (-9.556 * SinD(zeta) - 5.178 * SinD(eta) + 2.572 * s2t - 2.972 * c2t * sG - 2.833 * s2t * cG);
  p.Db = 0.000336 * c2t * sG + 0.000364 * s2t * cG;
  p.Dr = 0.000001 * (-40596 + 4992 * CosD(zeta) + 2744 * CosD(eta) + 2044 * CosD(th) + 1051 * CosD(2 * th));
  return p;
}

}  // namespace

// Coefficients run from the constant term upwards, and the values must follow the member order L,
// A, E, I, Node, M; a swapped pair would still compile.
TOldElements ElementsAtTime(double t) {
  TOldElements el;
  el.Uranus = {Cubic(244.19747, 429.863546, 0.000316, -0.0000006, t), 19.21814,
               Cubic(0.0463444, -0.00002658, 0.000000077, 0, t),      Cubic(0.772464, 0.0006253, 0.0000395, 0, t),
               Cubic(73.477111, 0.4986678, 0.0013117, 0, t),          Cubic(72.64878, 428.37911, 0.000079, 0, t)};
  el.Neptune = {
      Cubic(84.457994, 219.885914, 0.0003205, -0.0000006, t),   30.10957,
      Cubic(0.00899704, 0.00000633, -0.000000002, 0, t),        Cubic(1.779242, -0.0095436, -0.0000091, 0, t),
      Cubic(130.681389, 1.098935, 0.00024987, -0.000004718, t), Cubic(37.73063, 218.46134, -0.00007, 0, t)};
  return el;
}

TOuterPerturbations OuterPerturbations(OldTheoryPlanet planet, double tDyn, double e) {
  const Arguments g = ArgumentsAt(tDyn);
  return planet == OldTheoryPlanet::Uranus ? UranusPerturbations(g, e) : NeptunePerturbations(g, e);
}

// Repeats E = M + k sin E from E = M, where k carries e from radians to degrees. For M = 90 and e
// = 0.05 the passes give 92.8648, then 92.8612, and the third moves by less than 0.00001 and ends
// the loop.
double SolveKepler(double M, double e) {
  const double k = KeplerRadToDeg * e;
  double e0 = M, e1 = M;
  for (int pass = 0; pass < KeplerMaxPasses; ++pass) {
    e1 = M + k * SinD(e0);
    if (!std::isfinite(e1)) break;
    const double d = std::fabs(e0 - e1);
    e0 = e1;
    if (d <= 0.00001) break;
  }
  return e1;
}

bool OldTheoryPosition(OldTheoryPlanet planet, double tDyn, double sunAppLon, double sunGeoDist, double& lon) {
  const TOldElements all = ElementsAtTime(tDyn);
  TOrbitalElements el = planet == OldTheoryPlanet::Uranus ? all.Uranus : all.Neptune;
  // Must come before De is added below, because the B term is divided by the mean eccentricity.
  const TOuterPerturbations p = OuterPerturbations(planet, tDyn, el.E);

  el.L += p.A;
  el.M += p.AMinusBOverE;
  el.A += p.Da;
  el.E += p.De;
  // Only an ellipse has a true anomaly; beyond that the polynomials have lost all meaning.
  if (!(el.E >= 0.0 && el.E < 1.0)) return false;

  const double E = SolveKepler(el.M, el.E);
  // The two-argument arctangent of the half angle keeps the quadrant and holds at E = 180, where a
  // plain tangent would divide by zero.
  const double trueAnomaly = 2 * ArcTan2Deg360(std::sqrt((1 + el.E) / (1 - el.E)) * SinD(E / 2), CosD(E / 2));
  const double r = el.A * (1 - el.E * CosD(E)) + p.Dr;
  // L - M is the longitude of perihelion, so u is the planet's angle from its ascending node along
  // the orbit.
  const double u = el.L + trueAnomaly - el.M - el.Node;
  const double l = ArcTan2Deg360(CosD(el.I) * SinD(u), CosD(u)) + el.Node + p.Dl;
  const double b = ArcSinSafe(SinD(el.I) * SinD(u)) * (180.0 / std::numbers::pi) + p.Db;

  // Components across and along the Sun's direction, with the Sun's distance added along it. With
  // r cos b = 19, l 90 degrees ahead of the Sun and a distance of 1, n = 19 and d = 1 put the
  // planet about 87 degrees ahead.
  const double n = r * CosD(b) * SinD(l - sunAppLon);
  const double d = r * CosD(b) * CosD(l - sunAppLon) + sunGeoDist;
  const double result = sunAppLon + ArcTan2Deg360(n, d);
  if (!std::isfinite(result)) return false;
  lon = result;
  return true;
}
