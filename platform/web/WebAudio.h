#pragma once
// Sound through the browser's Web Audio: the browser decodes the MP3s, the
// music loops in one source, every effect plays in a source of its own so
// that they overlap. Browsers let a page sound only after the player's first
// touch, click or key: until then music waits and effects are dropped. Where
// the browser has no Web Audio or refuses it, the game is silent and says so
// once in the log.
#include <memory>

#include "PageCallTime.h"
#include "engine/Backend.h"

namespace dunmarrow::web {

// Every call into the page is timed into `calls`, which outlives the backend.
std::unique_ptr<engine::AudioBackend> webAudio(PageCallTime& calls);

}  // namespace dunmarrow::web
