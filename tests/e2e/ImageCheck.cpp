// Checks a picture the game wrote: that it is a readable PNG of the expected size showing more
// than one colour (a frame that drew nothing, or only a clear, is one colour).
//
//   e2e_imagecheck FILE WIDTHxHEIGHT
//
// Exit 0 when it holds; otherwise one line on standard output saying what is wrong, exit 1.

#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>

int main(int argc, char** argv) {
    int width = 0, height = 0;
    if (argc != 3 || std::sscanf(argv[2], "%dx%d", &width, &height) != 2) {
        std::puts("usage: e2e_imagecheck FILE WIDTHxHEIGHT");
        return 2;
    }
    SDL_Surface* loaded = IMG_Load(argv[1]);
    if (!loaded) {
        std::printf("%s is not a readable image: %s\n", argv[1], IMG_GetError());
        return 1;
    }
    SDL_Surface* image = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!image) {
        std::printf("%s cannot be converted: %s\n", argv[1], SDL_GetError());
        return 1;
    }
    int status = 0;
    if (image->w != width || image->h != height) {
        std::printf("%s is %dx%d, expected %dx%d\n", argv[1], image->w, image->h, width, height);
        status = 1;
    } else {
        std::set<std::uint32_t> colors;
        for (int y = 0; y < image->h && colors.size() < 2; ++y) {
            const auto* row = static_cast<const std::uint8_t*>(image->pixels) + y * image->pitch;
            for (int x = 0; x < image->w && colors.size() < 2; ++x) {
                std::uint32_t pixel = 0;
                std::memcpy(&pixel, row + x * 4, 4);
                colors.insert(pixel);
            }
        }
        if (colors.size() < 2) {
            std::printf("%s is one colour all over\n", argv[1]);
            status = 1;
        }
    }
    SDL_FreeSurface(image);
    return status;
}
