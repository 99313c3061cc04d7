// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "presentation/zone_look.h"

#include "engine/core/i18n.h"

#include <cmath>
#include <cstdint>

using Varno::Color;

namespace {

// Colours as (alpha, red, green, blue).
const std::vector<Zone_Look> looks = {
    {"crew", N_("Crew Ring"), "zone_crew", "far_crew", "near_crew", Color(1, 1.0f, 0.77f, 0.38f),
     Color(1, 0.35f, 0.85f, 0.80f)},
    {"hub", N_("Hub and Spokes"), "zone_hub", "far_hub", "near_hub", Color(1, 0.75f, 0.90f, 1.0f),
     Color(1, 0.98f, 0.85f, 0.30f)},
    {"engineering", N_("Engineering"), "zone_engineering", "far_engineering", "near_engineering",
     Color(1, 1.0f, 0.59f, 0.24f), Color(1, 1.0f, 0.55f, 0.20f)},
    {"garden", N_("The Garden"), "zone_garden", "far_garden", "near_garden", Color(1, 1.0f, 0.59f, 0.90f),
     Color(1, 0.60f, 0.95f, 0.45f), true},
    {"archive", N_("Archive and Observatory"), "zone_archive", "far_archive", "near_archive",
     Color(1, 0.47f, 0.94f, 1.0f), Color(1, 0.40f, 0.90f, 1.0f)},
    {"hull", N_("The Hull"), "zone_hull", "far_hull", "near_hull", Color(1, 1.0f, 0.35f, 0.31f),
     Color(1, 1.0f, 0.40f, 0.35f)},
};

// Spreads each input bit over the whole number. Every step can be undone (the multipliers are
// odd), so different inputs give different results; zero stays zero. Unsigned overflow wraps,
// which makes the result the same on every platform.
std::uint32_t mix(std::uint32_t h) {
    h ^= h >> 16;
    h *= 0x7feb352dU;
    h ^= h >> 15;
    h *= 0x846ca68bU;
    h ^= h >> 16;
    return h;
}

std::uint32_t cell_hash(int x, int y, int seed) {
    // y and the seed are mixed before x joins, so swapping x and y gives another number. Callers
    // use different seeds to keep their choices for one cell apart. Changing a constant here
    // rearranges the pictures, scenery and fireflies of every room.
    return mix(std::uint32_t(x) * 0x9e3779b1U ^ mix(std::uint32_t(y) + 0x632be5abU * std::uint32_t(seed + 1)));
}

constexpr int space = 0, wall = 1, block = 2;

// Whether the neighbour continues a cell of this kind: blocks join blocks;
// a back wall is framed only where it meets open space.
bool continues(int kind, int neighbour) { return kind == block ? neighbour == block : neighbour != space; }

}  // namespace

const Zone_Look* find_zone_look(const std::string& id) {
    // Compares text, as look.id becomes part of a std::string comparison. The pointer returned is
    // into the constant table, so nobody frees it.
    for (const Zone_Look& look : looks)
        if (id == look.id) return &look;
    return nullptr;
}

// The order matters: the layer functions below take an index into this list, and far_layer_field
// treats index 5, the hull, apart. New zones belong at the end.
const std::vector<Zone_Look>& all_zone_looks() { return looks; }

// Adds to `out` without clearing it, so one list can gather a whole grid. A space cell adds
// nothing.
void cell_pictures(const Cell_Probe& probe, int x, int y, std::vector<Cell_Picture>& out) {
    using namespace zone_sheet;
    const int kind = probe(x, y);
    if (kind == space) return;
    // The test is not the same both ways: a wall beside a block continues into it, but the block
    // does not continue into the wall and keeps its edge.
    const auto joins = [&](int dx, int dy) { return continues(kind, probe(x + dx, y + dy)); };
    const bool n = joins(0, -1), e = joins(1, 0), s = joins(0, 1), w = joins(-1, 0);
    // A cell joined above and to the right gets 1 + 2 = 3; one joined on all four sides gets 15.
    const int mask = (n ? up : 0) | (e ? right : 0) | (s ? down : 0) | (w ? left : 0);
    // Mostly the first plain variant, so the others stay a surprise.
    const std::uint32_t h = cell_hash(x, y, kind) % 8;
    // Of the eight values, 0 to 4 give the first variant, 5 and 6 the second and 7 the third.
    const int variant = h < 5 ? 0 : (h < 7 ? 1 : 2);
    const int base = kind == block ? block_base : wall_base;
    // Each variant has 16 pictures, one for each mask. A wall of variant 1 joined on all sides is
    // 48 + 16 + 15 = 79.
    out.push_back({x, y, base + variant * 16 + mask});
    const int corners = kind == block ? block_corner_base : wall_corner_base;
    // Upper left, upper right, lower right, lower left.
    const bool sides[4][2] = {{n, w}, {n, e}, {s, e}, {s, w}};
    // Must keep the order of `sides`, since c also picks the corner picture. An inner corner shows
    // where both sides join but the cell between them does not: a block missing only its upper
    // left neighbour adds picture 96.
    const int diagonal[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (int c = 0; c < 4; ++c)
        if (sides[c][0] && sides[c][1] && !joins(diagonal[c][0], diagonal[c][1])) out.push_back({x, y, corners + c});
}

Scenery_Piece scenery_piece(Scenery_Kind kind, int x, int y, float phase) {
    using namespace zone_sheet;
    // The picture is a Decor number, counted from the start of the scenery; decor_base is not
    // added here, unlike the bases in cell_pictures.
    Scenery_Piece p{x, y, vent};
    p.phase = phase;
    switch (kind) {
    case Scenery_Kind::lamp: p.picture = lamp, p.light = true; break;
    case Scenery_Kind::cable: p.picture = cable; break;
    case Scenery_Kind::floor_a: p.picture = floor_a; break;
    case Scenery_Kind::floor_b: p.picture = floor_b; break;
    case Scenery_Kind::screen:
        p.picture = screen_0;
        // Animation counts up from the first picture, so screen_0 to screen_2 must stay in a row
        // in Decor, as must the fan's three and the warning's two.
        p.frames = 3;
        // Phase sets the pace as well as the starting point: 0.55 s a picture at phase 0, 0.70 s
        // at 0.5.
        p.seconds_per_frame = 0.55f + 0.3f * phase;
        p.light = true;
        // Screens glow in the zone's accent; the other lights keep the default lamp colour.
        p.lamp_light = false;
        break;
    case Scenery_Kind::fan:
        p.picture = fan_0;
        p.frames = 3;
        p.seconds_per_frame = 0.16f + 0.08f * phase;
        break;
    case Scenery_Kind::warning:
        p.picture = warning_on;
        p.frames = 2;
        p.seconds_per_frame = 0.7f + 0.5f * phase;
        p.blinks = true;
        p.light = true;
        break;
    case Scenery_Kind::sconce: p.picture = sconce, p.light = true; break;
    case Scenery_Kind::wall_a: p.picture = wall_a; break;
    case Scenery_Kind::wall_b: p.picture = wall_b; break;
    case Scenery_Kind::sign: p.picture = sign; break;
    case Scenery_Kind::vent: p.picture = vent; break;
    }
    return p;
}

const std::vector<std::pair<const char*, Scenery_Kind>>& scenery_kind_names() {
    static const std::vector<std::pair<const char*, Scenery_Kind>> names = {
        {"lamp", Scenery_Kind::lamp},       {"cable", Scenery_Kind::cable},   {"floor_a", Scenery_Kind::floor_a},
        {"floor_b", Scenery_Kind::floor_b}, {"screen", Scenery_Kind::screen}, {"fan", Scenery_Kind::fan},
        {"warning", Scenery_Kind::warning}, {"sconce", Scenery_Kind::sconce}, {"wall_a", Scenery_Kind::wall_a},
        {"wall_b", Scenery_Kind::wall_b},   {"sign", Scenery_Kind::sign},     {"vent", Scenery_Kind::vent},
    };
    return names;
}

// The match is exact, including case; an unknown name gives no kind.
std::optional<Scenery_Kind> find_scenery_kind(const std::string& name) {
    for (const auto& [n, kind] : scenery_kind_names())
        if (name == n) return kind;
    return std::nullopt;
}

std::vector<Firefly> place_fireflies(const Cell_Probe& probe, int width, int height,
                                     const std::function<bool(int, int)>& busy) {
    std::vector<Firefly> flies;
    // The outer ring is skipped so the 3 x 3 test below stays inside the grid. A grid under three
    // cells wide or high gets no fireflies.
    for (int y = 1; y + 1 < height; ++y)
        for (int x = 1; x + 1 < width; ++x) {
            if (probe(x, y) != wall) continue;
            const std::uint32_t h = cell_hash(x, y, 977);
            // The hash is tested first, so `busy` is asked about roughly one wall cell in forty.
            if (h % 40 != 0 || busy(x, y)) continue;
            // Over the back wall, not out in the sky: every neighbour is wall.
            bool open_wall = true;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) open_wall = open_wall && probe(x + dx, y + dy) == wall;
            if (!open_wall) continue;
            // Here h is a multiple of 40, so its low bits are partly fixed; the phase comes from
            // the bits above them.
            flies.push_back({float(x) + 0.5f, float(y) + 0.5f, float((h >> 8) % 1000) / 1000.0f});
        }
    return flies;
}

Firefly_Light firefly_at(const Firefly& fly, double seconds) {
    // Two slow waves each way make a loop that never quite repeats; the
    // sizes add up to the reach.
    const double t = seconds + 37.0 * fly.phase;
    const double k = 6.2831853 * fly.phase;
    const float dx = float(0.6 * std::sin(0.53 * t + k) + 0.4 * std::sin(1.31 * t + 2.0 * k));
    const float dy = float(0.5 * std::sin(0.71 * t + 3.0 * k) + 0.5 * std::sin(1.07 * t + k));
    // A glow of about three seconds in every seven, easing in and out.
    const double cycle = std::fmod(t / 7.0, 1.0);
    // Over the lit part the sine's angle runs from 0 to half a turn. At t = 1.5 the cycle is 0.214
    // and the light is full; at t = 5 it is 0.714 and dark. t must not be negative, since fmod
    // keeps the sign.
    const float lit = cycle < 3.0 / 7.0 ? float(std::sin(cycle * 7.0 / 3.0 * 3.14159265)) : 0.0f;
    return {fly.x + firefly_reach * dx, fly.y + firefly_reach * dy, lit};
}

std::vector<Scenery_Piece> place_scenery(const Cell_Probe& probe, int width, int height, int zone_seed,
                                         const std::function<bool(int, int)>& busy) {
    using namespace zone_sheet;
    std::vector<Scenery_Piece> pieces;
    std::vector<unsigned char> taken(std::size_t(width) * std::size_t(height), 0);
    // True if a piece already stands within three columns and two rows. Cells are visited row by
    // row from the top left, so the earlier piece wins and later ones give way.
    const auto near_taken = [&](int x, int y) {
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -3; dx <= 3; ++dx) {
                const int cx = x + dx, cy = y + dy;
                // The bounds come first because they guard the index into `taken`.
                if (cx >= 0 && cy >= 0 && cx < width && cy < height && taken[std::size_t(cy) * width + cx]) return true;
            }
        return false;
    };
    const auto kind_at = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= width || y >= height) return space;
        return probe(x, y);
    };
    for (int y = 1; y + 1 < height; ++y)
        for (int x = 1; x + 1 < width; ++x) {
            if (kind_at(x, y) != wall) continue;
            // The disk counter sits over the view's upper left: nothing there
            // to mistake for a filled slot.
            if (x < 6 && y < 2) continue;
            // The zone seed is part of the hash, so the same cells get other scenery in another
            // zone.
            const std::uint32_t h = cell_hash(x, y, 100 + zone_seed);
            if (h % 5 != 0) continue;
            if (near_taken(x, y) || busy(x, y)) continue;
            const bool ceiling = kind_at(x, y - 1) == block;
            const bool floor = kind_at(x, y + 1) == block;
            // Away from windows: a piece hangs on a wall, not in the sky.
            const bool enclosed = kind_at(x - 1, y) != space && kind_at(x + 1, y) != space &&
                                  kind_at(x, y - 1) != space && kind_at(x, y + 1) != space;
            // Only the four side neighbours count here; a diagonal one may be space, which
            // place_fireflies would refuse.
            if (!enclosed) continue;
            // The pick uses bits 8 to 11 and the phase the bits from 12 up, so the kind of a piece
            // does not decide its phase.
            const std::uint32_t pick = (h >> 8) % 16;
            const float phase = float((h >> 12) % 1000) / 1000.0f;
            Scenery_Kind kind;
            if (ceiling && !floor) {
                // Ten of the sixteen picks are lamps and six are cables.
                kind = pick < 10 ? Scenery_Kind::lamp : Scenery_Kind::cable;
            } else if (floor && !ceiling) {
                kind = pick < 8 ? Scenery_Kind::floor_a : Scenery_Kind::floor_b;
            } else if (!floor && !ceiling) {
                static const Scenery_Kind on_walls[] = {Scenery_Kind::screen,  Scenery_Kind::fan,
                                                        Scenery_Kind::warning, Scenery_Kind::sconce,
                                                        Scenery_Kind::wall_a,  Scenery_Kind::wall_b,
                                                        Scenery_Kind::sign,    Scenery_Kind::vent};
                // Sixteen picks over eight kinds give each kind two: 1 and 9 are both fans.
                kind = on_walls[pick % 8];
            } else {
                continue;  // a one-cell gap between floor and ceiling stays clear
            }
            const Scenery_Piece p = scenery_piece(kind, x, y, phase);
            // Marked only once a piece is certain, so a cell passed over above keeps no others
            // away.
            taken[std::size_t(y) * width + x] = 1;
            pieces.push_back(p);
        }
    return pieces;
}

Layer_Field far_layer_field(int zone) {
    // The planet once in a tall field, high up so the upper windows show it;
    // the hull's is big and low, the world below.
    if (zone == 5) return {512, 1024, {{180, 96, 436, 352, 0, 0, 1, 1}}};
    // Each zone moves the planet a little: for zone 2 it starts at (346, 24) and is 128 texels
    // each way.
    const float x = 300 + 23.0f * float(zone), y = 6 + 9.0f * float(zone);
    return {512, 1024, {{x, y, x + 128, y + 128, 0, 0, 1, 1}}};
}

Layer_Field near_layer_field(int zone) {
    // The picture holds a beam's profile (rows 0-7, stretched sideways), a
    // column's (columns 0-7 of rows 8-15, stretched up and down) and a
    // module (rows 16-31).
    constexpr float t = 1.0f / 32;
    const float z = float(zone);
    Layer_Field field{512, 256, {}};
    // Two beams across the whole field. One texture column (t to 2t) is stretched sideways while
    // the eight rows of the profile keep their size. For zone 2 the beams lie at y = 54 and y =
    // 170.
    for (const float y : {40 + 7 * z, 180 - 5 * z}) field.pieces.push_back({0, y, 512, y + 8, t, 0, 2 * t, 8 * t});
    // Two columns over the full height, made the other way round: eight texture columns across,
    // and the single row 9 stretched down.
    for (const float x : {60 + 13 * z, 300 + 9 * z})
        field.pieces.push_back({x, 0, x + 8, 256, 0, 9 * t, 8 * t, 10 * t});
    const float modules[3][2] = {{140 + 20 * z, 90}, {380 - 11 * z, 140 + 5 * z}, {220, 20 + 9 * z}};
    // The texture's lower half, drawn at one texel to one: 32 x 16.
    for (const auto& m : modules) field.pieces.push_back({m[0], m[1], m[0] + 32, m[1] + 16, 0, 16 * t, 1, 1});
    return field;
}

int scenery_frame(const Scenery_Piece& piece, double seconds) {
    // Still pieces end here, and so does a duration of zero, which the next line would divide by.
    if (piece.frames <= 1 || piece.seconds_per_frame <= 0) return piece.picture;
    // The phase starts a piece part way through its cycle. A fan at phase 0.5 with 0.2 s a picture
    // is at 5 + 1.5 = 6.5 after one second, so step 6, its first picture again.
    const double t = seconds / piece.seconds_per_frame + piece.phase * piece.frames;
    const long step = long(std::floor(t));
    // In C++ the remainder of a negative number is negative, so the count is added and the
    // remainder taken again: step -1 of 3 gives 2, not -1.
    return piece.picture + int(((step % piece.frames) + piece.frames) % piece.frames);
}
