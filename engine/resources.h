// Named resources, listed in the data folder's assets/*.txt, one entry a
// line, '#' starting a comment:
//   textures.txt  name path.png
//   fonts.txt     name path.ttf point_size
//   colors.txt    name alpha red green blue        (each 0 to 1)
// Paths are relative to assets/ or absolute. A name that is not listed (or
// whose file fails to load) warns once and gives a stand-in: a magenta and
// black checker texture, the default font, opaque white.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "engine/types.h"

namespace Varno {

using Texture_ID = unsigned int;

class Texture {
public:
    Texture_ID get_id() const { return id; }
    const String& get_name() const { return name; }
    // Size of the picture in pixels (0 until known).
    int get_width() const { return width; }
    int get_height() const { return height; }
    // True for the stand-in of a missing name.
    bool is_placeholder() const { return placeholder; }

private:
    friend class Textures;
    friend class Video;
    Texture_ID id = 0;
    String name;
    String path;
    int width = 0, height = 0;
    bool placeholder = false;
    bool loaded = false;
    unsigned int gl_name = 0;
};

class Textures {
public:
    // Never fails; see the header comment for missing names.
    Texture& operator[](const String& name);
    // The texture with this id; id 0 or an unknown id gives the shared
    // stand-in.
    Texture& operator[](Texture_ID id);
    // Re-reads assets/textures.txt; ids handed out before become stale.
    void reload();
    // GL objects are made again (after a lost context).
    void forget_gl_objects();
    // Makes sure a texture's GL object exists (window runs only).
    void upload(Texture& texture);

private:
    void ensure_listed();
    Texture& missing(const String& name);
    bool listed = false;
    std::map<String, std::pair<String, bool>> entries;  // name -> path, loaded once
    std::vector<std::unique_ptr<Texture>> by_id;        // index = id - 1
    std::map<String, Texture_ID> ids;
    Texture_ID placeholder_id = 0;
};

Textures& get_Textures();

class Font {
public:
    const String& get_name() const { return name; }
    // Height of one line of text in pixels.
    float get_text_height() const { return text_height; }
    // Width in pixels of the widest line of the text.
    float get_text_width(const String& text) const;

    // Draws text with its top at position.y and, by justification, its left
    // (0), centre (1) or right (2) at position.x. A newline starts a new line
    // one text height lower. Coordinates are those of the current 2D view.
    void render_text(const String& text, const Point2f& position, const Color& color = Color(),
                     int justification = 0) const;
    // The same on a plane: a text pixel to the right moves by `right`, one
    // down by `down` (so (4,0,0) and (0,4,0) draw four times the size).
    void render_text(const String& text, const Point3f& position, const Vector3f& right,
                     const Vector3f& down, const Color& color = Color(), int justification = 0) const;

private:
    friend class Fonts;
    String name;
    String path;
    int point_size = 0;
    float text_height = 0;
    void* ttf = nullptr;  // TTF_Font*, null when no file could be opened
};

class Fonts {
public:
    Font& operator[](const String& name);
    void reload();
    // Drops rendered text kept for reuse (after a lost GL context).
    void forget_gl_objects();

private:
    void ensure_listed();
    bool listed = false;
    std::map<String, std::pair<String, int>> entries;  // name -> path, size
    std::map<String, std::unique_ptr<Font>> fonts;
    std::vector<std::unique_ptr<Font>> retired;  // kept alive across reload
};

Fonts& get_Fonts();

class Colors {
public:
    const Color& operator[](const String& name);
    void reload();

private:
    void ensure_listed();
    bool listed = false;
    std::map<String, Color> colors;
};

Colors& get_Colors();

// Path of a file named in an assets list: relative names are under the data
// folder's assets/.
String asset_path(const String& file);
// Reads an assets list: the words of each non-empty line, comments removed.
std::vector<std::vector<String>> read_asset_list(const String& list_name);

// The font used when a name is missing.
constexpr const char* default_font_path = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr int default_font_size = 16;

}  // namespace Varno
