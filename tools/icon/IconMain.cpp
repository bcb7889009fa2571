// ringwake_icon FILE: writes the game's desktop icon (the art module's `app_icon`) as a
// PNG, for the install and the package.
#include <cstdio>

#include "assets/gen/CardArt.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: ringwake_icon FILE.png\n");
    return 2;
  }
  const auto icon = rw::CardArt::make("app_icon");
  // Texture rows run bottom to top; PNG rows top to bottom.
  stbi_flip_vertically_on_write(1);
  if (!icon ||
      !stbi_write_png(argv[1], icon->width, icon->height, 4, icon->rgba().data(), icon->width * 4)) {
    std::fprintf(stderr, "ringwake_icon: could not write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
