#include "image/image_io.h"

#include <windows.h>
#include <objbase.h>
#include <wincodec.h>

#include <utility>

#include "files/core/replace_files.h"
#include "files/core/utf16.h"

namespace qiro {

namespace {

// Releases a COM pointer when it goes out of scope.
template <class T>
struct Com {
  T* p = nullptr;
  ~Com() { if (p) p->Release(); }
  T** out() { return &p; }
  T* operator->() const { return p; }
};

bool factory(Com<IWICImagingFactory>& f) {
  return SUCCEEDED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                    IID_IWICImagingFactory, reinterpret_cast<void**>(f.out())));
}

}  // namespace

ImagingSession::ImagingSession() : opened_(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {}

ImagingSession::~ImagingSession() {
  if (opened_) CoUninitialize();
}

bool load_image(const std::string& path, Image& out, std::string* error) {
  Com<IWICImagingFactory> f;
  Com<IWICBitmapDecoder> decoder;
  Com<IWICBitmapFrameDecode> frame;
  Com<IWICFormatConverter> conv;
  *error = "cannot be read as a picture";
  if (!factory(f)) return false;
  if (FAILED(f->CreateDecoderFromFilename(to_utf16(path).c_str(), nullptr, GENERIC_READ,
                                          WICDecodeMetadataCacheOnDemand, decoder.out())))
    return false;
  if (FAILED(decoder->GetFrame(0, frame.out()))) return false;
  UINT w = 0, h = 0;
  if (FAILED(frame->GetSize(&w, &h)) || w == 0 || h == 0) return false;
  // Refused before decoding: too many pixels would exhaust the address space.
  if (static_cast<unsigned long long>(w) * h > MAX_PICTURE_PIXELS) {
    *error = std::to_string(w) + " x " + std::to_string(h) + " pixels is too large (at most " +
            std::to_string(MAX_PICTURE_PIXELS / 1'000'000) + " million)";
    return false;
  }
  if (FAILED(f->CreateFormatConverter(conv.out()))) return false;
  if (FAILED(conv->Initialize(frame.p, GUID_WICPixelFormat32bppBGRA, WICBitmapDitherTypeNone,
                              nullptr, 0.0, WICBitmapPaletteTypeCustom)))
    return false;
  out.width = static_cast<int>(w);
  out.height = static_cast<int>(h);
  out.bgra.assign(static_cast<std::size_t>(w) * h * 4, 0);
  if (FAILED(conv->CopyPixels(nullptr, w * 4, static_cast<UINT>(out.bgra.size()), out.bgra.data()))) return false;
  error->clear();
  return true;
}

bool encode_picture(PictureFormat format, const Image& image, std::string& bytes, std::string* error) {
  const GUID* container = format == PictureFormat::png    ? &GUID_ContainerFormatPng
                          : format == PictureFormat::bmp  ? &GUID_ContainerFormatBmp
                          : format == PictureFormat::jpeg ? &GUID_ContainerFormatJpeg
                          : format == PictureFormat::tiff ? &GUID_ContainerFormatTiff
                                                          : nullptr;
  *error = "cannot encode the picture";
  if (!container) {
    *error = std::string("no picture format chosen; one of ") + kPictureExtensions;
    return false;
  }
  Com<IWICImagingFactory> f;
  Com<IStream> memory;
  Com<IWICBitmapEncoder> encoder;
  Com<IWICBitmapFrameEncode> frame;
  Com<IPropertyBag2> options;
  if (!factory(f) || FAILED(CreateStreamOnHGlobal(nullptr, TRUE, memory.out()))) return false;
  if (FAILED(f->CreateEncoder(*container, nullptr, encoder.out())) ||
      FAILED(encoder->Initialize(memory.p, WICBitmapEncoderNoCache)) ||
      FAILED(encoder->CreateNewFrame(frame.out(), options.out())) || FAILED(frame->Initialize(options.p)) ||
      FAILED(frame->SetSize(image.width, image.height)))
    return false;
  // The encoder answers with the nearest pixel format it writes (24-bit
  // BGR for JPEG); the pixels are converted to it.
  WICPixelFormatGUID pixels = GUID_WICPixelFormat32bppBGRA;
  if (FAILED(frame->SetPixelFormat(&pixels))) return false;
  const UINT stride = static_cast<UINT>(image.width) * 4;
  BYTE* data = const_cast<BYTE*>(image.bgra.data());
  if (pixels == GUID_WICPixelFormat32bppBGRA) {
    if (FAILED(frame->WritePixels(image.height, stride, stride * image.height, data))) return false;
  } else {
    Com<IWICBitmap> bitmap;
    Com<IWICFormatConverter> conv;
    if (FAILED(f->CreateBitmapFromMemory(image.width, image.height, GUID_WICPixelFormat32bppBGRA, stride,
                                         stride * image.height, data, bitmap.out())) ||
        FAILED(f->CreateFormatConverter(conv.out())) ||
        FAILED(conv->Initialize(bitmap.p, pixels, WICBitmapDitherTypeNone, nullptr, 0.0,
                                WICBitmapPaletteTypeCustom)) ||
        FAILED(frame->WriteSource(conv.p, nullptr)))
      return false;
  }
  if (FAILED(frame->Commit()) || FAILED(encoder->Commit())) return false;
  HGLOBAL global = nullptr;
  STATSTG stat{};
  if (FAILED(GetHGlobalFromStream(memory.p, &global)) || FAILED(memory->Stat(&stat, STATFLAG_NONAME))) return false;
  const void* p = GlobalLock(global);
  if (!p) return false;
  bytes.assign(static_cast<const char*>(p), static_cast<std::size_t>(stat.cbSize.QuadPart));
  GlobalUnlock(global);
  error->clear();
  return true;
}

bool save_picture(const std::string& path, PictureFormat format, const Image& image, std::string* error) {
  std::string bytes;
  if (!encode_picture(format, image, bytes, error)) {
    *error = path + ": " + *error;
    return false;
  }
  return replace_files({{path, std::move(bytes)}}, error);
}

}  // namespace qiro
