# The browser build (emcmake, from scripts/web): the libraries come as static archives built
# from Debian's sources into HF_WEB_PREFIX, and stand in for the desktop's pkg-config targets
# under the same names, so the layers link them unchanged. No threads: the page must work on
# hosts that do not send the headers shared-memory threads need.

set(HF_WEB_PREFIX "" CACHE PATH "Prefix holding the libraries built for the browser (scripts/web)")
if(NOT HF_WEB_PREFIX OR NOT EXISTS "${HF_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "HF_WEB_PREFIX must name the libraries built by scripts/web")
endif()

function(hf_web_target name)
  cmake_parse_arguments(W "" "" "LIBS;INCLUDES" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set(libs "")
  foreach(l IN LISTS W_LIBS)
    if(l MATCHES "^PkgConfig::")
      list(APPEND libs "${l}")
    else()
      if(NOT EXISTS "${HF_WEB_PREFIX}/lib/lib${l}.a")
        message(FATAL_ERROR "${HF_WEB_PREFIX}/lib/lib${l}.a is missing; run scripts/web again")
      endif()
      list(APPEND libs "${HF_WEB_PREFIX}/lib/lib${l}.a")
    endif()
  endforeach()
  set(incs "${HF_WEB_PREFIX}/include")
  foreach(i IN LISTS W_INCLUDES)
    list(APPEND incs "${HF_WEB_PREFIX}/include/${i}")
  endforeach()
  set_target_properties(${name} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${incs}" INTERFACE_LINK_LIBRARIES "${libs}")
endfunction()

hf_web_target(PkgConfig::SDL2 LIBS SDL2 INCLUDES SDL2)
hf_web_target(PkgConfig::SDL2_TTF LIBS SDL2_ttf harfbuzz freetype z PkgConfig::SDL2 INCLUDES SDL2 freetype2 harfbuzz)
hf_web_target(PkgConfig::SDL2_IMAGE LIBS SDL2_image png16 webp z PkgConfig::SDL2 INCLUDES SDL2)
hf_web_target(PkgConfig::SDL2_MIXER LIBS SDL2_mixer vorbisfile vorbis ogg PkgConfig::SDL2 INCLUDES SDL2)
hf_web_target(PkgConfig::PUGIXML LIBS pugixml)
# fontconfig has no place in the browser (fonts.cpp picks the bundled file) and there are no
# threads to link.
add_library(PkgConfig::FONTCONFIG INTERFACE IMPORTED GLOBAL)
add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)

# Its libc++ 13 reads and writes no floating-point numbers with std::from_chars/to_chars, and
# keeps coroutines under std::experimental: the two headers there fill both gaps.
add_compile_options("$<$<COMPILE_LANGUAGE:CXX>:SHELL:-include ${CMAKE_SOURCE_DIR}/platform/web/charconv_float.h>"
                    "$<$<COMPILE_LANGUAGE:CXX>:SHELL:-isystem ${CMAKE_SOURCE_DIR}/platform/web/compat>"
                    "$<$<COMPILE_LANGUAGE:CXX>:-Wno-deprecated-experimental-coroutine>"
                    # EM_ASM's JavaScript names its arguments $0, $1, ...
                    -Wno-dollar-in-identifier-extension)

# A task awaiting a sub-task hands over to it directly (symmetric transfer), which needs
# WebAssembly tail calls: Chrome 112, Firefox 121, Safari 18.2 and later.
add_compile_options(-mtail-call)
add_link_options(-mtail-call)

# The game throws and catches (bad data, bad saves); the browser build keeps that working.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

# The page's side of the link: the entry points it calls, the file systems it uses (the
# preloaded data and the IndexedDB-backed data directory), memory that grows with the game.
# The game's own data is not linked in: scripts/web packs it in parts that the page fetches
# (the front page's first). The battle benchmark preloads this whole folder instead.
set(HF_WEB_DATA "" CACHE PATH "Folder with resources/ and fonts/ that the battle benchmark preloads")

set(HF_WEB_LINK_OPTIONS
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=67108864
  -sTOTAL_STACK=5242880
  -sFORCE_FILESYSTEM=1
  -lidbfs.js
  # SDL's audio calls these JavaScript helpers of emscripten by name.
  # (a file: the names start with '$', which the build's shell would expand)
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/platform/web/library_funcs.json"
  -sEXPORTED_FUNCTIONS=_main,_malloc,_free,_hf_run_script,_hf_type_text,_hf_type_key,_hf_frame_now,_hf_locate,_hf_data_arrived,_hf_file_chosen,_hf_page_hidden
  -sEXPORTED_RUNTIME_METHODS=ccall,cwrap,FS,UTF8ToString,addRunDependency,removeRunDependency
  "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/platform/web/pre.js")
