// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/play_state.h"

#include <algorithm>
#include <cmath>

#include "engine/core/console.h"
#include "engine/core/game.h"
#include "engine/platform/joysticks.h"
#include "engine/ui/popup_menu_state.h"
#include "engine/video/renderables.h"
#include "engine/video/video.h"
#include "engine/platform/window.h"
#include "entities/player.h"
#include "engine/platform/input.h"
#include "game/control_pictures.h"
#include "game/input_script.h"
#include "game/stations.h"
#include "presentation/hud.h"
#include "presentation/key_prompt.h"
#include "presentation/room_events.h"
#include "presentation/room_view.h"
#include "presentation/sound_effects.h"
#include "presentation/star_field.h"
#include "world/room.h"

using namespace Varno;

bool game_finished = false;

namespace {

// The player counts as gone once it has been wholly outside the room this
// long; the picture and the music fade over the first fade_seconds of it.
constexpr float off_room_limit = 5.5f;
constexpr float fade_seconds = 5.0f;
constexpr float pointer_idle_seconds = 1.0f;
constexpr float chord_after_room_change = 3.0f;
constexpr float chord_pause_min = 1.0f, chord_pause_span = 3.0f;
constexpr float leaving_lever_rumble_left = 0.5f, leaving_lever_rumble_right = 1.0f;
constexpr float use_confidence = 1.0f;
constexpr float shoot_confidence = 0.5f;
constexpr int xinput_pad = 0;

// A room whose "chords" is "1" hums with chords now and then.
bool has_chords(const Room& room) { return room.room_property("chords") == "1"; }

// Axes keep their fixed places: the left stick walks and climbs, the right
// stick aims and the triggers jump.
struct Axis_Binding {
    int axis;
    int action;
};
constexpr Axis_Binding axis_bindings[] = {
    {5, Action::jump},   {2, Action::jump},  {0, Action::move_x},
    {1, Action::move_y}, {4, Action::aim_x}, {3, Action::aim_y},
};

// The arrow keys walk and climb as well, outside editor mode.
constexpr int arrow_keys[4] = {SDLK_LEFT, SDLK_RIGHT, SDLK_UP, SDLK_DOWN};

float fade_amount(float off_room_time) { return std::clamp(off_room_time / fade_seconds, 0.0f, 1.0f); }

}  // namespace

Play_State::Play_State() {
    // A new game starts where the station being played says.
    next_room = current_station().start_room();
    next_door = current_station().start_door();
    joystick_mapping = true;
    message_panel.set_piece_source(
        [this](const String& name, std::vector<Text_Piece>& out) { return control_pieces(name, out); });
    use_controls(load_controls());
    use_assists(load_assists());
}

Play_State::Play_State(const Progress& progress) : Play_State() {
    next_room = progress.room;
    next_door = progress.door;
    collected = progress.collected;
    seconds_played = progress.seconds_played;
    deaths = progress.deaths;
    seen_rooms = progress.seen;
    assists_used = progress.assists_used;
}

void Play_State::use_assists(const Assists& new_assists) {
    const float now = clock.seconds();
    logic_base = get_clock_seconds();
    real_base = now;
    assists = new_assists;
    if (const auto player = get_player()) {
        player->preview_all_jumps = assists.preview_all_jumps;
        player->harmless = assists.harmless;
    }
}

float Play_State::get_clock_seconds() const {
    const float real = clock.seconds();
    // Exactly the play clock at full speed, so a game without assists steps
    // at the very frames it always did.
    if (assists.game_speed == Assists::normal_speed && logic_base == real_base) return real;
    return logic_base + (real - real_base) * float(assists.game_speed) / float(Assists::normal_speed);
}

void Play_State::use_controls(const Controls& new_controls) {
    controls = new_controls;
    clear_actions();
    dead_zone = controls.dead_zone;
    for (const Control& c : controls.rows) {
        for (const int key : c.keys) set_action(Varno_Input_ID(SDL_KEYDOWN, key, 0), c.action);
        for (const int button : c.buttons) set_action(Varno_Input_ID(SDL_JOYBUTTONDOWN, button, 0), c.action);
    }
    for (const Axis_Binding& a : axis_bindings) set_action(Varno_Input_ID(SDL_JOYAXISMOTION, a.axis, 0), a.action);
    apply_controls(controls);
    update_direction_keys();
    // The prompts over triggers and on terminals show the use key as bound.
    set_use_picture(use_control_picture(controls, last_input_device()));
}

void Play_State::update_direction_keys() {
    Player::Direction_Keys keys;
    std::vector<int>* lists[4] = {&keys.left, &keys.right, &keys.up, &keys.down};
    for (int i = 0; i < 4; ++i) {
        const Control* c = controls.find(Action::left + i);
        *lists[i] = c ? c->keys : std::vector<int>();
        // An arrow key bound to some other play action does that instead.
        const int bound = get_action(Varno_Input_ID(SDL_KEYDOWN, arrow_keys[i], 0));
        const bool free = bound == 0 || (bound >= Action::nudge_left && bound <= Action::nudge_down);
        if (!editor.is_on() && free && std::find(lists[i]->begin(), lists[i]->end(), arrow_keys[i]) == lists[i]->end())
            lists[i]->push_back(arrow_keys[i]);
    }
    const Control* aim = controls.find(Action::aim);
    keys.aim = aim ? aim->keys : std::vector<int>();
    direction_keys = keys;
    if (const auto player = get_player()) player->direction_keys = keys;
}

bool Play_State::is_direction_key(const Varno_Input_ID& id) const {
    if (id.type != SDL_KEYDOWN) return false;
    for (const auto* list : {&direction_keys.left, &direction_keys.right, &direction_keys.up, &direction_keys.down})
        if (std::find(list->begin(), list->end(), id.subid) != list->end()) return true;
    return false;
}

void Play_State::start_editing() {
    if (!editor.is_on()) editor.on_action(Action::editor_toggle, 1.0f, get_time_processed());
    update_direction_keys();
}

Progress Play_State::get_progress() const {
    Progress p;
    p.room = entered_room.empty() ? next_room : entered_room;
    p.door = entered_room.empty() ? next_door : entered_door;
    p.collected = collected;
    p.seconds_played = seconds_played;
    p.deaths = deaths;
    p.seen = seen_rooms;
    p.assists_used = assists_used;
    return p;
}

Play_State::~Play_State() = default;

bool Play_State::is_collected(const String& room_name) const {
    return std::find(collected.begin(), collected.end(), room_name) != collected.end();
}

void Play_State::add_collected(const String& room_name) {
    if (!is_collected(room_name)) collected.push_back(room_name);
}

const std::vector<String>& Play_State::get_collected() const { return collected; }

Station_Start Play_State::station_start() const {
    return {current_station().start_room(), current_station().start_door()};
}

void Play_State::set_next_room(const String& room_name, const String& door_name) {
    // The steps of the frame that asked about unsaved edits walk on into the
    // door: the answer decides, not they.
    if (editor.is_asking()) return;
    next_room = room_name;
    next_door = door_name;
}

bool Play_State::control_pieces(const String& name, std::vector<Text_Piece>& out) const {
    return ::control_pieces(name, controls, last_input_device(), out);
}

std::shared_ptr<Player> Play_State::get_player() const {
    return room ? std::dynamic_pointer_cast<Player>(room->get_player()) : nullptr;
}

bool Play_State::hold_room_change() {
    if (!room || !on_stack || leaving_agreed || watching) return false;
    const String to_room = next_room, to_door = next_door;
    const bool restart = restarting;
    const auto go = [this, to_room, to_door, restart] {
        next_room = to_room;
        next_door = to_door;
        restarting = restart;
        leaving_agreed = true;
    };
    // Staying in the doorway would only walk out again: a step back in, standing.
    const auto stay = [this] {
        const auto player = get_player();
        if (!player || !room) return;
        const float inward = player->get_center().x < float(room->get_size().x) / 2 ? 1.0f : -1.0f;
        player->set_position(player->get_position() + Vector2f(inward, 0));
        player->set_previous_position(player->get_position());
        player->set_velocity(Vector2f(0, 0));
    };
    if (!editor.ask_before_leaving(go, restart ? std::function<void()>() : std::function<void()>(stay))) return false;
    next_room.clear();
    next_door.clear();
    restarting = false;
    return true;
}

void Play_State::switch_room() {
    if (next_room.empty()) return;
    if (hold_room_change()) return;
    leaving_agreed = false;
    std::shared_ptr<Room> previous = room;
    room = std::make_shared<Room>(this, next_room + ".xml", next_door);
    view = std::make_shared<Room_View>(room.get());
    room->enter(restarting ? nullptr : previous);
    restarting = false;
    editor.set_room(room, view);
    entered_room = next_room;
    entered_door = next_door;
    get_Star_Field().reset(view->get_camera());
    next_room.clear();
    next_door.clear();

    if (const String name = room->get_name();
        std::find(seen_rooms.begin(), seen_rooms.end(), name) == seen_rooms.end()) {
        seen_rooms.push_back(name);
        room_card = Room_Card{room_title(*room), zone_title(room->room_property("zone")), stepper.get_processed()};
    }

    const auto player = get_player();
    player_was_alive = true;
    if (previous) {
        // Passing a door: the wipe starts here, and a door's sound belongs beside it.
        wipe_started = clock.seconds();
        // Arriving on the left edge means walking rightward: the picture opens that way.
        wipe_from_left = !player || player->get_center().x < float(room->get_size().x) / 2;
    }
    if (player) {
        player->direction_keys = direction_keys;
        player->preview_all_jumps = assists.preview_all_jumps;
        player->harmless = assists.harmless;
        player->move_x = control_axes[0];
        player->move_y = control_axes[1];
        player->aim_x = control_axes[2];
        player->aim_y = control_axes[3];
    }

    if (previous && previous->get_lever_state()) {
        play_game_sound(Sound::trigger_down);
        if (player) {
            player->rumble_left = leaving_lever_rumble_left;
            player->rumble_right = leaving_lever_rumble_right;
        }
    }

    if (previous) play_game_sound(Sound::door);
    const bool chords = has_chords(*room);
    if (chords || (previous && has_chords(*previous))) {
        play_game_sound(Sound::chord);
        chord_timer = chord_after_room_change;
    }
    // The room's own music, else its zone's track; a room's chords are its
    // music, and no zone's track plays over them. Only a game that is
    // played has the music: the title's background room leaves it alone.
    if (on_stack) {
        const String own_music = room->room_property("music");
        if (!own_music.empty())
            music.enter(own_music);
        else
            music.enter(chords ? String() : zone_music(room->room_property("zone")), true);
    }
    // Only a game that is played keeps progress: the title's background
    // state is never pushed.
    if (on_stack && progress_kept) save_progress(get_progress());
}

void Play_State::hand_on_room_events() {
    if (!room) return;
    const Step_Events events = room->take_events();
    // A door taken is entered at the next frame: the rest of this frame's
    // steps still run in the room it was taken in.
    if (const Step_Event* door = last_door_taken(events)) set_next_room(door->room, door->door);
    play_room_events(events);
}

void Play_State::perform_logic() {
    hand_on_room_events();
    switch_room();

    const View_Layout layout = view_layout_for(Window::g_screen_size);
    cell_pixels = layout.cell_pixels;
    view_pixels = Point2i(layout.view_width, layout.view_height);

    // A slow frame or a long stall drops the backlog rather than catching up.
    stepper.run(get_clock_seconds(), [this] {
        if (finish_requested) return false;
        logic_step();
        return true;
    });
    const float time_processed = stepper.get_processed();

    const bool pad = get_Joysticks().is_xinput_connected(xinput_pad);
    get_Window().mouse_hide(pad && time_processed - last_mouse_time > pointer_idle_seconds);

    music.set_gain(1.0f - fade_amount(off_room_time));

    if (finish_requested && !finish_done) {
        // Last thing here: popping may release this state.
        finish_done = true;
        get_Game().pop_state();
        return;
    }
}

void Play_State::logic_step() {
    if (!room) return;
    ++steps_run;
    if (editor.holds_room()) {
        // Editing: the room stands still; only the music goes on.
        editor.held_step();
        music.tick(logic_step_seconds);
        return;
    }

    if (chord_timer > 0) chord_timer -= logic_step_seconds;
    if (chord_timer <= 0 && has_chords(*room)) {
        play_game_sound(Sound::chord);
        const int r = game_random();
        chord_timer = float(r) / 32767.0f * chord_pause_span + chord_pause_min;
    }

    assists_used.note(assists);
    room->step(logic_step_seconds);
    hand_on_room_events();
    effects.observe(*room, logic_step_seconds);
    seconds_played += logic_step_seconds;
    music.set_ducked(room->is_message_shown());
    music.tick(logic_step_seconds);
    get_Star_Field().step(view_pixels, cell_pixels, view->get_camera(), room->get_angular_speed());

    const auto& player = room->get_player();
    if (!player) return;
    if (const auto p = std::dynamic_pointer_cast<Player>(player)) {
        if (player_was_alive && !p->is_alive()) ++deaths;
        player_was_alive = p->is_alive();
    }
    const Point2f c = player->get_center();
    const Vector2f s = player->get_size();
    const Point2i size = room->get_size();
    const float w = float(size.x), h = float(size.y);
    const bool outside = c.x < -s.x / 2 || c.y < -s.y / 2 || c.x > w + s.x / 2 || c.y > h + s.y / 2;
    if (outside) {
        off_room_time += logic_step_seconds;
        // It stays just outside: no more movement, no more spin.
        player->set_dynamic(false);
        if (off_room_time > off_room_limit) {
            game_finished = true;
            finish_requested = true;
            // A finished game leaves nothing to continue.
            if (progress_kept) clear_progress();
        }
    } else {
        off_room_time = 0;
    }
}

void Play_State::prerender() {
    if (!room) return;
    const auto& player = room->get_player();
    if (!player || !view) return;
    // Between steps what moves, and the camera on the player, are drawn
    // where they are by then.
    const float fraction = stepper.fraction(get_clock_seconds());
    view->set_step_fraction(fraction);
    const Varno::Point2f drawn_centre = player->drawn_position(fraction) + player->get_size() / 2;
    // Editing, the camera is the editor's own: panned, zoomed, the whole room.
    if (editor.is_on())
        editor.place_camera(*view, current_cell_pixels(), drawn_centre);
    else
        view->update_camera(drawn_centre, current_cell_pixels());
}

void Play_State::render() {
    if (!room) return;
    // The use prompts follow the device the player picked up last.
    set_use_picture(use_control_picture(controls, last_input_device()));
    const View_Layout layout = view_layout_for(Window::g_screen_size);
    const std::array<float, 4> viewport{float(layout.left), float(layout.top), float(layout.left + layout.width),
                                        float(layout.top + layout.height)};
    if (view) {
        view->render(view_cells, viewport);
        get_Video().set_2d_view(view->get_camera(),
                                {{std::trunc(viewport[0]), std::trunc(viewport[1])},
                                 {std::trunc(viewport[2]), std::trunc(viewport[3])}},
                                false);
        effects.render(current_cell_pixels());
        // Over the room and its dust, which settles on while a text is read.
        message_panel.render(*room, viewport);
    }
    render_door_wipe(door_wipe_elapsed(), wipe_from_left, viewport);
    render_disk_counter(*room, view_cells, viewport);
    render_spin_cue(*room, viewport);
    // A terminal's text has the middle of the view to itself.
    if (!room->is_message_shown()) render_room_card(room_card, stepper.get_processed(), viewport);

    get_Video().set_2d_view(virtual_screen, {{viewport[0], viewport[1]}, {viewport[2], viewport[3]}}, false);
    // The fade covers the whole view; until the player drifts off it is fully
    // clear, and a clear quad changes no pixel.
    const Color fade(fade_amount(off_room_time), 0, 0, 0);
    if (fade.a > 0) {
        const Point2f& a = virtual_screen.upper_left();
        const Point2f& b = virtual_screen.lower_right();
        Quadrilateral<Vertex2f_Color> quad(Vertex2f_Color(Point2f(a.x, a.y), fade),
                                           Vertex2f_Color(Point2f(a.x, b.y), fade),
                                           Vertex2f_Color(Point2f(b.x, b.y), fade),
                                           Vertex2f_Color(Point2f(b.x, a.y), fade));
        get_Video().render(quad);
    }
    editor.render(stepper.get_processed(), layout);
}

void Play_State::on_push() {
    on_stack = true;
    // Closing the window, Quit or the title with edits not saved asks first.
    set_leave_guard([this](std::function<void()> go) { return editor.ask_before_leaving(std::move(go)); });
    get_Game().gamepad_pointer = false;
    switch_room();
    clock.start();
}

void Play_State::on_cover() {
    clock.stop();
    get_Game().gamepad_pointer = true;
    get_Joysticks().set_xinput_vibration(xinput_pad, 0, 0);
}

void Play_State::on_uncover() {
    editor.on_uncover();
    // The controls and assists screens may have changed them under the pause menu.
    use_controls(load_controls());
    if (const Assists now = load_assists(); !(now == assists)) use_assists(now);
    // A jump released while the menu was up never reached us; without this the
    // first press after resuming would be taken for a held key.
    jump_input = 0;
    // A button released over the menu never reached us either.
    dragging = false;
    // Likewise a stick let go while covered: read both sticks again.
    for (const SDL_Event& event : get_Joysticks().stick_events()) deliver_event(event);
    get_Game().gamepad_pointer = false;
    clock.start();
}

void Play_State::on_pop() {
    set_leave_guard(nullptr);
    // Back to the title or quitting: where the game stands is kept.
    if (on_stack && progress_kept && !finish_requested && !entered_room.empty()) save_progress(get_progress());
    on_stack = false;
    clock.stop();
    get_Joysticks().set_xinput_vibration(xinput_pad, 0, 0);
    get_Game().gamepad_pointer = true;
    get_Window().mouse_hide(false);
}

String Play_State::progress_text() {
    if (station_rooms < 0) station_rooms = count_station_rooms();
    return progress_summary(int(seen_rooms.size()), station_rooms, collected.size(), seconds_played, deaths);
}

void Play_State::push_pause_menu() {
    // The menu may outlive this state in principle: it asks through a weak handle.
    std::weak_ptr<Gamestate_Base> self;
    if (get_Game().top().get() == this) self = get_Game().top();
    get_Game().push_state(std::make_shared<Popup_Menu_State>(progress_text(), [self] {
        if (const auto state = std::dynamic_pointer_cast<Play_State>(self.lock())) state->restart_room();
    }));
}

void Play_State::restart_room() {
    if (entered_room.empty()) return;
    // The room again from its file, the player at the door they came in by,
    // standing: nothing of the run before carries over.
    next_room = entered_room;
    next_door = entered_door;
    restarting = true;
}

void Play_State::reload_room() {
    restart_room();
    if (!next_room.empty()) leaving_agreed = true;
}

void Play_State::on_event(const SDL_Event& event) {
    switch (event.type) {
    case SDL_MOUSEMOTION:
        last_mouse_time = stepper.get_processed();
        on_mouse_motion(event.motion);
        return;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        last_mouse_time = stepper.get_processed();
        on_mouse_button(event.button);
        return;
    case SDL_KEYDOWN:
        // A watched recording plays the game, never the editor.
        if (!watching && editor.on_key(event.key)) {
            editor_took_key = true;
            return;
        }
        // Escape always leads to the pause menu, as Pause does, even when
        // Pause has been given another key.
        if (event.key.keysym.sym == SDLK_ESCAPE && get_action(Varno_Input_ID(SDL_KEYDOWN, SDLK_ESCAPE, 0)) == 0) {
            on_event(Varno_Input_ID(SDL_KEYDOWN, SDLK_ESCAPE, 0), 1.0f, Action::pause);
            return;
        }
        break;
    case SDL_WINDOWEVENT:
        // The player turned to another window: the game waits for them.
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST && get_Window().get_pause_on_focus_loss())
            push_pause_menu();
        return;
    case SDL_CONTROLLERDEVICEREMOVED:
        // The pad in the player's hands went (a cable, a battery): nothing
        // may go on without them.
        push_pause_menu();
        return;
    default: {
        int action = 0;
        float confidence = 0;
        // A scripted action from a replay, in its place among the events.
        if (read_action_event(event, action, confidence)) {
            on_event(Varno_Input_ID(SDL_USEREVENT, 0, 0), confidence, action);
            return;
        }
        break;
    }
    }
    Gamestate_II::on_event(event);
}

void Play_State::deliver_event(const SDL_Event& event) {
    editor_took_key = false;
    on_event(event);
    if (!editor_took_key) deliver_action(event);
    hand_on_room_events();
}

void Play_State::on_event(const Varno_Input_ID& id, float confidence, int action) {
    const bool message = room && room->is_message_shown();
    if (message && confidence > 0 && (action == Action::pause || action == Action::jump || is_direction_key(id))) {
        room->clear_message();
        return;
    }

    const auto player = get_player();
    switch (action) {
    case Action::pause:
        if (confidence > 0) push_pause_menu();
        break;
    case Action::jump:
        // Only the rising edge jumps: a held key or a stick kept past 0 jumps once.
        if (confidence > 0 && jump_input <= 0 && !message && player) player->jump_request = true;
        jump_input = confidence;
        break;
    case Action::use:
        if (confidence == use_confidence && player) player->use_request = true;
        break;
    case Action::move_x:
    case Action::move_y:
    case Action::aim_x:
    case Action::aim_y: {
        const int axis = action - Action::move_x;
        control_axes[axis] = confidence;
        if (player) {
            float* fields[] = {&player->move_x, &player->move_y, &player->aim_x, &player->aim_y};
            *fields[axis] = confidence;
        }
        break;
    }
    case Action::shoot:
        if (confidence >= shoot_confidence && player) player->request_shoot();
        break;
    default:
        if (Room_Editor::handles_action(action)) {
            if (watching) break;
            editor.on_action(action, confidence, stepper.get_processed());
            // Editor mode decides what the arrow keys do.
            if (action == Action::editor_toggle) update_direction_keys();
        } else
            Gamestate_II::on_event(id, confidence, action);
        break;
    }
}

bool Play_State::mouse_in_view(int x, int y, int& mx, int& my) const {
    return ::mouse_in_view(view_layout_for(Window::g_screen_size), x, y, mx, my);
}

Point2f Play_State::view_to_room_pixels(int mx, int my) const {
    return ::view_to_room_pixels(view_layout_for(Window::g_screen_size), view.get(), mx, my);
}

void Play_State::aim_at(int mx, int my) {
    const auto player = get_player();
    if (!player) return;
    const float cp = float(current_cell_pixels());
    // A point exactly on the player's centre gives the zero aim, never NaN.
    const Vector2f aim = (view_to_room_pixels(mx, my) - player->get_center() * cp).normalized();
    player->aim_x = aim.x;
    player->aim_y = aim.y;
}

void Play_State::on_mouse_button(const SDL_MouseButtonEvent& event) {
    const bool press = event.type == SDL_MOUSEBUTTONDOWN;
    // A button going down or up ends the drag an undo step gathers.
    editor.end_drag();
    const bool message = room && room->is_message_shown();
    if (message && press) {
        room->clear_message();
        return;
    }
    int mx = 0, my = 0;
    if (!mouse_in_view(event.x, event.y, mx, my)) return;

    if (event.button == SDL_BUTTON_LEFT && !editor.is_on()) {
        if (message) return;
        if (press) {
            aim_at(mx, my);
            dragging = true;
        } else {
            // Only a press that began here jumps: the click that took a
            // message down does not.
            if (dragging)
                if (const auto player = get_player()) player->jump_request = true;
            dragging = false;
        }
        return;
    }
    if (watching) return;
    editor.on_mouse_button(event, mx, my, view_layout_for(Window::g_screen_size));
}

void Play_State::on_mouse_motion(const SDL_MouseMotionEvent& event) {
    int mx = 0, my = 0;
    const bool in_view = mouse_in_view(event.x, event.y, mx, my);
    editor.on_pointer(in_view, mx, my);
    if (!in_view) return;
    if (editor.is_on() && event.state != 0) {
        editor.on_mouse_motion(event, mx, my, view_layout_for(Window::g_screen_size));
        return;
    }
    if (dragging) aim_at(mx, my);
}
