# cmake -DBUILD_DIR=<build> -DWORK_DIR=<scratch> -P QmInstallTest.cmake
# Installs the build into a scratch prefix and runs the installed game headless from the root
# folder with an empty environment, so only the installed copy can supply its libraries and
# data. The home screen must come up: a real screenshot, read from the installed data, and no
# asset that failed to load.
file(REMOVE_RECURSE ${WORK_DIR})
set(prefix ${WORK_DIR}/prefix)
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix}
                OUTPUT_QUIET RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "install into ${prefix} failed (${rc})")
endif()

foreach(f share/quillmoor/scenes/loading.json share/quillmoor/lang/languages.json share/quillmoor/art/coin.png
          share/quillmoor/audio/back_home.wav share/applications/quillmoor.desktop
          share/icons/hicolor/256x256/apps/quillmoor.png share/icons/hicolor/scalable/apps/quillmoor.svg)
  if(NOT EXISTS ${prefix}/${f})
    message(FATAL_ERROR "the install lacks ${f}")
  endif()
endforeach()

set(shot ${WORK_DIR}/home.png)
execute_process(COMMAND env -i HOME=${WORK_DIR} ${prefix}/bin/quillmoor --headless --frames 200
                        --screenshot ${shot} --data-dir ${WORK_DIR}/data
                WORKING_DIRECTORY /
                OUTPUT_VARIABLE out ERROR_VARIABLE out RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the installed game exited with ${rc}:\n${out}")
endif()
if(NOT out MATCHES "assets from ${prefix}/share/quillmoor")
  message(FATAL_ERROR "the installed game did not read its installed data:\n${out}")
endif()
if(out MATCHES "could not be loaded|cannot be read|no font")
  message(FATAL_ERROR "the installed game missed some of its assets:\n${out}")
endif()
if(NOT EXISTS ${shot})
  message(FATAL_ERROR "no screenshot at ${shot}:\n${out}")
endif()
# A blank or one-colour 540x960 frame compresses to a few kilobytes; the home screen's art does not.
file(SIZE ${shot} bytes)
if(bytes LESS 50000)
  message(FATAL_ERROR "the screenshot is only ${bytes} bytes: the home screen did not draw")
endif()
file(REMOVE_RECURSE ${prefix})
