// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The room editor: mouse painting, selecting, copying and dragging of
// entities, the keyboard's nudge, delete, save and prompt, undo and redo, and
// what the editor draws over the game. The play state owns one, hands it the
// current room and the view's layout, and forwards its editor actions and
// mouse events to it; the room keeps running under it.
#pragma once

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "SDL.h"
#include "engine/core/file_ops.h"
#include "engine/platform/keys.h"
#include "engine/core/gamestate.h"
#include "engine/core/types.h"
#include "game/editor_history.h"
#include "game/editor_overlay.h"
#include "game/editor_question.h"
#include "game/view_layout.h"
#include "world/room_doors.h"

class Room;
class Room_View;
struct Cell_Kind;
class Entity_Base;
class Play_State;
class Room_View;

// Actions 13 and 20 have no key of their own in play; these are theirs.
constexpr Varno::Key editor_toggle_key = SDLK_F2;
constexpr Varno::Key editor_prompt_key = SDLK_F3;

// The editor's own keys, read only while editor mode is on; none of them is
// a play key. The help panel (F1) and the README list them all.
namespace Editor_Key {
constexpr Varno::Key help = SDLK_F1;
constexpr Varno::Key palette_previous = SDLK_LEFTBRACKET;
constexpr Varno::Key palette_next = SDLK_RIGHTBRACKET;
constexpr Varno::Key place = SDLK_p;
constexpr Varno::Key row_up = SDLK_PAGEUP;
constexpr Varno::Key row_down = SDLK_PAGEDOWN;
constexpr Varno::Key edit_value = SDLK_RETURN;
constexpr Varno::Key remove_value = SDLK_DELETE;
constexpr Varno::Key value_previous = SDLK_COMMA;
constexpr Varno::Key value_next = SDLK_PERIOD;
constexpr Varno::Key new_room = SDLK_n;
constexpr Varno::Key resize = SDLK_r;
constexpr Varno::Key try_here = SDLK_t;
constexpr Varno::Key run_room = SDLK_g;
constexpr Varno::Key pan_left = SDLK_j;
constexpr Varno::Key pan_right = SDLK_l;
constexpr Varno::Key pan_up = SDLK_i;
constexpr Varno::Key pan_down = SDLK_k;
constexpr Varno::Key zoom_out = SDLK_MINUS;
constexpr Varno::Key zoom_in = SDLK_EQUALS;
constexpr Varno::Key whole_room = SDLK_z;
constexpr Varno::Key to_player = SDLK_c;
}  // namespace Editor_Key

// Every editor key and mouse action, as the help panel shows them.
const std::vector<std::pair<Varno::String, Varno::String>>& editor_help_rows();

// How long the notice of a save stays on screen, in logic seconds.
constexpr float save_notice_seconds = 2.0f;

constexpr const char* prompt_message = "Enter string, then hit ESC to output to console.";

struct Save_Notice {
    Varno::String text;
    bool ok = true;
    float shown_at = -1;  // the play state's logic time of the save; < 0 none yet
};

class Room_Editor {
public:
    // `owner` is the play state the text prompt draws behind itself.
    explicit Room_Editor(Play_State* owner);

    // The free camera of editor mode: where it looks (its middle, in cells)
    // and how many times play's 21 x 12 cells it shows; the whole room
    // with Z. Play's camera, which follows the player, is back outside
    // editor mode.
    // `follow` is the player's centre, where a camera new to the room starts.
    void place_camera(Room_View& view, int cell_pixels, const Varno::Point2f& follow);
    float get_zoom() const;
    bool shows_whole_room() const { return whole_room; }
    void pan(float dx_cells, float dy_cells);

    // The room edited, and the view it is drawn in (the pointer's cell). A
    // room left with its edits saved keeps its undo history for when it is
    // entered again while the game runs, if its file is still as saved (a
    // notice says so when the file changed and the history was let go);
    // any other room starts with none.
    void set_room(std::shared_ptr<Room> room, std::shared_ptr<Room_View> view = nullptr);

    bool is_on() const { return editor_mode; }
    const Editor_History& get_history() const { return history; }
    const Save_Notice& get_notice() const { return notice; }
    // The text prompt last opened (action 13), if any.
    const Varno::Gamestate& get_prompt() const { return prompt; }
    bool is_prompt_pending() const { return prompt_pending == 1; }

    // Edits since the room was entered or last saved.
    bool has_unsaved() const { return unsaved; }
    // While editor mode is on the room stands still, unless G lets it run:
    // nothing just placed may move, fall or hurt before the designer is done.
    bool holds_room() const { return editor_mode && !room_runs; }
    bool is_room_running() const { return room_runs; }
    // A logic step while the room is held: what the step would have kept
    // up to date for the editor (the cell index clicks look up) still is.
    void held_step();
    // With edits that leaving would lose, asks "save, discard or stay" and
    // returns true: `go` runs after a save that went through or after
    // Discard, `stay` after Stay. False, asking nothing, without edits.
    bool ask_before_leaving(std::function<void()> go, std::function<void()> stay = {});
    // A question of the editor's is up, waiting for its answer.
    bool is_asking() const;

    bool is_help_shown() const { return help_shown; }
    bool is_resizing() const { return resize_mode; }
    // The kind the palette places, and the properties panel's current row.
    const Varno::String& palette_kind() const;
    // The region: a rectangle of cells (corners included) that Shift and a
    // drag mark; Ctrl+C copies its cells and the entities that start in it,
    // Ctrl+X cuts them (the cells become space), Ctrl+V pastes what was
    // copied with its upper left at the cell under the pointer, and a drag
    // from inside it moves it. Each is one undo step.
    bool has_region() const { return region_set; }
    std::pair<Varno::Point2i, Varno::Point2i> get_region() const;
    void set_region(const Varno::Point2i& a, const Varno::Point2i& b);
    bool copy_region();
    bool cut_region();
    bool paste_at(const Varno::Point2i& cell);
    bool move_region(const Varno::Point2i& by);
    // The cell kind a click paints, if one is chosen in the cells' palette.
    const Cell_Kind* painting_kind() const;
    std::size_t get_property_row() const { return property_row; }

    // Whether a mapped action is one of the editor's (13 to 20).
    static bool handles_action(int action);
    // A mapped editor action; `now` is the play state's logic time.
    void on_action(int action, float confidence, float now);
    // Ctrl+Z undoes, Ctrl+Y and Ctrl+Shift+Z redo; in editor mode the
    // editor's own keys (Editor_Key) too. True when the key was theirs.
    bool on_key(const SDL_KeyboardEvent& key);
    // Every pointer motion, so the overlay knows the cell under it.
    void on_pointer(bool in_view, int mx, int my);
    // A press in the view (mx, my in view pixels), editor mode on or off.
    void on_mouse_button(const SDL_MouseButtonEvent& event, int mx, int my, const View_Layout& layout);
    // A motion with a button held while editor mode is on.
    void on_mouse_motion(const SDL_MouseMotionEvent& event, int mx, int my, const View_Layout& layout);
    // A mouse button went down or up: the next change starts a new undo step.
    void end_drag() { history.end_drag(); }
    // The play state is uncovered: the line typed into a closed prompt goes
    // to the console.
    void on_uncover();
    // The save notice and, in editor mode, the overlay; over everything else.
    void render(float now, const View_Layout& layout) const;

    void open_prompt();
    // Saves the room; a file someone else wrote since it was read is not
    // replaced without asking. `then` follows a save that went through.
    void save(float now, std::function<void()> then = {});
    void nudge(int dx, int dy);
    void delete_selected();
    // A new entity of the palette's kind on the cell, selected; false off the grid.
    bool place(const Varno::Point2i& cell);
    // The selected entity rebuilt with the property set, as the reader reads
    // it; a value the kind's rule refuses is not set, and the notice says why.
    bool set_property(const Varno::String& key, const Varno::String& value);
    // The selected entity rebuilt without the property: its kind's default.
    bool remove_property(const Varno::String& key);
    // Adds (positive) or takes away (negative) columns or rows at each edge;
    // entities keep their cells. False when the reader would refuse the size.
    bool resize(int left, int top, int right, int bottom);
    // Makes a room from the template under the name, saves it and goes there;
    // the reason when the name is refused.
    bool make_room(const Varno::String& name, Varno::String& refused);
    // The player to the cell, standing still.
    void try_here(const Varno::Point2i& cell);

    // The cell under a view point, and the entity on a cell the editor picks.
    Varno::Point2i cell_at(int mx, int my, const View_Layout& layout) const;
    std::shared_ptr<Entity_Base> entity_at(const Varno::Point2i& cell) const;

private:
    Varno::String prompt_text() const;
    enum class Prompt_Use { console, property, new_room };
    void ask(Prompt_Use use, const Varno::String& message, const Varno::String& initial);
    bool on_editor_key(Varno::Key sym, bool shift);
    // Every edit goes to the undo history through here.
    void record(const Edit_Change& change, bool in_drag = false);
    void step_choice(int by);
    void tell(const Varno::String& line, bool ok);
    // Writes the file without asking; true when it went through.
    bool write_room(float now);
    // The question's Reload: the room read again from its file as it is on
    // disk now, at the next frame. Its edits and its undo history go (the
    // history would undo into a room that is no longer there); the camera
    // stays where it looks.
    void reload_from_disk();
    void put_question(const Varno::String& message, std::vector<Question_Answer> answers);
    // The overlay's lines: mode, click, palette, cell, selection, properties, doors.
    std::vector<Varno::String> overlay_lines(const Varno::Point2i* cell) const;

    Play_State* owner;
    std::shared_ptr<Room> room;
    std::shared_ptr<Room_View> view;
    bool editor_mode = false;
    Varno::Gamestate prompt;
    int prompt_pending = 0;
    Editor_History history;
    // The last pointer position over the view, in view pixels.
    bool pointer_in_view = false;
    int pointer_x = 0, pointer_y = 0;
    Save_Notice notice;
    // Logic time of the last frame drawn, for notices that keys leave.
    mutable float last_now = 0;
    bool help_shown = false;
    bool room_runs = false;
    // Undo histories of rooms left saved, by file name: the entities the
    // saved file holds, in its order, and the file as it was written.
    struct Kept_History {
        Editor_History history;
        std::vector<const Entity_Base*> saved_order;
        const Entity_Base* player = nullptr;
        Varno::File_Ops::File_Stamp stamp;
    };
    std::map<Varno::String, Kept_History> kept_histories;
    // The file of the room being read again, until it is entered.
    Varno::String reloading;
    // The free camera; `camera_taken` is false until it has taken over from
    // play's camera, where it starts.
    bool camera_taken = false;
    Varno::Point2f camera_middle;
    int zoom_steps = 0;  // the view shows 2^zoom_steps times play's cells across
    bool whole_room = false;
    // The overview's place on screen, in window pixels (empty when not shown).
    mutable std::array<float, 4> overview_box{};
    bool overview_drag = false;  // a left press on the overview moves the view
    // The cells' palette: the kind a click and a drag paint (an index of
    // palette_cell_kinds), or -1 to spread the kind dragged from.
    int cell_choice = -1;
    // Where the overlay panel was last drawn, for clicks on its rows.
    mutable Overlay_Box overlay_box;
    mutable bool overlay_on_right = false;
    // The panel stays put for a pointer that moved onto it across its edge,
    // to be clicked; one that jumps onto it (or leaves it) sends it to the
    // other side as before, so a click meant for the room behind reaches it.
    bool panel_held = false;
    bool pointer_by_panel = false;
    // The region and what was copied from one.
    bool region_set = false;
    Varno::Point2i region_a, region_b;
    enum class Region_Drag { none, marking, moving } region_drag = Region_Drag::none;
    Varno::Point2i region_drag_from;
    struct Clipboard {
        Varno::Point2i size;
        std::vector<const Cell_Kind*> cells;                 // row by row
        std::vector<std::shared_ptr<Entity_Base>> entities;  // at places relative to the region's corner
    } clipboard;
    // Copies the region into `out`; with `take`, also empties it into `changes`.
    void take_region(Clipboard& out, bool take, std::vector<Edit_Change>& changes);
    void paste(const Clipboard& what, const Varno::Point2i& at, std::vector<Edit_Change>& changes);
    void record_region_step(std::vector<Edit_Change> changes);
    // A press on the palette or the panel: true when it was theirs.
    bool click_on_panels(const SDL_MouseButtonEvent& event, int mx, int my, const View_Layout& layout);
    // Whether the overview is up and holds the view point; if so the view
    // goes there.
    bool look_at_overview(int mx, int my);
    bool index_stale = false;
    std::weak_ptr<Varno::Gamestate_Base> question;
    // Edits since the room was entered or last saved.
    bool unsaved = false;
    // The room whose save would lose the entities its file held beyond the
    // cap, once the player has been told: the next save goes ahead.
    std::weak_ptr<Room> asked_to_drop;
    bool resize_mode = false;
    std::size_t palette_index = 0;
    std::size_t property_row = 0;
    Prompt_Use prompt_use = Prompt_Use::console;
    Varno::String prompt_key;
    std::weak_ptr<Entity_Base> prompt_entity;
    // The overlay's door lines and what they were worked out from.
    // The far rooms' files are read again only when one of them changes on
    // disk (their stamps), or a door of this room changes.
    mutable Doors_Of_Room link_doors;
    mutable std::vector<Varno::File_Ops::File_Stamp> link_stamps;
    mutable std::vector<Varno::String> link_lines;
};
