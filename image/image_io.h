// Pictures in and out through the platform's own imaging (WIC), as
// picture/picture.h holds them.
#ifndef QIRO_IMAGE_IMAGE_IO_H
#define QIRO_IMAGE_IMAGE_IO_H

#include <string>

#include "picture/picture.h"
#include "picture/picture_format.h"

namespace qiro {

// WIC is a COM library: a program holds an imaging session on its thread
// for as long as it reads or writes pictures.
class ImagingSession {
 public:
  ImagingSession();
  ~ImagingSession();
  ImagingSession(const ImagingSession&) = delete;
  ImagingSession& operator=(const ImagingSession&) = delete;

 private:
  bool opened_;
};

// Paths are UTF-8.
// Any format WIC decodes (PNG, BMP, JPEG, ...). Returns false with a reason
// on failure; may throw std::bad_alloc.
bool load_image(const std::string& path, Image& out, std::string* error);
// The picture in the given format's bytes (JPEG and BMP without alpha).
// False with a reason on failure.
bool encode_picture(PictureFormat format, const Image& image, std::string& bytes, std::string* error);
// Encodes and writes the file whole: a new file beside it first, then moved
// over it, so a failure leaves what was there. False with a reason.
bool save_picture(const std::string& path, PictureFormat format, const Image& image, std::string* error);

}  // namespace qiro

#endif
