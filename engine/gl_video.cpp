#include "engine/gl_video.h"

#include <GL/gl.h>
#include <dlfcn.h>
#include <png.h>

#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "SDL.h"
#include "engine/resources.h"
#include "engine/video.h"
#include "engine/window.h"
#include "engine/warnings.h"

namespace Varno {
namespace {

// The stand-in picture: a 2 x 2 checker of 4-pixel squares.
constexpr int placeholder_size = 8;
constexpr int placeholder_square = 4;
// Rendered lines of text kept as textures.
constexpr std::size_t text_cache_limit = 256;

// An RGBA surface in byte order R, G, B, A, whatever the machine.
SDL_Surface* make_rgba_surface(int w, int h) {
#if SDL_BYTEORDER == SDL_BIG_ENDIAN
    return SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 32, 0xff000000, 0x00ff0000, 0x0000ff00, 0x000000ff);
#else
    return SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 32, 0x000000ff, 0x0000ff00, 0x00ff0000, 0xff000000);
#endif
}

unsigned int make_gl_texture(int w, int h, const void* rgba) {
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    // Pixel art stays crisp.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return name;
}

// Converts any surface to a GL texture; frees nothing of the source.
unsigned int texture_from_surface(SDL_Surface* source, int& w, int& h) {
    w = source->w;
    h = source->h;
    SDL_Surface* rgba = make_rgba_surface(w, h);
    if (!rgba) return 0;
    // Without this the blit keeps the destination's alpha of 0.
    SDL_SetAlpha(source, 0, 255);
    SDL_BlitSurface(source, nullptr, rgba, nullptr);
    SDL_LockSurface(rgba);
    // Rows may be padded; copy them tight.
    std::vector<unsigned char> tight(std::size_t(w) * std::size_t(h) * 4);
    for (int y = 0; y < h; ++y)
        std::copy_n(static_cast<unsigned char*>(rgba->pixels) + std::size_t(y) * rgba->pitch, std::size_t(w) * 4,
                    tight.data() + std::size_t(y) * std::size_t(w) * 4);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return make_gl_texture(w, h, tight.data());
}

unsigned int placeholder_gl_texture() {
    std::array<unsigned char, placeholder_size * placeholder_size * 4> pixels{};
    for (int y = 0; y < placeholder_size; ++y)
        for (int x = 0; x < placeholder_size; ++x) {
            const bool magenta = ((x / placeholder_square) + (y / placeholder_square)) % 2 == 0;
            unsigned char* p = &pixels[std::size_t(y * placeholder_size + x) * 4];
            p[0] = magenta ? 255 : 0;
            p[1] = 0;
            p[2] = magenta ? 255 : 0;
            p[3] = 255;
        }
    return make_gl_texture(placeholder_size, placeholder_size, pixels.data());
}

// GL state for a fresh context.
void init_gl_state() {
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
}

// Everything is drawn in window pixels, y down; views only scissor.
void pixel_projection(const Point2i& screen) {
    glViewport(0, 0, screen.x, screen.y);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, screen.x, screen.y, 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

// Scissor to the viewport; GL counts rows from the bottom.
void scissor_to(const Rect2f& viewport, int screen_height) {
    const int x0 = int(viewport.first.x), y0 = int(viewport.first.y);
    const int x1 = int(viewport.second.x), y1 = int(viewport.second.y);
    glScissor(x0, screen_height - y1, std::max(0, x1 - x0), std::max(0, y1 - y0));
}

void gl_draw(const Quad_Draw& q, unsigned int gl_texture) {
    glEnable(GL_SCISSOR_TEST);
    scissor_to(q.view.viewport, Window::g_screen_size.y);
    if (gl_texture) {
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, gl_texture);
    } else {
        glDisable(GL_TEXTURE_2D);
    }
    glBegin(GL_QUADS);
    for (int i = 0; i < 4; ++i) {
        glColor4f(q.colors[i].r, q.colors[i].g, q.colors[i].b, q.colors[i].a);
        glTexCoord2f(q.texture_coordinates[i].x, q.texture_coordinates[i].y);
        glVertex2f(q.corners[i].x, q.corners[i].y);
    }
    glEnd();
}

bool env_set(const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
}

// Without a display SDL falls back to an offscreen driver and the game would
// run unseen. A driver the user names is taken as asked for.
bool display_available() {
    return env_set("SDL_VIDEODRIVER") || env_set("DISPLAY") || env_set("WAYLAND_DISPLAY");
}

bool unseen_video_driver() {
    if (env_set("SDL_VIDEODRIVER")) return false;
    char name[64] = "";
    if (!SDL_VideoDriverName(name, sizeof name)) return false;
    const String driver = name;
    return driver == "offscreen" || driver == "dummy";
}

constexpr const char* no_display_message =
    "no display to open the window on (DISPLAY and WAYLAND_DISPLAY are not set); "
    "the --simulate mode needs none";

}  // namespace

bool Gl_Video::start(String& error) {
    if (!display_available()) {
        error = no_display_message;
        return false;
    }
    // sdl12-compat otherwise draws through an extra scaling buffer.
    setenv("SDL12COMPAT_OPENGL_SCALING", "0", 1);
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_JOYSTICK | SDL_INIT_TIMER) != 0) {
        error = String("cannot start SDL: ") + SDL_GetError();
        return false;
    }
    if (unseen_video_driver()) {
        error = no_display_message;
        SDL_Quit();
        return false;
    }
    return true;
}

void Gl_Video::stop() { SDL_Quit(); }

std::optional<Point2i> Gl_Video::desktop_size() const {
    const SDL_VideoInfo* info = SDL_GetVideoInfo();
    return info ? Point2i(info->current_w, info->current_h) : Point2i(0, 0);
}

bool Gl_Video::set_video_mode(int width, int height, bool fullscreen, Point2i& size) {
    if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_SWAP_CONTROL, vsync ? 1 : 0);
    const Uint32 flags = SDL_OPENGL | (fullscreen ? SDL_FULLSCREEN : SDL_RESIZABLE);
    // The context may not survive the mode change: GL objects are made
    // again on their next use.
    if (open) {
        get_Textures().forget_gl_objects();
        get_Fonts().forget_gl_objects();
    }
    SDL_Surface* surface = SDL_SetVideoMode(width, height, 0, flags);
    if (!surface) return false;
    open = true;
    size = Point2i(surface->w, surface->h);
    init_gl_state();
    pixel_projection(size);
    return true;
}

double Gl_Video::refresh_rate() const {
    // The SDL 1.2 interface has no refresh rate; where it runs on SDL 2 (as
    // Debian's does) that library, already loaded, can tell. Nothing is
    // loaded for the asking.
    struct Display_Mode {
        Uint32 format;
        int w, h;
        int refresh_rate;
        void* driver_data;
    };
    using Get_Mode = int (*)(int, Display_Mode*);
    void* sdl2 = dlopen("libSDL2-2.0.so.0", RTLD_LAZY | RTLD_NOLOAD);
    if (!sdl2) return 0;
    double rate = 0;
    if (const auto get_mode = reinterpret_cast<Get_Mode>(dlsym(sdl2, "SDL_GetCurrentDisplayMode"))) {
        Display_Mode mode{};
        if (get_mode(0, &mode) == 0 && mode.refresh_rate > 0) rate = mode.refresh_rate;
    }
    dlclose(sdl2);
    return rate;
}

void Gl_Video::set_caption(const String& title) {
    if (open) SDL_WM_SetCaption(title.c_str(), title.c_str());
}

void Gl_Video::show_cursor(bool show) {
    if (open) SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
}

void Gl_Video::clear(const Color& color, const Point2i& screen) {
    if (!open) return;
    pixel_projection(screen);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(color.r, color.g, color.b, color.a);
    glClear(GL_COLOR_BUFFER_BIT);
}

unsigned int Gl_Video::texture_object(Texture& texture) {
    if (texture.gl_name || !open) return texture.gl_name;
    if (!texture.placeholder) {
        SDL_Surface* image = IMG_Load(texture.path.c_str());
        if (image) {
            texture.gl_name = texture_from_surface(image, texture.width, texture.height);
            SDL_FreeSurface(image);
        }
        if (texture.gl_name) return texture.gl_name;
        warn_once("texture \"" + texture.name + "\": cannot load " + texture.path + " (" + IMG_GetError() +
                  "); drawing a placeholder");
        texture.placeholder = true;
    }
    texture.gl_name = placeholder_gl_texture();
    texture.width = texture.height = placeholder_size;
    return texture.gl_name;
}

void Gl_Video::draw_quad(const Quad_Draw& quad) {
    if (!open) return;
    gl_draw(quad, quad.texture ? texture_object(*quad.texture) : 0);
}

unsigned int Gl_Video::text_object(void* ttf_font, const String& font_name, const String& line) {
    if (!ttf_font || !open) return 0;
    const String key = font_name + '\n' + line;
    for (auto it = text_cache.begin(); it != text_cache.end(); ++it)
        if (it->key == key) {
            text_cache.splice(text_cache.begin(), text_cache, it);
            return it->gl_name;
        }
    // White text; the draw colour tints it.
    SDL_Surface* surface =
        TTF_RenderUTF8_Blended(static_cast<TTF_Font*>(ttf_font), line.c_str(), SDL_Color{255, 255, 255, 0});
    if (!surface) return 0;
    int w = 0, h = 0;
    const unsigned int name = texture_from_surface(surface, w, h);
    SDL_FreeSurface(surface);
    if (!name) return 0;
    if (text_cache.size() >= text_cache_limit) {
        release_texture(text_cache.back().gl_name);
        text_cache.pop_back();
    }
    text_cache.push_front({key, name});
    return name;
}

void Gl_Video::draw_text(const Quad_Draw& quad, void* ttf_font) {
    if (!open) return;
    const unsigned int name = text_object(ttf_font, quad.font, quad.text);
    if (!name) {
        // No font to draw with: the line's box, untextured.
        gl_draw(quad, 0);
        return;
    }
    // Text shrunk by a view loses whole strokes under nearest sampling
    // (dots of i, thin bars); averaging keeps it readable. Enlarged text
    // stays sharp.
    glBindTexture(GL_TEXTURE_2D, name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl_draw(quad, name);
}

void Gl_Video::swap_buffers() {
    if (open) SDL_GL_SwapBuffers();
}

void Gl_Video::release_texture(unsigned int gl_name) {
    if (!gl_name || !open) return;
    const GLuint name = gl_name;
    glDeleteTextures(1, &name);
}

void Gl_Video::forget_text() {
    for (const Cached_Text& entry : text_cache) release_texture(entry.gl_name);
    text_cache.clear();
}

bool Gl_Video::save_screenshot(const String& path, const Point2i& screen) {
    if (!open) return false;
    const int w = screen.x, h = screen.y;
    if (w <= 0 || h <= 0) return false;
    std::vector<unsigned char> pixels(std::size_t(w) * std::size_t(h) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());

    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, info ? &info : nullptr);
        std::fclose(file);
        std::remove(path.c_str());
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, png_uint_32(w), png_uint_32(h), 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // The window's alpha channel means nothing on screen.
    for (std::size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
    // GL rows run bottom-up.
    for (int y = h - 1; y >= 0; --y) png_write_row(png, &pixels[std::size_t(y) * std::size_t(w) * 4]);
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return std::fclose(file) == 0;
}

}  // namespace Varno
