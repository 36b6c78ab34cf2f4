/*
 * Serves a shared, read-only byte string to COM consumers as an IStream. MakeMemoryStream wraps
 * the bytes in a MemoryStream that starts with one reference. Clone makes a second object over the
 * same bytes at the same position; after that, each stream moves its own position while the bytes
 * stay alive as long as any stream holds them. Read and CopyTo hand out only bytes that exist,
 * Seek accepts positions past the end but not before the start, and Write and SetSize are refused.
 */
#include "ui/MemoryStream.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <new>

namespace ui {

namespace {

class MemoryStream final : public IStream {
public:
    MemoryStream(std::shared_ptr<const std::string> bytes, std::uint64_t position)
        : bytes_(std::move(bytes)), position_(position)
    {
    }

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override
    {
        if (!object)
            return E_POINTER;
        // One pointer serves all three interfaces, because IStream derives from ISequentialStream,
        // which derives from IUnknown.
        if (id == IID_IUnknown || id == IID_ISequentialStream || id == IID_IStream) {
            *object = static_cast<IStream*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
    ULONG STDMETHODCALLTYPE Release() override
    {
        const ULONG left = --references_;
        if (left == 0)
            delete this;
        return left;
    }

    // ISequentialStream
    HRESULT STDMETHODCALLTYPE Read(void* out, ULONG size, ULONG* read) override
    {
        // A null buffer is accepted only for a zero-byte read.
        if (!out && size != 0)
            return STG_E_INVALIDPOINTER;
        // Nothing past the end, however far past it a seek went.
        const std::uint64_t total = bytes_->size();
        // With 10 bytes at position 4, a read of 100 gets 6 bytes and leaves the position at 10.
        // At position 15, after a seek past the end, it gets 0 bytes and still returns S_OK.
        const std::uint64_t available = position_ < total ? total - position_ : 0;
        const auto count = static_cast<ULONG>(std::min<std::uint64_t>(size, available));
        if (count != 0)
            std::memcpy(out, bytes_->data() + position_, count);
        position_ += count;
        if (read)
            *read = count;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Write(const void*, ULONG, ULONG* written) override
    {
        if (written)
            *written = 0;
        return STG_E_ACCESSDENIED;
    }

    // IStream
    HRESULT STDMETHODCALLTYPE Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* newPosition) override
    {
        std::int64_t base = 0;
        switch (origin) {
        case STREAM_SEEK_SET: base = 0; break;
        case STREAM_SEEK_CUR: base = static_cast<std::int64_t>(position_); break;
        case STREAM_SEEK_END: base = static_cast<std::int64_t>(bytes_->size()); break;
        default: return STG_E_INVALIDFUNCTION;
        }
        // A position past the end is kept (reads there give nothing); one before the start is refused.
        // base is never negative, so base + offset cannot overflow for a negative offset (INT64_MIN too).
        const std::int64_t offset = move.QuadPart;
        // For example, at STREAM_SEEK_CUR from position 5, an offset of -6 is refused and -5 lands
        // on 0.
        if ((offset < 0 && base + offset < 0) || (offset > 0 && offset > INT64_MAX - base))
            return STG_E_INVALIDFUNCTION;
        position_ = static_cast<std::uint64_t>(base + offset);
        if (newPosition)
            newPosition->QuadPart = position_;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE SetSize(ULARGE_INTEGER) override { return STG_E_ACCESSDENIED; }
    HRESULT STDMETHODCALLTYPE CopyTo(IStream* target, ULARGE_INTEGER size, ULARGE_INTEGER* read,
                                     ULARGE_INTEGER* written) override
    {
        if (!target)
            return STG_E_INVALIDPOINTER;
        const std::uint64_t total = bytes_->size();
        const std::uint64_t available = position_ < total ? total - position_ : 0;
        const std::uint64_t count = std::min<std::uint64_t>(size.QuadPart, available);
        std::uint64_t done = 0;
        HRESULT result = S_OK;
        // The target takes at most a ULONG at a time.
        while (done < count && SUCCEEDED(result)) {
            // A chunk of at most 1 << 30 bytes always fits in a ULONG.
            const auto chunk = static_cast<ULONG>(std::min<std::uint64_t>(count - done, 1u << 30));
            ULONG took = 0;
            result = target->Write(bytes_->data() + position_ + done, chunk, &took);
            done += took;
            // A target that accepts nothing ends the loop, since another call would make no
            // progress either.
            if (took == 0)
                break;
        }
        position_ += count;
        if (read)
            read->QuadPart = count;
        if (written)
            written->QuadPart = done;
        return result;
    }
    HRESULT STDMETHODCALLTYPE Commit(DWORD) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE Revert() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override
    {
        return STG_E_INVALIDFUNCTION;
    }
    HRESULT STDMETHODCALLTYPE UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override
    {
        return STG_E_INVALIDFUNCTION;
    }
    HRESULT STDMETHODCALLTYPE Stat(STATSTG* stat, DWORD) override
    {
        if (!stat)
            return STG_E_INVALIDPOINTER;
        *stat = STATSTG{};
        // The zeroed record leaves pwcsName null, so the caller has no name to free whatever flag
        // it passed.
        stat->type = STGTY_STREAM;
        stat->cbSize.QuadPart = bytes_->size();
        stat->grfMode = STGM_READ | STGM_SHARE_DENY_WRITE;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Clone(IStream** clone) override
    {
        if (!clone)
            return STG_E_INVALIDPOINTER;
        *clone = new (std::nothrow) MemoryStream(bytes_, position_);
        // On allocation failure, *clone is null and E_OUTOFMEMORY is returned.
        return *clone ? S_OK : E_OUTOFMEMORY;
    }

private:
    // The destructor is private, so the object goes away only through Release once the count
    // reaches zero.
    ~MemoryStream() = default;

    std::shared_ptr<const std::string> bytes_;
    std::uint64_t position_;
    std::atomic<ULONG> references_{1};
};

} // namespace

ComPtr<IStream> MakeMemoryStream(std::shared_ptr<const std::string> bytes)
{
    // The constructor's count of one is the reference the returned ComPtr releases, so no AddRef
    // is needed here.
    return ComPtr<IStream>(new MemoryStream(std::move(bytes), 0));
}

} // namespace ui
