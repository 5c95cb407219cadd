/* The one place the stb implementation is compiled (PNG writing). */
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
