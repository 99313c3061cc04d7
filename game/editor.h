// What the room editor keeps inside the play state between events: the undo
// history of the current room, where the pointer is, and the notice a save
// leaves on screen.
#pragma once

#include "SDL.h"
#include "engine/types.h"
#include "game/editor_history.h"

// Actions 13 and 20 have no key of their own in play; these are theirs.
constexpr SDLKey editor_toggle_key = SDLK_F2;
constexpr SDLKey editor_prompt_key = SDLK_F3;

// How long the notice of a save stays on screen, in logic seconds.
constexpr float save_notice_seconds = 2.0f;

constexpr const char* prompt_message = "Enter string, then hit ESC to output to console.";

struct Save_Notice {
    Varno::String text;
    bool ok = true;
    float shown_at = -1;  // the play state's logic time of the save; < 0 none yet
};

struct Editor_State {
    Editor_History history;
    // The last pointer position over the view, in view pixels.
    bool pointer_in_view = false;
    int pointer_x = 0, pointer_y = 0;
    Save_Notice notice;
};
