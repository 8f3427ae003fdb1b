# cmake -DOUTPUT=FILE -P run_to_file.cmake -- COMMAND [ARG...]
# Runs the command with its standard output in FILE; a failing command fails
# the build and leaves no FILE behind.
set(command)
set(after_separator FALSE)
math(EXPR last "${CMAKE_ARGC} - 1")
foreach(i RANGE ${last})
  if(after_separator)
    list(APPEND command "${CMAKE_ARGV${i}}")
  elseif(CMAKE_ARGV${i} STREQUAL "--")
    set(after_separator TRUE)
  endif()
endforeach()
execute_process(COMMAND ${command} OUTPUT_FILE "${OUTPUT}.part" RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  file(REMOVE "${OUTPUT}.part")
  message(FATAL_ERROR "${command}: ${status}")
endif()
file(RENAME "${OUTPUT}.part" "${OUTPUT}")
