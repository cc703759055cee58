# Runs the bot for short games of one style and checks what it writes: one line per game, the
# summary, the CSV with its header and one row of eight fields per game, and (for a single game)
# the save left in the data folder it played in.
# -DBOT=path -DSTYLE=naive|careful -DOUT=folder
file(REMOVE_RECURSE "${OUT}")
file(MAKE_DIRECTORY "${OUT}")

execute_process(COMMAND "${BOT}" --seed 3 --games 2 --jobs 2 --days 3 --style ${STYLE}
                        --data-dir "${OUT}/data" --report "${OUT}/games.csv"
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "hourfall-bot failed (${rc}):\n${out}\n${err}")
endif()
foreach(seed 3 4)
  if(NOT out MATCHES "seed ${seed} ${STYLE}: [0-9]+\\.[0-9] days, ended: (death|day limit|stuck|step limit|crash|trapped), city [0-9]+, lords [0-9]+, level [0-9]+, friends [0-9]+")
    message(FATAL_ERROR "no line for seed ${seed}:\n${out}")
  endif()
endforeach()
if(NOT out MATCHES "games 2: days median [0-9]+\\.[0-9], quartiles [0-9]+\\.[0-9] / [0-9]+\\.[0-9]; reached city 1: [0-2]/2")
  message(FATAL_ERROR "no summary:\n${out}")
endif()
if(out MATCHES "crash")
  message(FATAL_ERROR "a game crashed:\n${out}\n${err}")
endif()

file(STRINGS "${OUT}/games.csv" rows)
list(LENGTH rows n)
if(NOT n EQUAL 3)
  message(FATAL_ERROR "games.csv has ${n} lines, not a header and two games")
endif()
list(GET rows 0 header)
if(NOT header STREQUAL "seed,style,days,ended_by,cities,lords,level,friends")
  message(FATAL_ERROR "games.csv header: ${header}")
endif()
foreach(i 1 2)
  list(GET rows ${i} row)
  if(NOT row MATCHES "^[34],${STYLE},[0-9]+\\.[0-9],(death|days|stuck|steps),[0-9]+,[0-9]+,[0-9]+,[0-9]+$")
    message(FATAL_ERROR "games.csv row ${i}: ${row}")
  endif()
endforeach()
foreach(seed 3 4)
  if(NOT EXISTS "${OUT}/data/bot/seed-${seed}/cd.txt")
    message(FATAL_ERROR "game ${seed} left no save in ${OUT}/data/bot/seed-${seed}")
  endif()
endforeach()

# One game plays in the data folder itself, so the game started there continues it.
execute_process(COMMAND "${BOT}" --seed 5 --games 1 --days 1 --style ${STYLE} --data-dir "${OUT}/one"
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT EXISTS "${OUT}/one/cd.txt")
  message(FATAL_ERROR "a single game left no save in its data folder (${rc}):\n${out}\n${err}")
endif()
