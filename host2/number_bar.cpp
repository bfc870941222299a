#include "host2/number_bar.h"

namespace qiro::host2 {

int scrolled_number(int code, int current, int thumb) {
  int next = current;
  switch (code) {
    case SCROLL_LINE_LEFT: next = current - 1; break;
    case SCROLL_LINE_RIGHT: next = current + 1; break;
    case SCROLL_PAGE_LEFT: next = current - NUMBER_PAGE; break;
    case SCROLL_PAGE_RIGHT: next = current + NUMBER_PAGE; break;
    case SCROLL_THUMB_POSITION:
    case SCROLL_THUMB_TRACK: next = thumb; break;
    case SCROLL_LEFT: next = FIRST_NUMBER; break;
    case SCROLL_RIGHT: next = LAST_NUMBER; break;
    default: break;
  }
  return next < FIRST_NUMBER ? FIRST_NUMBER : (next > LAST_NUMBER ? LAST_NUMBER : next);
}

}  // namespace qiro::host2
