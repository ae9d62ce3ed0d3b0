// Sine and cosine that give the same bits on every system. The maths
// libraries of the systems differ in the last bit of some results, and a
// shape's outline computed from them could then land on another point of
// the 1/256 pixel grid; these use only the basic operations of IEEE doubles
// (correctly rounded everywhere), accurate to about one unit in the last
// place.
#pragma once

namespace widgets::draw {

double PortableSin(double x);
double PortableCos(double x);

}  // namespace widgets::draw
