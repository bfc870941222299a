// The scripted session that the main job runs headless: picks a curve, draws
// an S-curve with real mouse messages, saves it through the real save dialog
// and writes a screenshot and the picture before and after. With a host
// script it also moves the effect's first track bar away and back and writes
// a picture of the effect's controls (effect.png).
#ifndef QIRO_PREVIEW_DEMO_SESSION_H
#define QIRO_PREVIEW_DEMO_SESSION_H

#include <string>

#include "preview/preview_host.h"

namespace qiro::preview {

// out_dir: an existing folder. Returns false (with a reason) on any failure.
bool run_demo(PreviewHost& host, const std::string& out_dir, std::string* error);

}  // namespace qiro::preview

#endif
