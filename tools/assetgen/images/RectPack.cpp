// The one translation unit that compiles stb_rect_pack's implementation.
#define STB_RECT_PACK_IMPLEMENTATION
#include <stb/stb_rect_pack.h>
