// PNG files through the system's imaging codecs (WIC).
#include "draw/gdi/win_api.h"

#include <stdexcept>
#include <vector>

#include "widgets/draw/png_file.h"
#include "widgets/text.h"

namespace widgets::draw {

namespace {

// COM for the calling thread for as long as the scope lasts (a thread that
// has it already keeps its own).
class ComScope {
 public:
  // The result is kept because only a successful call may be balanced. S_FALSE, for a thread
  // already in this mode, counts as success; RPC_E_CHANGED_MODE, for a thread set up
  // single-threaded, does not, and that thread's COM is then used as it is.
  ComScope() : hr_(CoInitializeEx(nullptr, COINIT_MULTITHREADED)) {}
  ~ComScope() {
    if (SUCCEEDED(hr_)) CoUninitialize();
  }
  ComScope(const ComScope&) = delete;
  ComScope& operator=(const ComScope&) = delete;

 private:
  HRESULT hr_;
};

// Releases a COM interface at the end of its scope.
template <class T>
class Com {
 public:
  Com() = default;
  ~Com() {
    if (p_) p_->Release();
  }
  Com(const Com&) = delete;
  Com& operator=(const Com&) = delete;
  // Hands the slot to calls that return an interface through a pointer. It does not release what
  // the slot holds, so each holder is to be filled once.
  T** Out() { return &p_; }
  T* operator->() const { return p_; }
  T* Get() const { return p_; }

 private:
  T* p_ = nullptr;
};

bool MakeFactory(Com<IWICImagingFactory>& factory) {
  return SUCCEEDED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                                    reinterpret_cast<void**>(factory.Out())));
}

// wchar_t is 16 bits wide on this system, so the UTF-16 units are carried over one by one,
// surrogate pairs included.
std::wstring WidePath(const std::string& path) {
  const std::u16string p = FromUtf8(path);
  return std::wstring(p.begin(), p.end());
}

}  // namespace

// Failures of the checked steps come out as std::runtime_error, unlike ReadPng, which answers them
// with an empty bitmap.
void WritePng(const std::string& path, const TBitmap& bitmap) {
  if (bitmap.Empty()) throw std::runtime_error("cannot save an empty picture to " + path);
  const auto w = static_cast<UINT>(bitmap.Width());
  const auto h = static_cast<UINT>(bitmap.Height());
  std::vector<BYTE> bgr(static_cast<size_t>(w) * h * 3);
  // Rows are packed without padding, three bytes a pixel, in the order blue, green, red; the top
  // byte is dropped. The pixel 0x00123456 becomes 56 34 12.
  for (size_t i = 0; i < static_cast<size_t>(w) * h; ++i) {
    const uint32_t p = bitmap.Pixels()[i];
    bgr[3 * i] = static_cast<BYTE>(p);
    bgr[3 * i + 1] = static_cast<BYTE>(p >> 8);
    bgr[3 * i + 2] = static_cast<BYTE>(p >> 16);
  }
  // Declared before the interface holders and so destroyed after them: each interface must be
  // released while COM is still up on this thread.
  ComScope com;
  Com<IWICImagingFactory> factory;
  Com<IWICStream> stream;
  Com<IWICBitmapEncoder> encoder;
  Com<IWICBitmapFrameEncode> frame;
  Com<IPropertyBag2> options;
  if (!MakeFactory(factory)) throw std::runtime_error("cannot write PNG " + path + ": no image codecs");
  const std::wstring wide = WidePath(path);
  if (FAILED(factory->CreateStream(stream.Out())) || FAILED(stream->InitializeFromFilename(wide.c_str(), GENERIC_WRITE))) {
    throw std::runtime_error("cannot open " + path + " for writing");
  }
  WICPixelFormatGUID format = GUID_WICPixelFormat24bppBGR;
  // The order is the codec's: the encoder needs its stream before it makes a frame, the frame
  // needs its size and format before pixels, and the frame is committed before the encoder.
  // SetPixelFormat may replace the format by the nearest one the codec supports, so it is compared
  // afterwards; other than 24-bit BGR would not match the bytes in bgr. The first failure skips
  // the rest.
  const bool ok = SUCCEEDED(factory->CreateEncoder(GUID_ContainerFormatPng, nullptr, encoder.Out())) &&
                  SUCCEEDED(encoder->Initialize(stream.Get(), WICBitmapEncoderNoCache)) &&
                  SUCCEEDED(encoder->CreateNewFrame(frame.Out(), options.Out())) &&
                  SUCCEEDED(frame->Initialize(options.Get())) && SUCCEEDED(frame->SetSize(w, h)) &&
                  SUCCEEDED(frame->SetPixelFormat(&format)) && IsEqualGUID(format, GUID_WICPixelFormat24bppBGR) &&
                  SUCCEEDED(frame->WritePixels(h, w * 3, static_cast<UINT>(bgr.size()), bgr.data())) &&
                  SUCCEEDED(frame->Commit()) && SUCCEEDED(encoder->Commit());
  if (!ok) throw std::runtime_error("cannot write PNG " + path);
}

// Returns an empty bitmap on failure of a codec step, so the caller tells failure by Empty().
TBitmap ReadPng(const std::string& path) {
  ComScope com;
  Com<IWICImagingFactory> factory;
  Com<IWICBitmapDecoder> decoder;
  Com<IWICBitmapFrameDecode> frame;
  Com<IWICFormatConverter> converter;
  if (!MakeFactory(factory)) return {};
  const std::wstring wide = WidePath(path);
  UINT w = 0, h = 0;
  // Takes the first frame and converts it, whatever its stored format, to 32-bit BGRA, so that one
  // copy below serves palette, grey and colour pictures alike.
  if (FAILED(factory->CreateDecoderFromFilename(wide.c_str(), nullptr, GENERIC_READ, WICDecodeMetadataCacheOnDemand,
                                                decoder.Out())) ||
      FAILED(decoder->GetFrame(0, frame.Out())) || FAILED(factory->CreateFormatConverter(converter.Out())) ||
      FAILED(converter->Initialize(frame.Get(), GUID_WICPixelFormat32bppBGRA, WICBitmapDitherTypeNone, nullptr, 0.0,
                                   WICBitmapPaletteTypeCustom)) ||
      FAILED(converter->GetSize(&w, &h))) {
    return {};
  }
  // 32-bit BGRA: 0xAARRGGBB words on this little-endian system.
  std::vector<uint32_t> pixels(static_cast<size_t>(w) * h);
  // A null rectangle means the whole picture; rows are w * 4 bytes apart, which leaves no gaps in
  // the vector.
  if (FAILED(converter->CopyPixels(nullptr, w * 4, static_cast<UINT>(pixels.size() * 4),
                                   reinterpret_cast<BYTE*>(pixels.data())))) {
    return {};
  }
  TBitmap b;
  b.Assign(static_cast<int>(w), static_cast<int>(h), std::move(pixels));
  return b;
}

}  // namespace widgets::draw
