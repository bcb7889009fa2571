# Where the game's data lives, and how the game is installed and packaged.
#
# The executable finds its scenes/ and templates/ relative to itself (app/GameData.h):
# first the installed layout, <prefix>/share/ringwake beside <prefix>/bin/ringwake, then
# share/ringwake in the build tree, laid out here as links to the source's assets/ so an
# edited scene is seen by the next run without a build.
#
#   cmake --install build --prefix DIR   bin/ringwake, share/ringwake/{scenes,templates,author},
#                                        share/applications/ringwake.desktop and
#                                        share/icons/hicolor/256x256/apps/ringwake.png
#   cd build && cpack -G DEB             the same under /usr as a Debian package
include_guard(GLOBAL)

set(RINGWAKE_DATA_DIR "" CACHE STRING
    "The game's data folder as a fixed path, for a build whose files are in a virtual file \
system (the web); empty: found relative to the executable")
if(RINGWAKE_DATA_DIR)
  target_compile_definitions(ringwake_game PRIVATE RINGWAKE_DATA_DIR="${RINGWAKE_DATA_DIR}")
endif()

set(ringwake_build_data ${PROJECT_BINARY_DIR}/share/ringwake)
file(MAKE_DIRECTORY ${ringwake_build_data})
foreach(dir IN ITEMS scenes templates author)
  file(CREATE_LINK ${PROJECT_SOURCE_DIR}/assets/${dir} ${ringwake_build_data}/${dir} SYMBOLIC)
endforeach()

# The layout is fixed (not GNUInstallDirs) because the executable looks for ../share/ringwake.
install(TARGETS ringwake RUNTIME DESTINATION bin)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/assets/scenes/ DESTINATION share/ringwake/scenes
        PATTERN test EXCLUDE)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/assets/templates/ DESTINATION share/ringwake/templates)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/assets/author/ DESTINATION share/ringwake/author)

# The desktop entry and its icon come with the window build.
if(RINGWAKE_WINDOW)
  add_subdirectory(${PROJECT_SOURCE_DIR}/tools/icon ${PROJECT_BINARY_DIR}/tools/icon)
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/ringwake.desktop DESTINATION share/applications)
  install(FILES ${PROJECT_BINARY_DIR}/ringwake.png DESTINATION share/icons/hicolor/256x256/apps)
endif()

set(CPACK_PACKAGE_NAME ringwake)
set(CPACK_PACKAGE_VENDOR "The Ringwake developers")
set(CPACK_PACKAGE_CONTACT "The Ringwake developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "3D jet-ski time trial through chains of rings")
set(CPACK_PACKAGE_DESCRIPTION
    "Race a jet ski through chains of rings on ten water courses against the clock. Menus, \
a garage of paints and saved progress surround the race; an air-combat scene and a \
helicopter scene run on the same engine.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# The shared libraries are read off the executable (dpkg-shlibdeps); the font the window
# draws its text with is named here, and xdg-open opens the addresses the game hands out.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
include(CPack)
