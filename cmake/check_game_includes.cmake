# cmake -DSOURCE_DIR=<repo> -P check_game_includes.cmake
# Fails when a file of a game (its code, tests or benchmark) includes SDL, libpng, FreeType,
# libvorbis, Ogg or Cairo directly. The platform's private linking already keeps <SDL.h> and
# <ft2build.h> off a game's include path, but <SDL2/SDL.h>, <png.h> and <vorbis/...> lie on the
# system's; this catches those too.
set(library_header "^[ \t]*#[ \t]*include[ \t]*[<\"](SDL|png\\.h|pngconf\\.h|ft2build\\.h|freetype|vorbis/|ogg/|cairo)")
set(offenders)
foreach(game quorvel velmora voltline)
  file(GLOB_RECURSE sources ${SOURCE_DIR}/${game}/*.cpp ${SOURCE_DIR}/${game}/*.h)
  foreach(source ${sources})
    file(STRINGS ${source} lines REGEX "${library_header}")
    foreach(line ${lines})
      file(RELATIVE_PATH name ${SOURCE_DIR} ${source})
      string(STRIP "${line}" line)
      list(APPEND offenders "${name}: ${line}")
    endforeach()
  endforeach()
endforeach()
if(offenders)
  list(JOIN offenders "\n  " report)
  message(FATAL_ERROR "games include only platform/ headers, but:\n  ${report}")
endif()
