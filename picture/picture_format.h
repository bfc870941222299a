// The picture formats the preview writes, chosen by the file name's
// extension (portable, so option checks run before any picture is made).
#ifndef QIRO_PICTURE_PICTURE_FORMAT_H
#define QIRO_PICTURE_PICTURE_FORMAT_H

#include <string>

namespace qiro {

enum class PictureFormat { none, png, bmp, jpeg, tiff };

// For messages that list what an extension may be.
inline constexpr char kPictureExtensions[] = ".png, .bmp, .jpg, .jpeg, .tif or .tiff";

// The format the extension of the path's last name names, in any case;
// none for any other extension or none.
inline PictureFormat picture_format_of(const std::string& path) {
  const std::size_t dot = path.rfind('.');
  if (dot == std::string::npos || path.find_first_of("\\/", dot) != std::string::npos) return PictureFormat::none;
  std::string ext = path.substr(dot + 1);
  for (char& c : ext)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  if (ext == "png") return PictureFormat::png;
  if (ext == "bmp") return PictureFormat::bmp;
  if (ext == "jpg" || ext == "jpeg") return PictureFormat::jpeg;
  if (ext == "tif" || ext == "tiff") return PictureFormat::tiff;
  return PictureFormat::none;
}

}  // namespace qiro

#endif
