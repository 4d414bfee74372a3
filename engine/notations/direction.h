// A direction as azimuth and second angle, and the reader of plane attitudes.
#pragma once

#include <string_view>

#include "angles.h"

namespace orvane {

// After SetAttitude or ReadQuadrantAttitude, (Azimuth, Plunge) is a plane's upward
// normal: Azimuth the dip direction in [0, 360] (360 stays 360), Plunge the dip minus
// 90 (-90 for a horizontal plane, 0 for a vertical one; after ReadQuadrantAttitude
// in [-180, 90]).
struct DirectionC {
  explicit DirectionC(double azimuth) : Azimuth(azimuth) { NormalizeAzimuth(); }

  void SetAzimuth(double azimuth) {
    Azimuth = azimuth;
    NormalizeAzimuth();
  }
  void SetAttitude(double azimuth, double dip) {
    SetAzimuth(azimuth);
    Plunge = dip - 90;
  }
  // Wraps Azimuth into [0, 360]: -30 -> 330, -360 -> 0, 360 stays, 400 -> 40, 720 -> 360.
  void NormalizeAzimuth() {
    if (!(Azimuth >= 0 && Azimuth <= 360)) Azimuth = WrapToRange(0, 360, Azimuth);
  }

  double Azimuth;
  double Plunge = 0;
};

// Reads a plane attitude token into `pair`:
// - quadrant form, when the text begins with "N": strike from north with its letter
//   "E" or "W", dip, and the letter "N", "E", "S" or "W" of the side it dips to.
//   "N30E45S" -> 120/-45, "N5W30N" -> 85/-60. A strike that does not convert, or
//   the strike 91, is rejected, and so is a token without its two letters: "N10E30"
//   (the dip letter forgotten), "N30/45", "N3045S".
// - otherwise the slash form dip direction "/" dip: "120/45" -> 120/-45.
// False, with `pair` unchanged, for any text in neither form, whose numbers do not
// convert ("S30W45E", "N91E30S", "N30E45.5S", "12a/45", "120/", "120/45S"), with
// an angle beyond kMaxFieldAngle (numbers.h) in magnitude ("90/1e308"), or with a dip
// that does not fold into [0, 90] (IsFoldableDip, angles.h: "90/200", "N30E200S").
// A dip in range stays as written: 120 is the plunge 30, the normal pointing down.
bool ReadQuadrantAttitude(DirectionC& pair, std::string_view text);

}  // namespace orvane
