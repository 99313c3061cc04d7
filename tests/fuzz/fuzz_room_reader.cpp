// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target for the room reader: any bytes are read as a room file from
// memory, the room is entered, stepped, drawn and saved. Nothing a room file
// holds may crash, hang or exhaust memory.
//
// Built with -DPELMORA_FUZZ=ON; the rooms it saves go to a scratch folder in
// /dev/shm (tmpfs), since every save syncs the file.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/file_ops.h"
#include "engine/core/headless.h"
#include "engine/audio/sound.h"
#include "presentation/room_view.h"
#include "presentation/sound_effects.h"
#include "world/play_services.h"
#include "world/logic_step.h"
#include "world/room.h"

namespace {

// Enough steps for cannons to fire, sparks to bounce and doors to be reached
// by whatever a room sets moving, without slowing the fuzzer much.
constexpr int steps_per_input = 40;

class Fuzz_Services : public Play_Services {
public:
    bool is_collected(const Varno::String& room_name) const override {
        for (const auto& r : collected)
            if (r == room_name) return true;
        return false;
    }
    void add_collected(const Varno::String& room_name) override {
        if (!is_collected(room_name)) collected.push_back(room_name);
    }
    const std::vector<Varno::String>& get_collected() const override { return collected; }

    std::vector<Varno::String> collected;
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Varno::Headless::enable();
    Varno::File_Ops::set_data_dir(PELMORA_SOURCE_DIR);
    // A scratch working folder per process (the fuzzer may run several),
    // holding rooms/ with the real template, so fallbacks read real data.
    const std::filesystem::path scratch =
        std::filesystem::path("/dev/shm") / ("pelmora_fuzz_" + std::to_string(::getpid()));
    std::filesystem::create_directories(scratch / "rooms");
    std::error_code ignored;
    std::filesystem::copy_file(std::filesystem::path(PELMORA_SOURCE_DIR) / "rooms" / "template.xml",
                               scratch / "rooms" / "template.xml", std::filesystem::copy_options::overwrite_existing,
                               ignored);
    std::filesystem::current_path(scratch);
    static const std::filesystem::path to_remove = scratch;
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(to_remove, ignored);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Varno::String text(reinterpret_cast<const char*>(data), size);
    seed_game_random(1);
    Fuzz_Services services;
    {
        std::shared_ptr<Room> room = Room::from_text(&services, "fuzz.xml", text, "in");
        // A room that ends the game lets things drift out of the grid; the
        // first byte makes one sometimes, so both edge rules are exercised.
        if (size > 0 && (data[0] & 1)) room->set_room_property("ends_game", "1");
        room->enter(nullptr);
        for (int i = 0; i < steps_per_input; ++i) room->step(logic_step_seconds);
        Room_View view(room.get());
        view.render({{0, 0}, {21, 12}}, {0, 0, 1344, 768});
        room->save();
        // Entities hold their room weakly; the room must go with the last owner.
        room.reset();
    }
    Varno::Headless::clear_console();
    Varno::Headless::clear_draws();
    Varno::Headless::clear_warnings();
    Varno::clear_played_sounds();
    std::error_code ignored;
    for (const char* f : {"rooms/fuzz.xml", "rooms/fuzz.xml.broken"}) std::filesystem::remove(f, ignored);
    return 0;
}
