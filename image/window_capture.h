// A window as it is on screen, children included, for the demos'
// screenshots (one BitBlt from the window's DC into a DIB section).
#ifndef QIRO_IMAGE_WINDOW_CAPTURE_H
#define QIRO_IMAGE_WINDOW_CAPTURE_H

#include <windows.h>

#include "picture/picture.h"

namespace qiro {

Image capture_client(HWND window);
// The whole window, its title bar and frame included.
Image capture_window(HWND window);

}  // namespace qiro

#endif
