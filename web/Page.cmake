# Copies the page's files next to the game's and writes the service worker with a version
# taken from everything it caches, so a new build replaces an installed copy.
#   cmake -DPAGE=<page folder> -DSOURCE=<web/> -DICON=<the game's icon> -P Page.cmake
foreach(file IN ITEMS index.html manifest.webmanifest)
  configure_file(${SOURCE}/${file} ${PAGE}/${file} COPYONLY)
endforeach()
configure_file(${ICON} ${PAGE}/icon.png COPYONLY)
set(stamp "")
foreach(file IN ITEMS ringwake.js ringwake.wasm ringwake.data index.html manifest.webmanifest
                      icon.png)
  if(EXISTS ${PAGE}/${file})
    file(SHA256 ${PAGE}/${file} hash)
    string(APPEND stamp "${hash}")
  endif()
endforeach()
string(SHA256 version "${stamp}")
string(SUBSTRING "${version}" 0 16 RINGWAKE_WEB_VERSION)
configure_file(${SOURCE}/sw.js.in ${PAGE}/sw.js @ONLY)
