# `cmake --install` gives a desktop what it expects: `lilyvault` on the path (a link to the game
# beside its assets), a launcher entry that starts it with its icon, and the 256-pixel icon;
# the installed game runs from there.
#
#   cmake -DBUILD=<build folder> -DWORK=<scratch folder> -P DesktopInstall.cmake
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE ${WORK})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${WORK}/prefix
                OUTPUT_QUIET ERROR_VARIABLE err RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed:\n${err}")
endif()
set(prefix ${WORK}/prefix)

if(NOT IS_SYMLINK ${prefix}/bin/lilyvault)
  message(FATAL_ERROR "no bin/lilyvault link")
endif()
set(entry ${prefix}/share/applications/lilyvault.desktop)
if(NOT EXISTS ${entry})
  message(FATAL_ERROR "no launcher entry share/applications/lilyvault.desktop")
endif()
# Read whole: its lines hold semicolons, which a CMake list would split.
file(READ ${entry} text)
foreach(expected "\\[Desktop Entry\\]" "Type=Application" "Name=Lilyvault" "Exec=lilyvault"
                 "Icon=lilyvault" "Categories=([^\n]*;)?Game;")
  if(NOT "\n${text}" MATCHES "\n${expected}[^\n]*\n")
    message(FATAL_ERROR "the launcher entry lacks a line ${expected}")
  endif()
endforeach()

# The icon: a PNG 256 pixels a side (the IHDR chunk's width and height).
set(icon ${prefix}/share/icons/hicolor/256x256/apps/lilyvault.png)
if(NOT EXISTS ${icon})
  message(FATAL_ERROR "no icon at share/icons/hicolor/256x256/apps/lilyvault.png")
endif()
file(READ ${icon} header LIMIT 24 HEX)
if(NOT header MATCHES "^89504e470d0a1a0a" OR NOT header MATCHES "0000010000000100$")
  message(FATAL_ERROR "the icon is not a 256 x 256 PNG (${header})")
endif()

# The installed game finds its scenes and archives (a missing scene ends the run with code 1).
execute_process(COMMAND ${prefix}/bin/lilyvault --headless --frames 30 --data-dir ${WORK}/data
                --screenshot ${WORK}/shot.png
                RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT EXISTS ${WORK}/shot.png)
  message(FATAL_ERROR "the installed game does not run (${rc}):\n${err}")
endif()
file(REMOVE_RECURSE ${WORK})
