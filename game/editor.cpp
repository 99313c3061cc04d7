// Room editor inside the play state: placeholders until the editor is built.
#include "game/play_state.h"

void Play_State::editor_action(int, float) {}

void Play_State::editor_mouse_button(const SDL_MouseButtonEvent&, int, int) {}

void Play_State::editor_mouse_motion(const SDL_MouseMotionEvent&, int, int) {}

Varno::String Play_State::editor_prompt_text() { return {}; }
