# Plays the README's example script exactly as the README shows it: the first fenced block of
# its "The script driver" section, run from the front page of a fresh data folder with the
# shipped resources only, as a reader who copies it would.
#   cmake -DGAME=<hourfall> -DREADME=<README.md> -DWORK=<folder> -P readme_script_test.cmake

file(READ "${README}" text)
string(FIND "${text}" "\n## The script driver\n" at)
if(at LESS 0)
  message(FATAL_ERROR "README.md has no \"## The script driver\" section")
endif()
string(SUBSTRING "${text}" ${at} -1 text)
string(FIND "${text}" "\n```\n" open)
if(open LESS 0)
  message(FATAL_ERROR "the script driver section has no example block")
endif()
math(EXPR from "${open} + 5")
string(SUBSTRING "${text}" ${from} -1 text)
string(FIND "${text}" "\n```" close)
string(SUBSTRING "${text}" 0 ${close} script)

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/data")
file(WRITE "${WORK}/demo.txt" "${script}\n")
execute_process(COMMAND "${GAME}" --headless --data-dir "${WORK}/data" --script demo.txt
                WORKING_DIRECTORY "${WORK}" RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the README's example script failed (${rc}):\n${out}${err}")
endif()
# Its dump is the script's output; the game's log lines go to standard error, not among it.
if(out MATCHES "\\[(info|warning|error)\\]")
  message(FATAL_ERROR "log lines on standard output, among the dump:\n${out}")
endif()
if(NOT out MATCHES "礼包码输入框" OR NOT EXISTS "${WORK}/out/settings.png")
  message(FATAL_ERROR "the example's dump or screenshot is missing:\n${out}")
endif()
