#include "game/editor.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>

#include "engine/console.h"
#include "engine/file_ops.h"
#include "engine/game.h"
#include "engine/input.h"
#include "entities/entity_base.h"
#include "game/actions.h"
#include "game/editor_overlay.h"
#include "game/prompt_state.h"
#include "presentation/room_view.h"
#include "world/room.h"

using namespace Varno;

namespace {

// Mapped key presses come with confidence 1; editor mode switches from half.
constexpr float press_confidence = 1.0f;
constexpr float toggle_confidence = 0.5f;

bool inside_grid(const Room& room, const Point2i& cell) {
    const Point2i size = room.get_size();
    return cell.x >= 0 && cell.y >= 0 && cell.x < size.x && cell.y < size.y;
}

std::size_t index_in(const Entity_List& list, const std::shared_ptr<Entity_Base>& e) {
    return static_cast<std::size_t>(std::find(list.begin(), list.end(), e) - list.begin());
}

bool key_held(int mod, int mask, SDLKey left, SDLKey right) {
    // Scripted and injected keys carry no modifier bits, only held keys.
    return (mod & mask) != 0 || get_key_state(left) || get_key_state(right);
}

}  // namespace

Room_Editor::Room_Editor(Play_State* owner_) : owner(owner_) {}

void Room_Editor::set_room(std::shared_ptr<Room> room_) {
    room = std::move(room_);
    history.clear();
}


Point2i Room_Editor::cell_at(int mx, int my, const View_Layout& layout) const {
    const Point2f p = view_to_room_pixels(layout, room.get(), mx, my);
    const int cp = std::max(1, layout.cell_pixels);
    // Cut toward zero, then whole-number division: a motion that came from
    // just left of or above the view counts as coming from the first cell.
    return {static_cast<int>(p.x) / cp, static_cast<int>(p.y) / cp};
}

std::shared_ptr<Entity_Base> Room_Editor::entity_at(const Point2i& cell) const {
    if (!room) return nullptr;
    // The cell index orders by identity, which says nothing to a designer:
    // of the entities on the cell take the one drawn last, the one on top.
    // The index is a step old, so only entities still in the room count.
    const Entity_List& list = room->get_entities();
    std::shared_ptr<Entity_Base> best;
    std::size_t best_index = 0;
    for (const auto& e : room->entities_in_cells(cell, Point2i(0, 0))) {
        const std::size_t i = index_in(list, e);
        if (i == list.size()) continue;
        if (!best || i > best_index) {
            best = e;
            best_index = i;
        }
    }
    return best;
}

void Room_Editor::on_pointer(bool in_view, int mx, int my) {
    pointer_in_view = in_view;
    if (!in_view) return;
    pointer_x = mx;
    pointer_y = my;
}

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

void Room_Editor::on_action(int action, float confidence, float now) {
    if (action == Action::editor_toggle) {
        if (confidence >= toggle_confidence) editor_mode = !editor_mode;
        return;
    }
    if (confidence != press_confidence) return;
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

void Room_Editor::open_prompt() {
    prompt = std::make_shared<Gamestate_Prompt_Text>(owner, prompt_message, "");
    prompt_pending = 1;
    get_Game().push_state(prompt);
}

void Room_Editor::save(float now) {
    if (!room) return;
    errno = 0;
    const bool saved = room->save();
    const int error = errno;
    const String path = room->save_path();
    String line;
    if (saved) {
        line = "Room saved to rooms/" + room->get_name();
        write_to_console(line);
        // Outside a project folder the file goes to the player's data folder:
        // say where, so nobody looks for it among the shipped rooms.
        if (!File_Ops::project_rooms()) {
            line = "Room saved to " + path;
            write_to_console(line);
        }
    } else {
        line = "Could not save " + (path.empty() ? room->get_file_name() : path) + ": " +
               (error ? String(std::strerror(error)) : String("the room file could not be written")) +
               "; the old file is unchanged";
        write_to_console(line);
    }
    notice = Save_Notice{line, saved, now};
}

void Room_Editor::nudge(int dx, int dy) {
    const auto selected = room ? room->get_selected() : nullptr;
    if (!selected) return;
    const Point2f before = selected->get_position();
    // Whole cells: a nudge lands on the grid even from a fractional place.
    selected->set_position(Point2f(std::floor(before.x + float(dx)), std::floor(before.y + float(dy))));
    const Point2f start = selected->get_start_position();
    if (selected->get_position() != before)
        history.record(Place_Change{selected, before, start, selected->get_position(), start});
}

void Room_Editor::delete_selected() {
    const auto selected = room ? room->get_selected() : nullptr;
    if (!selected) return;
    const std::size_t index = index_in(room->get_entities(), selected);
    // The game may have taken it out already (a rocket that burst, a spark
    // that faded): then there is nothing to delete, and nothing an undo may
    // bring back.
    if (index == room->get_entities().size()) {
        room->set_selected(nullptr);
        return;
    }
    remove_for_edit(*room, selected);
    history.record(List_Change{selected, index, false});
}

bool Room_Editor::on_key(const SDL_KeyboardEvent& key) {
    if (key.type != SDL_KEYDOWN) return false;
    const SDLKey sym = key.keysym.sym;
    if (sym != SDLK_z && sym != SDLK_y) return false;
    if (!key_held(key.keysym.mod, KMOD_CTRL, SDLK_LCTRL, SDLK_RCTRL)) return false;
    const bool shift = key_held(key.keysym.mod, KMOD_SHIFT, SDLK_LSHIFT, SDLK_RSHIFT);
    if (room) {
        if (sym == SDLK_y || shift)
            history.redo(*room);
        else
            history.undo(*room);
    }
    return true;
}

void Room_Editor::on_mouse_button(const SDL_MouseButtonEvent& event, int mx, int my, const View_Layout& layout) {
    if (event.type != SDL_MOUSEBUTTONDOWN || !editor_mode || !room) return;
    const Point2i cell = cell_at(mx, my, layout);
    switch (event.button) {
    case SDL_BUTTON_LEFT: room->set_selected(entity_at(cell)); break;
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
        const Point2f at(source->get_position().x + source->get_size().x, source->get_position().y);
        copy->set_position(at);
        copy->set_start_position(at);
        const std::size_t index = room->get_entities().size();
        room->add_entity(copy);
        room->set_selected(copy);
        history.record(List_Change{copy, index, true});
        break;
    }
    case SDL_BUTTON_WHEELUP:
    case SDL_BUTTON_WHEELDOWN: {
        // The wheel only turns cells of the grid; beyond it there is nothing to change.
        if (!inside_grid(*room, cell)) break;
        const Cell_Kind* before = room->get_cell(cell);
        const Cell_Kind* after =
            event.button == SDL_BUTTON_WHEELUP ? room->next_cell_kind(cell) : room->previous_cell_kind(cell);
        if (after == before) break;
        history.record(Cell_Change{cell, before, after});
        if (room->get_view()) room->get_view()->rebuild_cells();
        break;
    }
    default: break;
    }
}

void Room_Editor::on_mouse_motion(const SDL_MouseMotionEvent& event, int mx, int my, const View_Layout& layout) {
    if (!room) return;
    const Point2i now = cell_at(mx, my, layout);
    const Point2i from = cell_at(mx - event.xrel, my - event.yrel, layout);
    if (now == from) return;

    if (const auto selected = room->get_selected()) {
        const Point2f position = selected->get_position();
        const Point2f start = selected->get_start_position();
        const Point2f moved(position.x + float(now.x - from.x), position.y + float(now.y - from.y));
        selected->set_position(moved);
        selected->set_start_position(moved);
        if (selected->get_position() != position || selected->get_start_position() != start)
            history.record(Place_Change{selected, position, start, selected->get_position(),
                                               selected->get_start_position()},
                                  true);
        return;
    }

    // Paint: the cell reached takes the kind of the cell the pointer came from.
    const Cell_Kind* before = room->get_cell(now);
    room->set_cell(now, room->get_cell(from));
    const Cell_Kind* after = room->get_cell(now);
    if (after == before) return;
    history.record(Cell_Change{now, before, after}, true);
    if (room->get_view()) room->get_view()->rebuild_cells();
}

String Room_Editor::prompt_text() const {
    const auto p = std::dynamic_pointer_cast<Gamestate_Prompt_Text>(prompt);
    return p ? p->get_text() : String();
}

void Room_Editor::on_uncover() {
    if (prompt_pending == 1) write_to_console(prompt_text());
    prompt_pending = 0;
}

void Room_Editor::render(float now, const View_Layout& layout) const {
    draw_save_notice(notice, now);
    if (!editor_mode || !room) return;
    const Point2i cell = cell_at(pointer_x, pointer_y, layout);
    draw_editor_overlay(
        editor_overlay_lines(*room, pointer_in_view ? &cell : nullptr, room->get_selected().get()));
}
