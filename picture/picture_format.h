// The picture formats the preview writes, chosen by the file name's
// extension (portable, so option checks run before any picture is made).
#ifndef QIRO_PICTURE_PICTURE_FORMAT_H
#define QIRO_PICTURE_PICTURE_FORMAT_H

#include <string>

#include "files/paths.h"

namespace qiro {

enum class PictureFormat { none, png, bmp, jpeg, tiff };

// For messages that list what an extension may be.
inline constexpr char kPictureExtensions[] = ".png, .bmp, .jpg, .jpeg, .tif or .tiff";

// The format the extension of the path's last name names, in any case;
// none for any other extension or none.
inline PictureFormat picture_format_of(const std::string& path) {
  if (has_extension(path, ".png")) return PictureFormat::png;
  if (has_extension(path, ".bmp")) return PictureFormat::bmp;
  if (has_extension(path, ".jpg") || has_extension(path, ".jpeg")) return PictureFormat::jpeg;
  if (has_extension(path, ".tif") || has_extension(path, ".tiff")) return PictureFormat::tiff;
  return PictureFormat::none;
}

}  // namespace qiro

#endif
