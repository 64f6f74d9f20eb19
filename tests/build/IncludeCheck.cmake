# The seams the build keeps, checked on the sources' #include lines:
#   - game code (game/, main.cpp) includes no library the engine wraps (SDL, OpenAL, Box2D,
#     libzip, nlohmann-json) and no engine module's *_internal.h;
#   - engine/ includes nothing from game/, tests/, tools/ or bench/;
#   - inside engine/, each wrapped library is included only by the modules that are its seam,
#     and a module's *_internal.h only by that module.
# CMake's private links keep most of this from compiling already, but headers in /usr/include
# (Box2D, OpenAL, libzip) are found without any include folder, so the lines are read here.
#
#   cmake -DROOT=<source folder> -P IncludeCheck.cmake
# Prints one line per violation ("FILE:LINE: ...") and fails when there is any.
cmake_minimum_required(VERSION 3.25)
if(NOT DEFINED ROOT)
  message(FATAL_ERROR "IncludeCheck: give -DROOT=<source folder>")
endif()

# Library: the include pattern and the engine modules that may include it.
set(LIBRARIES SDL OpenAL Box2D libzip nlohmann-json uriparser libnotify libcurl)
set(SDL_PATTERN "^(SDL[A-Za-z0-9_]*\\.h|SDL2/.*)$")
set(SDL_MODULES input render audio platform app)
set(OpenAL_PATTERN "^(AL/.*|al\\.h|alc\\.h)$")
set(OpenAL_MODULES audio)
set(Box2D_PATTERN "^box2d/.*$")
set(Box2D_MODULES physics)
set(libzip_PATTERN "^(zip\\.h|zipconf\\.h)$")
set(libzip_MODULES assets)
# Slow to compile: only the loaders of engine/assets include it (their data reader serves the
# rest).
set(nlohmann-json_PATTERN "^nlohmann/.*$")
set(nlohmann-json_MODULES assets)
# The services' libraries: web addresses, desktop notifications, analytics uploads.
set(uriparser_PATTERN "^uriparser/.*$")
set(uriparser_MODULES services)
set(libnotify_PATTERN "^libnotify/.*$")
set(libnotify_MODULES services)
set(libcurl_PATTERN "^curl/.*$")
set(libcurl_MODULES services)

set(violations "")
macro(violation file line text)
  file(RELATIVE_PATH shown "${ROOT}" "${file}")
  string(APPEND violations "${shown}:${line}: ${text}\n")
endmacro()

# The #include lines of `file`: the names between the brackets or quotes, and their line numbers.
function(read_includes file out_names out_lines)
  file(STRINGS "${file}" lines)
  set(names "")
  set(numbers "")
  set(number 0)
  foreach(line IN LISTS lines)
    math(EXPR number "${number} + 1")
    if(line MATCHES "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]+)[>\"]")
      list(APPEND names "${CMAKE_MATCH_1}")
      list(APPEND numbers "${number}")
    endif()
  endforeach()
  set(${out_names} "${names}" PARENT_SCOPE)
  set(${out_lines} "${numbers}" PARENT_SCOPE)
endfunction()

function(library_of name out)
  set(found "")
  foreach(library IN LISTS LIBRARIES)
    if(name MATCHES "${${library}_PATTERN}")
      set(found ${library})
    endif()
  endforeach()
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

# Game code.
file(GLOB_RECURSE game_files LIST_DIRECTORIES false "${ROOT}/game/*.h" "${ROOT}/game/*.cpp")
if(EXISTS "${ROOT}/main.cpp")
  list(APPEND game_files "${ROOT}/main.cpp")
endif()
foreach(file IN LISTS game_files)
  read_includes("${file}" names numbers)
  foreach(name line IN ZIP_LISTS names numbers)
    library_of("${name}" library)
    if(library)
      violation("${file}" ${line}
                "game code includes <${name}>: ${library} is wrapped by the engine (use its module)")
    elseif(name MATCHES "^engine/[a-z0-9]+/.*_internal\\.h$")
      violation("${file}" ${line} "game code includes ${name}, which is its module's own")
    endif()
  endforeach()
endforeach()

# Engine code.
file(GLOB_RECURSE engine_files LIST_DIRECTORIES false "${ROOT}/engine/*.h" "${ROOT}/engine/*.cpp")
foreach(file IN LISTS engine_files)
  file(RELATIVE_PATH relative "${ROOT}/engine" "${file}")
  string(REGEX REPLACE "/.*" "" module "${relative}")
  read_includes("${file}" names numbers)
  foreach(name line IN ZIP_LISTS names numbers)
    library_of("${name}" library)
    if(name MATCHES "^(game|tests|tools|bench)/")
      violation("${file}" ${line} "engine code includes ${name}: the engine knows nothing above it")
    elseif(library)
      if(NOT module IN_LIST ${library}_MODULES)
        string(REPLACE ";" ", " seams "${${library}_MODULES}")
        violation("${file}" ${line}
                  "engine/${module} includes <${name}>: ${library} belongs to engine/{${seams}}")
      endif()
    elseif(name MATCHES "^engine/([a-z0-9]+)/.*_internal\\.h$" AND NOT CMAKE_MATCH_1 STREQUAL module)
      violation("${file}" ${line}
                "engine/${module} includes ${name}, which is engine/${CMAKE_MATCH_1}'s own")
    endif()
  endforeach()
endforeach()

if(violations)
  message("${violations}")
  message(FATAL_ERROR "IncludeCheck: includes across the seams (see above)")
endif()
message(STATUS "IncludeCheck: the seams hold")
