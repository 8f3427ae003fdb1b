# The layer wall, checked before a layer compiles: every include of a layer's
# sources and headers names a header of its own folder or of a layer it links,
# by that layer's folder ("runtime/errors.hpp"), never by climbing ("..").
#
#   cmake -DLAYER=<target> -DFOLDER=<folder> -DSEES=<folders it may include>
#         -DSOURCE_DIR=<src> -DSTAMP=<file written when the wall holds> -P layer_includes.cmake
#
# Each refusal is one line "<file>:<line>: <why>", as a compiler's, and the
# check fails.

cmake_minimum_required(VERSION 3.20)
string(REPLACE ";" ", " seen "${SEES}")
set(refusals 0)
file(GLOB files "${SOURCE_DIR}/${FOLDER}/*.cpp" "${SOURCE_DIR}/${FOLDER}/*.hpp")
foreach(file IN LISTS files)
  file(READ "${file}" content)
  # One list element per line: the characters a CMake list treats as its own
  # are stood in for first.
  string(REPLACE ";" "<semicolon>" content "${content}")
  string(REPLACE "[" "<open>" content "${content}")
  string(REPLACE "]" "<close>" content "${content}")
  string(REPLACE "\\" "<backslash>" content "${content}")
  string(REPLACE "\n" ";" lines "${content}")
  set(number 0)
  foreach(line IN LISTS lines)
    math(EXPR number "${number} + 1")
    if(NOT line MATCHES "^[ \t]*#[ \t]*include")
      continue()
    endif()
    set(why "")
    if(line MATCHES "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\"")
      set(name "${CMAKE_MATCH_1}")
      string(REPLACE "/" ";" parts "${name}")
      list(GET parts 0 first)
      list(LENGTH parts depth)
      if(name MATCHES "^/" OR ";${parts};" MATCHES ";\\.\\.?;")
        set(why "\"${name}\" climbs out of the layer's folder: name the header by its layer's folder")
      elseif(depth LESS 2)
        set(why "\"${name}\" names no layer: write it as \"${FOLDER}/${name}\"")
      elseif(NOT first IN_LIST SEES)
        set(why "\"${name}\" is a header of ${first}, which ${LAYER} does not link (it sees ${seen})")
      endif()
    elseif(line MATCHES "^[ \t]*#[ \t]*include[ \t]*<([^>]*)>")
      # An angle include of a library is the library's business; one that
      # names a project header is held to the same wall.
      set(name "${CMAKE_MATCH_1}")
      string(REPLACE "/" ";" parts "${name}")
      list(GET parts 0 first)
      if(name MATCHES "(^|/)\\.\\.?(/|$)" OR (EXISTS "${SOURCE_DIR}/${name}" AND NOT first IN_LIST SEES))
        set(why "<${name}> reaches a project header past the layers ${LAYER} links (it sees ${seen})")
      endif()
    else()
      set(why "an include the wall cannot read: name the header in quotes by its layer's folder")
    endif()
    if(why)
      message(NOTICE "${file}:${number}: error: ${why}")
      math(EXPR refusals "${refusals} + 1")
    endif()
  endforeach()
endforeach()

if(refusals GREATER 0)
  message(FATAL_ERROR "${LAYER}: ${refusals} include(s) against the layers")
endif()
file(TOUCH "${STAMP}")
