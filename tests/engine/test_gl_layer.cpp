// The OpenGL backend, drawing off-screen, draws a static layer from its own
// copy: the same pixels as the quads one by one (with quads of the frame's
// own after it), and a rebuilt layer shows in the very next frame, also where
// that frame would otherwise repeat the one before. Skipped where there is
// no off-screen OpenGL.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/engine.h"
#include "engine/headless.h"
#include "engine/static_layer.h"
#include "engine/video.h"
#include "engine/window.h"

using namespace Varno;

namespace {
constexpr int cell = 16;
const Point2i picture_size{96, 64};

class Gl_Layer_Test : public ::testing::Test {
protected:
    void SetUp() override {
        use_offscreen_engine(picture_size);
        String error;
        if (!get_Engine().video_backend().start(error) ||
            !get_Window().set_video_mode(picture_size.x, picture_size.y, false))
            GTEST_SKIP() << "no off-screen OpenGL here: " << error;
        started = true;
    }
    void TearDown() override {
        if (started) get_Engine().shut_down();
        get_Engine().video_backend().stop();
        Headless::enable();
    }

    // Cells of `texture` where `rows` has '#', on a grid of the rows' size.
    static void build(Static_Layer& layer, const std::vector<String>& rows, const String& texture) {
        const Texture_ID id = get_Textures()[texture].get_id();
        const int w = int(rows[0].size()), h = int(rows.size());
        layer.begin(w, h);
        for (int x = 0; x < w; ++x)
            for (int y = 0; y < h; ++y)
                if (rows[std::size_t(y)][std::size_t(x)] == '#')
                    layer.add(x, y, {{float(x), float(y)}, {float(x + 1), float(y + 1)}, {0, 0}, {1, 1},
                                     Color(1, 1, 1, 1), id});
        layer.end();
    }

    // One frame: the layer under a camera a few pixels off the cell grid,
    // then a sprite over part of it; the picture as PNG bytes.
    std::string frame(const Static_Layer& layer, bool as_layer) {
        Video& video = get_Video();
        video.clear();
        video.set_2d_view({{-5, 3}, {-5 + 96.0f, 3 + 64.0f}}, {{0, 0}, {96, 64}}, false);
        video.push_world_stack();
        video.set_world_scale(Vector3f(cell, cell, 1));
        const Cell_Span span{0, layer.columns() - 1, 0, layer.rows() - 1};
        if (as_layer) {
            video.draw_layer(layer, span);
        } else {
            for (int x = 0; x < layer.columns(); ++x) {
                const auto [first, last] = layer.run(x, span.y0, span.y1);
                for (int i = first; i < last; ++i) {
                    const auto& q = layer.quads()[std::size_t(i)];
                    const Point2f a = q.upper_left, c = q.lower_right;
                    video.draw_quad({a, Point2f(a.x, c.y), c, Point2f(c.x, a.y)},
                                    {Point2f(0, 0), Point2f(0, 1), Point2f(1, 1), Point2f(1, 0)},
                                    {q.color, q.color, q.color, q.color}, &get_Textures()[q.texture]);
                }
            }
        }
        video.pop_world_stack();
        render_image("outline", {20, 10}, {60, 40}, false, Color(0.75f, 1, 0.5f, 1));
        get_Engine().video_backend().swap_buffers();
        const auto path = std::filesystem::temp_directory_path() / "pelmora_gl_layer.png";
        EXPECT_TRUE(save_screenshot(path.string()));
        std::ifstream file(path, std::ios::binary);
        std::ostringstream bytes;
        bytes << file.rdbuf();
        std::filesystem::remove(path);
        return bytes.str();
    }

    bool started = false;
};
}  // namespace

TEST_F(Gl_Layer_Test, SamePixelsAsQuadByQuadAndRebuiltAtOnce) {
    Static_Layer layer;
    const std::vector<String> before{"#..##.", "##..#.", "######", ".#..##", "#....#"};
    const std::vector<String> after{"#..##.", "##..#.", "###.##", ".#..##", "#..#.#"};
    build(layer, before, "block");
    const std::string one_by_one = frame(layer, false);
    EXPECT_EQ(frame(layer, true), one_by_one);
    EXPECT_EQ(frame(layer, true), one_by_one) << "a repeated frame";

    build(layer, after, "block");
    const std::string rebuilt = frame(layer, true);
    EXPECT_NE(rebuilt, one_by_one) << "the painted cells do not show";
    EXPECT_EQ(rebuilt, frame(layer, false));
}
