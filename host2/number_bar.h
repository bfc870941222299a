// The curve number that the window's scroll bar picks, 1..50, after one
// scroll bar notification (the SB_* codes' values).
#ifndef QIRO_HOST2_NUMBER_BAR_H
#define QIRO_HOST2_NUMBER_BAR_H

namespace qiro::host2 {

constexpr int FIRST_NUMBER = 1;
constexpr int LAST_NUMBER = 50;
constexpr int NUMBER_PAGE = 10;

enum ScrollCode : int {
  SCROLL_LINE_LEFT = 0,
  SCROLL_LINE_RIGHT = 1,
  SCROLL_PAGE_LEFT = 2,
  SCROLL_PAGE_RIGHT = 3,
  SCROLL_THUMB_POSITION = 4,
  SCROLL_THUMB_TRACK = 5,
  SCROLL_LEFT = 6,
  SCROLL_RIGHT = 7,
};

// `thumb` is the position a thumb notification carries. Any other code
// keeps the number; the result always lies in 1..50.
int scrolled_number(int code, int current, int thumb);

}  // namespace qiro::host2

#endif
