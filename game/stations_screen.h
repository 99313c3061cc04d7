// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The Stations screen, from the title: every station there is to play (the
// shipped one and the player's own), each with its name, author, its first
// own picture (preview.png) or else its first room drawn small, its room
// count and how far the player got in it.
// Choosing one makes it the station the title's Continue and Play start;
// "New station" makes one from the template among the player's stations and
// opens its first room in the editor. A station whose pack.xml cannot be
// used is listed with the file and what is wrong with it, and cannot be
// chosen.
#pragma once

#include <memory>
#include <vector>

#include "engine/ui/text_box.h"
#include "engine/ui/sub_screen.h"
#include "engine/ui/text_button.h"
#include "game/stations.h"

class Room;
class Room_View;
class Play_State;

// What a station's row says of the player's progress in it: "Not started",
// the rooms seen, disks and time, or that its saved game cannot be read.
Varno::String station_progress_line(const Station_Entry& station, int rooms);

class Stations_Screen : public Varno::Sub_Screen {
public:
    static constexpr int rows_per_page = 5;

    Stations_Screen();
    ~Stations_Screen() override;

    const std::vector<Station_Entry>& get_stations() const { return stations; }
    // The texts of a shown row (name, then the lines under it).
    Varno::String row_text(std::size_t row) const;
    const Varno::String& get_notice() const { return notice.get_text(); }
    int get_page() const { return page; }
    // The name of the texture a row's picture is drawn from, once drawn;
    // empty when it shows the first room.
    Varno::String preview_texture(std::size_t index) const;
    // What the buttons do.
    void choose(std::size_t index);
    void new_station();
    void next_page();

private:
    struct Row;
    class Row_Button : public Varno::Text_Button {
    public:
        Row_Button(Stations_Screen& screen, std::size_t slot);
        void on_accept() override;

    protected:
        void render_content() override;

    private:
        Stations_Screen& screen;
        std::size_t slot;
    };
    class Action_Button : public Varno::Text_Button {
    public:
        Action_Button(const Varno::Point2f& ul, const Varno::Point2f& lr, const char* text, Stations_Screen& screen,
                      int which);
        void on_accept() override;

    private:
        Stations_Screen& screen;
        int which;
    };

    void show_page();
    // The notice over the list says this.
    void tell(const Varno::String& line);
    // The first room of the station in this row, built once when first drawn.
    std::shared_ptr<Room> first_room(std::size_t index);
    void draw_thumbnail(std::size_t index, const Varno::Point2f& ul, const Varno::Point2f& lr);
    // The station's own picture, read when its row is first drawn and made
    // a texture `pixels` across at most twice; false when it has none it
    // can use.
    bool preview(std::size_t index, const Varno::Point2i& pixels);

    std::vector<Station_Entry> stations;
    std::vector<Varno::String> details;  // a row's lines under the name
    std::vector<std::shared_ptr<Room>> rooms;
    std::vector<std::shared_ptr<Room_View>> views;  // each room's, beside it
    std::vector<bool> room_tried;
    struct Preview {
        bool tried = false;
        Varno::String texture;  // the texture's name; empty when none
        int width = 0, height = 0;
    };
    std::vector<Preview> previews;
    std::shared_ptr<Play_State> room_owner;
    int page = 0;
    Varno::Text_Box heading;
    Varno::Text_Box notice;
    std::vector<std::unique_ptr<Row_Button>> row_buttons;
    Action_Button more_button;
    Action_Button new_button;
    Action_Button back_button;
    Varno::Widget_Renderer_Tricolor button_look;
};
