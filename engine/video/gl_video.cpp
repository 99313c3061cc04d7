// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/video/gl_video.h"

#include <GL/gl.h>
#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "SDL.h"
#include "engine/core/file_ops.h"
#include "engine/core/file_read.h"
#include "engine/video/png_file.h"
#include "engine/platform/process.h"
#include "engine/core/resources.h"
#include "engine/video/video.h"
#include "engine/video/gl_common.h"
#include "engine/video/screenshot.h"
#include "engine/platform/window.h"
#include "engine/core/warnings.h"

namespace Varno {
namespace {

bool env_set(const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
}

// Without a display SDL falls back to an offscreen driver and the game would
// run unseen. A driver the user names is taken as asked for.
bool display_available() { return env_set("SDL_VIDEODRIVER") || env_set("DISPLAY") || env_set("WAYLAND_DISPLAY"); }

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
    check_redraws = env_set(game_identity().redraw_check_variable.c_str());
    if (check_redraws) {
        const String value = std::getenv(game_identity().redraw_check_variable.c_str());
        if (File_Ops::directory_exists(value)) redraw_check_folder = value;
    }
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
    if (check_redraws)
        std::fprintf(stderr,
                     "redraw check: %d frames drawn in part compared with whole ones, %d of them scrolled; "
                     "%d differed, %d of them scrolled\n",
                     checks.frames, checks.scrolled, checks.differing, checks.scrolled_differing);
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
        layers.look_up_functions([this](const char* name) { return gl_function(name); });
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
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<unsigned char*>(icon.rgba.data()), icon.width,
                                                              icon.height, 32, icon.width * 4, SDL_PIXELFORMAT_RGBA32);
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
    layers.look_up_functions([this](const char* name) { return gl_function(name); });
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
    // A clear of part of the frame (a rectangle drawn again) goes another
    // way through some drivers than a clear of all of it, and may round the
    // colour down where the other rounds it to nearest (Mesa's llvmpipe
    // under X: 0.14 of blue is 36 cleared whole, 35 in part). A quarter of a
    // step above the nearest 8-bit value comes out as that value either
    // way, and as the whole clear always gave.
    const auto even = [](float v) {
        if (!(v > 0)) return 0.0f;
        if (!(v < 1)) return 1.0f;
        return std::min(1.0f, (std::round(v * 255.0f) + 0.25f) / 255.0f);
    };
    batch.add_clear(Color(even(color.a), even(color.r), even(color.g), even(color.b)), screen);
}

unsigned int Gl_Video::texture_object(Texture& texture) {
    if (texture.gl_name || !open) return texture.gl_name;
    if (texture.held && !texture.placeholder) {
        texture.gl_name = make_gl_texture(texture.width, texture.height, texture.held->data());
        texture_changed(texture.gl_name);
        return texture.gl_name;
    }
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
            texture_opacity[texture.gl_name].make(pixels.data(), w, h);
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
    if (atlas.made()) return true;
    if (!open) return false;
    atlas.make();
    return true;
}

bool Gl_Video::place_in_atlas(Texture& texture) {
    if (texture.in_atlas) return true;
    // A held picture may be let go, and the atlas never gives its place back.
    if (texture.held) return false;
    if (!make_atlas()) return false;
    bool unreadable = false;
    if (atlas.place(texture, unreadable)) return true;
    // Said once, with the reason, when its own object is made.
    if (unreadable) texture_object(texture);
    return false;
}

void Gl_Video::add_quad(const Quad_Draw& q, unsigned int gl_texture, const std::array<Point2f, 4>& uv) {
    batch.add_quad(q, gl_texture, uv, Window::g_screen_size.y);
}

Gl_Batcher::Layer_Drawer Gl_Video::layer_drawer() {
    return [this](const Step& step, const std::vector<Batch_Vertex>& after, int first, int count) {
        layers.draw(step, after, batch.layer_firsts, batch.layer_counts, first, count);
    };
}

void Gl_Video::flush() {
    if (batch.all_drawn()) return;
    if (open) {
        const bool upside_down = target.framebuffer != 0;
        if (upside_down) target.bind_framebuffer(GL_FRAMEBUFFER, target.framebuffer);
        batch.draw(upside_down, layer_drawer());
    }
    batch.mark_drawn();
}

void Gl_Video::finish_frame() {
    if (!open) return;
    bool repeat = target.framebuffer && batch.repeats_kept(target.kept, textures_changed);
    if (!repeat) {
        const Frame_Scroll scroll{frame_scroll, atlas.texture(), Gl_Atlas::side,
                                  [this](const Step& layer, const Box& box) { return layer_hides(layer, box); }};
        const bool hashed = target.framebuffer && partial_redraw &&
                            damage.hash(batch.steps, batch.vertices, batch.steps_drawn, target.size, scroll);
        std::vector<Box> boxes;
        const Point2i shift = damage.shift();
        const bool scrolled = shift != Point2i(0, 0);
        if (hashed && damage.plan(boxes, target.kept, batch.steps, batch.kept_steps, target.size) &&
            (!scrolled || copy_shifted(shift))) {
            // Nothing changed that shows: the kept picture is this one too.
            if (boxes.empty() && !scrolled)
                repeat = true;
            else if (!boxes.empty())
                draw_rectangles(boxes);
            batch.mark_drawn();
            ++partial_count;
            if (scrolled) ++scrolled_count;
            if (check_redraws) check_against_whole();
        } else {
            flush();
        }
        damage.keep(hashed);
    }
    frame_scroll = Point2i(0, 0);
    if (target.framebuffer) {
        // The copy is a plain one only with no scissor.
        glDisable(GL_SCISSOR_TEST);
        target.bind_framebuffer(GL_DRAW_FRAMEBUFFER, 0);
        // Drawn upside down, the frame is already in the window's row order.
        target.blit_framebuffer(0, 0, target.size.x, target.size.y, 0, target.size.y, target.size.x, 0,
                                GL_COLOR_BUFFER_BIT, GL_NEAREST);
        target.bind_framebuffer(GL_FRAMEBUFFER, target.framebuffer);
        target.kept = !batch.steps.empty() && batch.steps.front().clear;
        batch.keep_frame();
    }
    batch.start_frame();
    textures_changed = false;
    damage.frame_done();
}

void Gl_Video::texture_changed(unsigned int gl_name) {
    textures_changed = true;
    damage.texture_changed(gl_name);
}

bool Gl_Video::layer_hides(const Step& step, const Box& b) const {
    const Static_Layer* layer = step.source;
    if (!layer || !layer->quads_in_cells() || step.scale <= 0 || !atlas.made()) return false;
    const int k = step.scale;
    const auto cell_of = [k](int pixel) { return pixel >= 0 ? pixel / k : -((-pixel + k - 1) / k); };
    const int cx0 = cell_of(b.x0 - step.offset.x), cx1 = cell_of(b.x1 - 1 - step.offset.x);
    const int cy0 = cell_of(b.y0 - step.offset.y), cy1 = cell_of(b.y1 - 1 - step.offset.y);
    const Cell_Span& span = step.span;
    if (cx0 < std::max(span.x0, layer->first_column()) || cy0 < std::max(span.y0, layer->first_row()) ||
        cx1 > std::min(span.x1, layer->first_column() + layer->columns() - 1) ||
        cy1 > std::min(span.y1, layer->first_row() + layer->rows() - 1))
        return false;
    const auto& quads = layer->quads();
    for (int cx = cx0; cx <= cx1; ++cx)
        for (int cy = cy0; cy <= cy1; ++cy) {
            // The box's part in this cell, in pixels from the cell's corner.
            const int px = cx * k + step.offset.x, py = cy * k + step.offset.y;
            const int sx0 = std::max(b.x0, px) - px, sx1 = std::min(b.x1, px + k) - px;
            const int sy0 = std::max(b.y0, py) - py, sy1 = std::min(b.y1, py + k) - py;
            const auto [first, last] = layer->run(cx, cy, cy);
            bool covered = false;
            for (int i = first; i < last && !covered; ++i) {
                const Static_Layer::Quad& q = quads[std::size_t(i)];
                if (q.color.a != 1 || q.upper_left != Point2f(float(cx), float(cy)) ||
                    q.lower_right != Point2f(float(cx + 1), float(cy + 1)))
                    continue;
                if (!q.texture) {
                    covered = true;
                    continue;
                }
                // The quad's picture in the atlas, or in a texture of its own.
                const Texture& texture = get_Textures()[q.texture];
                const Opacity* opacity = nullptr;
                Point2f a = q.uv_upper_left, c = q.uv_lower_right;
                if (texture.in_atlas) {
                    opacity = &atlas.opacity();
                    a = Gl_Atlas::in_atlas(texture, a);
                    c = Gl_Atlas::in_atlas(texture, c);
                } else if (const auto own = texture_opacity.find(texture.gl_name);
                           texture.gl_name && own != texture_opacity.end()) {
                    opacity = &own->second;
                }
                if (!opacity) continue;
                // The texels the part's pixel centres sample, and one more
                // each side.
                const auto texels = [&](float t0, float t1, int size, int p0, int p1, int& out0, int& out1) {
                    const double u0 = double(t0) * size + (p0 + 0.5) * double(t1 - t0) * size / k;
                    const double u1 = double(t0) * size + (p1 - 0.5) * double(t1 - t0) * size / k;
                    out0 = int(std::floor(std::min(u0, u1))) - 1;
                    out1 = int(std::floor(std::max(u0, u1))) + 2;
                };
                int tx0, tx1, ty0, ty1;
                texels(a.x, c.x, opacity->width(), sx0, sx1, tx0, tx1);
                texels(a.y, c.y, opacity->height(), sy0, sy1, ty0, ty1);
                covered = opacity->solid(std::max(0, tx0), std::max(0, ty0), std::min(opacity->width(), tx1),
                                         std::min(opacity->height(), ty1));
            }
            if (!covered) return false;
        }
    return true;
}

bool Gl_Video::make_spare() {
    if (spare.framebuffer) return true;
    return make_framebuffer(target, target.size, spare.framebuffer, spare.texture);
}

bool Gl_Video::copy_shifted(const Point2i& shift) {
    // The kept picture moved into the other framebuffer (a copy within one
    // may not overlap itself), which becomes the frame's.
    if (!make_spare()) return false;
    const int W = target.size.x, H = target.size.y;
    const int x0 = std::max(0, -shift.x), x1 = std::min(W, W - shift.x);
    const int y0 = std::max(0, -shift.y), y1 = std::min(H, H - shift.y);
    glDisable(GL_SCISSOR_TEST);
    target.bind_framebuffer(GL_READ_FRAMEBUFFER, target.framebuffer);
    target.bind_framebuffer(GL_DRAW_FRAMEBUFFER, spare.framebuffer);
    // Rows from the window's top, as the frame is drawn upside down.
    if (x0 < x1 && y0 < y1)
        target.blit_framebuffer(x0 + shift.x, y0 + shift.y, x1 + shift.x, y1 + shift.y, x0, y0, x1, y1,
                                GL_COLOR_BUFFER_BIT, GL_NEAREST);
    std::swap(target.framebuffer, spare.framebuffer);
    std::swap(target.texture, spare.texture);
    target.bind_framebuffer(GL_FRAMEBUFFER, target.framebuffer);
    return true;
}

void Gl_Video::check_against_whole() {
    // The frame as drawn in part, then drawn whole in the other framebuffer
    // (which the next frame overwrites anyway).
    if (!make_spare()) return;
    target.bind_framebuffer(GL_FRAMEBUFFER, target.framebuffer);
    const std::vector<unsigned char> part = read_gl_pixels(target.size.x, target.size.y, true);
    target.bind_framebuffer(GL_FRAMEBUFFER, spare.framebuffer);
    batch.steps_drawn = 0;
    batch.draw(true, layer_drawer());
    const std::vector<unsigned char> whole = read_gl_pixels(target.size.x, target.size.y, true);
    target.bind_framebuffer(GL_FRAMEBUFFER, target.framebuffer);
    ++checks.frames;
    if (damage.shift() != Point2i(0, 0)) ++checks.scrolled;
    if (part == whole) return;
    ++checks.differing;
    if (damage.shift() != Point2i(0, 0)) ++checks.scrolled_differing;
    // Named a folder, the check keeps the first pair that differs there.
    const bool scrolled = damage.shift() != Point2i(0, 0);
    if (!redraw_check_folder.empty() && (checks.differing == 1 || (scrolled && checks.scrolled_differing == 1))) {
        const String name = redraw_check_folder + (scrolled ? "/redraw_scrolled_" : "/redraw_");
        write_png_file(name + "part.png", target.size.x, target.size.y, part);
        write_png_file(name + "whole.png", target.size.x, target.size.y, whole);
    }
    for (std::size_t i = 0; i < part.size(); ++i)
        if (part[i] != whole[i]) {
            const std::size_t pixel = i / 4;
            std::fprintf(stderr, "redraw check: frame %d drawn in part%s differs from the whole frame at (%d, %d)\n",
                         checks.frames, damage.shift() != Point2i(0, 0) ? " (scrolled)" : "",
                         int(pixel % std::size_t(target.size.x)), int(pixel / std::size_t(target.size.x)));
            break;
        }
}

void Gl_Video::draw_rectangles(const std::vector<Box>& boxes) {
    damage.plan_runs(boxes, batch.steps, batch.vertices, batch.layer_firsts, batch.layer_counts);
    target.bind_framebuffer(GL_FRAMEBUFFER, target.framebuffer);
    const Step& clear = batch.steps.front();
    pixel_projection(clear.screen, true);
    glClearColor(clear.clear_color.r, clear.clear_color.g, clear.clear_color.b, clear.clear_color.a);
    batch.draw_runs(damage.runs(), damage.copy(), layer_drawer());
}

std::vector<unsigned char> Gl_Video::read_frame(const Point2i& screen) {
    const int w = screen.x, h = screen.y;
    if (!open || w <= 0 || h <= 0) return {};
    if (target.framebuffer) target.bind_framebuffer(GL_FRAMEBUFFER, target.framebuffer);
    return read_gl_pixels(w, h, target.framebuffer != 0);
}

void* Gl_Video::gl_function(const char* name) { return SDL_GL_GetProcAddress(name); }

bool Gl_Video::make_framebuffer(const Frame_Target& t, const Point2i& size, unsigned int& framebuffer,
                                unsigned int& texture) {
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // In the window's own byte order the copy to it is a plain one.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, size.x, size.y, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
    t.gen_framebuffers(1, &framebuffer);
    t.bind_framebuffer(GL_FRAMEBUFFER, framebuffer);
    t.framebuffer_texture_2d(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    if (t.check_framebuffer_status(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        t.bind_framebuffer(GL_FRAMEBUFFER, 0);
        t.delete_framebuffers(1, &framebuffer);
        glDeleteTextures(1, &texture);
        framebuffer = texture = 0;
        return false;
    }
    return true;
}

void Gl_Video::make_frame_target(const Point2i& size) {
    forget_frame_target();
    if (size.x <= 0 || size.y <= 0) return;
    // Framebuffer objects with blits: OpenGL 3.0, or the extension before it.
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    const bool has =
        (version && std::atoi(version) >= 3) || (extensions && std::strstr(extensions, "GL_ARB_framebuffer_object"));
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
    if (!make_framebuffer(t, size, t.framebuffer, t.texture)) return;
    t.size = size;
    target = t;
}

void Gl_Video::forget_frame_target() {
    if (target.framebuffer) {
        target.bind_framebuffer(GL_FRAMEBUFFER, 0);
        target.delete_framebuffers(1, &target.framebuffer);
        glDeleteTextures(1, &target.texture);
        if (spare.framebuffer) {
            target.delete_framebuffers(1, &spare.framebuffer);
            glDeleteTextures(1, &spare.texture);
        }
    }
    target = Frame_Target();
    spare = Spare_Target();
    damage.forget_kept();
    batch.forget_kept();
}

void Gl_Video::draw_quad(const Quad_Draw& quad) {
    if (!open) return;
    if (!quad.texture) {
        if (make_atlas())
            add_quad(quad, atlas.texture(), atlas.white());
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
        if (k[0] == k[1] && k[0] == k[2] && k[0] == k[3] && !atlas.trim_to_seen(texture, corners, picture)) return;
        std::array<Point2f, 4> uv;
        for (int i = 0; i < 4; ++i) uv[i] = Gl_Atlas::in_atlas(texture, picture[i]);
        add_quad({corners, quad.texture_coordinates, quad.colors, quad.texture, quad.view, quad.text, quad.font},
                 atlas.texture(), uv);
        return;
    }
    add_quad(quad, texture_object(texture), t);
}

void Gl_Video::forget_layer_copies() {
    // Steps gathered so far may still draw from them.
    flush();
    layers.forget(open);
}

const Gl_Layer_Cache::Copy* Gl_Video::layer_copy(const Static_Layer& layer, int scale) {
    bool found = false;
    const Gl_Layer_Cache::Copy* copy = layers.current(layer, scale, found);
    if (found) return copy;
    // The copy changes: steps gathered so far are drawn from it as it was.
    flush();
    return layers.build(layer, scale, [this](const Static_Layer::Quad& q, Point2f& t0, Point2f& t1, Point2i& texels) {
        unsigned int gl_texture = 0;
        if (!q.texture) {
            if (make_atlas()) {
                gl_texture = atlas.texture();
                t0 = t1 = atlas.white()[0];
                texels = {Gl_Atlas::side, Gl_Atlas::side};
            }
        } else {
            Texture& texture = get_Textures()[q.texture];
            if (within_picture(t0) && within_picture(t1) && !texture.gl_name && place_in_atlas(texture)) {
                gl_texture = atlas.texture();
                t0 = Gl_Atlas::in_atlas(texture, t0);
                t1 = Gl_Atlas::in_atlas(texture, t1);
                texels = {Gl_Atlas::side, Gl_Atlas::side};
            } else {
                gl_texture = texture_object(texture);
                texels = {texture.width, texture.height};
            }
        }
        return gl_texture;
    });
}

bool Gl_Video::draw_layer(const Layer_Draw& d) {
    if (!open || d.span.empty()) return false;
    const Gl_Layer_Cache::Copy* copy = layer_copy(d.layer, d.scale);
    if (!copy) return false;
    const int runs_first = int(batch.layer_firsts.size());
    for (int x = d.span.x0; x <= d.span.x1; ++x) {
        const auto [first, last] = d.layer.run(x, d.span.y0, d.span.y1);
        if (first == last) continue;
        // Neighbouring columns in full make one run.
        if (int(batch.layer_firsts.size()) > runs_first &&
            batch.layer_firsts.back() + batch.layer_counts.back() == first * 4) {
            batch.layer_counts.back() += (last - first) * 4;
        } else {
            batch.layer_firsts.push_back(first * 4);
            batch.layer_counts.push_back((last - first) * 4);
        }
    }
    const int runs = int(batch.layer_firsts.size()) - runs_first;
    if (runs == 0) return true;
    const Rect2f& port = d.view.viewport;
    const int vx0 = int(port.upper_left().x), vy0 = int(port.upper_left().y);
    const int vx1 = int(port.lower_right().x), vy1 = int(port.lower_right().y);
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
    step.shifts_exactly = copy->whole_texels;
    // What it covers, in pixels, inside the scissor.
    const Rect2f covered = d.layer.bounds(d.span.x0, d.span.x1);
    const Point2f& upper_left = covered.upper_left();
    const Point2f& lower_right = covered.lower_right();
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
    batch.add_layer_step(step);
    return true;
}

unsigned int Gl_Video::text_object(void* ttf_font, const String& font_name, const String& line) {
    if (!ttf_font || !open) return 0;
    const String key = Gl_Text_Cache::key(font_name, line);
    if (const unsigned int kept = texts.find(key)) return kept;
    const unsigned int name = Gl_Text_Cache::render(ttf_font, line);
    if (!name) return 0;
    texture_changed(name);
    if (const unsigned int dropped = texts.add(key, name)) release_texture(dropped);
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
    texture_opacity.erase(gl_name);
    const GLuint name = gl_name;
    glDeleteTextures(1, &name);
}

void Gl_Video::forget_atlas() {
    // The copies hold atlas coordinates.
    forget_layer_copies();
    release_texture(atlas.texture());
    atlas.reset();
}

void Gl_Video::forget_text() {
    for (const unsigned int name : texts.take_all()) release_texture(name);
}

bool Gl_Video::save_screenshot(const String& path, const Point2i& screen) {
    if (!open) return false;
    flush();
    std::vector<unsigned char> pixels = read_frame(screen);
    if (pixels.empty()) return false;
    return write_png_file(path, screen.x, screen.y, pixels);
}

}  // namespace Varno
