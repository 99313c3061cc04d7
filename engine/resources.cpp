/*
 * Turns names from the asset lists into textures, fonts and colours, with a warning and a
 * substitute where something is missing. Textures, Fonts and Colors each read their list on demand
 * and keep what they resolved until reload(). A texture lookup only reserves a numbered slot;
 * upload() decodes the picture and makes the GL texture once GL is ready. Text is drawn line by
 * line from a shared cache of rendered lines. forget_gl_objects() drops GL textures alone, while
 * reload() drops the lists too.
 */
#include "engine/resources.h"

#include <GL/gl.h>

#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <fstream>
#include <list>
#include <set>
#include <sstream>

#include "SDL.h"
#include "engine/backend.h"
#include "engine/file_ops.h"
#include "engine/video.h"

namespace Varno {
namespace {

// The stand-in picture: a 2 x 2 checker of 4-pixel squares.
constexpr int placeholder_size = 8;
constexpr int placeholder_square = 4;
// Rendered lines of text kept as textures.
constexpr std::size_t text_cache_limit = 256;
// Larger sizes in fonts.txt are refused with a warning, and the entry is then treated as unlisted.
constexpr int max_font_size = 512;

// An RGBA surface in byte order R, G, B, A, whatever the machine.
SDL_Surface* make_rgba_surface(int w, int h) {
#if SDL_BYTEORDER == SDL_BIG_ENDIAN
    return SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 32, 0xff000000, 0x00ff0000, 0x0000ff00, 0x000000ff);
#else
    // On a little-endian machine the lowest byte of a pixel comes first in memory, so red takes
    // the lowest mask here and the highest one above.
    return SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 32, 0x000000ff, 0x0000ff00, 0x00ff0000, 0xff000000);
#endif
}

// Expects rows of w * 4 bytes with no padding between them. The caller owns the returned name and
// has to delete it; the new texture is left bound.
unsigned int make_gl_texture(int w, int h, const void* rgba) {
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    // Pixel art stays crisp.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // Clamping keeps the far edge of the picture from showing at a quad's border, as wrapping
    // round would allow.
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
    // 0 is never the name of a GL texture, so callers take it to mean failure.
    if (!rgba) return 0;
    // Without this the blit keeps the destination's alpha of 0.
    SDL_SetAlpha(source, 0, 255);
    SDL_BlitSurface(source, nullptr, rgba, nullptr);
    // The pixels of a surface may only be read between lock and unlock, and the copy must be
    // finished before rgba is freed below.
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
            // A square is magenta when its column and row add up to an even number: pixel (0, 0)
            // gives 0 + 0 and is magenta, pixel (5, 1) gives 1 + 0 and is black.
            const bool magenta = ((x / placeholder_square) + (y / placeholder_square)) % 2 == 0;
            unsigned char* p = &pixels[std::size_t(y * placeholder_size + x) * 4];
            p[0] = magenta ? 255 : 0;
            p[1] = 0;
            p[2] = magenta ? 255 : 0;
            p[3] = 255;
        }
    return make_gl_texture(placeholder_size, placeholder_size, pixels.data());
}

bool parse_float(const String& text, float& out) {
    char* end = nullptr;
    out = std::strtof(text.c_str(), &end);
    // Rejects text with no number at all as well as text with something after it, so "0.5x" fails.
    // out is written either way and counts only when this returns true.
    return end != text.c_str() && *end == '\0';
}

}  // namespace

String asset_path(const String& file) {
    // An absolute path is taken as it is. Anything else goes under assets/: with the data folder
    // /d, "a/b.png" becomes /d/assets/a/b.png, and with none it becomes ./assets/a/b.png.
    if (!file.empty() && file[0] == '/') return file;
    const String data = File_Ops::data_dir();
    return (data.empty() ? String(".") : data) + "/assets/" + file;
}

// Returns only lines with at least one word, so callers may read w[0] unchecked. A missing folder
// or an unreadable file gives an empty list, not an error.
std::vector<std::vector<String>> read_asset_list(const String& list_name) {
    std::vector<std::vector<String>> lines;
    const String data = File_Ops::data_dir();
    if (data.empty()) return lines;
    std::ifstream in(data + "/assets/" + list_name);
    for (String line; std::getline(in, line);) {
        // A # starts a comment anywhere in a line, and words split at white space, so neither can
        // be part of a name or path. "hero a.png # old" gives "hero" and "a.png".
        if (const auto hash = line.find('#'); hash != String::npos) line.erase(hash);
        std::istringstream words(line);
        std::vector<String> w;
        for (String word; words >> word;) w.push_back(word);
        if (!w.empty()) lines.push_back(std::move(w));
    }
    return lines;
}

// Textures --------------------------------------------------------------------

Textures& get_Textures() {
    static Textures textures;
    return textures;
}

void Textures::ensure_listed() {
    if (listed) return;
    // Set before reading, so a list that is missing or empty is not opened again at each lookup;
    // only reload() clears it.
    listed = true;
    for (const auto& w : read_asset_list("textures.txt")) {
        if (w.size() < 2) {
            Backend::warn_once("textures.txt: the entry \"" + w[0] + "\" names no file");
            continue;
        }
        // The last line for a name wins. Whether the file exists is not checked until the texture
        // is looked up.
        entries[w[0]] = {asset_path(w[1]), false};
    }
}

// Appends a new slot, marked as a placeholder. An id is the slot's index plus 1, which leaves 0
// free to mean none; slots must not be removed singly or the ids after them would be wrong. by_id
// holds pointers, so a Texture& stays valid while the vector grows.
Texture& Textures::missing(const String& name) {
    auto texture = std::make_unique<Texture>();
    texture->id = Texture_ID(by_id.size() + 1);
    texture->name = name;
    texture->placeholder = true;
    texture->width = texture->height = placeholder_size;
    by_id.push_back(std::move(texture));
    return *by_id.back();
}

Texture& Textures::operator[](const String& name) {
    ensure_listed();
    // Names that failed are remembered here too, so a file added later is not noticed before
    // reload().
    if (const auto it = ids.find(name); it != ids.end()) return *by_id[it->second - 1];
    const auto entry = entries.find(name);
    Texture* texture = nullptr;
    if (entry == entries.end()) {
        Backend::warn_once("texture \"" + name + "\" is not listed in assets/textures.txt; drawing a placeholder");
        texture = &missing(name);
    } else if (!File_Ops::file_exists(entry->second.first)) {
        Backend::warn_once("texture \"" + name + "\": cannot find " + entry->second.first + "; drawing a placeholder");
        texture = &missing(name);
    } else {
        // A file that was found takes a slot the same way, then loses the placeholder mark. Its
        // size stays 0 x 0 until upload() decodes the picture.
        texture = &missing(name);
        texture->placeholder = false;
        texture->width = texture->height = 0;
        texture->path = entry->second.first;
    }
    ids[name] = texture->id;
    return *texture;
}

Texture& Textures::operator[](Texture_ID id) {
    // Id 0 and ids past the end share one placeholder, made on first need, so a lookup by id
    // always returns a texture.
    if (id >= 1 && id <= by_id.size()) return *by_id[id - 1];
    if (placeholder_id == 0) {
        // The shared stand-in has no name of its own in the lists.
        placeholder_id = missing("").id;
    }
    return *by_id[placeholder_id - 1];
}

void Textures::upload(Texture& texture) {
    // Does nothing when the texture is already there or GL is not ready, so it can be called again
    // later.
    if (texture.gl_name || !Backend::gl_ready()) return;
    if (!texture.placeholder) {
        SDL_Surface* image = IMG_Load(texture.path.c_str());
        if (image) {
            texture.gl_name = texture_from_surface(image, texture.width, texture.height);
            SDL_FreeSurface(image);
        }
        // Reaching the next line means that either decoding or the GL conversion failed.
        if (texture.gl_name) return;
        Backend::warn_once("texture \"" + texture.name + "\": cannot load " + texture.path + " (" + IMG_GetError() +
                  "); drawing a placeholder");
        // The mark outlasts forget_gl_objects(), so later uploads go straight to the checker and
        // the file is not tried again until reload().
        texture.placeholder = true;
    }
    texture.gl_name = placeholder_gl_texture();
    texture.width = texture.height = placeholder_size;
}

void Textures::forget_gl_objects() {
    for (auto& texture : by_id) {
        // GL calls need a live context. Without one the name is only set to 0, which makes
        // upload() build the texture afresh in the next context.
        if (texture->gl_name && Backend::gl_ready()) {
            const GLuint name = texture->gl_name;
            glDeleteTextures(1, &name);
        }
        texture->gl_name = 0;
    }
}

void Textures::reload() {
    // This has to run before by_id is cleared, as the slots hold the only record of the GL names.
    // Ids start again from 1 afterwards and the old Texture objects are destroyed, so references
    // and ids from before must be looked up anew.
    forget_gl_objects();
    listed = false;
    entries.clear();
    by_id.clear();
    ids.clear();
    placeholder_id = 0;
}

// Fonts -------------------------------------------------------------------------

namespace {

struct Cached_Text {
    String key;
    unsigned int gl_name = 0;
};

// Most recently used first.
std::list<Cached_Text>& text_cache() {
    static std::list<Cached_Text> cache;
    return cache;
}

void drop_cached(const Cached_Text& entry) {
    if (entry.gl_name && Backend::gl_ready()) {
        const GLuint name = entry.gl_name;
        glDeleteTextures(1, &name);
    }
}

// Returns the GL texture for one line of text, or 0 when there is no font, no GL or the rendering
// fails. The cache keeps ownership of it, so callers must not delete it.
unsigned int text_texture(TTF_Font* font, const String& font_name, const String& line) {
    if (!font || !Backend::gl_ready()) return 0;
    // split_lines leaves no newline in a line, so the newline here divides font from text without
    // ambiguity.
    const String key = font_name + '\n' + line;
    auto& cache = text_cache();
    for (auto it = cache.begin(); it != cache.end(); ++it)
        if (it->key == key) {
            // Moves the hit to the front. splice relinks the node without copying it, so the
            // iterator is still good for the return.
            cache.splice(cache.begin(), cache, it);
            return it->gl_name;
        }
    // White text; the draw colour tints it.
    SDL_Surface* surface = TTF_RenderUTF8_Blended(font, line.c_str(), SDL_Color{255, 255, 255, 0});
    if (!surface) return 0;
    int w = 0, h = 0;
    const unsigned int name = texture_from_surface(surface, w, h);
    SDL_FreeSurface(surface);
    if (!name) return 0;
    // The back of the list is the line unused for longest. Its GL texture is deleted before the
    // entry goes, since the entry holds the only copy of the name.
    if (cache.size() >= text_cache_limit) {
        drop_cached(cache.back());
        cache.pop_back();
    }
    cache.push_front({key, name});
    return name;
}

// Keeps empty lines and always returns at least one: "a\n" gives "a" and "", and empty text gives
// a single "".
std::vector<String> split_lines(const String& text) {
    std::vector<String> lines;
    std::size_t start = 0;
    for (;;) {
        const std::size_t nl = text.find('\n', start);
        lines.push_back(text.substr(start, nl == String::npos ? String::npos : nl - start));
        if (nl == String::npos) break;
        start = nl + 1;
    }
    return lines;
}

float line_width(void* ttf, int point_size, const String& line) {
    if (line.empty()) return 0;
    int w = 0, h = 0;
    if (ttf && TTF_SizeUTF8(static_cast<TTF_Font*>(ttf), line.c_str(), &w, &h) == 0) return float(w);
    // No font file at all: a rough width keeps layout sane.
    return 0.6f * float(point_size) * float(line.size());
}

// How far a line moves left of its anchor: for a width of 40, justification 1 gives 20 and centres
// it, 2 gives 40 and ends it at the anchor, and other values leave it starting there.
float justify_offset(float width, int justification) {
    if (justification == 1) return width / 2;
    if (justification == 2) return width;
    return 0;
}

}  // namespace

Fonts& get_Fonts() {
    static Fonts fonts;
    return fonts;
}

void Fonts::ensure_listed() {
    if (listed) return;
    listed = true;
    for (const auto& w : read_asset_list("fonts.txt")) {
        if (w.size() < 3) {
            Backend::warn_once("fonts.txt: the entry \"" + w[0] + "\" needs a file and a point size");
            continue;
        }
        // Text without a leading number gives 0 and is refused by the range test, so the cast to
        // int below cannot overflow.
        const long size = std::strtol(w[2].c_str(), nullptr, 10);
        if (size < 1 || size > max_font_size) {
            Backend::warn_once("fonts.txt: the entry \"" + w[0] + "\" has a bad point size " + w[2]);
            continue;
        }
        entries[w[0]] = {asset_path(w[1]), int(size)};
    }
}

Font& Fonts::operator[](const String& name) {
    // Fonts that fell back to the default are stored as well, so each name is opened and warned
    // about once until reload().
    if (const auto it = fonts.find(name); it != fonts.end()) return *it->second;
    ensure_listed();
    if (!TTF_WasInit() && TTF_Init() != 0) Backend::warn_once(String("cannot start the font library: ") + TTF_GetError());

    auto font = std::make_unique<Font>();
    font->name = name;
    const auto entry = entries.find(name);
    if (entry == entries.end()) {
        Backend::warn_once("font \"" + name + "\" is not listed in assets/fonts.txt; using the default font");
        font->path = default_font_path;
        font->point_size = default_font_size;
    } else {
        font->path = entry->second.first;
        font->point_size = entry->second.second;
    }
    if (TTF_WasInit()) {
        font->ttf = TTF_OpenFont(font->path.c_str(), font->point_size);
        // A second attempt is made only if the first was not already the default file. The point
        // size asked for is kept, so the layout stays near what was intended.
        if (!font->ttf && font->path != default_font_path) {
            Backend::warn_once("font \"" + name + "\": cannot open " + font->path + "; using the default font");
            font->path = default_font_path;
            font->ttf = TTF_OpenFont(font->path.c_str(), font->point_size);
        }
    }
    if (!font->ttf) Backend::warn_once("font \"" + name + "\": no font file could be opened; text is not drawn");
    // With no font open the point size serves as line height, so lines still advance.
    font->text_height = font->ttf ? float(TTF_FontHeight(static_cast<TTF_Font*>(font->ttf)))
                                  : float(font->point_size);
    return *(fonts[name] = std::move(font));
}

void Fonts::forget_gl_objects() {
    // The cache belongs to no single Font, so this empties it for all of them. It has to happen
    // before the GL context goes, or the entries are cleared without deleting their textures.
    for (const auto& entry : text_cache()) drop_cached(entry);
    text_cache().clear();
}

void Fonts::reload() {
    // Open TTF fonts stay valid for Font references still held elsewhere.
    forget_gl_objects();
    listed = false;
    entries.clear();
    // The fonts move to retired instead of being destroyed, so an old Font& goes on working with
    // its old file and size; a new lookup by name opens the font again.
    for (auto& [name, font] : fonts) retired.push_back(std::move(font));
    fonts.clear();
}

float Font::get_text_width(const String& text) const {
    float widest = 0;
    // The width of a block is that of its widest line, not the sum of its lines.
    for (const String& line : split_lines(text)) widest = std::max(widest, line_width(ttf, point_size, line));
    return widest;
}

void Font::render_text(const String& text, const Point2f& position, const Color& color, int justification) const {
    // The flat form is the general one with right along x and down along y.
    render_text(text, Point3f(position.x, position.y, 0), Vector3f(1, 0, 0), Vector3f(0, 1, 0), color,
                justification);
}

void Font::render_text(const String& text, const Point3f& position, const Vector3f& right, const Vector3f& down,
                       const Color& color, int justification) const {
    // Maps a point in the text's own plane, u along the line and v down the lines, to the view.
    // Scaled or slanted vectors scale or slant the text; the z parts are not used.
    const auto at = [&](float u, float v) {
        return Point2f(position.x + right.x * u + down.x * v, position.y + right.y * u + down.y * v);
    };
    float y = 0;
    for (const String& line : split_lines(text)) {
        if (!line.empty()) {
            const float w = line_width(ttf, point_size, line);
            // Each line is justified by its own width, so the lines of a centred block are centred
            // one by one.
            const float x = -justify_offset(w, justification);
            const std::array<Point2f, 4> corners{at(x, y), at(x, y + text_height), at(x + w, y + text_height),
                                                 at(x + w, y)};
            // The quad is passed on even when the texture is 0, together with the line and font
            // name, so the video layer still learns what text was drawn.
            get_Video().draw_text_quad(corners, text_texture(static_cast<TTF_Font*>(ttf), name, line), color, line,
                                       name);
        }
        // Stands outside the test so that blank lines take up their height too.
        y += text_height;
    }
}

// Colours -----------------------------------------------------------------------

Colors& get_Colors() {
    static Colors colors;
    return colors;
}

void Colors::ensure_listed() {
    if (listed) return;
    listed = true;
    for (const auto& w : read_asset_list("colors.txt")) {
        float v[4] = {0, 0, 0, 0};
        // The name and four numbers make five words; more are ignored. The loop stops at the first
        // word that is no number, and the whole entry is then skipped.
        bool good = w.size() >= 5;
        for (int i = 0; good && i < 4; ++i) good = parse_float(w[std::size_t(i) + 1], v[i]);
        if (!good) {
            Backend::warn_once("colors.txt: the entry \"" + w[0] + "\" needs alpha, red, green and blue");
            continue;
        }
        // A value such as 1.2 becomes 1 without a warning here, whereas check_resources reports
        // it.
        for (float& c : v) c = std::clamp(c, 0.0f, 1.0f);
        colors[w[0]] = Color(v[0], v[1], v[2], v[3]);
    }
}

const Color& Colors::operator[](const String& name) {
    ensure_listed();
    if (const auto it = colors.find(name); it != colors.end()) return it->second;
    Backend::warn_once("colour \"" + name + "\" is not listed in assets/colors.txt; using opaque white");
    // Storing the default makes the next lookup of this name succeed at once, and gives the
    // returned reference something lasting to point to.
    return colors[name] = Color();
}

void Colors::reload() {
    listed = false;
    // References returned by earlier lookups end here; the next lookup reads the list again.
    colors.clear();
}

}  // namespace Varno
