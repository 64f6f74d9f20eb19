// xshot: a picture of the whole X screen as a PNG, and the colours at some points of it.
//   xshot FILE.png [X Y]...     prints "X Y R G B" for each point
#include <SDL.h>
#include <SDL_image.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc < 2 || argc % 2 != 0) {
        std::fputs("usage: xshot FILE.png [X Y]...\n", stderr);
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fputs("xshot: no display\n", stderr);
        return 1;
    }
    const Window root = DefaultRootWindow(display);
    XWindowAttributes attributes;
    XGetWindowAttributes(display, root, &attributes);
    XImage* image =
        XGetImage(display, root, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
    if (!image) return 1;
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, image->width, image->height, 32, SDL_PIXELFORMAT_RGB888);
    for (int y = 0; y < image->height; ++y) {
        auto* row =
            reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch);
        for (int x = 0; x < image->width; ++x)
            row[x] = static_cast<Uint32>(XGetPixel(image, x, y)) & 0xffffffu;
    }
    for (int i = 2; i + 1 < argc; i += 2) {
        const int x = std::atoi(argv[i]), y = std::atoi(argv[i + 1]);
        if (x < 0 || y < 0 || x >= image->width || y >= image->height) continue;
        const unsigned long p = XGetPixel(image, x, y);
        std::printf("%d %d %lu %lu %lu\n", x, y, (p >> 16) & 0xff, (p >> 8) & 0xff, p & 0xff);
    }
    const int saved = IMG_SavePNG(surface, argv[1]);
    SDL_FreeSurface(surface);
    XDestroyImage(image);
    XCloseDisplay(display);
    return saved == 0 ? 0 : 1;
}
