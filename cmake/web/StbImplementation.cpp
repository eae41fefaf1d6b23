// The stb functions the game calls, compiled for the browser build; on the desktop they come
// ready-built in Debian's libstb.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>
