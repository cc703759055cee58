# The programs' command lines, one row per case: what a person types, the status, and what must
# (and must not) appear on standard output and standard error. Help goes to standard output with
# status 0, a mistake to standard error with status 2, and log lines never to standard output.
#   cmake -DGAME=... -DSIM=... -DBOT=... -DSAVE=... -DGIFT=... -DWORK=<folder> -P command_line_test.cmake

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
set(failures "")

# case(NAME STATUS STDOUT-REGEX STDERR-REGEX COMMAND...); "" matches anything, "^$" nothing.
function(case name status out_re err_re)
  execute_process(COMMAND ${ARGN} WORKING_DIRECTORY "${WORK}" RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(why "")
  if(NOT rc STREQUAL "${status}")
    string(APPEND why " status ${rc}, expected ${status};")
  endif()
  if(NOT out MATCHES "${out_re}")
    string(APPEND why " stdout does not match ${out_re};")
  endif()
  if(NOT err MATCHES "${err_re}")
    string(APPEND why " stderr does not match ${err_re};")
  endif()
  if(out MATCHES "\\[(info|warning|error)\\]")
    string(APPEND why " log lines on stdout;")
  endif()
  if(why)
    set(failures "${failures}\n${name}:${why}\n  stdout: ${out}\n  stderr: ${err}" PARENT_SCOPE)
  endif()
endfunction()

foreach(tool GAME SIM BOT SAVE GIFT)
  case("${tool} --help" 0 "^[Uu]sage: " "^$" "${${tool}}" --help)
endforeach()
case("bot, unknown last option" 2 "^$" "unknown option --bogus" "${BOT}" --bogus)
case("bot, unknown option before a value" 2 "^$" "unknown option --bogus" "${BOT}" --bogus 3)
case("bot, a value missing" 2 "^$" "--games needs a value" "${BOT}" --games)
case("game, unknown option" 2 "^$" "unknown option \"--bogus\"" "${GAME}" --bogus)
case("game, missing resource folder" 2 "^$" "--resources: \"${WORK}/nowhere\" is not a folder"
     "${GAME}" --headless --resources "${WORK}/nowhere" --frames 1)
case("sim, missing resource folder" 2 "^$" "no XML folder" "${SIM}" --seed 1 --hours 1 --resources "${WORK}/nowhere")
case("giftcode, unknown option" 2 "^$" "unknown option --bogus" "${GIFT}" --bogus)
case("giftcode, a code after --" 0 "^[0-9a-f]+\n$" "^$" "${GIFT}" -- -x)
# The game's log lines (a first start's "no save file yet") go to standard error, the script's
# dump alone to standard output.
file(WRITE "${WORK}/dump.txt" "frames 2\ndump 首页   # the front page's tree\n")
case("game, a script's dump" 0 "^首页" "no save file yet"
     "${GAME}" --headless --data-dir "${WORK}/data" --script "${WORK}/dump.txt")
# Exactly the hours asked for, even when the next action would run past them.
foreach(hours 0 1 5 24)
  case("sim --hours ${hours}" 0 "^hours=${hours} " "" "${SIM}" --seed 1 --hours ${hours})
endforeach()

if(failures)
  message(FATAL_ERROR "${failures}")
endif()
