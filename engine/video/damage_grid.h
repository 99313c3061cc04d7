// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The damage grid: which parts of a frame to draw again. The frame is cut
// in tiles, each with a hash of everything drawn over it; tiles whose hash
// differs from the kept frame's are cleared and drawn again under a
// scissor. Every step is seen as pieces, each with the pixels it may touch
// and a hash of what it draws: a run of quads gives one piece per quad; a
// layer's step supplies its bounds and hash. Plain data: no GL here.
//
// Tiles sit on the world's grid, not the window's: a frame says how far
// its picture has scrolled (a window pixel p shows the world's pixel
// p + offset), and what is drawn where it is in the world is hashed there.
// A tile whose world pixels and draws are the kept frame's is then the kept
// frame's picture moved by whole pixels, and is copied from it, scrolled
// or not; what stays in the window as the world moves (the sky, the HUD)
// hashes differently in every tile it crosses and is drawn again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/video/frame.h"

namespace Varno {

// How a frame lies over the world: window pixel p shows the world's pixel
// p + offset (zero for a frame that does not scroll). The atlas, by name and
// side in texels, tells which quads sample the same texels wherever they
// are moved by whole pixels.
struct Frame_Scroll {
    Point2i offset{0, 0};
    unsigned int atlas = 0;
    int atlas_size = 0;
    // Whether a layer's step draws opaque texels over every pixel of the
    // box (window pixels): a quad drawn before it there cannot show, and is
    // left out of the tiles' hashes (the stars behind a wall, which move
    // with every step). None: nothing is hidden.
    std::function<bool(const Step& layer, const Box& pixels)> layer_hides = {};
};

class Damage_Grid {
public:
    // Tiles, in pixels.
    static constexpr int tile_pixels = 32;

    // Hashes the gathered frame (`steps` over `vertices`, none sent yet
    // when steps_drawn is 0) of `size` pixels; false when it is not one the
    // grid can describe (then it is to be drawn whole).
    bool hash(const std::vector<Step>& steps, const std::vector<Batch_Vertex>& vertices, std::size_t steps_drawn,
              const Point2i& size, const Frame_Scroll& scroll = {});
    // The rectangles to draw again, against the kept frame (`kept_frame`:
    // the picture of `kept_steps` is there); false when the whole frame
    // should be. Empty and true: nothing that shows changed. Where it
    // plans nothing, the frame is the kept one moved: pixel p is the kept
    // frame's p + shift().
    bool plan(std::vector<Box>& out, bool kept_frame, const std::vector<Step>& steps,
              const std::vector<Step>& kept_steps, const Point2i& size) const;
    Point2i shift() const { return {offset.x - kept_offset.x, offset.y - kept_offset.y}; }
    // The draws for those rectangles, in frame order: a clear of each, then
    // the quads over it (copied together into copy(), neighbours alike one
    // run) and the parts of layers over it (their runs added to
    // layer_firsts/layer_counts).
    void plan_runs(const std::vector<Box>& boxes, const std::vector<Step>& steps,
                   const std::vector<Batch_Vertex>& vertices, std::vector<int>& layer_firsts,
                   std::vector<int>& layer_counts);
    const std::vector<Redraw_Run>& runs() const { return run_list; }
    const std::vector<Batch_Vertex>& copy() const { return copied; }

    // This frame's tiles become the kept frame's; `hashed` says whether
    // they describe it.
    void keep(bool hashed) {
        kept_tiles.swap(tiles);
        kept_valid = hashed;
        kept_first = first_tile;
        kept_columns = columns;
        kept_rows = rows;
        kept_offset = offset;
    }
    // What is on screen is no longer known.
    void forget_kept() { kept_valid = false; }
    // A GL texture was made, changed or deleted: the kept frame may show
    // other texels of it.
    void texture_changed(unsigned int gl_name) { changed_textures.push_back(gl_name); }
    void frame_done() { changed_textures.clear(); }

private:
    // Adds a piece drawn over `box` (within the frame and `port`, its
    // scissor) to the tiles it touches; a black one leaves tiles of only
    // black alone. `per_tile` adds what the piece shows of a tile's part
    // in view (window pixels) beyond `hash`.
    template <typename Per_Tile>
    void piece(const Box& box, const Box& port, std::uint64_t hash, bool black, const Per_Tile& per_tile);
    // The window pixels of a tile that are in the frame.
    Box tile_in_view(int column, int row) const;

    // The world's tile of the first column and row; the columns and rows
    // of tiles the window touches.
    Point2i first_tile{0, 0}, kept_first{0, 0};
    int columns = 0, rows = 0, kept_columns = 0, kept_rows = 0;
    Point2i offset{0, 0}, kept_offset{0, 0};
    Point2i frame_size{0, 0};
    std::vector<std::uint64_t> tiles, kept_tiles;
    std::vector<unsigned char> black;  // the tile holds only black so far
    bool kept_valid = false;           // kept_tiles describe the kept frame
    std::vector<Box> quad_boxes;       // of every quad, the pixels it may touch
    std::vector<unsigned int> changed_textures;
    std::vector<Batch_Vertex> copied;
    std::vector<Redraw_Run> run_list;
};

}  // namespace Varno
