#pragma once

// Clears, sets camera, light and material, draws the ring as one quad strip and presents it.
void render_ribbon();
