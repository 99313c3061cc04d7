// The in-game state: owns the current room, runs its logic in fixed steps,
// switches rooms when a door asks, keeps the collected disks of the whole
// game, fades the picture and the music as the player drifts off, and ends
// the game by popping itself. The room editor lives in it too (editor.cpp).
#pragma once

#include <array>
#include <memory>
#include <utility>
#include <vector>

#include "SDL.h"
#include "engine/chronometer.h"
#include "engine/gamestate.h"
#include "engine/types.h"
#include "game/editor.h"
#include "presentation/music_player.h"
#include "world/play_services.h"

class Room;
class Player;
class Entity_Base;

// Set when a game ends by drifting off the station; never cleared. The title
// screen reads it to show its closing credits.
extern bool game_finished;

// Mapped actions.
namespace Action {
enum : int {
    pause = 1, jump = 2, use = 3, left = 4, right = 5, up = 6, down = 7,
    move_x = 8, move_y = 9, aim_x = 10, aim_y = 11, shoot = 12,
    prompt = 13, save = 14, nudge_left = 15, nudge_right = 16, nudge_up = 17,
    nudge_down = 18, delete_selected = 19, editor_toggle = 20
};
}

constexpr float logic_step_seconds = 0.03f;
constexpr int max_steps_per_frame = 3;

// Where the 21 x 12 cell view sits in a window.
struct View_Layout {
    int scale;        // n: whole multiples of 16-pixel cells
    int cell_pixels;  // 16 n
    int view_width, view_height;  // the view in pixels
    // Letterboxed viewport: centred, clamped to the window on an axis that
    // does not fit.
    int left, top, width, height;
    // Offsets the mouse uses: the same centring, not clamped.
    int mouse_left, mouse_top;
};
View_Layout view_layout_for(const Varno::Point2i& window_size);

class Play_State : public Varno::Gamestate_II, public Play_Services {
public:
    Play_State();
    ~Play_State() override;

    using Varno::Gamestate_II::on_event;
    void on_event(const SDL_Event& event) override;
    void perform_logic() override;
    void prerender() override;
    void render() override;
    void on_push() override;
    void on_cover() override;
    void on_uncover() override;
    void on_pop() override;
    void on_mouse_motion(const SDL_MouseMotionEvent& event) override;
    void on_mouse_button(const SDL_MouseButtonEvent& event) override;
    void on_event(const Varno::Varno_Input_ID& id, float confidence, int action) override;

    // Play_Services
    bool is_collected(const Varno::String& room_name) const override;
    void add_collected(const Varno::String& room_name) override;
    const std::vector<Varno::String>& get_collected() const override;
    void set_next_room(const Varno::String& room_name, const Varno::String& door_name) override;

    // Builds the pending room, if any, and enters it. perform_logic and
    // on_push call it; the title screen calls it to own its background room.
    void switch_room();
    // One fixed logic step of 0.03 s.
    void logic_step();

    const std::shared_ptr<Room>& get_room() const { return room; }
    std::shared_ptr<Player> get_player() const;
    float get_time_processed() const { return time_processed; }
    float get_off_room_time() const { return off_room_time; }
    float get_chord_timer() const { return chord_timer; }
    float get_jump_input() const { return jump_input; }
    const std::array<float, 6>& get_control_axes() const { return control_axes; }
    const std::pair<Varno::Point2f, Varno::Point2f>& get_view_cells() const { return view_cells; }
    const std::pair<Varno::Point2f, Varno::Point2f>& get_virtual_screen() const { return virtual_screen; }
    const Varno::String& get_next_room() const { return next_room; }
    bool is_editor_mode() const { return editor_mode; }
    bool is_dragging() const { return dragging; }
    const Editor_State& get_editor() const { return editor; }
    // The text prompt last opened (action 13), if any.
    const Varno::Gamestate& get_prompt() const { return prompt; }
    Music_Player& get_music() { return music; }
    // Logic steps run since the state was made (input recording counts by it).
    long get_steps_run() const { return steps_run; }
    float get_clock_seconds() const { return clock.seconds(); }
    // The game has ended and the state has popped itself.
    bool has_ended() const { return finish_done; }

    // The mouse point relative to the letterboxed view, or false when it lies
    // outside the view (left of or above it included).
    bool mouse_in_view(int x, int y, int& mx, int& my) const;
    // The room-pixel point under a view point, on the room view's camera.
    Varno::Point2f view_to_room_pixels(int mx, int my) const;

private:
    // Room editor hooks, in editor.cpp.
    void editor_action(int action, float confidence);
    void editor_mouse_button(const SDL_MouseButtonEvent& event, int mx, int my);
    void editor_mouse_motion(const SDL_MouseMotionEvent& event, int mx, int my);
    // Text typed into the prompt that has just been closed.
    Varno::String editor_prompt_text();
    // Ctrl+Z undoes, Ctrl+Y and Ctrl+Shift+Z redo; true when the key was theirs.
    bool editor_key(const SDL_KeyboardEvent& key);
    // Every pointer motion, so the overlay knows the cell under it.
    void editor_pointer(bool in_view, int mx, int my);
    void editor_room_changed();
    // The save notice and, in editor mode, the overlay; over everything else.
    void editor_render();
    void editor_open_prompt();
    void editor_save();
    void editor_nudge(int dx, int dy);
    void editor_delete();
    Varno::Point2i editor_cell(int mx, int my) const;
    std::shared_ptr<Entity_Base> editor_entity_at(const Varno::Point2i& cell) const;

    void aim_at(int mx, int my);
    void push_pause_menu();

    Varno::Chronometer<Varno::Time> clock;
    float time_processed = 0;
    float last_mouse_time = -42;
    float off_room_time = -42;
    std::pair<Varno::Point2f, Varno::Point2f> view_cells{{0, 0}, {21, 12}};
    float jump_input = 0;
    std::array<float, 6> control_axes{};
    Varno::Gamestate prompt;
    int prompt_pending = 0;
    std::shared_ptr<Room> room;
    std::pair<Varno::Point2f, Varno::Point2f> virtual_screen{{0, 0}, {1366, 768}};
    Varno::String next_room = "room_start";
    Varno::String next_door = "in";
    bool dragging = false;
    std::vector<Varno::String> collected;
    Music_Player music;
    bool editor_mode = false;
    float chord_timer = 1.0f;
    Editor_State editor;

    // Frame figures the logic steps use (the star field's area).
    int cell_pixels = 16;
    Varno::Point2i view_pixels{21 * 16, 12 * 16};
    // The off-room rule asks for the end; perform_logic pops once, last.
    bool finish_requested = false;
    bool finish_done = false;
    long steps_run = 0;
};
