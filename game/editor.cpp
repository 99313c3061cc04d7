// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/editor.h"
#include "game/play_state.h"

#include "engine/core/i18n.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>

#include "engine/core/console.h"
#include "engine/core/file_ops.h"
#include "engine/core/game.h"
#include "engine/platform/input.h"
#include "engine/platform/window.h"
#include "entities/door.h"
#include "entities/entity_base.h"
#include "game/actions.h"
#include "game/editor_overlay.h"
#include "game/editor_properties.h"
#include "game/editor_question.h"
#include "game/play_state.h"
#include "game/prompt_state.h"
#include "game/stations.h"
#include "presentation/room_view.h"
#include "world/entity_factory.h"
#include "world/room.h"
#include "world/room_doors.h"

using namespace Varno;

namespace {

// Mapped key presses come with confidence 1; editor mode switches from half.
constexpr float press_confidence = 1.0f;
constexpr float toggle_confidence = 0.5f;

// A grid 20 cells wide has columns 0 to 19. The pointer's cell and the cells of a pasted region
// may lie outside, so they are tested here before use.
bool inside_grid(const Room& room, const Point2i& cell) {
    const Point2i size = room.get_size();
    return cell.x >= 0 && cell.y >= 0 && cell.x < size.x && cell.y < size.y;
}

// Gives list.size() when the entity is not in the list; callers compare with that to find out.
std::size_t index_in(const Entity_List& list, const std::shared_ptr<Entity_Base>& e) {
    return static_cast<std::size_t>(std::find(list.begin(), list.end(), e) - list.begin());
}

// The same for the plain pointers the cell index hands out. The pointer is compared and not
// followed, so it may name an entity the room no longer holds.
std::size_t index_in(const Entity_List& list, const Entity_Base* e) {
    std::size_t i = 0;
    while (i < list.size() && list[i].get() != e) ++i;
    return i;
}

bool key_held(int mod, int mask, Varno::Key left, Varno::Key right) {
    // Scripted and injected keys carry no modifier bits, only held keys.
    return (mod & mask) != 0 || get_key_state(left) || get_key_state(right);
}

}  // namespace

Room_Editor::Room_Editor(Play_State* owner_) : owner(owner_) {}

namespace {
// Up to 16 times play's cells across; Z shows the whole room however big.
constexpr int max_zoom_steps = 4;
// A pan key moves the view this many of its own cells (at play's zoom).
constexpr float pan_cells = 3;
}  // namespace

// How many times play's view fits across the editor's. For the whole room the longer side decides:
// with a view of 40 by 30 cells, a room of 100 by 45 gives the largest of 1, 2.5 and 1.5, which is
// 2.5. The 1 keeps a small room from being magnified. Otherwise each zoom step doubles it, so 3
// steps give 8.
float Room_Editor::get_zoom() const {
    if (whole_room && room) {
        const Point2i size = room->get_size();
        return std::max({1.0f, float(size.x) / float(view_width_cells), float(size.y) / float(view_height_cells)});
    }
    return float(1 << zoom_steps);
}

void Room_Editor::pan(float dx, float dy) {
    // Distances are in cells. The whole-room view is centred by the room's size, so there is
    // nothing to move.
    if (whole_room || !room) return;
    // Before the first frame of editor mode, it starts from play's camera.
    if (!camera_taken && view && room->get_player())
        place_camera(*view, current_cell_pixels(), room->get_player()->get_center());
    // Not held to the room's edges here; place_camera() does that and writes the result back.
    camera_middle = Point2f(camera_middle.x + dx, camera_middle.y + dy);
}

// Sets the view's camera from the editor's own middle point, which is kept in cells so that it
// survives a change of cell size. The steps build on each other: take over play's camera if none
// is held yet, hold the middle to the room, then turn it into whole pixels.
void Room_Editor::place_camera(Room_View& view, int cell_pixels, const Point2f& follow) {
    if (!room) return;
    // At least 1, since it is divided by below.
    const float c = float(std::max(1, cell_pixels));
    if (!camera_taken) {
        // It starts where play's camera is: switching modes or rooms does not jump.
        view.update_camera(follow, cell_pixels);
        const auto& cam = view.get_camera();
        camera_middle = cam.centre() / c;
        camera_taken = true;
    }
    const Point2i size = room->get_size();
    const float zoom = get_zoom();
    const float span_x = float(view_width_cells) * zoom, span_y = float(view_height_cells) * zoom;
    // The whole-room view uses the room's centre and leaves camera_middle as it was, so switching
    // back returns to the place looked at before.
    Point2f middle = whole_room ? Point2f(float(size.x) / 2, float(size.y) / 2) : camera_middle;
    // It may look past an edge by half a view, never wholly away from the room.
    const auto keep = [](float v, float half, float side) {
        // The outer min and max keep the bounds in order for a room smaller than the view. With
        // half a view of 20, a side of 100 allows 0 to 100, and a side of 10 allows -10 to 20.
        return std::clamp(v, std::min(0.0f, side - half), std::max(side, half));
    };
    middle = Point2f(keep(middle.x, span_x / 2, float(size.x)), keep(middle.y, span_y / 2, float(size.y)));
    // The held value is stored, so panning on against an edge does not pile up distance that would
    // have to be panned back first.
    if (!whole_room) camera_middle = middle;
    // The corner is cut to a whole pixel, and the size is rounded by itself and added to it, so
    // the view's size does not flicker by a pixel as the camera moves.
    const float left = std::floor(c * (middle.x - span_x / 2)), top = std::floor(c * (middle.y - span_y / 2));
    view.set_camera({{left, top}, {left + std::round(c * span_x), top + std::round(c * span_y)}});
}

namespace {

// The entities a save writes, in the order it writes them.
std::vector<std::shared_ptr<Entity_Base>> saved_entities(const Room& room) {
    std::vector<std::shared_ptr<Entity_Base>> out;
    // set_room() pairs the entities of two readings of a room by their place in this list, so both
    // sides must be gathered by the same rule and in the same order.
    for (const auto& e : room.get_entities())
        if (e && !e->is_transient()) out.push_back(e);
    return out;
}

}  // namespace

// Works in three stages: settle the old room while `room` still points to it, switch the members,
// then fit a kept history to the new room's entities. Given the room it already has, it takes the
// new view and leaves the history in place.
void Room_Editor::set_room(std::shared_ptr<Room> room_, std::shared_ptr<Room_View> view_) {
    // A room is read from its file whenever it is entered: say so when edits
    // were left behind, so nobody looks for them later.
    if (room && room_ != room && unsaved)
        tell(Varno::format_text(_("Edits to %s were not saved (F5 saves a room before leaving it)"), room->get_name()),
             false);
    if (room && room_ != room) {
        // Saved, the file holds the room as the history leaves it: keep the
        // history for when the room is entered again.
        kept_histories.erase(room->get_file_name());
        // With unsaved edits the history would start from a state the file does not hold, so it is
        // not kept. An empty one is not worth keeping.
        if (!unsaved && (history.undo_steps() > 0 || history.redo_steps() > 0)) {
            Kept_History& k = kept_histories[room->get_file_name()];
            // These addresses serve as keys to match entities by and are not followed later.
            for (const auto& e : saved_entities(*room)) k.saved_order.push_back(e.get());
            k.player = room->get_player().get();
            // The stamp of the file as it is on leaving; a different one on return means that
            // something else wrote it in between.
            k.stamp = File_Ops::file_stamp(room->save_path());
            k.history = std::move(history);
        }
    }
    unsaved = false;
    const bool same = room_ == room;
    // Read again from disk, the designer goes on looking where they were.
    const bool reloaded = !reloading.empty() && room_ && room_->get_file_name() == reloading;
    reloading.clear();
    room = std::move(room_);
    view = std::move(view_);
    // Without a camera of its own the next frame starts from play's. After a reload camera_middle
    // stays as it is.
    if (!reloaded) camera_taken = false;
    overview_box = {};
    if (same) return;
    // The history may have been moved from above; clearing leaves it empty in either case.
    history.clear();
    const auto it = room ? kept_histories.find(room->get_file_name()) : kept_histories.end();
    if (it == kept_histories.end()) return;
    // Moved out and erased before it is checked, so a history that does not fit is dropped for
    // good and not tried again.
    Kept_History k = std::move(it->second);
    kept_histories.erase(it);
    const std::vector<std::shared_ptr<Entity_Base>> fresh = saved_entities(*room);
    // Only a room read from the very file saved, entity for entity.
    if (k.stamp != File_Ops::file_stamp(room->save_path()) || fresh.size() != k.saved_order.size()) {
        tell(Varno::format_text(_("%s was changed on disk since it was saved here: its undo history is gone"),
                                room->save_path()),
             false);
        return;
    }
    std::map<const Entity_Base*, std::shared_ptr<Entity_Base>> to;
    // The first entity saved is the first one read, and so on. If A and B were saved and A2 and B2
    // are read, an undo step that moved B will move B2.
    for (std::size_t i = 0; i < fresh.size(); ++i) to[k.saved_order[i]] = fresh[i];
    // The player is paired by itself, whether or not it is among the saved entities.
    if (k.player && room->get_player()) to[k.player] = room->get_player();
    k.history.remap([&](const std::shared_ptr<Entity_Base>& e) {
        const auto found = to.find(e.get());
        // An entity without a partner, such as a deleted one that an undo can bring back, lives in
        // the history alone and stays as it is.
        return found == to.end() ? e : found->second;
    });
    history = std::move(k.history);
}

// Adds a change to the undo history and notes what follows from it: the room differs from its
// file, and the cell index is out of date. held_step() rebuilds the index later; callers that need
// clicks to find the change at once rebuild it themselves too.
void Room_Editor::record(const Edit_Change& change, bool in_drag) {
    history.record(change, in_drag);
    unsaved = true;
    index_stale = true;
}

Point2i Room_Editor::cell_at(int mx, int my, const View_Layout& layout) const {
    const Point2f p = view_to_room_pixels(layout, view.get(), mx, my);
    // At 16 pixels a cell, room pixel 37 lies in cell 2 and pixel -5 in cell 0, but pixel -16
    // gives cell -1. The result may also lie beyond the far edges, so callers test it against the
    // grid where that matters.
    const int cp = std::max(1, layout.cell_pixels);
    // Cut toward zero, then whole-number division: a motion that came from
    // just left of or above the view counts as coming from the first cell.
    return {static_cast<int>(p.x) / cp, static_cast<int>(p.y) / cp};
}

// Looks in two passes: first among the entities the cell index has on the cell, then, if none is
// there, among those without an area. Null means a bare cell or no room.
std::shared_ptr<Entity_Base> Room_Editor::entity_at(const Point2i& cell) const {
    if (!room) return nullptr;
    // The cell index orders by identity, which says nothing to a designer:
    // of the entities on the cell take the one drawn last, the one on top.
    // The index is a step old, so only entities still in the room count.
    const Entity_List& list = room->get_entities();
    std::shared_ptr<Entity_Base> best;
    std::size_t best_index = 0;
    for (Entity_Base* const e : room->entities_in_cells(cell, Point2i(0, 0))) {
        const std::size_t i = index_in(list, e);
        // Looked up by address before anything is read from it, since the index may still list an
        // entity that has left the room.
        if (i == list.size()) continue;
        if (!best || i > best_index) {
            best = list[i];
            best_index = i;
        }
    }
    if (best) return best;
    // A width or height of 0 (a value typed in) covers no cell, but the
    // entity must stay within reach of a click on its corner.
    for (std::size_t i = list.size(); i-- > 0;) {
        const auto& e = list[i];
        // Entities with an area were dealt with by the index. The search runs from the end, so
        // here too the last one drawn wins.
        if (!e || (e->get_size().x > 0 && e->get_size().y > 0)) continue;
        const Point2f& p = e->get_position();
        // Floor and not a plain cast, so a corner at -0.5 belongs to cell -1 and not to cell 0.
        if (int(std::floor(p.x)) == cell.x && int(std::floor(p.y)) == cell.y) return e;
    }
    return nullptr;
}

void Room_Editor::on_pointer(bool in_view, int mx, int my) {
    pointer_in_view = in_view;
    if (!in_view) {
        // Leaving the view forgets how the pointer came to the panel; coming back starts afresh.
        panel_held = pointer_by_panel = false;
        return;
    }
    pointer_x = mx;
    pointer_y = my;
    const View_Layout layout = view_layout_for(Window::g_screen_size);
    // The pointer arrives in view pixels while the panel's box is in window units. With the view's
    // left at 100 and a scale of 0.5, view pixel 50 is at 100 + 50 / 0.5 = 200. The lower limit
    // avoids dividing by zero.
    const float wx = float(layout.mouse_left) + float(mx) / std::max(0.001f, layout.mouse_scale);
    const float wy = float(layout.mouse_top) + float(my) / std::max(0.001f, layout.mouse_scale);
    const Overlay_Box& b = overlay_box;
    const auto within = [&](float margin) {
        // A line height of 0 means there is no panel, and then no point is near it.
        return b.line > 0 && wx >= b.left - margin && wx < b.right + margin && wy >= b.top - margin &&
               wy < b.bottom + margin;
    };
    const bool inside = within(8), near = within(64);
    // Must come before the next line, as it needs to know where the pointer was at the last call.
    // A pointer seen 30 units away and then inside holds the panel until it leaves; one that jumps
    // in from far off does not, and render() may move the panel to the other side.
    panel_held = inside && (panel_held || pointer_by_panel);
    pointer_by_panel = near && !inside;
}

// Has to list the same actions as on_action(). The nudges are listed whatever the mode, although
// on_action() passes over them outside editor mode.
bool Room_Editor::handles_action(int action) {
    switch (action) {
    case Action::prompt:
    case Action::save:
    case Action::nudge_left:
    case Action::nudge_right:
    case Action::nudge_up:
    case Action::nudge_down:
    case Action::delete_selected:
    case Action::editor_toggle: return true;
    default: return false;
    }
}

// The toggle comes first because it accepts half confidence, while the rest need a full press. The
// range test on the nudges relies on their action numbers being consecutive, from nudge_left to
// nudge_down.
void Room_Editor::on_action(int action, float confidence, float now) {
    if (action == Action::editor_toggle) {
        if (confidence >= toggle_confidence) {
            editor_mode = !editor_mode;
            // Each switch lets go of the camera, so editor mode starts again from where play is
            // looking.
            camera_taken = false;
        }
        return;
    }
    if (confidence != press_confidence) return;
    // Outside editor mode the nudge keys walk and climb instead.
    if (!editor_mode && action >= Action::nudge_left && action <= Action::nudge_down) return;
    // The prompt, saving and deleting are not tied to editor mode and work during play as well.
    switch (action) {
    case Action::prompt: open_prompt(); break;
    case Action::save: save(now); break;
    case Action::nudge_left: nudge(-1, 0); break;
    case Action::nudge_right: nudge(1, 0); break;
    case Action::nudge_up: nudge(0, -1); break;
    case Action::nudge_down: nudge(0, 1); break;
    case Action::delete_selected: delete_selected(); break;
    default: break;
    }
}

void Room_Editor::open_prompt() { ask(Prompt_Use::console, prompt_message, ""); }

// Two things can hold up a save: entities the room could not take in, and a file changed since it
// was read. Each returns without writing. `then` runs after a successful write and in no other
// case, so leaving can safely be hung on it.
void Room_Editor::save(float now, std::function<void()> then) {
    if (!room) return;
    const long left_out = room->get_entities_left_out();
    // The first attempt warns and remembers the room, and a second one for the same room goes on.
    // The memory is a weak pointer, so it does not keep a room alive, and another room gets its
    // own warning.
    if (left_out > 0 && asked_to_drop.lock() != room) {
        asked_to_drop = room;
        const String line = Varno::format_number(
            _("This room's file held %d entities more than a room may hold; save again to write it without them"),
            left_out);
        write_to_console(line);
        notice = Save_Notice{line, false, now};
        return;
    }
    if (room->file_changed_on_disk()) {
        // Another copy of the game, or another editor, wrote it since: the
        // last save must not silently win.
        const String path = room->save_path();
        // The answer comes in a later frame, when another room may have been entered. Each answer
        // that acts on the room first checks that it is still the one asked about.
        const std::weak_ptr<Room> asked = room;
        // TRANSLATORS: the answers, Overwrite, Reload and Stay, stay in English: their first letters are their
        // keys.
        put_question(Varno::format_text(_("%s was changed on disk since this room was read.\nOverwrite it with this "
                                          "room, reload the room from it (losing the edits), or stay?"),
                                        path),
                     {{"Overwrite",
                       [this, asked, now, then] {
                           if (asked.lock() == room && write_room(now) && then) then();
                       }},
                      {"Reload",
                       [this, asked] {
                           if (asked.lock() == room) reload_from_disk();
                       }},
                      {"Stay", [this, path] {
                           tell(Varno::format_text(_("Not saved: %s is left as it was on disk"), path), false);
                       }}});
        // Nothing is written yet; the chosen answer carries on from here.
        return;
    }
    if (write_room(now) && then) then();
}

// Writes without asking; save() has done that, and the room must exist. The outcome goes to the
// console and to the notice on screen.
bool Room_Editor::write_room(float now) {
    const long left_out = room->get_entities_left_out();
    const String path = room->save_path();
    const bool read_only = Varno::File_Ops::is_read_only_file(path);
    // Cleared first, because a successful call need not reset it and an old error would be given
    // as the reason.
    errno = 0;
    const bool saved = room->save(left_out > 0);
    // After a failure the edits still count as unsaved, so leaving the room goes on asking about
    // them.
    if (saved) unsaved = false;
    // Copied at once, before the calls that build the message can overwrite it. In that message a
    // read-only file is named ahead of this number.
    const int error = errno;
    String line;
    if (saved) {
        line = Varno::format_text(_("Room saved to rooms/%s"), room->get_name());
        write_to_console(line);
        // Outside a project folder the file goes to the player's data folder:
        // say where, so nobody looks for it among the shipped rooms.
        if (!File_Ops::project_rooms()) {
            line = Varno::format_text(_("Room saved to %s"), path);
            write_to_console(line);
        }
    } else {
        // TRANSLATORS: %1$s is the file, %2$s why (the system's reason in English).
        line = Varno::format_text(_("Could not save %1$s: %2$s; the old file is unchanged"),
                                  {path.empty() ? room->get_file_name() : path,
                                   read_only ? _("the file is read-only")
                                   : error   ? String(std::strerror(error))
                                             : _("the room file could not be written")});
        write_to_console(line);
    }
    notice = Save_Notice{line, saved, now};
    return saved;
}

void Room_Editor::reload_from_disk() {
    if (!room || !owner) return;
    // The file as it is now: its undo history would undo into another room.
    unsaved = false;
    // Needed as well as resetting the flag: with nothing unsaved, set_room() would store a history
    // that is not empty and try to fit it to the room read again.
    history.clear();
    // Set before the owner reloads, since set_room() compares it with the new room's file name to
    // leave the camera in place.
    reloading = room->get_file_name();
    owner->reload_room();
    tell(Varno::format_text(_("%s read again from disk; its undo history starts afresh"), room->save_path()), true);
}

void Room_Editor::put_question(const String& message, std::vector<Question_Answer> answers) {
    auto q = std::make_shared<Editor_Question>(owner, message, std::move(answers));
    // A weak pointer, so that remembering the question does not keep it alive after it closes.
    question = q;
    get_Game().push_state(q);
}

bool Room_Editor::is_asking() const {
    const auto q = question.lock();
    // Counts while the question is the topmost state. Once it has closed, or something else lies
    // over it, the answer is false.
    return q && get_Game().top() == q;
}

// True means the leaving is held up and one of the two callbacks may follow later; false means
// nothing is unsaved and the caller can go on at once.
bool Room_Editor::ask_before_leaving(std::function<void()> go, std::function<void()> stay) {
    if (!room || !unsaved) return false;
    // A second close of the window while the question is up waits for it.
    if (is_asking()) return true;
    const std::weak_ptr<Room> asked = room;
    put_question(Varno::format_text(_("The room %s has edits that are not saved."), room->get_name()),
                 {{"Save",
                   [this, asked, go] {
                       // Leaving is handed to save() as its follow-up, so a save that fails, or
                       // that stops to ask something itself, keeps the player in the room. The
                       // time is that of the last frame drawn, as an answer brings none.
                       if (asked.lock() == room) save(last_now, go);
                   }},
                  {"Discard",
                   [this, go] {
                       // With the flag down and the history empty, set_room() neither warns about
                       // these edits nor keeps an undo history for them.
                       unsaved = false;
                       history.clear();
                       if (go) go();
                   }},
                  {"Stay", [stay] {
                       if (stay) stay();
                   }}});
    return true;
}

void Room_Editor::held_step() {
    // One rebuild serves any number of edits made since the last call.
    if (!room || !index_stale) return;
    index_stale = false;
    room->rebuild_cell_index();
}

void Room_Editor::nudge(int dx, int dy) {
    const auto selected = room ? room->get_selected() : nullptr;
    if (!selected) return;
    const Point2f before = selected->get_position();
    // Whole cells: a nudge lands on the grid even from a fractional place.
    selected->set_position(Point2f(std::floor(before.x + float(dx)), std::floor(before.y + float(dy))));
    const Point2f start = selected->get_start_position();
    // The position is read back, so a nudge that left the entity where it was makes no undo step.
    // From x 3.5 a nudge right gives floor(4.5) = 4 and one left gives floor(2.5) = 2.
    if (selected->get_position() != before)
        record(Place_Change{selected, before, start, selected->get_position(), start});
}

void Room_Editor::delete_selected() {
    const auto selected = room ? room->get_selected() : nullptr;
    if (!selected) return;
    // Taken before the removal, because the undo step needs the place in the list the entity had.
    // That place also decides which of two entities lies on top.
    const std::size_t index = index_in(room->get_entities(), selected);
    // The game may have taken it out already (a rocket that burst, a spark
    // that faded): then there is nothing to delete, and nothing an undo may
    // bring back.
    if (index == room->get_entities().size()) {
        room->set_selected(nullptr);
        return;
    }
    remove_for_edit(*room, selected);
    record(List_Change{selected, index, false});
}

// Undo and redo come before the test of editor mode and so work in play too; the clipboard and the
// single keys do not. True tells the caller that the key was used, even when it could do nothing.
bool Room_Editor::on_key(const SDL_KeyboardEvent& key) {
    if (key.type != SDL_KEYDOWN) return false;
    const Varno::Key sym = key.keysym.sym;
    const bool shift = key_held(key.keysym.mod, KMOD_SHIFT, SDLK_LSHIFT, SDLK_RSHIFT);
    if ((sym == SDLK_z || sym == SDLK_y) && key_held(key.keysym.mod, KMOD_CTRL, SDLK_LCTRL, SDLK_RCTRL)) {
        if (room) {
            // Y, or Z with Shift, redoes and plain Z undoes. The flag goes up when a step was
            // really taken, and it does so even if that step leads back to the saved state.
            if (sym == SDLK_y || shift ? history.redo(*room) : history.undo(*room)) unsaved = true;
            index_stale = true;
            room->rebuild_cell_index();
        }
        return true;
    }
    if (!editor_mode || !room) return false;
    if ((sym == SDLK_c || sym == SDLK_x || sym == SDLK_v) &&
        key_held(key.keysym.mod, KMOD_CTRL, SDLK_LCTRL, SDLK_RCTRL)) {
        if (sym == SDLK_c && !copy_region()) tell(_("Shift and a drag mark a region to copy"), false);
        if (sym == SDLK_x && !cut_region()) tell(_("Shift and a drag mark a region to cut"), false);
        if (sym == SDLK_v) {
            const View_Layout layout = view_layout_for(Window::g_screen_size);
            // Tested in this order so that a stale pointer position is not pasted at when the
            // pointer has left the view.
            if (!pointer_in_view || !paste_at(cell_at(pointer_x, pointer_y, layout)))
                tell(_("Nothing copied to paste, or the pointer is not over the room"), false);
        }
        return true;
    }
    return on_editor_key(sym, shift);
}

// Reached from on_key() and from a click on the property panel; both have made sure that there is
// a room.
bool Room_Editor::on_editor_key(Varno::Key sym, bool shift) {
    const View_Layout layout = view_layout_for(Window::g_screen_size);
    const Point2i cell = cell_at(pointer_x, pointer_y, layout);
    const auto& kinds = prototype_names();
    const auto selected = room->get_selected();

    const bool arrow = sym == SDLK_LEFT || sym == SDLK_RIGHT || sym == SDLK_UP || sym == SDLK_DOWN;
    // Ahead of the switch, so that in resize mode the arrows belong to the grid.
    if (resize_mode && arrow) {
        // Arrows grow the grid at the edge they point to; with Shift they take
        // a row or column away there.
        const int by = shift ? -1 : 1;
        // The arguments are left, top, right and bottom. Shift with Left passes -1, 0, 0, 0 and
        // takes away the leftmost column; Down alone passes 0, 0, 0, 1 and adds a row at the
        // bottom.
        const bool done = resize(sym == SDLK_LEFT ? by : 0, sym == SDLK_UP ? by : 0, sym == SDLK_RIGHT ? by : 0,
                                 sym == SDLK_DOWN ? by : 0);
        if (!done)
            tell(Varno::format_text(_("The grid stays %1$s x %2$s: the room reader would refuse that size"),
                                    {std::to_string(room->get_size().x), std::to_string(room->get_size().y)}),
                 false);
        return true;
    }
    switch (sym) {
    case Editor_Key::help: help_shown = !help_shown; return true;
    // Going back adds the count less one instead of subtracting, as the index is unsigned. With 5
    // kinds, back from 0 gives (0 + 4) % 5 = 4.
    case Editor_Key::palette_previous:
    case Editor_Key::palette_next:
        if (!kinds.empty())
            palette_index = (palette_index + (sym == Editor_Key::palette_next ? 1 : kinds.size() - 1)) % kinds.size();
        return true;
    case Editor_Key::place:
        if (!pointer_in_view || !place(cell))
            tell(Varno::format_text(_("Point at a cell of the grid to place a %s"), palette_kind()), false);
        return true;
    case Editor_Key::row_up:
    case Editor_Key::row_down:
        if (selected) {
            // Steps round like the palette. The count is the divisor, so property_rows() must give
            // at least one row.
            const std::size_t rows = property_rows(*selected).size();
            property_row = (property_row + (sym == Editor_Key::row_down ? 1 : rows - 1)) % rows;
        }
        return true;
    case Editor_Key::edit_value:
    case SDLK_KP_ENTER:
        if (selected) {
            const std::vector<String> rows = property_rows(*selected);
            // The current row may stem from an entity with more rows; the remainder brings it into
            // range, so row 7 of 5 becomes row 2.
            const String key = rows[property_row % rows.size()];
            const auto& p = selected->get_properties();
            const auto it = p.find(key);
            // The value arrives after the prompt has closed, so the key and the entity are noted
            // now for on_uncover().
            prompt_key = key;
            prompt_entity = selected;
            ask(Prompt_Use::property,
                // TRANSLATORS: %1$s is the entity's kind, %2$s the property, as the room file names them.
                Varno::format_text(_("%1$s %2$s: type the value, Enter sets it, Escape leaves it"),
                                   {selected->get_type_name(), key}),
                it == p.end() ? String() : it->second);
        }
        return true;
    case Editor_Key::value_previous:
    case Editor_Key::value_next: step_choice(sym == Editor_Key::value_next ? 1 : -1); return true;
    case Editor_Key::remove_value:
        if (selected) {
            const std::vector<String> rows = property_rows(*selected);
            remove_property(rows[property_row % rows.size()]);
        }
        return true;
    case Editor_Key::new_room:
        ask(Prompt_Use::new_room, _("Name of the new room (from the template): Enter makes it, Escape leaves it"), "");
        return true;
    case Editor_Key::resize: resize_mode = !resize_mode; return true;
    case Editor_Key::pan_left:
    case Editor_Key::pan_right:
    case Editor_Key::pan_up:
    case Editor_Key::pan_down: {
        // Grows with the zoom, so a press moves the picture by the same share of the view: 3 cells
        // at play's zoom, 12 at four times that.
        const float by = pan_cells * get_zoom();
        pan(sym == Editor_Key::pan_left    ? -by
            : sym == Editor_Key::pan_right ? by
                                           : 0,
            sym == Editor_Key::pan_up     ? -by
            : sym == Editor_Key::pan_down ? by
                                          : 0);
        return true;
    }
    case Editor_Key::zoom_out:
    case SDLK_KP_MINUS:
    case Editor_Key::zoom_in:
    case SDLK_KP_PLUS:
        whole_room = false;
        // The steps count outward, so zooming in subtracts. After the whole-room view this goes on
        // from the steps set before it, not from the zoom that view had.
        zoom_steps =
            std::clamp(zoom_steps + (sym == Editor_Key::zoom_in || sym == SDLK_KP_PLUS ? -1 : 1), 0, max_zoom_steps);
        return true;
    case Editor_Key::whole_room: whole_room = !whole_room; return true;
    case Editor_Key::to_player:
        if (const auto player = room->get_player()) camera_middle = player->get_center();
        // The whole-room view does not use camera_middle, so it has to end for the player to be
        // centred.
        whole_room = false;
        return true;
    case Editor_Key::run_room:
        room_runs = !room_runs;
        tell(room_runs ? _("The room runs: G holds it still again")
                       : _("The room is held still while editing: G lets it run"),
             true);
        return true;
    case Editor_Key::try_here:
        if (pointer_in_view) try_here(cell);
        return true;
    default: return false;
    }
}

// Gives a reference, so the empty answer is a static string that outlives the call.
const String& Room_Editor::palette_kind() const {
    static const String none;
    const auto& kinds = prototype_names();
    return kinds.empty() ? none : kinds[palette_index % kinds.size()];
}

bool Room_Editor::place(const Point2i& cell) {
    if (!room || !inside_grid(*room, cell)) return false;
    // Nothing has been added to the room yet, so a kind that cannot be made leaves neither an
    // entity nor an undo step.
    const auto entity = create_entity(palette_kind(), Point2f(float(cell.x), float(cell.y)));
    if (!entity) return false;
    // Keys set from now on sort after none: it has no file order yet.
    entity->end_file_properties();
    // Read before adding: the old length is the index the new entity gets at the end of the list,
    // and the undo step needs it.
    const std::size_t index = room->get_entities().size();
    room->add_entity(entity);
    room->set_selected(entity);
    property_row = 0;
    record(List_Change{entity, index, true});
    // Clickable at once, not only after the next step.
    room->rebuild_cell_index();
    return true;
}

// Does not alter the entity but builds a new one with the value and puts it in the old one's
// place, so undo can swap the two back. True means the entity has the value now, including when it
// had it before.
bool Room_Editor::set_property(const String& key, const String& value) {
    const auto selected = room ? room->get_selected() : nullptr;
    if (!selected || key.empty()) return false;
    const auto& p = selected->get_properties();
    // Setting the same value again makes no undo step.
    if (const auto it = p.find(key); it != p.end() && it->second == value) return true;
    String problem;
    if (!property_value_fits(*selected, key, value, problem)) {
        tell(Varno::format_text(_("Not set: %s"), problem), false);
        return false;
    }
    const auto fresh = rebuilt_with(*selected, key, value);
    if (!fresh || !replace_for_edit(*room, selected, fresh)) return false;
    record(Swap_Change{selected, fresh});
    room->rebuild_cell_index();
    return true;
}

// Works as set_property() does, by swapping in an entity built without the key. A key that is not
// there counts as removed already.
bool Room_Editor::remove_property(const String& key) {
    const auto selected = room ? room->get_selected() : nullptr;
    if (!selected || key.empty()) return false;
    if (!selected->get_properties().count(key)) return true;
    const auto fresh = rebuilt_without(*selected, key);
    if (!fresh || !replace_for_edit(*room, selected, fresh)) return false;
    record(Swap_Change{selected, fresh});
    room->rebuild_cell_index();
    return true;
}

void Room_Editor::step_choice(int by) {
    const auto selected = room->get_selected();
    if (!selected) return;
    const std::vector<String> rows = property_rows(*selected);
    const String key = rows[property_row % rows.size()];
    const std::vector<String> choices = property_choices(*room, *selected, key);
    if (choices.empty()) {
        tell(Varno::format_text(_("%s has no list to step through: Enter types it"), key), false);
        return;
    }
    const auto& p = selected->get_properties();
    const auto it = p.find(key);
    const auto at = it == p.end() ? choices.end() : std::find(choices.begin(), choices.end(), it->second);
    const std::size_t n = choices.size();
    // A value that is missing or not in the list starts at the first choice going forward and at
    // the last going back.
    std::size_t next = by > 0 ? 0 : n - 1;
    // Wraps at both ends: with 4 choices, back from index 0 gives (0 + 3) % 4 = 3.
    if (at != choices.end()) next = (std::size_t(at - choices.begin()) + (by > 0 ? 1 : n - 1)) % n;
    set_property(key, choices[next]);
}

// Each number is the change at one edge, above zero to add and below zero to take away. The change
// is recorded after the room has accepted it, so a refused size leaves no undo step.
bool Room_Editor::resize(int left, int top, int right, int bottom) {
    if (!room) return false;
    Grid_Change change;
    change.left = left;
    change.top = top;
    change.right = right;
    change.bottom = bottom;
    if (!apply_resize(*room, change)) return false;
    record(change);
    return true;
}

bool Room_Editor::make_room(const String& name, String& refused) {
    if (!room) return false;
    // The name must equal itself without trailing blanks and must start with something other than
    // a blank. "cave " is cut to "cave" and differs, so it is refused. An empty name passes the
    // first comparison but has no first character to find, so the last test refuses it.
    if (!is_safe_room_name(name + ".xml") || name != name.substr(0, name.find_last_not_of(" \t") + 1) ||
        name.find_first_not_of(" \t") != 0) {
        refused = Varno::format_text(_("\"%s\" cannot name a room: no /, \\, .., :, spaces at the ends or empty names"),
                                     name);
        return false;
    }
    if (name == "template" || room_file_exists(name)) {
        refused = Varno::format_text(_("A room named %s exists already"), name);
        return false;
    }
    // A separate room object that lives until the end of this function. The room being edited is
    // untouched, and the game reaches the new one by name through the owner.
    Room fresh(nullptr, name + ".xml", "");
    if (!fresh.save()) {
        refused = Varno::format_text(_("Could not save the new room %s"), name);
        return false;
    }
    if (owner) owner->set_next_room(name, "");
    return true;
}

// Moves the player without recording it, so undo does not take it back and the room does not count
// as edited.
void Room_Editor::try_here(const Point2i& cell) {
    const auto player = room ? room->get_player() : nullptr;
    if (!player) return;
    player->set_position(Point2f(float(cell.x), float(cell.y)));
    // No sweep from where it stood, and no speed carried to the new place.
    player->set_previous_position(player->get_position());
    player->set_velocity(Vector2f(0, 0));
}

void Room_Editor::tell(const String& line, bool ok) {
    write_to_console(line);
    // Timed by the last frame drawn, which render() stores, because most callers have no time at
    // hand.
    notice = Save_Notice{line, ok, last_now};
}

void Room_Editor::ask(Prompt_Use use, const String& message, const String& initial) {
    auto p = std::make_shared<Gamestate_Prompt_Text>(owner, message, initial);
    // The console takes the text however the prompt is closed. For the other uses on_uncover()
    // asks whether it was taken with Enter, so Escape leaves things as they are.
    if (use != Prompt_Use::console) p->take_with_enter();
    prompt_use = use;
    // Held here beyond the prompt's closing, since on_uncover() reads the typed text from it
    // afterwards.
    prompt = p;
    prompt_pending = 1;
    get_Game().push_state(prompt);
}

// A region may be dragged in any direction, so the corners are sorted here: (5, 2) and (3, 6)
// become (3, 2) and (5, 6). Both corners belong to the region.
std::pair<Point2i, Point2i> Room_Editor::get_region() const {
    return {Point2i(std::min(region_a.x, region_b.x), std::min(region_a.y, region_b.y)),
            Point2i(std::max(region_a.x, region_b.x), std::max(region_a.y, region_b.y))};
}

void Room_Editor::set_region(const Point2i& a, const Point2i& b) {
    region_set = true;
    region_a = a;
    region_b = b;
}

// Fills `out` with the region's cells, row by row, and with copies of its entities placed relative
// to its corner. With `take` it also empties the region and adds each step to `changes`; without
// it the room stays as it is.
void Room_Editor::take_region(Clipboard& out, bool take, std::vector<Edit_Change>& changes) {
    const auto [a, b] = get_region();
    out = Clipboard{};
    // One more than the difference, as both corners count: columns 3 to 5 are 3 cells.
    out.size = Point2i(b.x - a.x + 1, b.y - a.y + 1);
    // The first kind of the cells' palette is what a taken cell is left with.
    const Cell_Kind* space = palette_cell_kinds().front();
    for (int y = a.y; y <= b.y; ++y)
        for (int x = a.x; x <= b.x; ++x) {
            const Point2i c(x, y);
            // A cell beyond the grid is stored as null and not left out, so that paste() can still
            // find each cell by row and column.
            out.cells.push_back(inside_grid(*room, c) ? room->get_cell(c) : nullptr);
            if (take && inside_grid(*room, c) && room->get_cell(c) != space) {
                changes.push_back(Cell_Change{c, room->get_cell(c), space});
                room->set_cell(c, space);
            }
        }
    // The entities whose saved place is in the region, in the room's order.
    const Entity_List list = room->get_entities();
    for (const auto& e : list) {
        if (!e) continue;
        const Point2f start = e->get_start_position();
        const Point2i c(int(std::floor(start.x)), int(std::floor(start.y)));
        if (c.x < a.x || c.y < a.y || c.x > b.x || c.y > b.y) continue;
        const auto copy = e->clone();
        // An entity that cannot be copied also stays in the room, so a cut does not lose it.
        if (!copy) continue;
        // With the region's corner at (10, 5), an entity at (12.5, 7) is kept as (2.5, 2). paste()
        // adds the new corner, so the fraction survives.
        copy->set_start_position(Point2f(start.x - float(a.x), start.y - float(a.y)));
        out.entities.push_back(copy);
        if (take) {
            // Looked up in the room's live list, where earlier removals already count: taking the
            // neighbours at 2 and 3 records index 2 twice.
            const std::size_t index = index_in(room->get_entities(), e);
            remove_for_edit(*room, e);
            changes.push_back(List_Change{e, index, false});
        }
    }
}

// Puts the contents down with their corner at `at` and appends what it changed. The cells come
// first, then the entities, which join the end of the room's list.
void Room_Editor::paste(const Clipboard& what, const Point2i& at, std::vector<Edit_Change>& changes) {
    for (int y = 0; y < what.size.y; ++y)
        for (int x = 0; x < what.size.x; ++x) {
            const Point2i c(at.x + x, at.y + y);
            const Cell_Kind* kind = what.cells[std::size_t(y) * std::size_t(what.size.x) + std::size_t(x)];
            // Passes over cells that lay outside the grid when copied, cells that would fall
            // outside it now, and cells that already have the kind.
            if (!kind || !inside_grid(*room, c) || room->get_cell(c) == kind) continue;
            changes.push_back(Cell_Change{c, room->get_cell(c), kind});
            room->set_cell(c, kind);
        }
    for (const auto& source : what.entities) {
        // Copied once more, so the clipboard keeps its own entities and can be pasted again.
        const auto e = source->clone();
        if (!e) continue;
        e->own_animation();
        const Point2f p(source->get_start_position().x + float(at.x), source->get_start_position().y + float(at.y));
        e->set_position(p);
        e->set_start_position(p);
        const std::size_t index = room->get_entities().size();
        room->add_entity(e);
        changes.push_back(List_Change{e, index, true});
    }
}

void Room_Editor::record_region_step(std::vector<Edit_Change> changes) {
    // An action that changed nothing leaves no empty step in the history and does not mark the
    // room as edited.
    if (changes.empty()) return;
    // All the changes go in as one step, so a single undo takes back the whole cut, paste or move.
    history.record_step(std::move(changes));
    unsaved = true;
    index_stale = true;
    room->rebuild_cell_index();
    if (view) view->rebuild_cells();
}

bool Room_Editor::copy_region() {
    if (!room || !region_set) return false;
    std::vector<Edit_Change> none;
    // Nothing is taken, so the list of changes stays empty and there is nothing to record.
    take_region(clipboard, false, none);
    tell("Copied " + std::to_string(clipboard.size.x) + " x " + std::to_string(clipboard.size.y) + " cells and " +
             std::to_string(clipboard.entities.size()) + " entities",
         true);
    return true;
}

bool Room_Editor::cut_region() {
    if (!room || !region_set) return false;
    std::vector<Edit_Change> changes;
    // Cleared before the region is emptied, as the selected entity may be among those taken out.
    room->set_selected(nullptr);
    take_region(clipboard, true, changes);
    record_region_step(std::move(changes));
    return true;
}

bool Room_Editor::paste_at(const Point2i& cell) {
    // An empty clipboard has size 0, so this is also the test for nothing copied yet.
    if (!room || clipboard.size.x <= 0) return false;
    std::vector<Edit_Change> changes;
    paste(clipboard, cell, changes);
    record_region_step(std::move(changes));
    // Marks what was just pasted, so it can be dragged on from there. Three columns pasted at 4
    // mark 4 to 6.
    set_region(cell, Point2i(cell.x + clipboard.size.x - 1, cell.y + clipboard.size.y - 1));
    return true;
}

bool Room_Editor::move_region(const Point2i& by) {
    if (!room || !region_set || (by.x == 0 && by.y == 0)) return false;
    // Taken out and put back at the new place, as one step; what was copied stays.
    Clipboard moving;
    std::vector<Edit_Change> changes;
    room->set_selected(nullptr);
    // The whole region is lifted before any of it is put down, so the new place may overlap the
    // old one. It goes into a clipboard of its own.
    take_region(moving, true, changes);
    const auto [a, b] = get_region();
    const Point2i to(a.x + by.x, a.y + by.y);
    paste(moving, to, changes);
    record_region_step(std::move(changes));
    set_region(to, Point2i(b.x + by.x, b.y + by.y));
    return true;
}

// The box holds left, top, right and bottom; one without width means that no map was drawn. True
// tells the caller that the point was on the map.
bool Room_Editor::look_at_overview(int mx, int my) {
    const auto& b = overview_box;
    if (!room || b[2] <= b[0] || float(mx) < b[0] || float(my) < b[1] || float(mx) >= b[2] || float(my) >= b[3])
        return false;
    camera_middle = overview_cell(*room, b, Point2f(float(mx), float(my)));
    whole_room = false;
    return true;
}

const Cell_Kind* Room_Editor::painting_kind() const {
    const auto& kinds = palette_cell_kinds();
    // Null when no kind is chosen, which cell_choice marks with -1, or when the choice is beyond
    // the list.
    return cell_choice >= 0 && std::size_t(cell_choice) < kinds.size() ? kinds[std::size_t(cell_choice)] : nullptr;
}

// True means a panel lay under the pointer and the click must not go through to the room, even if
// the panel did nothing with it.
bool Room_Editor::click_on_panels(const SDL_MouseButtonEvent& event, int mx, int my, const View_Layout& layout) {
    const int slot = palette_slot_at(prototype_names().size(), Point2f(float(mx), float(my)),
                                     Point2f(float(layout.view_width), float(layout.view_height)));
    if (slot != no_palette_slot) {
        // A kind to place, or the cell kind to paint with (again: spread as before).
        if (event.button == SDL_BUTTON_LEFT) {
            if (slot >= 0) {
                palette_index = std::size_t(slot);
            } else {
                // Slots from 0 up are entity kinds and negative ones are cell kinds, counted from
                // -1: slot -1 is cell kind 0 and slot -3 is cell kind 2.
                const int k = -1 - slot;
                cell_choice = cell_choice == k ? -1 : k;
            }
        }
        return true;
    }
    // The panel's rows: a click makes one current, a click on the current one types its value.
    const float wx = float(layout.mouse_left) + float(mx) / std::max(0.001f, layout.mouse_scale);
    const float wy = float(layout.mouse_top) + float(my) / std::max(0.001f, layout.mouse_scale);
    const Overlay_Box& b = overlay_box;
    if (b.line <= 0 || wx < b.left || wx >= b.right || wy < b.top || wy >= b.bottom) return false;
    const auto selected = room->get_selected();
    if (event.button != SDL_BUTTON_LEFT || !selected) return true;
    // Five lines come before the rows (mode, click, palette, cell,
    // selection); a value of several lines takes as many.
    long line = long((wy - b.top) / b.line) - 5;
    const std::vector<String> rows = property_rows(*selected);
    const auto& p = selected->get_properties();
    for (std::size_t r = 0; r < rows.size() && line >= 0; ++r) {
        const auto it = p.find(rows[r]);
        // A value with two line breaks is drawn on three lines; a property that is not set takes
        // one.
        const long height = 1 + (it == p.end() ? 0 : long(std::count(it->second.begin(), it->second.end(), '\n')));
        if (line < height) {
            if (r == property_row % rows.size()) on_editor_key(Editor_Key::edit_value, false);
            property_row = r;
            break;
        }
        line -= height;
    }
    return true;
}

void Room_Editor::on_mouse_button(const SDL_MouseButtonEvent& event, int mx, int my, const View_Layout& layout) {
    if (event.type != SDL_MOUSEBUTTONDOWN) {
        overview_drag = false;
        // A region dragged from inside moves when the button is let go.
        if (region_drag == Region_Drag::moving && room && event.button == SDL_BUTTON_LEFT) {
            const Point2i cell = cell_at(mx, my, layout);
            // Moved by the distance from where the button went down. A plain click inside the
            // region gives 0, 0, which move_region() turns down, and the region stays marked.
            move_region(Point2i(cell.x - region_drag_from.x, cell.y - region_drag_from.y));
        }
        if (event.button == SDL_BUTTON_LEFT) region_drag = Region_Drag::none;
    }
    if (event.type != SDL_MOUSEBUTTONDOWN || !editor_mode || !room) return;
    // The panels are drawn over the room, so they are asked before the cell beneath them.
    if (click_on_panels(event, mx, my, layout)) return;
    const Point2i cell = cell_at(mx, my, layout);
    // The region has first claim on a left click: Shift marks a new one, a press inside picks up
    // the old one, and a press elsewhere drops it. After that come the map and then the room
    // itself.
    if (event.button == SDL_BUTTON_LEFT) {
        region_drag = Region_Drag::none;
        const bool shift = get_key_state(SDLK_LSHIFT) || get_key_state(SDLK_RSHIFT);
        const auto [a, b] = get_region();
        if (shift) {
            // Shift and a drag mark a region.
            set_region(cell, cell);
            region_drag = Region_Drag::marking;
            room->set_selected(nullptr);
            return;
        }
        if (region_set && cell.x >= a.x && cell.y >= a.y && cell.x <= b.x && cell.y <= b.y) {
            region_drag = Region_Drag::moving;
            region_drag_from = cell;
            return;
        }
        region_set = false;
    }
    if (event.button == SDL_BUTTON_LEFT && look_at_overview(mx, my)) {
        overview_drag = true;
        return;
    }
    switch (event.button) {
    case SDL_BUTTON_LEFT: {
        const auto picked = entity_at(cell);
        // Another entity's panel starts at its first row.
        if (picked != room->get_selected()) property_row = 0;
        room->set_selected(picked);
        // With a kind chosen in the cells' palette, a click on an empty cell paints it.
        if (const Cell_Kind* kind = painting_kind(); kind && !picked && inside_grid(*room, cell)) {
            const Cell_Kind* before = room->get_cell(cell);
            if (before != kind) {
                room->set_cell(cell, kind);
                // Recorded as part of a drag, as are the cells painted in on_mouse_motion() when
                // the pointer moves on with the button down.
                record(Cell_Change{cell, before, kind}, true);
                if (view) view->rebuild_cells();
            }
        }
        break;
    }
    case SDL_BUTTON_RIGHT: {
        const auto source = entity_at(cell);
        if (!source) {
            room->set_selected(nullptr);
            break;
        }
        const auto copy = source->clone();
        if (!copy) break;
        // Placed entities animate on their own clock, as loaded ones do.
        copy->own_animation();
        // One width to the right, so the copy sits beside its source: from x 6 with width 2 it
        // goes to 8. The start place is set along with the position, as that is the place
        // take_region() goes by.
        const Point2f at(source->get_position().x + source->get_size().x, source->get_position().y);
        copy->set_position(at);
        copy->set_start_position(at);
        const std::size_t index = room->get_entities().size();
        room->add_entity(copy);
        room->set_selected(copy);
        record(List_Change{copy, index, true});
        break;
    }
    case Varno::mouse_wheel_up:
    case Varno::mouse_wheel_down: {
        // The wheel only turns cells of the grid; beyond it there is nothing to change.
        if (!inside_grid(*room, cell)) break;
        const Cell_Kind* before = room->get_cell(cell);
        const Cell_Kind* after =
            event.button == Varno::mouse_wheel_up ? room->next_cell_kind(cell) : room->previous_cell_kind(cell);
        // If the turn led to the same kind, there is nothing to undo.
        if (after == before) break;
        record(Cell_Change{cell, before, after});
        break;
    }
    default: break;
    }
}

// The kinds of drag are tried in a fixed order, and the first that applies takes the motion:
// moving the view, the map, marking a region, moving a region, moving the selection, and painting
// last.
void Room_Editor::on_mouse_motion(const SDL_MouseMotionEvent& event, int mx, int my, const View_Layout& layout) {
    if (!room) return;
    if (event.state & SDL_BUTTON_MMASK) {
        // The room follows the pointer, as paper under a hand.
        if (!view || layout.view_width <= 0) return;
        const auto& cam = view->get_camera();
        const float room_per_view = cam.width() / float(layout.view_width);
        const float cp = float(std::max(1, layout.cell_pixels));
        // Negative, because the camera has to go left for the room to follow the pointer to the
        // right. Dividing by the cell's pixels gives pan() its distance in cells.
        pan(-float(event.xrel) * layout.mouse_scale * room_per_view / cp,
            -float(event.yrel) * layout.mouse_scale * room_per_view / cp);
        return;
    }
    if (overview_drag) {
        look_at_overview(mx, my);
        return;
    }
    if (region_drag == Region_Drag::marking) {
        // Just the far corner follows; region_a stays where the drag began, which is why
        // get_region() sorts the two.
        region_b = cell_at(mx, my, layout);
        return;
    }
    // The region waits for the button to be let go, so the whole drag becomes one move.
    if (region_drag == Region_Drag::moving) return;
    const Point2i now = cell_at(mx, my, layout);
    const Point2i from = cell_at(mx - event.xrel, my - event.yrel, layout);
    // Motion within a cell does nothing, so a drag works in whole cells.
    if (now == from) return;

    if (const auto selected = room->get_selected()) {
        const Point2f position = selected->get_position();
        const Point2f start = selected->get_start_position();
        // Moved by the number of cells crossed, so unlike a nudge it keeps a fraction: from 3.5, a
        // pointer going from cell 4 to cell 6 brings it to 5.5.
        const Point2f moved(position.x + float(now.x - from.x), position.y + float(now.y - from.y));
        selected->set_position(moved);
        selected->set_start_position(moved);
        if (selected->get_position() != position || selected->get_start_position() != start)
            record(Place_Change{selected, position, start, selected->get_position(), selected->get_start_position()},
                   true);
        return;
    }

    // Paint: the cell reached takes the kind chosen in the cells' palette,
    // else the kind of the cell the pointer came from.
    const Cell_Kind* before = room->get_cell(now);
    room->set_cell(now, painting_kind() ? painting_kind() : room->get_cell(from));
    // Read back from the room and not taken for granted, so a cell that kept its kind adds nothing
    // to the history.
    const Cell_Kind* after = room->get_cell(now);
    if (after == before) return;
    record(Cell_Change{now, before, after}, true);
}

String Room_Editor::prompt_text() const {
    // The prompt is held as a general game state, so the cast finds the text; without a prompt the
    // text is empty.
    const auto p = std::dynamic_pointer_cast<Gamestate_Prompt_Text>(prompt);
    return p ? p->get_text() : String();
}

void Room_Editor::on_uncover() {
    // Other states that lie over play, such as a question, uncover it too. The flag lets a
    // prompt's result be used once and no more.
    if (prompt_pending != 1) return;
    prompt_pending = 0;
    const auto p = std::dynamic_pointer_cast<Gamestate_Prompt_Text>(prompt);
    switch (prompt_use) {
    case Prompt_Use::console: write_to_console(prompt_text()); break;
    case Prompt_Use::property:
        // Only the entity the prompt was opened for takes the value.
        if (p && p->was_taken() && room && prompt_entity.lock() == room->get_selected())
            set_property(prompt_key, p->get_text());
        break;
    case Prompt_Use::new_room: {
        if (!p || !p->was_taken()) break;
        String refused;
        if (make_room(p->get_text(), refused))
            tell(Varno::format_text(_("Room %s made from the template"), p->get_text()), true);
        else
            tell(refused, false);
        break;
    }
    }
}

namespace {

// The choices follow those of on_mouse_motion(): a selection is moved, else the palette's cell
// kind paints, else the kind of the cell under the pointer. The first half names what a click
// would pick.
String click_line(const Room& room, const std::shared_ptr<Entity_Base>& under, const Point2i* cell,
                  const Cell_Kind* painting) {
    const auto& selected = room.get_selected();
    String line = under ? Varno::format_text(_("click: select the %s (right click copies it)"), under->get_type_name())
                        : _("click: clear the selection");
    if (selected)
        line += Varno::format_text(_("; drag: move the selected %s"), selected->get_type_name());
    else if (painting)
        line += Varno::format_text(_("; click and drag: paint %s (the cells' palette)"), painting->texture_name);
    else if (cell)
        line += Varno::format_text(_("; drag: paint %s (wheel turns the cell)"), room.get_cell(*cell)->texture_name);
    return line;
}

}  // namespace

// Expects a room; `cell` is null while the pointer is outside the view. Although const, it renews
// the stored door lines when they are out of date.
std::vector<String> Room_Editor::overlay_lines(const Point2i* cell) const {
    Overlay_Extras extras;
    extras.mode = resize_mode
                      ? _("EDITOR: RESIZE  arrows add a column or row at that edge, Shift+arrows take one away, R ends")
                      : _("EDITOR  F1 help  F2 leaves  F5 save  Ctrl+Z undo  Ctrl+Y redo  ") +
                            (room_runs ? _("room running (G holds it)") : _("room held still (G runs it)"));
    extras.click = click_line(*room, cell ? entity_at(*cell) : nullptr, cell, painting_kind());
    extras.palette =
        Varno::format_text(_("palette [ ]: %s  P places it on the cell under the pointer"), palette_kind());
    extras.property_row = property_row;
    // The far ends are read from their files, again only when a door of
    // this room or one of those files changed: a stat a door a frame.
    const Doors_Of_Room doors = doors_of_room(*room, room->get_name());
    std::vector<File_Ops::File_Stamp> stamps;
    // One stamp for each door, in the doors' order. A target that is no proper room name gets an
    // empty stamp, and no path is made from it.
    stamps.reserve(doors.doors.size());
    for (const auto& d : doors.doors)
        stamps.push_back(is_safe_room_name(d.target_room + ".xml")
                             ? File_Ops::file_stamp(File_Ops::room_read_path(d.target_room + ".xml"))
                             : File_Ops::File_Stamp{});
    // Both are compared, since editing a door here and saving the room at its far end can each
    // change what a line says.
    if (doors != link_doors || stamps != link_stamps) {
        link_doors = doors;
        link_stamps = stamps;
        link_lines.clear();
        // The far door as play finds it: a door with no target door into the
        // station's start room arrives at the station's start door.
        const Station_Entry& station = current_station();
        const Station_Start start{station.start_room(), station.start_door()};
        for (const auto& d : doors.doors) link_lines.push_back(describe_link(d, check_door_link(doors, d, start)));
    }
    extras.doors = link_lines;
    return editor_overlay_lines(*room, cell, room->get_selected().get(), extras);
}

void Room_Editor::render(float now, const View_Layout& layout) const {
    // Stored before the early return, so messages given outside editor mode are timed correctly
    // too.
    last_now = now;
    if (!editor_mode || !room) {
        draw_save_notice(notice, now);
        return;
    }
    const std::array<float, 4> viewport{float(layout.left), float(layout.top), float(layout.left + layout.width),
                                        float(layout.top + layout.height)};
    const Point2i cell = cell_at(pointer_x, pointer_y, layout);
    if (pointer_in_view) draw_cell_outline(view.get(), cell, viewport);
    if (region_set) {
        const auto [a, b] = get_region();
        draw_region_outline(view.get(), a, b, viewport);
    }
    // The 1 avoids a remainder by zero when there are no kinds at all.
    draw_palette_strip(prototype_names(), palette_index % std::max<std::size_t>(1, prototype_names().size()), viewport,
                       cell_choice);
    // Rooms larger than what the view shows get their map (the help covers
    // that corner while it is up).
    overview_box = {};
    if (view && !help_shown) {
        const auto& cam = view->get_camera();
        const float cp = float(std::max(1, layout.cell_pixels));
        const Point2i size = room->get_size();
        // The small margin keeps a rounded camera size from bringing up the map for a room that
        // just fits. With the whole room in view there is no use for one.
        if (!whole_room && (float(size.x) > cam.width() / cp + 0.01f || float(size.y) > cam.height() / cp + 0.01f))
            overview_box = draw_room_overview(*room, *view, viewport,
                                              Point2f(float(layout.view_width), float(layout.view_height)));
    }
    // The panel keeps to the half of the view the pointer is not in, and
    // stays put while a pointer that came to it across its edge is on it.
    if (!panel_held) overlay_on_right = pointer_in_view && pointer_x < layout.view_width / 2;
    // Also stores where the panel was drawn; on_pointer() and click_on_panels() work from that box
    // until the next frame.
    const float overlay_top =
        draw_editor_overlay(overlay_lines(pointer_in_view ? &cell : nullptr), overlay_on_right, &overlay_box);
    // The help gets the space between the palette strip and the panel, so both ends must be known
    // before it is drawn.
    const float strip_bottom = palette_strip_bottom(viewport);
    if (help_shown) draw_editor_help(editor_help_rows(), strip_bottom, overlay_top);
    // Last, over everything, and below the strip rather than under it.
    draw_save_notice(notice, now, strip_bottom);
}

const std::vector<std::pair<String, String>>& editor_help_rows() {
    // Built once and handed out by reference. N_ marks a text for translation and leaves it
    // untranslated here, so the list does not depend on the language at the first call; key names
    // such as F1 are left unmarked.
    static const std::vector<std::pair<String, String>> rows = {
        {"F1", N_("this help, on or off")},
        {"F2", N_("editor mode on or off")},
        {N_("left click"), N_("select, or clear the selection")},
        {N_("right click"), N_("copy one width to the right")},
        {N_("drag"), N_("move the selection; with none, paint")},
        {N_("wheel"), N_("turn the cell under the pointer")},
        {"[  ]", N_("previous or next kind in the palette")},
        {N_("click the palette"), N_("that kind; a cell kind paints")},
        {N_("click a property"), N_("that row; again: type its value")},
        {"P", N_("place the palette's kind here")},
        {"PgUp  PgDn", N_("previous or next property")},
        {"Enter", N_("type the property's value")},
        {",  .", N_("step the property through its values")},
        {"Delete", N_("the property back to its default")},
        {N_("arrows"), N_("nudge the selection one cell")},
        {"Backspace", N_("delete the selection")},
        {"R", N_("resize (arrows grow, Shift+arrows shrink)")},
        {"N", N_("new room from the template")},
        {"T", N_("try it here: the player to the pointer")},
        {"G", N_("let the room run, or hold it still")},
        {N_("I J K L, middle drag"), N_("move the view")},
        {"-  =", N_("zoom the view out or in")},
        {"Z", N_("the whole room, and back")},
        {"C", N_("the view to the player")},
        {N_("click the map"), N_("look there")},
        {N_("Shift+drag"), N_("mark a region; drag it to move it")},
        {"Ctrl+C  Ctrl+X  Ctrl+V", N_("copy, cut, paste the region")},
        {"Ctrl+Z  Ctrl+Y", N_("undo, redo")},
        {"F5", N_("save the room")},
        {"F3", N_("text prompt; Escape writes it out")},
    };
    return rows;
}
