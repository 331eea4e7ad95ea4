/*
 * Hit-tests a point against a widget's half-open rectangle; with res_x 640, an x of -10 puts left
 * at 629.
 */
#include "display/widget.h"

#include "display/screen.h"

bool Widget::contains_point(int px, int py) const {
    if (disabled) return false;
    const long long left = x < 0 ? static_cast<long long>(x) + res_x - 1 : x;
    const long long top = y < 0 ? static_cast<long long>(y) + res_y - 1 : y;
    return left <= px && px < left + w && top <= py && py < top + h;
}
