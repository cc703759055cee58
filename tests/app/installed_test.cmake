# Installs the game into a fresh prefix outside the build tree and runs the installed program,
# so what it finds can only come from the install: the tables check out, a headless start
# shows the first screen, and the version is the project's.
#   cmake -DBUILD=<build dir> -DVERSION=<x.y.z> -P installed_test.cmake

string(RANDOM LENGTH 8 tag)
set(tmp "$ENV{TMPDIR}")
if(NOT tmp)
  set(tmp /tmp)
endif()
set(P "${tmp}/hourfall-install-${tag}")

function(fail why)
  file(REMOVE_RECURSE "${P}")
  message(FATAL_ERROR "${why}")
endfunction()

execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD}" --prefix "${P}"
                RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  fail("cmake --install failed: ${err}")
endif()

# Every program a player or modder runs, each with its man page.
foreach(program hourfall hourfall-save hourfall-sim hourfall-bot hourfall-giftcode)
  foreach(f bin/${program} share/man/man6/${program}.6.gz)
    if(NOT EXISTS "${P}/${f}")
      fail("the install lacks ${f}")
    endif()
  endforeach()
endforeach()
foreach(f share/hourfall/XML/道具.xml share/hourfall/config.xml share/hourfall/预制体/画布.xml
          share/hourfall/图片/应用图标.png share/applications/hourfall.desktop
          share/icons/hicolor/512x512/apps/hourfall.png share/doc/hourfall/copyright share/doc/hourfall/changelog.gz)
  if(NOT EXISTS "${P}/${f}")
    fail("the install lacks ${f}")
  endif()
endforeach()
# The generators' lists of what they wrote are build bookkeeping.
if(EXISTS "${P}/share/hourfall/.generated")
  fail("the install carries the build lists of share/hourfall/.generated")
endif()
file(GLOB_RECURSE sounds "${P}/share/hourfall/*.ogg" "${P}/share/hourfall/*.wav")
if(NOT sounds)
  fail("the install has no sounds")
endif()
if(EXISTS "${P}/share/hourfall/XML/README.md")
  fail("the install carries the tables' README")
endif()

execute_process(COMMAND "${P}/bin/hourfall" --version OUTPUT_VARIABLE out RESULT_VARIABLE rc)
if(NOT rc EQUAL 0 OR NOT out STREQUAL "hourfall ${VERSION}\n")
  fail("hourfall --version said \"${out}\" (status ${rc})")
endif()

# The tools find the installed tables and game too.
execute_process(COMMAND "${P}/bin/hourfall-sim" --seed 1 --hours 3 OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
if(NOT rc EQUAL 0 OR NOT out MATCHES "^hours=3 ")
  fail("the installed hourfall-sim failed (status ${rc}): ${out}${err}")
endif()
execute_process(COMMAND "${P}/bin/hourfall-giftcode" abc OUTPUT_VARIABLE out RESULT_VARIABLE rc)
if(NOT rc EQUAL 0 OR NOT out STREQUAL "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad\n")
  fail("the installed hourfall-giftcode said \"${out}\" (status ${rc})")
endif()

execute_process(COMMAND "${P}/bin/hourfall" --check-data OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
if(NOT rc EQUAL 0 OR NOT out MATCHES "^data check passed: ")
  fail("the installed tables do not check out (status ${rc}): ${out}${err}")
endif()

execute_process(COMMAND "${P}/bin/hourfall" --headless --frames 5 --screenshot "${P}/s.png" --data-dir "${P}/data"
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
if(NOT rc EQUAL 0 OR NOT EXISTS "${P}/s.png")
  fail("the installed game did not start headless (status ${rc}): ${out}${err}")
endif()
file(READ "${P}/s.png" head LIMIT 8 HEX)
file(SIZE "${P}/s.png" size)
if(NOT head STREQUAL "89504e470d0a1a0a" OR size LESS 10000)
  fail("the screenshot is not a picture of a screen (${size} bytes)")
endif()
# Missing pictures or templates are logged as warnings; an installed game must have them all.
if(err MATCHES "找不到|not found|cannot")
  fail("the installed game missed resources:\n${err}")
endif()

file(REMOVE_RECURSE "${P}")
