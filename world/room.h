// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// One room of the station: the cell grid, the entities placed in it, its
// player, the message its terminals show, and the spin it turns with. It is
// a model only: it draws, plays and rumbles nothing. What its steps do that
// is seen, heard or felt leaves it as events (world/step_events.h); the
// play state owns the view, the HUD and the message panel that show it.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/file_ops.h"
#include "engine/core/types.h"
#include "entities/entity_base.h"
#include "world/cell_index.h"
#include "world/cell_kind.h"
#include "world/play_services.h"
#include "world/step_events.h"

class Door;
struct Room_Source;
namespace Varno {
class XML_Node;
}

class Room : public std::enable_shared_from_this<Room> {
public:
    // The spin of a room whose file does not give its own ("spin_radius",
    // "spin_angular_speed", and with the lever on "lever_spin_radius",
    // "lever_spin_angular_speed").
    static constexpr float default_radius = 160.0f;
    static constexpr float default_angular_speed = 1.0f;
    static constexpr float lever_radius = 200.0f;
    static constexpr float lever_angular_speed = 0.8f;

    // Reads File_Ops::room_read_path(file_name), or the template room when there is none
    // (or it cannot be read: then it says so on the console).
    Room(Play_Services* play_state, const Varno::String& file_name, const Varno::String& entry_door);
    // Reads the room from text in memory; `file_name` is the name it saves to
    // and the name its warnings give. Malformed text falls back to the template.
    static std::shared_ptr<Room> from_text(Play_Services* play_state, const Varno::String& file_name,
                                           const Varno::String& text, const Varno::String& entry_door = "");
    // A room built in code rather than read: `size` cells of open space and
    // nothing in them, named after `file_name`. No file is read.
    static std::shared_ptr<Room> blank(Play_Services* play_state, const Varno::String& file_name,
                                       const Varno::Point2i& size);
    ~Room();

    Room(const Room&) = delete;
    Room& operator=(const Room&) = delete;

    // Outside the grid: "block", or "wall" (open space) in a room whose
    // "ends_game" is "1".
    const Cell_Kind* get_cell(const Varno::Point2i& cell) const {
        if (cell.x >= 0 && cell.x < width && cell.y >= 0 && cell.y < height) {
            const std::size_t i = static_cast<std::size_t>(cell.x) + static_cast<std::size_t>(cell.y) * width;
            if (i < cells.size() && cells[i]) return cells[i];
        }
        return outside_kind;
    }
    const Cell_Kind* get_cell(int x, int y) const { return get_cell(Varno::Point2i(x, y)); }
    // get_cell(x, y)->solid, from a byte a cell: every move asks it of the
    // cells along its edges, and a big room's kinds would not stay in cache.
    bool is_solid_cell(int x, int y) const {
        if (x >= 0 && x < width && y >= 0 && y < height) {
            const std::size_t i = static_cast<std::size_t>(x) + static_cast<std::size_t>(y) * width;
            if (i < solid_cells.size()) return solid_cells[i] != 0;
        }
        return outside_kind->solid;
    }
    void set_cell(const Varno::Point2i& cell, const Cell_Kind* kind);
    const Cell_Kind* next_cell_kind(const Varno::Point2i& cell);
    const Cell_Kind* previous_cell_kind(const Varno::Point2i& cell);

    Varno::Point2i get_size() const { return {width, height}; }
    const std::vector<const Cell_Kind*>& get_cells() const { return cells; }
    // Replaces the whole grid (the editor's resize); `cells` holds size.x *
    // size.y kinds, row by row. The picture of the cells follows at once.
    void set_grid(const Varno::Point2i& size, std::vector<const Cell_Kind*> new_cells);
    // Changes whenever a cell or the grid does, so a picture of the cells
    // knows when to build itself again.
    std::uint64_t get_cells_revision() const { return cells_revision; }
    Varno::String get_name() const { return name; }
    const Varno::String& get_file_name() const { return file_name; }
    const Varno::String& get_entry_door() const { return entry_door; }

    // The room's own facts from its <properties> ("zone", "music", "chords",
    // "ends_game", the spin strengths...); keys the game does not know are
    // kept and saved back. An empty value removes the key.
    Varno::String room_property(const Varno::String& key, const Varno::String& fallback = "") const;
    void set_room_property(const Varno::String& key, const Varno::String& value);
    const std::map<Varno::String, Varno::String>& get_room_properties() const { return room_properties; }

    float get_radius() const { return radius; }
    float get_angular_speed() const { return angular_speed; }
    void set_lever_state(bool on);
    bool get_lever_state() const { return lever_state; }
    // Seconds left of the HUD's mark that the spin just changed; the steps
    // count it down. Drawn only: nothing in the room reads it.
    float get_spin_cue() const { return spin_cue; }
    static constexpr float spin_cue_seconds = 1.8f;
    // Seconds the room has run while not paused by a message: the clock of
    // its scenery's blinking lights and turning fans. Drawn only.
    double get_scenery_time() const { return scenery_time; }
    // Steps begun, paused ones included: an entity moved in the last step
    // when it last stepped in this one (Entity_Base::drawn_position).
    int get_steps_begun() const { return steps_begun; }

    Play_Services* get_play_state() const { return play_state; }

    Entity_List& get_entities() { return entities; }
    const Entity_List& get_entities() const { return entities; }
    const std::shared_ptr<Entity_Base>& get_player() const { return player; }
    void set_player(const std::shared_ptr<Entity_Base>& p) { player = p; }
    const std::shared_ptr<Entity_Base>& get_selected() const { return selected; }
    void set_selected(const std::shared_ptr<Entity_Base>& e) { selected = e; }

    void add_entity(const std::shared_ptr<Entity_Base>& e);
    // Removes every entry holding that entity; clears the selection if it was it.
    void remove_entity(const std::shared_ptr<Entity_Base>& e);
    // The first door whose "door_name" is `door_name`; the first door of all for "".
    std::shared_ptr<Door> find_door(const Varno::String& door_name);
    // The door the player enters by (world/arrival.h): the entry door when
    // one is named, else the room's start. Null when the room lacks it.
    std::shared_ptr<Door> find_arrival_door();

    // Pauses the room with the text shown until the player presses use again;
    // `more_to_read` marks a message whose terminal says more on its next use.
    void show_message(const Varno::String& text, bool more_to_read = false);
    bool message_has_more() const { return message_more; }
    // Closes the terminal's panel, with its closing sound.
    void clear_message();
    bool is_message_shown() const { return message_shown; }
    // The message last shown, its control names filled in as the player has them.
    const Varno::String& get_message_text() const { return message_text; }

    void attach_entities();
    // Attaches the entities and makes a new player at the entry door, taking
    // over the movement of the previous room's player when there is one.
    void enter(const std::shared_ptr<Room>& previous);
    // Back to how the room was when entered; returns the spawn point: the
    // last checkpoint the player touched, else beside the entry door.
    Varno::Point2f reset();
    // Where the player stands on arriving by the entry door, (1, 1) without it.
    Varno::Point2f entry_spot();
    // Where the player stands when it comes back after a death, once a
    // checkpoint has been touched; none until then.
    const std::optional<Varno::Point2f>& get_checkpoint() const { return checkpoint; }
    void set_checkpoint(const Varno::Point2f& spawn) { checkpoint = spawn; }

    // Writes the room file through a temporary file renamed over the old one;
    // false when nothing could be written (the old file is then untouched).
    // What the game did not understand of the file it read (comments,
    // unknown elements, entries of unknown kinds) is written back as it was.
    // The template is never saved over, and a room whose file held more
    // entities than a room may only when `drop_left_out` says the player
    // agreed to lose the rest.
    bool save(bool drop_left_out = false);
    // The text save() writes: the one writer of room files.
    Varno::String file_text() const;
    // How many entities of the file were beyond the cap and not read.
    long get_entities_left_out() const { return entities_left_out; }
    // Whether the file a save writes was written by someone else (another
    // copy of the game, a text editor) since the room was read or last saved.
    bool file_changed_on_disk() const;

    // One fixed logic step of the whole room. It starts by dropping the
    // events nobody took since the step before, so a room stepped by a tool
    // that wants none keeps no more than a step's worth.
    void step(float seconds);
    // What the room did since its events were last taken, in order.
    const Step_Events& get_events() const { return events; }
    Step_Events take_events() { return std::exchange(events, {}); }
    // A sound of this moment, named now so its variant is picked in turn.
    void emit_sound(int number);
    void emit_rumble(float left, float right);
    void emit(Step_Event::Kind kind);
    // The player left by a door: the play state goes there after the step.
    void emit_door_taken(const Varno::String& target_room, const Varno::String& target_door);
    void move_entity(const std::shared_ptr<Entity_Base>& entity, Entity_Span candidates);
    // The indexed entities registered on the cells such a box covers.
    Entity_Refs entities_near(const Varno::Point2f& position, const Varno::Vector2f& size) const;
    // Columns first.x..first.x+span.x, rows first.y..first.y+span.y; the
    // result is sorted by identity, one copy per visited cell.
    Entity_Refs entities_in_cells(const Varno::Point2i& first, const Varno::Point2i& span) const;
    const Cell_Index& get_cell_index() const { return cell_index; }
    void rebuild_cell_index();
    // Something changed an entity the step had left out: from the next step
    // on every entity is stepped again until it comes to rest once more.
    void wake_all() { sleep_stale = true; }
    // The entities that can show in the area (in cells) widened by `margin`
    // cells, in list order: every one the step runs and the sleeping ones
    // whose pictures can reach the area. False when the list or a sleeping
    // entity changed since the last step; then only the whole list is sure.
    bool entities_to_draw(float x0, float y0, float x1, float y1, float margin, Entity_Refs& out) const;
    // How many entities the step leaves out now (for tests and benchmarks).
    std::size_t get_sleeping_count() const { return sleepers.size(); }
    // Off, the step runs every entity as if none ever rested: the yardstick
    // the resting step is held to. On by default.
    static void set_resting(bool on);

    float get_exit_offset() const { return exit_offset; }
    void set_exit_offset(float offset) { exit_offset = offset; }

    int get_laserdisk_total() const { return laserdisk_total; }
    int get_laserdisks() const { return laserdisks; }
    void add_laserdisk_total() { ++laserdisk_total; }
    void add_laserdisk() { ++laserdisks; }
    // The editor takes laserdisks out and puts them back: the room's counts
    // follow, so its laserdisk gates still open when the last one is taken.
    void laserdisk_left(bool was_collected) {
        --laserdisk_total;
        if (was_collected) --laserdisks;
    }
    void laserdisk_returned(bool was_collected) {
        ++laserdisk_total;
        if (was_collected) ++laserdisks;
    }

    // True when the room's own file was there but unreadable, so the template
    // stands in; the first save keeps a copy of the broken file.
    bool is_from_broken_file() const { return from_broken_file; }
    // Whether drifting out of this room ends the game ("ends_game" is "1").
    bool ends_game() const { return room_property("ends_game") == "1"; }
    // The file a save writes: rooms/ of a project folder, else the player's
    // data folder (File_Ops::rooms_write_dir). Empty when there is none.
    Varno::String save_path() const;

    // Grid limits: a file asking for more is refused and the template stands in.
    // A room costs a pointer a cell and what is on screen to draw, so a
    // million cells (1000 x 1000, or a long 4096 x 244 corridor) stay cheap.
    static constexpr int max_side = 4096;
    static constexpr long max_cells = 1000000;

private:
    struct From_Text {};
    struct Blank {};
    Room(Play_Services* play_state, const Varno::String& file_name, Blank);
    Room(Play_Services* play_state, const Varno::String& file_name, const Varno::String& entry_door,
         const Varno::String* text);
    void load(const Varno::String* text);
    bool read_document(const Varno::String& text_or_path, bool from_memory, const Varno::String& source);
    void load_builtin();
    // The file the room is read from: an edited copy first, else the shipped one.
    Varno::String read_path() const;
    // Takes out the first entry holding `target` and every later one, keeping the order.
    static void erase_entries(Entity_List& list, const Entity_Base* target);
    // The step's own lookup: no list is made when one cell holds them all.
    Entity_Span near_for_step(const Entity_Base& entity);

    Varno::String entry_door;
    std::optional<Varno::Point2f> checkpoint;
    float exit_offset = 0;
    Play_Services* play_state = nullptr;
    int width = 0;
    int height = 0;
    std::shared_ptr<Entity_Base> player;
    Varno::String name;
    std::map<Varno::String, Varno::String> room_properties;
    // What the room's properties say of the outside and the spin; follows every change of them.
    void apply_room_properties();
    float spin_property(const char* key, float fallback) const;
    float radius = default_radius;
    float angular_speed = default_angular_speed;
    float normal_radius = default_radius, normal_angular_speed = default_angular_speed;
    float lever_on_radius = lever_radius, lever_on_angular_speed = lever_angular_speed;
    bool lever_state = false;
    float spin_cue = 0;
    double scenery_time = 0;
    int steps_begun = 0;
    std::vector<const Cell_Kind*> cells;
    std::uint64_t cells_revision = 0;
    // Whether each cell of `cells` is solid; follows every change of them.
    std::vector<std::uint8_t> solid_cells;
    void mirror_solid_cells();
    // What every cell outside the grid is: the grid is walled in, except in
    // the last room, which lets the player drift out.
    const Cell_Kind* outside_kind = nullptr;
    Entity_List entities;
    Cell_Index cell_index;
    Step_Events events;
    // Reused by the step's contact and blocker lookups and its removals.
    Entity_Refs near_buffer;
    std::vector<const Entity_Base*> leaving;
    Entity_Refs contact_readers;
    // The entities the step runs, in list order, and the ones it leaves out
    // (at rest, kept in the still layer of the cell index).
    Entity_Refs awake;
    Entity_Refs sleepers;
    // Set when the list or a sleeping entity changed behind the step's back.
    bool sleep_stale = true;
    // The list's length as the step left it: another length means someone
    // else changed it.
    std::size_t stepped_count = 0;
    // Every entity awake again, the still layer emptied at the step's end.
    void wake_everyone();
    // A newcomer at the list's end: awake, and counted after the others.
    void join_awake(Entity_Base& e);
    std::uint64_t next_list_key = 0;
    // How far the sleepers' pictures reach beyond their boxes.
    float still_picture_reach = 0;
    void rebuild_still_layer();
    mutable Entity_Refs draw_buffer;
    Varno::String file_name;
    Varno::String message_text;
    bool message_shown = false;
    bool message_more = false;
    std::shared_ptr<Entity_Base> selected;
    int laserdisk_total = 0;
    int laserdisks = 0;
    bool from_broken_file = false;
    bool broken_backup_made = false;
    // The file as read, for what a save carries over; none for the template or the built-in room.
    std::shared_ptr<Room_Source> source;
    long entities_left_out = 0;
    // The save file as it was when read or last written.
    Varno::File_Ops::File_Stamp disk_stamp;
    void write_entity_list(Varno::XML_Node list) const;
};

// A room name from a room file may only name a file inside the rooms folder:
// no path separator, no "..", not absolute, not empty after trimming.
bool is_safe_room_name(const Varno::String& room_name);
