/*
 * Turns image bytes into textures and RGBA pixels into PNG data by way of SDL surfaces. Decoding
 * checks a PNG's stated size, decodes, checks the real size, converts to one pixel format and
 * packs the rows for Texture::Create. Encoding wraps the caller's pixels in a surface and saves it
 * to a growing byte vector or straight to a file. The public functions point a null `error` at a
 * local string, so the code after that can write a message without testing it.
 */
#include "engine/render/ImageCodec.h"

#include <cstring>

#include <SDL.h>
#include <SDL_image.h>

namespace engine {
namespace {

// SDL allocates surfaces itself, so they must go back through SDL_FreeSurface; holding them in
// SurfacePtr covers the early returns too.
struct SurfaceDeleter {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// Bytes 00 00 01 00 give 256. Each byte is widened to unsigned first, since a plain shift by 24
// would work on a signed int and could reach its sign bit.
std::uint32_t BigEndian32(const std::uint8_t* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
           std::uint32_t{p[3]};
}

// A PNG names its size in its first chunk: refuse huge images before the decoder allocates.
bool PngSizeAcceptable(const std::vector<std::uint8_t>& bytes, std::string* error) {
    static const std::uint8_t SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // True means "not refused here": other formats and short data go on to the decoder. The 24
    // bytes are the signature (8), the chunk's length and type (4 each), then width at 16 and
    // height at 20.
    if (bytes.size() < 24 || std::memcmp(bytes.data(), SIGNATURE, 8) != 0) return true;
    const std::uint32_t width = BigEndian32(bytes.data() + 16);
    const std::uint32_t height = BigEndian32(bytes.data() + 20);
    if (width == 0 || height == 0 || width > MAX_IMAGE_SIDE || height > MAX_IMAGE_SIDE) {
        *error = "image size " + std::to_string(width) + "x" + std::to_string(height) +
                 " is outside 1.." + std::to_string(MAX_IMAGE_SIDE);
        return false;
    }
    return true;
}

// The surface borrows `rgba` without copying or owning it, so the pixels must outlive the surface.
// The pitch of width * 4 means rows must follow each other without padding. The cast is there
// because SDL takes a non-const pointer.
SurfacePtr WrapRgba(int width, int height, const std::uint8_t* rgba) {
    return SurfacePtr(SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint8_t*>(rgba), width, height, 32, width * 4, SDL_PIXELFORMAT_RGBA32));
}

}  // namespace

std::shared_ptr<Texture> DecodeImage(std::string name, const std::vector<std::uint8_t>& bytes,
                                     std::string* error) {
    std::string ignored;
    if (!error) error = &ignored;
    if (bytes.empty()) {
        *error = "the image file is empty";
        return nullptr;
    }
    if (!PngSizeAcceptable(bytes, error)) return nullptr;
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!stream) {
        *error = SDL_GetError();
        return nullptr;
    }
    // The 1 hands the stream to SDL_image, which closes it even when loading fails, so it must not
    // be closed again here.
    SurfacePtr loaded(IMG_Load_RW(stream, 1));
    if (!loaded) {
        *error = std::string("not a readable image (") + IMG_GetError() + ")";
        return nullptr;
    }
    // Covers the formats that the PNG header check lets through, using the size actually decoded.
    if (loaded->w <= 0 || loaded->h <= 0 || loaded->w > MAX_IMAGE_SIDE ||
        loaded->h > MAX_IMAGE_SIDE) {
        *error = "image size is outside 1.." + std::to_string(MAX_IMAGE_SIDE);
        return nullptr;
    }
    // RGBA32 means the bytes lie in memory as r, g, b, a on any platform, whatever format the file
    // decoded to.
    SurfacePtr rgba(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
    if (!rgba) {
        *error = SDL_GetError();
        return nullptr;
    }
    const int width = rgba->w;
    const int height = rgba->h;
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 4);
    if (SDL_LockSurface(rgba.get()) != 0) {
        *error = SDL_GetError();
        return nullptr;
    }
    // Copied row by row because a surface's pitch may exceed width * 4: rows 3 pixels wide take 12
    // bytes in `pixels` even if the surface spaces them 16 apart.
    for (int y = 0; y < height; ++y) {
        std::memcpy(pixels.data() + static_cast<std::size_t>(y) * width * 4,
                    static_cast<const std::uint8_t*>(rgba->pixels) +
                        static_cast<std::size_t>(y) * rgba->pitch,
                    static_cast<std::size_t>(width) * 4);
    }
    SDL_UnlockSurface(rgba.get());
    return Texture::Create(std::move(name), width, height, std::move(pixels));
}

std::optional<std::vector<std::uint8_t>> EncodePng(int width, int height, const std::uint8_t* rgba,
                                                   std::string* error) {
    std::string ignored;
    if (!error) error = &ignored;
    if (width <= 0 || height <= 0 || !rgba) {
        *error = "no image to encode";
        return std::nullopt;
    }
    SurfacePtr surface = WrapRgba(width, height, rgba);
    if (!surface) {
        *error = SDL_GetError();
        return std::nullopt;
    }
    // Grows as the encoder writes; SDL_RWFromMem needs the size up front, so write through a
    // dynamic stream of our own.
    std::vector<std::uint8_t> out;
    SDL_RWops* stream = SDL_AllocRW();
    if (!stream) {
        *error = SDL_GetError();
        return std::nullopt;
    }
    // The callbacks have no captures, as SDL needs plain function pointers, so they reach the
    // vector through data1. `out` must therefore live until the stream is closed.
    stream->hidden.unknown.data1 = &out;
    stream->size = [](SDL_RWops* rw) -> Sint64 {
        return static_cast<Sint64>(
            static_cast<std::vector<std::uint8_t>*>(rw->hidden.unknown.data1)->size());
    };
    // The stream only appends: seeking reports failure and reading gives nothing.
    stream->seek = [](SDL_RWops*, Sint64, int) -> Sint64 { return -1; };
    stream->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    // SDL expects the number of items written, not bytes; returning less than `count` would signal
    // a failed write.
    stream->write = [](SDL_RWops* rw, const void* data, size_t size, size_t count) -> size_t {
        auto* buffer = static_cast<std::vector<std::uint8_t>*>(rw->hidden.unknown.data1);
        const auto* bytes = static_cast<const std::uint8_t*>(data);
        buffer->insert(buffer->end(), bytes, bytes + size * count);
        return count;
    };
    stream->close = [](SDL_RWops* rw) -> int {
        SDL_FreeRW(rw);
        return 0;
    };
    // The 1 makes the save close the stream, which runs the close callback and frees it. The bytes
    // stay in `out`, which the stream does not own.
    if (IMG_SavePNG_RW(surface.get(), stream, 1) != 0) {
        *error = std::string("PNG encoding failed (") + IMG_GetError() + ")";
        return std::nullopt;
    }
    return out;
}

bool WritePng(const std::string& path, int width, int height, const std::uint8_t* rgba,
              std::string* error) {
    std::string ignored;
    if (!error) error = &ignored;
    if (width <= 0 || height <= 0 || !rgba) {
        *error = "no image to write";
        return false;
    }
    SurfacePtr surface = WrapRgba(width, height, rgba);
    if (!surface) {
        *error = SDL_GetError();
        return false;
    }
    // SDL_image opens and closes the file itself here, so no stream of our own is needed.
    if (IMG_SavePNG(surface.get(), path.c_str()) != 0) {
        *error = "cannot write " + path + " (" + IMG_GetError() + ")";
        return false;
    }
    return true;
}

}  // namespace engine
