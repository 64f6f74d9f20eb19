# IncludeCheck.cmake against a small tree with violations planted in it: every one is named
# with its file and line, the check fails, and the includes that keep to the seams pass.
#
#   cmake -DCHECK=<IncludeCheck.cmake> -DWORK=<scratch folder> -P IncludeCheckPlanted.cmake
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE "${WORK}")

file(WRITE "${WORK}/game/core/Planted.cpp" [[
#include <vector>
#include <SDL.h>
#include <AL/al.h>
#include <box2d/box2d.h>
  #  include <zip.h>
#include "engine/core/Log.h"
#include "engine/physics/Physics2D_internal.h"
#include <nlohmann/json.hpp>
]])
file(WRITE "${WORK}/main.cpp" [[
#include <SDL2/SDL_main.h>
]])
file(WRITE "${WORK}/engine/core/Planted.h" [[
#pragma once
#include "game/core/GameManager.h"
#include "tests/support/Files.h"
#include <box2d/box2d.h>
#include "engine/ui/FontLibrary_internal.h"
#include <nlohmann/json.hpp>
]])
# Within the seams: SDL in the render module, a module's own internal header.
file(WRITE "${WORK}/engine/render/Fine.cpp" [[
#include <SDL.h>
#include "engine/render/Fine_internal.h"
#include "engine/core/Log.h"
]])

execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${WORK} -P ${CHECK}
                RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
set(output "${out}${err}")
if(result EQUAL 0)
  message(FATAL_ERROR "the check passed a tree with planted violations:\n${output}")
endif()
set(expected
    "game/core/Planted.cpp:2: game code includes <SDL.h>"
    "game/core/Planted.cpp:3: game code includes <AL/al.h>"
    "game/core/Planted.cpp:4: game code includes <box2d/box2d.h>"
    "game/core/Planted.cpp:5: game code includes <zip.h>"
    "game/core/Planted.cpp:7: game code includes engine/physics/Physics2D_internal.h"
    "game/core/Planted.cpp:8: game code includes <nlohmann/json.hpp>"
    "main.cpp:1: game code includes <SDL2/SDL_main.h>"
    "engine/core/Planted.h:2: engine code includes game/core/GameManager.h"
    "engine/core/Planted.h:3: engine code includes tests/support/Files.h"
    "engine/core/Planted.h:4: engine/core includes <box2d/box2d.h>: Box2D belongs to engine/{physics}"
    "engine/core/Planted.h:5: engine/core includes engine/ui/FontLibrary_internal.h"
    "engine/core/Planted.h:6: engine/core includes <nlohmann/json.hpp>: nlohmann-json belongs to engine/{assets}")
foreach(line IN LISTS expected)
  string(FIND "${output}" "${line}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the check did not name \"${line}\":\n${output}")
  endif()
endforeach()
foreach(clean "Planted.cpp:1:" "Planted.cpp:6:" "Fine.cpp")
  string(FIND "${output}" "${clean}" at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "the check named an include within the seams (${clean}):\n${output}")
  endif()
endforeach()
file(REMOVE_RECURSE "${WORK}")
message(STATUS "IncludeCheck named every planted violation")
