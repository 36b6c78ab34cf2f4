#pragma once
// A read-only stream over bytes in memory, for decoders that read a picture from a stream. Only
// the bytes that are there are ever handed out: a decoder that seeks past the end (a file whose
// offsets point outside it) reads nothing there, where the platform's memory stream hands out
// whatever lies beyond its memory. The bytes are shared, not copied: the stream and its clones
// keep them alive, so a picture that reads lazily can outlive whoever read the file.
#include <objidl.h>

#include <memory>
#include <string>

namespace ui {

// A COM reference that is released when it goes.
struct ComRelease {
    void operator()(IUnknown* object) const { object->Release(); }
};
template <typename Interface>
using ComPtr = std::unique_ptr<Interface, ComRelease>;

// A new stream at the start of bytes, holding one reference for the caller.
ComPtr<IStream> MakeMemoryStream(std::shared_ptr<const std::string> bytes);

} // namespace ui
