// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The in-game state: owns the current room, runs its logic in fixed steps,
// switches rooms when a door asks, keeps the collected disks of the whole
// game, fades the picture and the music as the player drifts off, and ends
// the game by popping itself. It owns the room editor (game/editor.h) and
// forwards the editor's actions and mouse events to it. The room is a model
// only: the state owns what shows it (its view, the HUD's message panel) and
// hands what its steps did to the sound, the pad and the view.
#pragma once

#include <array>
#include <memory>
#include <utility>
#include <vector>

#include "SDL.h"
#include "engine/platform/chronometer.h"
#include "engine/core/fixed_step.h"
#include "engine/core/gamestate.h"
#include "engine/core/types.h"
#include "entities/player.h"
#include "game/actions.h"
#include "game/assists.h"
#include "game/controls.h"
#include "game/editor.h"
#include "game/progress.h"
#include "game/room_card.h"
#include "game/view_layout.h"
#include "presentation/hud.h"
#include "presentation/music_player.h"
#include "presentation/scene_effects.h"
#include "world/logic_step.h"
#include "world/play_services.h"

class Room;
class Room_View;
class Player;
class Entity_Base;

// Set when a game ends by drifting off the station; never cleared. The title
// screen reads it to show its closing credits.
extern bool game_finished;

class Play_State : public Varno::Gamestate_II, public Play_Services {
public:
    // A new game in room_start, with the player's saved controls.
    Play_State();
    // A game that goes on from saved progress.
    explicit Play_State(const Progress& progress);
    ~Play_State() override;

    using Varno::Gamestate_II::on_event;
    void on_event(const SDL_Event& event) override;
    // A key the editor used reaches no action besides.
    void deliver_event(const SDL_Event& event) override;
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
    Station_Start station_start() const override;
    // The room the next frame enters, and the door to come out at ("" for
    // the room's start): a door the player took, or a tool's choice.
    void set_next_room(const Varno::String& room_name, const Varno::String& door_name);
    // What a placeholder of a room text ("[jump]") shows: the player's own
    // control on the device used last; false leaves it as written.
    bool control_pieces(const Varno::String& name, std::vector<Varno::Text_Piece>& out) const;
    // The pause menu's "Restart room": the room anew from its file at the
    // next frame, the player at the door they came in by.
    void restart_room();
    // The editor's Reload: the same, with the room's edits let go without
    // asking (the designer chose the file as it is on disk).
    void reload_room();

    // Builds the pending room, if any, and enters it. perform_logic and
    // on_push call it; the title screen calls it to own its background room.
    void switch_room();
    // One fixed logic step of logic_step_seconds.
    void logic_step();

    const std::shared_ptr<Room>& get_room() const { return room; }
    // The drawing of the current room; made with it.
    const std::shared_ptr<Room_View>& get_view() const { return view; }
    const Message_Panel& get_message_panel() const { return message_panel; }
    std::shared_ptr<Player> get_player() const;
    float get_time_processed() const { return stepper.get_processed(); }
    float get_off_room_time() const { return off_room_time; }
    float get_chord_timer() const { return chord_timer; }
    float get_jump_input() const { return jump_input; }
    const std::array<float, 4>& get_control_axes() const { return control_axes; }
    const Varno::Rect2f& get_view_cells() const { return view_cells; }
    const Varno::Rect2f& get_virtual_screen() const { return virtual_screen; }
    const Varno::String& get_next_room() const { return next_room; }
    bool is_editor_mode() const { return editor.is_on(); }
    bool is_dragging() const { return dragging; }
    const Room_Editor& get_editor() const { return editor; }
    // The text prompt last opened (action 13), if any.
    const Varno::Gamestate& get_prompt() const { return editor.get_prompt(); }
    Music_Player& get_music() { return music; }
    // Logic steps run since the state was made (input recording counts by it).
    long get_steps_run() const { return steps_run; }
    // The logic clock: the play clock's seconds at the game's speed (the
    // same as the play clock at full speed).
    float get_clock_seconds() const;
    // The game has ended and the state has popped itself.
    bool has_ended() const { return finish_done; }

    // Where the game stands: the room and door last entered, the disks, the
    // logic time played (earlier runs of a continued game included) and the
    // deaths. Written to the progress file on entering a room and at on_pop.
    Progress get_progress() const;
    // A game that leaves the player's progress file alone: neither written
    // nor removed (a replay watched in the window).
    void keep_no_progress() { progress_kept = false; }
    // A game only watched (a replayed recording): the editor's keys, actions
    // and mouse do nothing, so no room is changed or saved.
    void watch_only() { watching = true; }
    // Editor mode on from the first room (a station just made).
    void start_editing();
    float get_seconds_played() const { return seconds_played; }
    int get_deaths() const { return deaths; }
    // The rooms entered in this game (a continued game's earlier ones too),
    // in the order first seen.
    const std::vector<Varno::String>& get_seen_rooms() const { return seen_rooms; }
    // The pause menu's progress lines.
    Varno::String progress_text();
    // The name card of the last room seen for the first time.
    const Room_Card& get_room_card() const { return room_card; }
    const Scene_Effects& get_effects() const { return effects; }
    // Play-clock seconds since the last door was passed; below 0 before any.
    float door_wipe_elapsed() const { return wipe_started < 0 ? -1 : clock.seconds() - wipe_started; }
    const Controls& get_controls() const { return controls; }
    const Assists& get_assists() const { return assists; }
    // The assists this game has run with so far (a continued game's earlier ones too).
    const Assists_Used& get_assists_used() const { return assists_used; }
    // From these assists on (the assists screen, after a change); the game's
    // speed changes from this moment of the play clock.
    void use_assists(const Assists& assists);
    // Rebinds from these controls (the controls screen, after a change).
    void use_controls(const Controls& controls);

    // The mouse point relative to the letterboxed view, or false when it lies
    // outside the view (left of or above it included).
    bool mouse_in_view(int x, int y, int& mx, int& my) const;
    // The room-pixel point under a view point, on the room view's camera.
    Varno::Point2f view_to_room_pixels(int mx, int my) const;

private:
    // Plays and rumbles what the room did since this was last done.
    void hand_on_room_events();
    void aim_at(int mx, int my);
    void push_pause_menu();
    // The keys the player reads itself: the walk and climb keys, and the
    // arrow keys outside editor mode.
    void update_direction_keys();
    bool is_direction_key(const Varno::Varno_Input_ID& id) const;

    Varno::Chronometer<Varno::Time> clock;
    Varno::Fixed_Step stepper;  // how far logic has run on `clock`
    float last_mouse_time = -42;
    float off_room_time = -42;
    Varno::Rect2f view_cells{{0, 0}, {21, 12}};
    float jump_input = 0;
    std::array<float, 4> control_axes{};  // move x, move y, aim x, aim y: carried into each new player
    std::shared_ptr<Room> room;
    // After the room, so it goes first: it points at the room.
    std::shared_ptr<Room_View> view;
    Message_Panel message_panel;
    Varno::Rect2f virtual_screen{{0, 0}, {1366, 768}};
    Varno::String next_room = "room_start";
    Varno::String next_door = "in";
    bool dragging = false;
    std::vector<Varno::String> collected;
    Music_Player music;
    float chord_timer = 1.0f;
    // Its mode, prompt and undo history are the play state's editor fields.
    Room_Editor editor{this};
    bool editor_took_key = false;  // by the event being delivered
    bool restarting = false;       // the next room change restarts this room
    bool leaving_agreed = false;   // the edits of the room left were saved or let go
    // Holds a room change that would lose edits while the editor asks.
    bool hold_room_change();

    // Frame figures the logic steps use (the star field's area).
    int cell_pixels = 16;
    Varno::Point2i view_pixels{21 * 16, 12 * 16};
    // The off-room rule asks for the end; perform_logic pops once, last.
    bool finish_requested = false;
    bool finish_done = false;
    long steps_run = 0;

    Controls controls;
    Assists assists;
    Assists_Used assists_used;
    // The logic clock reads logic_base + (play clock - real_base) x speed;
    // both bases move to now when the speed changes.
    float logic_base = 0, real_base = 0;
    Player::Direction_Keys direction_keys;
    bool on_stack = false;
    bool progress_kept = true;
    bool watching = false;
    Varno::String entered_room, entered_door;  // the room and door last entered
    float seconds_played = 0;
    int deaths = 0;
    bool player_was_alive = true;

    // Drawn only: the game never reads these.
    std::vector<Varno::String> seen_rooms;
    int station_rooms = -1;  // counted when first asked for
    Room_Card room_card;
    Scene_Effects effects;
    float wipe_started = -1;
    bool wipe_from_left = true;
};
