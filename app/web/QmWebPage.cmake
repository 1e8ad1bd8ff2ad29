# The game as a web page: <build>/page/ holds index.html (app/web/index.html, which loads the
# game), index.js, index.wasm, index.data (the data, art, sounds and fonts, preloaded), the
# web-app manifest and its icons. Any static file server can serve the folder.
set(QM_PAGE_DIR ${CMAKE_BINARY_DIR}/page)
set(QM_WEB_SRC ${CMAKE_CURRENT_SOURCE_DIR}/web)

file(GLOB qm_sandbox_srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/sandbox/*.cpp)
add_library(qm_sandbox STATIC ${qm_sandbox_srcs})
target_link_libraries(qm_sandbox PUBLIC qm_render qm_physics qm_reflect)

set(QM_APP_LIBS qm_sandbox)
foreach(m ${QM_ENGINE_MODULES} game)
  if(TARGET qm_${m})
    list(APPEND QM_APP_LIBS qm_${m})
  endif()
endforeach()
add_executable(quillmoor main.cpp App.cpp Monkey.cpp)
# The page itself is copied, not made by the linker: emscripten 3.1.6 fails at the end of an
# HTML link, where it runs an HTML minifier it cannot start.
set_target_properties(quillmoor PROPERTIES OUTPUT_NAME index SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${QM_PAGE_DIR})
# Linked whole: component types register themselves from static initialisers that nothing
# else calls.
# else calls. (The libraries also depend on each other, which CMake's WHOLE_ARCHIVE feature
# cannot mix with plain links of the same library, so the archives are named to the linker.)
target_link_libraries(quillmoor PRIVATE qm_app_options ${QM_APP_LIBS})
set(qm_whole)
foreach(lib ${QM_APP_LIBS})
  list(APPEND qm_whole "$<TARGET_FILE:${lib}>")
endforeach()
target_link_options(quillmoor PRIVATE "LINKER:--whole-archive" ${qm_whole} "LINKER:--no-whole-archive")

# Only the fonts the game names, at the folder the text renderer reads them from.
set(qm_fonts /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)
set(qm_preload
  "SHELL:--preload-file ${QM_ASSETS_DIR}@/quillmoor"
  "SHELL:--preload-file ${QM_GENERATED_ASSETS_DIR}/art@/quillmoor/art"
  "SHELL:--preload-file ${QM_NATIVE_BUILD}/generated-assets/audio@/quillmoor/audio"
  "SHELL:--exclude-file *.desktop")
foreach(f ${qm_fonts})
  list(APPEND qm_preload "SHELL:--preload-file ${f}@${f}")
endforeach()
target_link_options(quillmoor PRIVATE
  ${qm_preload}
  "SHELL:--pre-js ${QM_WEB_SRC}/pre.js"
  -lidbfs.js
  -sFETCH=1
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=134217728
  -sFORCE_FILESYSTEM=1
  -sENVIRONMENT=web
  -sEXPORTED_RUNTIME_METHODS=FS
  # SDL calls its audio callback through the runtime's dynCall, which is left out unless asked
  # for (by file: the name's "$" does not survive the build tool's quoting).
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${QM_WEB_SRC}/library-funcs.json)
file(GLOB_RECURSE qm_page_inputs CONFIGURE_DEPENDS ${QM_ASSETS_DIR}/* ${QM_NATIVE_BUILD}/generated-assets/audio/*.wav)
set_target_properties(quillmoor PROPERTIES LINK_DEPENDS "${QM_WEB_SRC}/pre.js;${qm_page_inputs}")
add_dependencies(quillmoor qm_art)

# The manifest and the launcher icons beside the page.
set(qm_page_files)
foreach(size 192 512)
  set(png ${QM_PAGE_DIR}/icon-${size}.png)
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${QM_PAGE_DIR}
    COMMAND ${RSVG_CONVERT} --width=${size} --height=${size} --format=png --output=${png} ${QM_ASSETS_DIR}/quillmoor.svg
    DEPENDS ${QM_ASSETS_DIR}/quillmoor.svg
    COMMENT "Rasterising the page icon at ${size} px"
    VERBATIM)
  list(APPEND qm_page_files ${png})
endforeach()
foreach(f index.html manifest.webmanifest)
  add_custom_command(OUTPUT ${QM_PAGE_DIR}/${f}
    COMMAND ${CMAKE_COMMAND} -E copy ${QM_WEB_SRC}/${f} ${QM_PAGE_DIR}/${f}
    DEPENDS ${QM_WEB_SRC}/${f}
    VERBATIM)
  list(APPEND qm_page_files ${QM_PAGE_DIR}/${f})
endforeach()
add_custom_command(OUTPUT ${QM_PAGE_DIR}/icon.svg
  COMMAND ${CMAKE_COMMAND} -E copy ${QM_ASSETS_DIR}/quillmoor.svg ${QM_PAGE_DIR}/icon.svg
  DEPENDS ${QM_ASSETS_DIR}/quillmoor.svg
  VERBATIM)
list(APPEND qm_page_files ${QM_PAGE_DIR}/icon.svg)
add_custom_target(qm_page_files ALL DEPENDS ${qm_page_files})
add_dependencies(quillmoor qm_page_files)
