# The web build: the same game compiled by Emscripten for WebAssembly, drawn with WebGL2 on
# the page's canvas, its sound through Web Audio. scripts/web.sh configures it with emcmake,
# naming in RINGWAKE_WEB_LIBS where SDL2 and Bullet for WebAssembly were built
# (scripts/web-libs.sh). The page itself is put together in web/.
set(RINGWAKE_WEB_LIBS "" CACHE PATH "Prefix holding SDL2 and Bullet built for WebAssembly")
if(NOT EXISTS "${RINGWAKE_WEB_LIBS}/lib/libSDL2.a")
  message(FATAL_ERROR "The web build needs SDL2 and Bullet for WebAssembly: run scripts/web.sh "
                      "(RINGWAKE_WEB_LIBS=\"${RINGWAKE_WEB_LIBS}\" holds no lib/libSDL2.a)")
endif()
# find_package(SDL2) and pkg-config's bullet.pc look there as well as in Emscripten's own root.
list(APPEND CMAKE_FIND_ROOT_PATH "${RINGWAKE_WEB_LIBS}")
set(ENV{PKG_CONFIG_PATH} "${RINGWAKE_WEB_LIBS}/lib/pkgconfig")
# Ours, not the SDL2 port Emscripten's root names (that one would be downloaded).
set(SDL2_DIR "${RINGWAKE_WEB_LIBS}/lib/cmake/SDL2" CACHE PATH "SDL2 for WebAssembly" FORCE)

# The page's file system carries the game's data at a fixed folder (web/CMakeLists.txt puts
# it there; the executable has no folder of its own to look beside).
set(RINGWAKE_DATA_DIR /assets CACHE STRING "The game's data folder in the page's file system")

# The two header-only libraries come from the machine's own packages. Only their folders are
# put on the include path: the rest of /usr/include is the host's C library, not ours.
set(host_headers "${CMAKE_BINARY_DIR}/host-headers")
file(MAKE_DIRECTORY "${host_headers}")
foreach(dir IN ITEMS nlohmann stb)
  if(NOT EXISTS "/usr/include/${dir}")
    message(FATAL_ERROR "/usr/include/${dir} is missing (scripts/deps.sh installs it)")
  endif()
  file(CREATE_LINK "/usr/include/${dir}" "${host_headers}/${dir}" SYMBOLIC)
endforeach()
include_directories(SYSTEM "${host_headers}")
# <coroutine>, which Emscripten's C++ library has only as an experimental header.
include_directories(SYSTEM "${PROJECT_SOURCE_DIR}/web/include")
add_compile_options(-Wno-deprecated-experimental-coroutine)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)

# The engine catches what a hook or an operation throws and keeps the frame going, and the
# scene loader reports a broken file from the parser's exception: catching stays on.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
