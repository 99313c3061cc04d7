// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/gl_video.h"

#include <GL/gl.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <sched.h>
#include <unistd.h>
#include <png.h>

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "SDL.h"
#include "engine/file_ops.h"
#include "engine/file_read.h"
#include "engine/png_file.h"
#include "engine/process.h"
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

// Rows of an atlas picture; pictures larger than this on either side get a
// texture of their own.
constexpr int atlas_size = 512;
constexpr int atlas_largest = 256;
// The white patch untextured quads sample (any texel of it gives white).
constexpr int white_patch = 4;

// Texture coordinates past a picture's edge clamp in a texture of its own;
// in the atlas they would reach the neighbours.
bool within_picture(const Point2f& p) { return p.x >= 0 && p.x <= 1 && p.y >= 0 && p.y <= 1; }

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

// Any surface as tight RGBA rows; empty when it cannot be converted.
std::vector<unsigned char> rgba_pixels(SDL_Surface* source, int& w, int& h) {
    w = source->w;
    h = source->h;
    // Byte order R, G, B, A whatever the machine; the alpha is copied, not
    // blended.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(source, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) return {};
    SDL_LockSurface(rgba);
    // Rows may be padded; copy them tight.
    std::vector<unsigned char> tight(std::size_t(w) * std::size_t(h) * 4);
    for (int y = 0; y < h; ++y)
        std::copy_n(static_cast<unsigned char*>(rgba->pixels) + std::size_t(y) * rgba->pitch, std::size_t(w) * 4,
                    tight.data() + std::size_t(y) * std::size_t(w) * 4);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return tight;
}

// Converts any surface to a GL texture; frees nothing of the source.
unsigned int texture_from_surface(SDL_Surface* source, int& w, int& h) {
    const std::vector<unsigned char> pixels = rgba_pixels(source, w, h);
    return pixels.empty() ? 0 : make_gl_texture(w, h, pixels.data());
}

std::vector<unsigned char> placeholder_pixels() {
    std::vector<unsigned char> pixels(placeholder_size * placeholder_size * 4);
    for (int y = 0; y < placeholder_size; ++y)
        for (int x = 0; x < placeholder_size; ++x) {
            const bool magenta = ((x / placeholder_square) + (y / placeholder_square)) % 2 == 0;
            unsigned char* p = &pixels[std::size_t(y * placeholder_size + x) * 4];
            p[0] = magenta ? 255 : 0;
            p[1] = 0;
            p[2] = magenta ? 255 : 0;
            p[3] = 255;
        }
    return pixels;
}

// Why the last picture could not be read.
String& last_picture_problem() {
    static String problem;
    return problem;
}

// The picture a texture shows, from its file or the stand-in's checker.
std::vector<unsigned char> texture_pixels(const String& path, bool placeholder, int& w, int& h) {
    if (!placeholder) {
        if (!File_Read::check(path, File_Read::max_asset_bytes).ok()) return {};
        Png_Picture picture = read_png(path);
        w = picture.width;
        h = picture.height;
        if (picture.rgba.empty()) last_picture_problem() = picture.problem;
        return std::move(picture.rgba);
    }
    w = h = placeholder_size;
    return placeholder_pixels();
}

// GL state for a fresh context.
void init_gl_state() {
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
}

// Everything is drawn in window pixels, y down; views only scissor. Upside
// down, the first row of the picture is GL's row 0.
void pixel_projection(const Point2i& screen, bool upside_down = false) {
    glViewport(0, 0, screen.x, screen.y);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    if (upside_down)
        glOrtho(0, screen.x, 0, screen.y, -1, 1);
    else
        glOrtho(0, screen.x, screen.y, 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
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
    const char* name = SDL_GetCurrentVideoDriver();
    if (!name) return false;
    const String driver = name;
    return driver == "offscreen" || driver == "dummy";
}

// Says which: no display named, or one named that could not be reached.
String no_display_message() {
    String named;
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"})
        if (env_set(name)) named += String(named.empty() ? "" : " and ") + name + "=" + std::getenv(name);
    if (named.empty())
        return "no display to open the window on (DISPLAY and WAYLAND_DISPLAY are not set); "
               "the --simulate mode needs none";
    return "cannot reach the display " + named + "; the --simulate mode needs none";
}

// Mesa's software rasterizer starts a thread for every processor of the
// machine. Our frames are small: two threads hold 60 frames a second in
// every scene, even the generated 200 x 200 room, and every thread more
// costs CPU in handing out and waiting for tiles (the rooms and the title a
// fifth more with four threads than with two, on eleven processors). The
// player's own LP_NUM_THREADS wins.
constexpr int most_rasterizer_threads = 2;

void rasterizer_threads_for_our_processors() {
    if (env_set("LP_NUM_THREADS")) return;
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof allowed, &allowed) != 0) return;
    const int ours = CPU_COUNT(&allowed);
    const int threads = std::min(ours, most_rasterizer_threads);
    // Where that is every processor, the driver's own choice is the same
    // (on one processor it draws without a thread of its own).
    const long online = sysconf(_SC_NPROCESSORS_ONLN);
    if (threads > 0 && threads < online) setenv("LP_NUM_THREADS", std::to_string(threads).c_str(), 1);
}

}  // namespace

bool Gl_Video::start(String& error) {
    if (!display_available()) {
        error = no_display_message();
        return false;
    }
    rasterizer_threads_for_our_processors();
    // Pads are named by position: the south button is "a" on every pad, so
    // that it jumps on each, whatever its face says.
    SDL_SetHint(SDL_HINT_GAMECONTROLLER_USE_BUTTON_LABELS, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER) != 0) {
        error = String("cannot start SDL: ") + SDL_GetError();
        return false;
    }
    if (unseen_video_driver()) {
        error = no_display_message();
        SDL_Quit();
        return false;
    }
    return true;
}

void Gl_Video::stop() {
    if (context) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context));
    if (window) SDL_DestroyWindow(window);
    context = nullptr;
    window = nullptr;
    open = false;
    SDL_Quit();
}

std::optional<Point2i> Gl_Video::desktop_size() const {
    const int display = window ? std::max(0, SDL_GetWindowDisplayIndex(window)) : 0;
    SDL_DisplayMode mode{};
    if (SDL_GetDesktopDisplayMode(display, &mode) != 0) return Point2i(0, 0);
    return Point2i(mode.w, mode.h);
}

Point2i Gl_Video::window_points() const {
    if (!window) return Point2i(0, 0);
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    return Point2i(w, h);
}

Point2i Gl_Video::drawable_size() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window, &w, &h);
    return Point2i(w, h);
}

bool Gl_Video::set_video_mode(int width, int height, bool fullscreen, Point2i& size) {
    if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    // Sizes here are the drawing's pixels; the window's own size is in the
    // display's points, fewer on a high-DPI display.
    if (!window) {
        // The desktop a window opens on: one larger than it would need a
        // window manager to fit it.
        if (const std::optional<Point2i> d = desktop_size(); d && d->x > 0 && d->y > 0) {
            width = std::min(width, d->x);
            height = std::min(height, d->y);
        }
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        window = make_window(fullscreen, 0, width, height);
        if (!window) return false;
        context = SDL_GL_CreateContext(window);
        if (!context) {
            SDL_DestroyWindow(window);
            window = nullptr;
            return false;
        }
        set_window_icon();
        // SDL types text from the start; the engine turns it on for text
        // fields only.
        SDL_StopTextInput();
        // The GL driver is loaded now; sanitizer builds keep it so.
        Process::keep_libraries_loaded();
        SDL_GL_SetSwapInterval(vsync ? 1 : 0);
        size = drawable_size();
        open = true;
        is_fullscreen = fullscreen;
        init_gl_state();
        pixel_projection(size);
        look_up_buffer_functions();
        make_frame_target(size);
        // A new window shows black at once, not whatever was under it, while
        // the first frame is made.
        if (target.framebuffer) target.bind_framebuffer(GL_FRAMEBUFFER, 0);
        glDisable(GL_SCISSOR_TEST);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        SDL_GL_SwapWindow(window);
        if (target.framebuffer) target.bind_framebuffer(GL_FRAMEBUFFER, target.framebuffer);
        return true;
    }
    flush();
    if (fullscreen != is_fullscreen) {
        // Into or out of fullscreen a new window takes the old one's place
        // on its display, with the same GL context: made fullscreen, a window
        // covers the display as it opens, where no window manager would move
        // or stretch one that is already open.
        const int display = std::max(0, SDL_GetWindowDisplayIndex(window));
        const Point2i points = window_points(), pixels = drawable_size();
        const int w = pixels.x > 0 ? int(std::int64_t(width) * points.x / pixels.x) : width;
        const int h = pixels.y > 0 ? int(std::int64_t(height) * points.y / pixels.y) : height;
        SDL_Window* fresh = make_window(fullscreen, display, std::max(1, w), std::max(1, h));
        if (!fresh) return false;
        if (SDL_GL_MakeCurrent(fresh, static_cast<SDL_GLContext>(context)) != 0) {
            SDL_DestroyWindow(fresh);
            SDL_GL_MakeCurrent(window, static_cast<SDL_GLContext>(context));
            return false;
        }
        SDL_DestroyWindow(window);
        window = fresh;
        set_window_icon();
        if (SDL_ShowCursor(SDL_QUERY) == SDL_DISABLE) SDL_ShowCursor(SDL_DISABLE);
        is_fullscreen = fullscreen;
    }
    if (!fullscreen && drawable_size() != Point2i(width, height)) {
        const Point2i points = window_points(), pixels = drawable_size();
        const int w = pixels.x > 0 ? int(std::int64_t(width) * points.x / pixels.x) : width;
        const int h = pixels.y > 0 ? int(std::int64_t(height) * points.y / pixels.y) : height;
        SDL_SetWindowSize(window, std::max(1, w), std::max(1, h));
    }
    SDL_GL_SetSwapInterval(vsync ? 1 : 0);
    size = drawable_size();
    // The context stays with the window: only the frame's own buffer
    // follows its size.
    pixel_projection(size);
    forget_frame_target();
    make_frame_target(size);
    return true;
}

SDL_Window* Gl_Video::make_window(bool fullscreen, int display, int width, int height) const {
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    int x = int(SDL_WINDOWPOS_CENTERED_DISPLAY(display)), y = x;
    SDL_Rect bounds{};
    if (fullscreen && SDL_GetDisplayBounds(display, &bounds) == 0) {
        // Opened over the whole display, so that it covers it even where no
        // window manager makes it fullscreen.
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_BORDERLESS;
        x = bounds.x;
        y = bounds.y;
        width = bounds.w;
        height = bounds.h;
    }
    return SDL_CreateWindow(caption.c_str(), x, y, width, height, flags);
}

void Gl_Video::set_window_icon() {
    // In the source tree beside the other assets; installed, in the icon
    // theme where desktops look for it, placed from the data folder as the
    // build laid them out (share/icons from share/pelmora or share/games/pelmora).
    const String data = File_Ops::data_dir();
    const String icon_file = "hicolor/64x64/apps/" + game_identity().folder + ".png";
    Png_Picture icon;
    for (const String& path :
         {data + "/assets/icons/" + icon_file, data + "/" + PELMORA_ICONS_FROM_DATA + "/" + icon_file}) {
        if (!File_Read::check(path, File_Read::max_asset_bytes).ok()) continue;
        icon = read_png(path, 1024);
        if (!icon.rgba.empty()) break;
    }
    if (icon.rgba.empty()) return;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<unsigned char*>(icon.rgba.data()),
                                                              icon.width, icon.height, 32, icon.width * 4,
                                                              SDL_PIXELFORMAT_RGBA32);
    if (!surface) return;
    SDL_SetWindowIcon(window, surface);
    SDL_FreeSurface(surface);
}

double Gl_Video::refresh_rate() const {
    const int display = window ? std::max(0, SDL_GetWindowDisplayIndex(window)) : 0;
    SDL_DisplayMode mode{};
    if (SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0) return mode.refresh_rate;
    return 0;
}

void Gl_Video::context_ready(const Point2i& size) {
    open = true;
    init_gl_state();
    pixel_projection(size);
    look_up_buffer_functions();
    make_frame_target(size);
}

void Gl_Video::set_caption(const String& title) {
    caption = title;
    if (window) SDL_SetWindowTitle(window, title.c_str());
}

void Gl_Video::show_cursor(bool show) {
    if (open) SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
}

void Gl_Video::warp_mouse(const Point2i& pixel) {
    if (!window) return;
    const Point2i points = window_points(), pixels = drawable_size();
    if (pixels.x <= 0 || pixels.y <= 0) return;
    SDL_WarpMouseInWindow(window, int(std::int64_t(pixel.x) * points.x / pixels.x),
                          int(std::int64_t(pixel.y) * points.y / pixels.y));
}

void Gl_Video::clear(const Color& color, const Point2i& screen) {
    if (!open) return;
    Step step;
    step.clear = true;
    step.clear_color = color;
    step.screen = screen;
    steps.push_back(step);
}

unsigned int Gl_Video::texture_object(Texture& texture) {
    if (texture.gl_name || !open) return texture.gl_name;
    if (!texture.placeholder) {
        // A FIFO or a device in place of a picture would hold the loader.
        const File_Read::Result file = File_Read::check(texture.path, File_Read::max_asset_bytes, "a picture");
        if (!file.ok()) {
            warn_once("texture \"" + texture.name + "\": " + texture.path + " " + file.problem +
                      "; drawing a placeholder");
            texture.placeholder = true;
        }
    }
    if (!texture.placeholder) {
        int w = 0, h = 0;
        const std::vector<unsigned char> pixels = texture_pixels(texture.path, false, w, h);
        if (!pixels.empty()) {
            texture.gl_name = make_gl_texture(w, h, pixels.data());
            texture_changed(texture.gl_name);
            texture.width = w;
            texture.height = h;
            return texture.gl_name;
        }
        warn_once("texture \"" + texture.name + "\": cannot load " + texture.path + " (" + last_picture_problem() +
                  "); drawing a placeholder");
        texture.placeholder = true;
    }
    const std::vector<unsigned char> pixels = placeholder_pixels();
    texture.gl_name = make_gl_texture(placeholder_size, placeholder_size, pixels.data());
    texture_changed(texture.gl_name);
    texture.width = texture.height = placeholder_size;
    return texture.gl_name;
}

bool Gl_Video::make_atlas() {
    if (atlas.gl_name) return true;
    if (!open) return false;
    std::vector<unsigned char> clear(std::size_t(atlas_size) * atlas_size * 4, 0);
    // The white patch in the first corner.
    for (int y = 0; y < white_patch; ++y)
        std::fill_n(&clear[std::size_t(y) * atlas_size * 4], white_patch * 4, 255);
    atlas.gl_name = make_gl_texture(atlas_size, atlas_size, clear.data());
    texture_changed(atlas.gl_name);
    const float centre = (white_patch / 2.0f) / atlas_size;
    atlas.white = {{{centre, centre}, {centre, centre}, {centre, centre}, {centre, centre}}};
    atlas.shelf_x = white_patch;
    atlas.shelf_y = 0;
    atlas.shelf_height = white_patch;
    return true;
}

bool Gl_Video::atlas_space(int w, int h, int& x, int& y) {
    if (atlas.shelf_x + w > atlas_size) {
        atlas.shelf_y += atlas.shelf_height;
        atlas.shelf_x = 0;
        atlas.shelf_height = 0;
    }
    if (atlas.shelf_y + h > atlas_size) return false;
    x = atlas.shelf_x;
    y = atlas.shelf_y;
    atlas.shelf_x += w;
    atlas.shelf_height = std::max(atlas.shelf_height, h);
    return true;
}

bool Gl_Video::place_in_atlas(Texture& texture) {
    if (texture.in_atlas) return true;
    if (!make_atlas()) return false;
    int w = 0, h = 0;
    std::vector<unsigned char> pixels = texture_pixels(texture.path, texture.placeholder, w, h);
    if (pixels.empty()) {
        // Said once, with the reason, when its own object is made.
        texture_object(texture);
        return false;
    }
    if (w > atlas_largest || h > atlas_largest) return false;
    int x = 0, y = 0;
    if (!atlas_space(w + 2, h + 2, x, y)) return false;
    // The border repeats the picture's edge pixels.
    const int bw = w + 2, bh = h + 2;
    std::vector<unsigned char> bordered(std::size_t(bw) * std::size_t(bh) * 4);
    for (int by = 0; by < bh; ++by)
        for (int bx = 0; bx < bw; ++bx) {
            const int sx = std::clamp(bx - 1, 0, w - 1), sy = std::clamp(by - 1, 0, h - 1);
            std::copy_n(&pixels[(std::size_t(sy) * std::size_t(w) + std::size_t(sx)) * 4], 4,
                        &bordered[(std::size_t(by) * std::size_t(bw) + std::size_t(bx)) * 4]);
        }
    texture_changed(atlas.gl_name);
    glBindTexture(GL_TEXTURE_2D, atlas.gl_name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, bw, bh, GL_RGBA, GL_UNSIGNED_BYTE, bordered.data());
    Coverage& seen = coverage[&texture];
    seen.w = w;
    seen.h = h;
    seen.seen.resize(std::size_t(w) * std::size_t(h));
    for (std::size_t i = 0; i < seen.seen.size(); ++i) seen.seen[i] = pixels[i * 4 + 3] != 0;
    texture.in_atlas = true;
    texture.width = w;
    texture.height = h;
    texture.atlas_u = float(x + 1) / atlas_size;
    texture.atlas_v = float(y + 1) / atlas_size;
    texture.atlas_du = float(w) / atlas_size;
    texture.atlas_dv = float(h) / atlas_size;
    return true;
}

void Gl_Video::add_quad(const Quad_Draw& q, unsigned int gl_texture, const std::array<Point2f, 4>& uv) {
    // Scissor to the viewport; GL counts rows from the bottom, or from the
    // top when the frame is drawn upside down.
    const Rect2f& port = q.view.viewport;
    const int x0 = int(port.first.x), y0 = int(port.first.y);
    const int x1 = int(port.second.x), y1 = int(port.second.y);
    const Scissor scissor{x0, Window::g_screen_size.y - y1, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    if (steps.size() == steps_drawn || steps.back().clear || steps.back().layer ||
        steps.back().texture != gl_texture || !(steps.back().scissor == scissor) ||
        steps.back().additive != q.additive) {
        Step run;
        run.texture = gl_texture;
        run.scissor = scissor;
        run.additive = q.additive;
        run.first = int(vertices.size());
        steps.push_back(run);
    }
    steps.back().count += 4;
    for (int i = 0; i < 4; ++i) {
        const Color& c = q.colors[i];
        vertices.push_back({q.corners[i].x, q.corners[i].y, uv[i].x, uv[i].y, c.r, c.g, c.b, c.a});
    }
}

void Gl_Video::flush() {
    if (steps_drawn == steps.size()) return;
    if (open) {
        const bool upside_down = target.framebuffer != 0;
        if (upside_down) target.bind_framebuffer(GL_FRAMEBUFFER, target.framebuffer);
        const GLsizei stride = sizeof(Batch_Vertex);
        if (!vertices.empty()) {
            glVertexPointer(2, GL_FLOAT, stride, &vertices[0].x);
            glTexCoordPointer(2, GL_FLOAT, stride, &vertices[0].u);
            glColorPointer(4, GL_FLOAT, stride, &vertices[0].r);
        }
        const Step* previous = nullptr;
        for (std::size_t i = steps_drawn; i < steps.size(); ++i) {
            const Step& step = steps[i];
            if (step.clear) {
                pixel_projection(step.screen, upside_down);
                glDisable(GL_SCISSOR_TEST);
                glClearColor(step.clear_color.r, step.clear_color.g, step.clear_color.b, step.clear_color.a);
                glClear(GL_COLOR_BUFFER_BIT);
                previous = nullptr;
                continue;
            }
            if (!previous) glEnable(GL_SCISSOR_TEST);
            if (!previous || !(step.scissor == previous->scissor))
                glScissor(step.scissor.x, upside_down ? step.scissor.top : step.scissor.y, step.scissor.w,
                          step.scissor.h);
            if (!previous || (step.texture != 0) != (previous->texture != 0)) {
                if (step.texture)
                    glEnable(GL_TEXTURE_2D);
                else
                    glDisable(GL_TEXTURE_2D);
            }
            if (step.texture && (!previous || step.texture != previous->texture))
                glBindTexture(GL_TEXTURE_2D, step.texture);
            if (step.additive != blending_added) set_added_blend(step.additive);
            if (step.layer)
                draw_layer_step(step, vertices, step.runs_first, step.runs_count);
            else
                glDrawArrays(GL_QUADS, step.first, step.count);
            previous = &step;
        }
        if (blending_added) set_added_blend(false);
    }
    steps_drawn = steps.size();
}

void Gl_Video::set_added_blend(bool on) {
    glBlendFunc(GL_SRC_ALPHA, on ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
    blending_added = on;
}

bool Gl_Video::repeats_kept_frame() const {
    // Only a frame that starts with a clear is the same picture whatever
    // was there before.
    return target.kept && steps_drawn == 0 && !textures_changed && !steps.empty() && steps.front().clear &&
           steps == kept_steps && vertices.size() == kept_vertices.size() &&
           std::memcmp(vertices.data(), kept_vertices.data(), vertices.size() * sizeof(Batch_Vertex)) == 0;
}

void Gl_Video::finish_frame() {
    if (!open) return;
    bool repeat = target.framebuffer && repeats_kept_frame();
    if (!repeat) {
        const bool hashed = target.framebuffer && partial_redraw && hash_tiles();
        std::vector<Box> boxes;
        if (hashed && damaged_rectangles(boxes)) {
            // Nothing changed that shows: the kept picture is this one too.
            if (boxes.empty())
                repeat = true;
            else
                draw_rectangles(boxes);
            steps_drawn = steps.size();
            ++partial_count;
        } else {
            flush();
        }
        damage.kept_tiles.swap(damage.tiles);
        damage.kept_valid = hashed;
    }
    if (target.framebuffer) {
        // The copy is a plain one only with no scissor.
        glDisable(GL_SCISSOR_TEST);
        target.bind_framebuffer(GL_DRAW_FRAMEBUFFER, 0);
        // Drawn upside down, the frame is already in the window's row order.
        target.blit_framebuffer(0, 0, target.size.x, target.size.y, 0, target.size.y, target.size.x, 0,
                                GL_COLOR_BUFFER_BIT, GL_NEAREST);
        target.bind_framebuffer(GL_FRAMEBUFFER, target.framebuffer);
        target.kept = !steps.empty() && steps.front().clear;
        kept_steps.swap(steps);
        kept_vertices.swap(vertices);
    }
    steps.clear();
    vertices.clear();
    layer_firsts.clear();
    layer_counts.clear();
    steps_drawn = 0;
    textures_changed = false;
    damage.changed_textures.clear();
}

namespace {

// Tiles of the damage grid, in pixels.
constexpr int tile_pixels = 32;
// At most this many rectangles are drawn again; more are merged. Each one
// draws the room's cell layer again with its own state, which costs more
// than the pixels a few bigger rectangles add (8 against 24: rooms about a
// fifth less CPU, a third of the GL calls). A frame without the layer (the
// title's turning sky, sparse over the whole window) draws less with more:
// 24 against 8 took a fifth off the title's CPU.
constexpr std::size_t most_rectangles_over_layer = 8;
constexpr std::size_t most_rectangles = 24;
// Past this share of the window a whole frame is drawn.
constexpr double most_damage = 0.7;

std::uint64_t mix(std::uint64_t h, std::uint64_t v) {
    h = (h ^ v) * 0xff51afd7ed558ccdull;
    return h ^ (h >> 32);
}

std::uint64_t hash_bytes(std::uint64_t h, const void* data, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    std::size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, bytes + i, 8);
        h = mix(h, word);
    }
    for (; i < size; ++i) h = mix(h, bytes[i]);
    return h;
}

}  // namespace

void Gl_Video::texture_changed(unsigned int gl_name) {
    textures_changed = true;
    damage.changed_textures.push_back(gl_name);
}

bool Gl_Video::hash_tiles() {
    // Only a frame wholly drawn now, from one clear of the whole frame.
    if (steps_drawn != 0 || steps.empty() || !steps.front().clear || steps.front().screen != target.size)
        return false;
    const int W = target.size.x, H = target.size.y;
    damage.columns = (W + tile_pixels - 1) / tile_pixels;
    damage.rows = (H + tile_pixels - 1) / tile_pixels;
    const std::size_t count = std::size_t(damage.columns) * std::size_t(damage.rows);
    const Step& clear = steps.front();
    const Color& c = clear.clear_color;
    const float colour[4] = {c.r, c.g, c.b, c.a};
    const std::uint64_t start = hash_bytes(0x243f6a8885a308d3ull, colour, sizeof colour);
    damage.tiles.assign(count, start);
    // Black drawn over black shows as black whatever its alpha (the frame's
    // alpha is never shown, nor read by the blend).
    damage.black.assign(count, c.r == 0 && c.g == 0 && c.b == 0);
    damage.quad_boxes.assign(vertices.size() / 4, Box());
    const Box window{0, 0, W, H};
    for (std::size_t i = 1; i < steps.size(); ++i) {
        const Step& step = steps[i];
        // A clear past the start, or a step not of whole quads (a kind
        // this does not know how to hash): drawn whole.
        if (step.clear || (!step.layer && (step.count <= 0 || step.count % 4 != 0))) return false;
        const Scissor& s = step.scissor;
        Box port{std::max(window.x0, s.x), std::max(window.y0, s.top), std::min(window.x1, s.x + s.w),
                 std::min(window.y1, s.top + s.h)};
        if (port.empty()) continue;
        const std::uint64_t how = mix(mix(mix(0x13198a2e03707344ull, step.texture), step.additive ? 1 : 0),
                                      hash_bytes(0, &s, sizeof s));
        if (step.layer) {
            // A layer's part in view is one piece: its box and its hash.
            const Box box{std::max(port.x0, step.bounds[0]), std::max(port.y0, step.bounds[1]),
                          std::min(port.x1, step.bounds[2]), std::min(port.y1, step.bounds[3])};
            if (!box.empty()) damage_piece(box, mix(how, step.hash), false);
            continue;
        }
        for (int q = step.first; q + 4 <= step.first + step.count; q += 4) {
            const Batch_Vertex* v = &vertices[std::size_t(q)];
            constexpr float far = 1 << 24;
            float x0 = v[0].x, x1 = v[0].x, y0 = v[0].y, y1 = v[0].y;
            bool black = true, near = true;
            for (int k = 0; k < 4; ++k) {
                near = near && v[k].x >= -far && v[k].x <= far && v[k].y >= -far && v[k].y <= far;
                x0 = std::min(x0, v[k].x);
                x1 = std::max(x1, v[k].x);
                y0 = std::min(y0, v[k].y);
                y1 = std::max(y1, v[k].y);
                black = black && v[k].r == 0 && v[k].g == 0 && v[k].b == 0;
            }
            // A pixel is drawn when its centre is inside; a pixel of margin
            // covers any rounding. Far or broken corners may touch it all.
            Box box = port;
            if (near)
                box = {std::max(port.x0, int(std::floor(x0)) - 1), std::max(port.y0, int(std::floor(y0)) - 1),
                       std::min(port.x1, int(std::ceil(x1)) + 1), std::min(port.y1, int(std::ceil(y1)) + 1)};
            if (box.empty()) continue;
            damage.quad_boxes[std::size_t(q / 4)] = box;
            damage_piece(box, hash_bytes(how, v, 4 * sizeof(Batch_Vertex)), black);
        }
    }
    return true;
}

void Gl_Video::damage_piece(const Box& box, std::uint64_t hash, bool black) {
    for (int ty = box.y0 / tile_pixels; ty <= (box.y1 - 1) / tile_pixels; ++ty)
        for (int tx = box.x0 / tile_pixels; tx <= (box.x1 - 1) / tile_pixels; ++tx) {
            const std::size_t t = std::size_t(ty) * std::size_t(damage.columns) + std::size_t(tx);
            if (black && damage.black[t]) continue;
            damage.black[t] = 0;
            damage.tiles[t] = mix(damage.tiles[t], hash);
        }
}

bool Gl_Video::damaged_rectangles(std::vector<Box>& out) const {
    out.clear();
    if (!target.kept || !damage.kept_valid || damage.kept_tiles.size() != damage.tiles.size()) return false;
    // A texture the kept frame drew with may show other texels now.
    for (const unsigned int name : damage.changed_textures)
        for (const Step& step : kept_steps)
            if (!step.clear && step.texture == name) return false;
    // Runs of changed tiles in each row, a run under one of the same
    // columns joining it.
    std::vector<Box> open_runs;
    for (int ty = 0; ty < damage.rows; ++ty) {
        for (int tx = 0; tx < damage.columns;) {
            const std::size_t row = std::size_t(ty) * std::size_t(damage.columns);
            if (damage.tiles[row + std::size_t(tx)] == damage.kept_tiles[row + std::size_t(tx)]) {
                ++tx;
                continue;
            }
            int end = tx + 1;
            while (end < damage.columns &&
                   damage.tiles[row + std::size_t(end)] != damage.kept_tiles[row + std::size_t(end)])
                ++end;
            const auto above = std::find_if(out.begin(), out.end(), [&](const Box& b) {
                return b.x0 == tx && b.x1 == end && b.y1 == ty;
            });
            if (above != out.end())
                above->y1 = ty + 1;
            else
                out.push_back({tx, ty, end, ty + 1});
            tx = end;
        }
    }
    // Too many: each time the two that grow least together (of neighbours
    // in row order, which are the likely ones) become one.
    const bool layer = std::any_of(steps.begin(), steps.end(), [](const Step& s) { return s.layer; });
    const std::size_t most = layer ? most_rectangles_over_layer : most_rectangles;
    while (out.size() > most) {
        std::size_t best_i = 0, best_j = 1;
        long best = 0;
        bool found = false;
        constexpr std::size_t reach = 8;
        for (std::size_t i = 0; i < out.size(); ++i)
            for (std::size_t j = i + 1; j < out.size() && j <= i + reach; ++j) {
                const Box& a = out[i];
                const Box& b = out[j];
                const Box u{std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
                const long grown = u.area() - a.area() - b.area();
                if (!found || grown < best) {
                    found = true;
                    best = grown;
                    best_i = i;
                    best_j = j;
                }
            }
        Box& a = out[best_i];
        const Box& b = out[best_j];
        a = {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
        out.erase(out.begin() + long(best_j));
    }
    long area = 0;
    for (Box& b : out) {
        b = {b.x0 * tile_pixels, b.y0 * tile_pixels, std::min(target.size.x, b.x1 * tile_pixels),
             std::min(target.size.y, b.y1 * tile_pixels)};
        area += b.area();
    }
    return double(area) <= most_damage * double(target.size.x) * double(target.size.y);
}

void Gl_Video::draw_rectangles(const std::vector<Box>& boxes) {
    // The quads over each rectangle in frame order, copied together (the
    // driver copies a draw's whole span of vertices), and neighbours alike
    // made one draw; each keeps its own scissor within the rectangle.
    std::vector<Batch_Vertex>& copy = damage.vertices;
    std::vector<Damage::Run>& runs = damage.runs;
    copy.clear();
    runs.clear();
    for (const Box& r : boxes) {
        runs.push_back({r, 0, 0, 0, -1});
        for (std::size_t i = 1; i < steps.size(); ++i) {
            const Step& step = steps[i];
            const Scissor& s = step.scissor;
            const Box clip{std::max(r.x0, s.x), std::max(r.y0, s.top), std::min(r.x1, s.x + s.w),
                           std::min(r.y1, s.top + s.h)};
            if (clip.empty()) continue;
            if (step.layer) {
                const auto& b = step.bounds;
                if (!(b[0] < r.x1 && b[2] > r.x0 && b[1] < r.y1 && b[3] > r.y0)) continue;
                if (!step.source || !step.source->quads_in_cells()) {
                    runs.push_back({clip, step.texture, step.runs_first, step.runs_count, int(i)});
                    continue;
                }
                // Only the cells over the rectangle.
                const auto cell_of = [&](int pixel, int offset) {
                    return int(std::floor(float(pixel - offset) / float(step.scale)));
                };
                const int x0 = std::max(step.span.x0, cell_of(clip.x0, step.offset.x));
                const int x1 = std::min(step.span.x1, cell_of(clip.x1 - 1, step.offset.x));
                const int y0 = std::max(step.span.y0, cell_of(clip.y0, step.offset.y));
                const int y1 = std::min(step.span.y1, cell_of(clip.y1 - 1, step.offset.y));
                const int first = int(layer_firsts.size());
                for (int x = x0; x <= x1 && y0 <= y1; ++x) {
                    const auto [a, e] = step.source->run(x, y0, y1);
                    if (a == e) continue;
                    layer_firsts.push_back(a * 4);
                    layer_counts.push_back((e - a) * 4);
                }
                if (int(layer_firsts.size()) > first)
                    runs.push_back({clip, step.texture, first, int(layer_firsts.size()) - first, int(i)});
                continue;
            }
            for (int q = step.first; q + 4 <= step.first + step.count; q += 4) {
                const Box& b = damage.quad_boxes[std::size_t(q / 4)];
                if (b.empty() || b.x1 <= r.x0 || b.x0 >= r.x1 || b.y1 <= r.y0 || b.y0 >= r.y1) continue;
                const Damage::Run& last = runs.back();
                if (last.count == 0 || last.layer_step >= 0 || last.texture != step.texture ||
                    last.additive != step.additive ||
                    last.scissor.x0 != clip.x0 || last.scissor.y0 != clip.y0 || last.scissor.x1 != clip.x1 ||
                    last.scissor.y1 != clip.y1)
                    runs.push_back({clip, step.texture, int(copy.size()), 0, -1, step.additive});
                runs.back().count += 4;
                copy.insert(copy.end(), vertices.begin() + q, vertices.begin() + q + 4);
            }
        }
    }

    target.bind_framebuffer(GL_FRAMEBUFFER, target.framebuffer);
    const Step& clear = steps.front();
    pixel_projection(clear.screen, true);
    const GLsizei stride = sizeof(Batch_Vertex);
    if (!copy.empty()) {
        glVertexPointer(2, GL_FLOAT, stride, &copy[0].x);
        glTexCoordPointer(2, GL_FLOAT, stride, &copy[0].u);
        glColorPointer(4, GL_FLOAT, stride, &copy[0].r);
    }
    glClearColor(clear.clear_color.r, clear.clear_color.g, clear.clear_color.b, clear.clear_color.a);
    glEnable(GL_SCISSOR_TEST);
    Box scissor{-1, -1, -1, -1};
    int textured = -1;
    unsigned int bound = 0;
    for (const Damage::Run& run : runs) {
        const Box& b = run.scissor;
        if (b.x0 != scissor.x0 || b.y0 != scissor.y0 || b.x1 != scissor.x1 || b.y1 != scissor.y1) {
            scissor = b;
            glScissor(b.x0, b.y0, b.x1 - b.x0, b.y1 - b.y0);
        }
        if (run.count == 0 && run.layer_step < 0) {
            glClear(GL_COLOR_BUFFER_BIT);
            continue;
        }
        if (textured != (run.texture != 0)) {
            textured = run.texture != 0;
            if (textured)
                glEnable(GL_TEXTURE_2D);
            else
                glDisable(GL_TEXTURE_2D);
        }
        if (run.texture && run.texture != bound) {
            bound = run.texture;
            glBindTexture(GL_TEXTURE_2D, run.texture);
        }
        if (run.additive != blending_added) set_added_blend(run.additive);
        if (run.layer_step >= 0)
            draw_layer_step(steps[std::size_t(run.layer_step)], copy, run.first, run.count);
        else
            glDrawArrays(GL_QUADS, run.first, run.count);
    }
    if (blending_added) set_added_blend(false);
}

std::vector<unsigned char> Gl_Video::read_frame(const Point2i& screen) {
    const int w = screen.x, h = screen.y;
    if (!open || w <= 0 || h <= 0) return {};
    std::vector<unsigned char> pixels(std::size_t(w) * std::size_t(h) * 4);
    if (target.framebuffer) target.bind_framebuffer(GL_FRAMEBUFFER, target.framebuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(target.framebuffer ? GL_COLOR_ATTACHMENT0 : GL_BACK);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL rows run bottom-up, unless the frame was drawn upside down.
    if (!target.framebuffer)
        for (int y = 0; y < h / 2; ++y)
            std::swap_ranges(&pixels[std::size_t(y) * std::size_t(w) * 4],
                             &pixels[std::size_t(y + 1) * std::size_t(w) * 4],
                             &pixels[std::size_t(h - 1 - y) * std::size_t(w) * 4]);
    // The window's alpha channel means nothing on screen.
    for (std::size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
    return pixels;
}

void* Gl_Video::gl_function(const char* name) { return SDL_GL_GetProcAddress(name); }

void Gl_Video::make_frame_target(const Point2i& size) {
    forget_frame_target();
    if (size.x <= 0 || size.y <= 0) return;
    // Framebuffer objects with blits: OpenGL 3.0, or the extension before it.
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    const bool has = (version && std::atoi(version) >= 3) ||
                     (extensions && std::strstr(extensions, "GL_ARB_framebuffer_object"));
    if (!has) return;
    Frame_Target t;
    t.gen_framebuffers = reinterpret_cast<decltype(t.gen_framebuffers)>(gl_function("glGenFramebuffers"));
    t.delete_framebuffers = reinterpret_cast<decltype(t.delete_framebuffers)>(gl_function("glDeleteFramebuffers"));
    t.bind_framebuffer = reinterpret_cast<decltype(t.bind_framebuffer)>(gl_function("glBindFramebuffer"));
    t.framebuffer_texture_2d =
        reinterpret_cast<decltype(t.framebuffer_texture_2d)>(gl_function("glFramebufferTexture2D"));
    t.check_framebuffer_status =
        reinterpret_cast<decltype(t.check_framebuffer_status)>(gl_function("glCheckFramebufferStatus"));
    t.blit_framebuffer = reinterpret_cast<decltype(t.blit_framebuffer)>(gl_function("glBlitFramebuffer"));
    if (!t.gen_framebuffers || !t.delete_framebuffers || !t.bind_framebuffer || !t.framebuffer_texture_2d ||
        !t.check_framebuffer_status || !t.blit_framebuffer)
        return;
    glGenTextures(1, &t.texture);
    glBindTexture(GL_TEXTURE_2D, t.texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // In the window's own byte order the copy to it is a plain one.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, size.x, size.y, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
    t.gen_framebuffers(1, &t.framebuffer);
    t.bind_framebuffer(GL_FRAMEBUFFER, t.framebuffer);
    t.framebuffer_texture_2d(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.texture, 0);
    if (t.check_framebuffer_status(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        t.bind_framebuffer(GL_FRAMEBUFFER, 0);
        t.delete_framebuffers(1, &t.framebuffer);
        glDeleteTextures(1, &t.texture);
        return;
    }
    t.size = size;
    target = t;
}

void Gl_Video::forget_frame_target() {
    if (target.framebuffer) {
        target.bind_framebuffer(GL_FRAMEBUFFER, 0);
        target.delete_framebuffers(1, &target.framebuffer);
        glDeleteTextures(1, &target.texture);
    }
    target = Frame_Target();
    damage.kept_valid = false;
    kept_steps.clear();
    kept_vertices.clear();
}

bool Gl_Video::trim_to_seen(const Texture& texture, std::array<Point2f, 4>& c, std::array<Point2f, 4>& t) {
    const auto found = coverage.find(&texture);
    if (found == coverage.end()) return true;
    Coverage& seen = found->second;
    // Only a rectangle over a rectangle of whole texels, corners in the
    // order upper-left, lower-left, lower-right, upper-right, not flipped.
    const bool straight = c[0].x == c[1].x && c[2].x == c[3].x && c[0].y == c[3].y && c[1].y == c[2].y &&
                          t[0].x == t[1].x && t[2].x == t[3].x && t[0].y == t[3].y && t[1].y == t[2].y &&
                          c[0].x < c[2].x && c[0].y < c[2].y && t[0].x < t[2].x && t[0].y < t[2].y;
    if (!straight) return true;
    const float fx0 = t[0].x * float(seen.w), fx1 = t[2].x * float(seen.w);
    const float fy0 = t[0].y * float(seen.h), fy1 = t[2].y * float(seen.h);
    const int x0 = int(fx0), x1 = int(fx1), y0 = int(fy0), y1 = int(fy1);
    if (float(x0) != fx0 || float(x1) != fx1 || float(y0) != fy0 || float(y1) != fy1) return true;
    const std::uint64_t key = std::uint64_t(x0) | std::uint64_t(y0) << 16 | std::uint64_t(x1) << 32 |
                              std::uint64_t(y1) << 48;
    auto part = seen.parts.find(key);
    if (part == seen.parts.end()) {
        std::array<int, 4> box{x1, y1, x0, y0};
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (seen.seen[std::size_t(y) * std::size_t(seen.w) + std::size_t(x)]) {
                    box = {std::min(box[0], x), std::min(box[1], y), std::max(box[2], x + 1), std::max(box[3], y + 1)};
                }
        if (box[0] < box[2])
            box = {std::max(x0, box[0] - 1), std::max(y0, box[1] - 1), std::min(x1, box[2] + 1),
                   std::min(y1, box[3] + 1)};
        part = seen.parts.emplace(key, box).first;
    }
    const auto& [bx0, by0, bx1, by1] = part->second;
    if (bx0 >= bx1) return false;
    if (bx0 == x0 && by0 == y0 && bx1 == x1 && by1 == y1) return true;
    // The same mapping from texels to pixels, over the smaller rectangle.
    const float kx = (c[2].x - c[0].x) / float(x1 - x0), ky = (c[2].y - c[0].y) / float(y1 - y0);
    const float px0 = c[0].x + float(bx0 - x0) * kx, px1 = c[0].x + float(bx1 - x0) * kx;
    const float py0 = c[0].y + float(by0 - y0) * ky, py1 = c[0].y + float(by1 - y0) * ky;
    c = {{{px0, py0}, {px0, py1}, {px1, py1}, {px1, py0}}};
    const float u0 = float(bx0) / float(seen.w), u1 = float(bx1) / float(seen.w);
    const float v0 = float(by0) / float(seen.h), v1 = float(by1) / float(seen.h);
    t = {{{u0, v0}, {u0, v1}, {u1, v1}, {u1, v0}}};
    return true;
}

Point2f Gl_Video::in_atlas(const Texture& texture, const Point2f& p) {
    return Point2f(texture.atlas_u + p.x * texture.atlas_du, texture.atlas_v + p.y * texture.atlas_dv);
}

void Gl_Video::draw_quad(const Quad_Draw& quad) {
    if (!open) return;
    if (!quad.texture) {
        if (make_atlas())
            add_quad(quad, atlas.gl_name, atlas.white);
        else
            add_quad(quad, 0, quad.texture_coordinates);
        return;
    }
    const auto& t = quad.texture_coordinates;
    const bool inside = std::all_of(t.begin(), t.end(), within_picture);
    Texture& texture = *quad.texture;
    if (inside && !texture.gl_name && place_in_atlas(texture)) {
        // Trimmed, a quad of one colour keeps the colour of every pixel.
        std::array<Point2f, 4> corners = quad.corners, picture = t;
        const auto& k = quad.colors;
        if (k[0] == k[1] && k[0] == k[2] && k[0] == k[3] && !trim_to_seen(texture, corners, picture)) return;
        std::array<Point2f, 4> uv;
        for (int i = 0; i < 4; ++i) uv[i] = in_atlas(texture, picture[i]);
        add_quad({corners, quad.texture_coordinates, quad.colors, quad.texture, quad.view, quad.text, quad.font},
                 atlas.gl_name, uv);
        return;
    }
    add_quad(quad, texture_object(texture), t);
}

void Gl_Video::look_up_buffer_functions() {
    buffers = Buffer_Functions();
    // Buffer objects: OpenGL 1.5, or the extension before it.
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    int major = 0, minor = 0;
    if (version) std::sscanf(version, "%d.%d", &major, &minor);
    const bool core = major > 1 || (major == 1 && minor >= 5);
    const bool arb = extensions && std::strstr(extensions, "GL_ARB_vertex_buffer_object");
    const auto look_up = [&](void*& to, const char* name, const char* arb_name) {
        to = core ? gl_function(name) : nullptr;
        if (!to && arb) to = gl_function(arb_name);
    };
    void *gen = nullptr, *remove = nullptr, *bind = nullptr, *data = nullptr, *sub_data = nullptr;
    look_up(gen, "glGenBuffers", "glGenBuffersARB");
    look_up(remove, "glDeleteBuffers", "glDeleteBuffersARB");
    look_up(bind, "glBindBuffer", "glBindBufferARB");
    look_up(data, "glBufferData", "glBufferDataARB");
    look_up(sub_data, "glBufferSubData", "glBufferSubDataARB");
    if (gen && remove && bind && data && sub_data) {
        buffers.gen = reinterpret_cast<decltype(buffers.gen)>(gen);
        buffers.remove = reinterpret_cast<decltype(buffers.remove)>(remove);
        buffers.bind = reinterpret_cast<decltype(buffers.bind)>(bind);
        buffers.data = reinterpret_cast<decltype(buffers.data)>(data);
        buffers.sub_data = reinterpret_cast<decltype(buffers.sub_data)>(sub_data);
    }
    // One call for all the runs in view where there is one (OpenGL 1.4).
    if (major > 1 || (major == 1 && minor >= 4))
        buffers.multi_draw = reinterpret_cast<decltype(buffers.multi_draw)>(gl_function("glMultiDrawArrays"));
}

void Gl_Video::forget_layer_copies() {
    // Steps gathered so far may still draw from them.
    flush();
    for (const Layer_Copy& copy : layer_copies)
        if (copy.buffer && open && buffers.remove) buffers.remove(1, &copy.buffer);
    layer_copies.clear();
}

const Gl_Video::Layer_Copy* Gl_Video::layer_copy(const Static_Layer& layer, int scale) {
    auto copy = std::find_if(layer_copies.begin(), layer_copies.end(),
                             [&](const Layer_Copy& c) { return c.layer == layer.id(); });
    if (copy != layer_copies.end() && copy->generation == layer.generation() && copy->scale == scale) {
        copy->last_drawn = ++layer_draws;
        return copy->usable ? &*copy : nullptr;
    }
    // The copy changes: steps gathered so far are drawn from it as it was.
    flush();
    // A room's cells come in pieces, up to four of them in view and their
    // neighbours as the camera moves.
    constexpr std::size_t copies_kept = 16;
    if (copy == layer_copies.end()) {
        if (layer_copies.size() >= copies_kept) {
            copy = std::min_element(layer_copies.begin(), layer_copies.end(),
                                    [](const Layer_Copy& a, const Layer_Copy& b) { return a.last_drawn < b.last_drawn; });
            if (copy->buffer && buffers.remove) buffers.remove(1, &copy->buffer);
            *copy = Layer_Copy();
        } else {
            copy = layer_copies.emplace(layer_copies.end());
        }
    }
    Layer_Copy& c = *copy;
    c.layer = layer.id();
    c.generation = layer.generation();
    c.scale = scale;
    c.last_drawn = ++layer_draws;
    c.usable = true;
    c.vertices.clear();
    c.vertices.shrink_to_fit();
    const auto& quads = layer.quads();
    c.color = quads.empty() ? Color() : quads.front().color;
    c.one_color = std::all_of(quads.begin(), quads.end(), [&](const Static_Layer::Quad& q) { return q.color == c.color; });
    c.floats_per_vertex = c.one_color ? 4 : 8;
    const std::size_t total = quads.size() * 4 * std::size_t(c.floats_per_vertex);
    // Into the buffer a piece at a time, so a large room is never held twice.
    constexpr std::size_t piece_floats = 1 << 14;
    std::vector<float> piece;
    std::vector<float>& out = buffers.gen ? piece : c.vertices;
    out.reserve(buffers.gen ? piece_floats + 32 : total);
    std::ptrdiff_t sent = 0;
    const auto send_piece = [&] {
        if (!buffers.gen || piece.empty()) return;
        buffers.sub_data(GL_ARRAY_BUFFER, sent, std::ptrdiff_t(piece.size() * sizeof(float)), piece.data());
        sent += std::ptrdiff_t(piece.size() * sizeof(float));
        piece.clear();
    };
    if (buffers.gen) {
        if (!c.buffer) buffers.gen(1, &c.buffer);
        buffers.bind(GL_ARRAY_BUFFER, c.buffer);
        buffers.data(GL_ARRAY_BUFFER, std::ptrdiff_t(total * sizeof(float)), nullptr, GL_STATIC_DRAW);
    }
    // Each quad's picture found as draw_quad finds it, so the pixels are the same.
    const float k = float(scale);
    bool first = true;
    for (const Static_Layer::Quad& q : quads) {
        unsigned int gl_texture = 0;
        Point2f t0 = q.uv_upper_left, t1 = q.uv_lower_right;
        if (!q.texture) {
            if (make_atlas()) {
                gl_texture = atlas.gl_name;
                t0 = t1 = atlas.white[0];
            }
        } else {
            Texture& texture = get_Textures()[q.texture];
            if (within_picture(t0) && within_picture(t1) && !texture.gl_name && place_in_atlas(texture)) {
                gl_texture = atlas.gl_name;
                t0 = in_atlas(texture, t0);
                t1 = in_atlas(texture, t1);
            } else {
                gl_texture = texture_object(texture);
            }
        }
        if (first) c.texture = gl_texture;
        first = false;
        if (gl_texture != c.texture) {
            c.usable = false;
            break;
        }
        const float x0 = q.upper_left.x * k, y0 = q.upper_left.y * k;
        const float x1 = q.lower_right.x * k, y1 = q.lower_right.y * k;
        const std::array<std::array<float, 4>, 4> corners{
            {{x0, y0, t0.x, t0.y}, {x0, y1, t0.x, t1.y}, {x1, y1, t1.x, t1.y}, {x1, y0, t1.x, t0.y}}};
        const Color& m = q.color;
        for (const auto& v : corners) {
            out.insert(out.end(), v.begin(), v.end());
            if (!c.one_color) out.insert(out.end(), {m.r, m.g, m.b, m.a});
        }
        if (piece.size() >= piece_floats) send_piece();
    }
    send_piece();
    if (buffers.gen) buffers.bind(GL_ARRAY_BUFFER, 0);
    if (!c.usable) {
        if (c.buffer && buffers.remove) buffers.remove(1, &c.buffer);
        c.buffer = 0;
        c.vertices.clear();
        c.vertices.shrink_to_fit();
        return nullptr;
    }
    return &c;
}

bool Gl_Video::draw_layer(const Layer_Draw& d) {
    if (!open || d.span.empty()) return false;
    const Layer_Copy* copy = layer_copy(d.layer, d.scale);
    if (!copy) return false;
    const int runs_first = int(layer_firsts.size());
    for (int x = d.span.x0; x <= d.span.x1; ++x) {
        const auto [first, last] = d.layer.run(x, d.span.y0, d.span.y1);
        if (first == last) continue;
        // Neighbouring columns in full make one run.
        if (int(layer_firsts.size()) > runs_first && layer_firsts.back() + layer_counts.back() == first * 4) {
            layer_counts.back() += (last - first) * 4;
        } else {
            layer_firsts.push_back(first * 4);
            layer_counts.push_back((last - first) * 4);
        }
    }
    const int runs = int(layer_firsts.size()) - runs_first;
    if (runs == 0) return true;
    const Rect2f& port = d.view.viewport;
    const int vx0 = int(port.first.x), vy0 = int(port.first.y);
    const int vx1 = int(port.second.x), vy1 = int(port.second.y);
    Step step;
    step.texture = copy->texture;
    step.scissor = {vx0, Window::g_screen_size.y - vy1, vy0, std::max(0, vx1 - vx0), std::max(0, vy1 - vy0)};
    step.layer = d.layer.id();
    step.generation = d.layer.generation();
    step.scale = d.scale;
    step.offset = d.offset;
    step.span = d.span;
    step.runs_first = runs_first;
    step.runs_count = runs;
    step.source = &d.layer;
    // What it covers, in pixels, inside the scissor.
    const auto [upper_left, lower_right] = d.layer.bounds(d.span.x0, d.span.x1);
    const auto pixel = [&](float v, int offset) { return int(std::floor(v * float(d.scale))) + offset; };
    step.bounds = {std::max(vx0, pixel(upper_left.x, d.offset.x)), std::max(vy0, pixel(upper_left.y, d.offset.y)),
                   std::min(vx1, pixel(lower_right.x, d.offset.x)), std::min(vy1, pixel(lower_right.y, d.offset.y))};
    if (step.bounds[2] < step.bounds[0]) step.bounds[2] = step.bounds[0];
    if (step.bounds[3] < step.bounds[1]) step.bounds[3] = step.bounds[1];
    std::uint64_t h = 0;
    for (const std::int64_t v :
         {std::int64_t(step.layer), std::int64_t(step.generation), std::int64_t(step.scale), std::int64_t(d.offset.x),
          std::int64_t(d.offset.y), std::int64_t(d.span.x0), std::int64_t(d.span.x1), std::int64_t(d.span.y0),
          std::int64_t(d.span.y1), std::int64_t(step.texture)})
        h = mix(h, std::uint64_t(v));
    step.hash = h;
    steps.push_back(step);
    return true;
}

void Gl_Video::draw_layer_step(const Step& step, const std::vector<Batch_Vertex>& after, int runs_first,
                               int runs_count) {
    const auto copy = std::find_if(layer_copies.begin(), layer_copies.end(),
                                   [&](const Layer_Copy& c) { return c.layer == step.layer; });
    if (copy == layer_copies.end() || copy->generation != step.generation) return;
    const GLsizei stride = GLsizei(sizeof(float)) * copy->floats_per_vertex;
    const float* base = nullptr;
    if (copy->buffer)
        buffers.bind(GL_ARRAY_BUFFER, copy->buffer);
    else
        base = copy->vertices.data();
    // Offsets into the buffer, or pointers into the client array.
    const auto at = [base](std::size_t floats) {
        return static_cast<const void*>(reinterpret_cast<const char*>(base) + floats * sizeof(float));
    };
    glVertexPointer(2, GL_FLOAT, stride, at(0));
    glTexCoordPointer(2, GL_FLOAT, stride, at(2));
    if (copy->one_color) {
        // The same colour on every vertex, given once.
        glDisableClientState(GL_COLOR_ARRAY);
        glColor4f(copy->color.r, copy->color.g, copy->color.b, copy->color.a);
    } else {
        glColorPointer(4, GL_FLOAT, stride, at(4));
    }
    glTranslatef(float(step.offset.x), float(step.offset.y), 0);
    if (buffers.multi_draw) {
        buffers.multi_draw(GL_QUADS, &layer_firsts[std::size_t(runs_first)], &layer_counts[std::size_t(runs_first)],
                           runs_count);
    } else {
        for (int i = runs_first; i < runs_first + runs_count; ++i)
            glDrawArrays(GL_QUADS, layer_firsts[std::size_t(i)], layer_counts[std::size_t(i)]);
    }
    glLoadIdentity();
    if (copy->one_color) glEnableClientState(GL_COLOR_ARRAY);
    if (copy->buffer) buffers.bind(GL_ARRAY_BUFFER, 0);
    // The quads of the draws after it again.
    if (!after.empty()) {
        const GLsizei own = sizeof(Batch_Vertex);
        glVertexPointer(2, GL_FLOAT, own, &after[0].x);
        glTexCoordPointer(2, GL_FLOAT, own, &after[0].u);
        glColorPointer(4, GL_FLOAT, own, &after[0].r);
    }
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
        TTF_RenderUTF8_Blended(static_cast<TTF_Font*>(ttf_font), line.c_str(), SDL_Color{255, 255, 255, 255});
    if (!surface) return 0;
    int w = 0, h = 0;
    const unsigned int name = texture_from_surface(surface, w, h);
    SDL_FreeSurface(surface);
    if (!name) return 0;
    texture_changed(name);
    // Text shrunk by a view loses whole strokes under nearest sampling
    // (dots of i, thin bars); averaging keeps it readable. Enlarged text
    // stays sharp.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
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
        Quad_Draw box = quad;
        box.texture = nullptr;
        draw_quad(box);
        return;
    }
    add_quad(quad, name, quad.texture_coordinates);
}

void Gl_Video::swap_buffers() {
    if (!open) return;
    finish_frame();
    SDL_GL_SwapWindow(window);
}

void Gl_Video::release_texture(unsigned int gl_name) {
    if (!gl_name || !open) return;
    // Quads gathered so far may still use it.
    flush();
    texture_changed(gl_name);
    const GLuint name = gl_name;
    glDeleteTextures(1, &name);
}

void Gl_Video::forget_atlas() {
    // The copies hold atlas coordinates.
    forget_layer_copies();
    release_texture(atlas.gl_name);
    atlas = Atlas();
    coverage.clear();
}

void Gl_Video::forget_text() {
    for (const Cached_Text& entry : text_cache) release_texture(entry.gl_name);
    text_cache.clear();
}

namespace {

// The frame as a PNG into `file`; libpng's errors come back through longjmp,
// so nothing here is changed after setjmp.
bool write_png(FILE* file, int w, int h, const std::vector<unsigned char>& pixels) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, info ? &info : nullptr);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, png_uint_32(w), png_uint_32(h), 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < h; ++y) png_write_row(png, &pixels[std::size_t(y) * std::size_t(w) * 4]);
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

bool Gl_Video::save_screenshot(const String& path, const Point2i& screen) {
    if (!open) return false;
    flush();
    const int w = screen.x, h = screen.y;
    std::vector<unsigned char> pixels = read_frame(screen);
    if (pixels.empty()) return false;

    // Never through a link at the name: the picture goes where it is asked.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    FILE* file = ::fdopen(fd, "wb");
    if (!file) {
        ::close(fd);
        return false;
    }
    if (!write_png(file, w, h, pixels)) {
        std::fclose(file);
        std::remove(path.c_str());
        return false;
    }
    return std::fclose(file) == 0;
}

}  // namespace Varno
