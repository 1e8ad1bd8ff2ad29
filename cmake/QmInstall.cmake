# `cmake --install <build> --prefix P`: the usual Linux layout, a game that runs from any
# folder with neither the source nor the build tree around it.
#   P/bin/quillmoor
#   P/lib/quillmoor/libqm_*.so             the engine and game modules, private to the game
#   P/share/quillmoor/                     the data, with the build-made art/*.png and audio/*.wav
#   P/share/applications/quillmoor.desktop
#   P/share/icons/hicolor/{256x256,scalable}/apps/quillmoor.{png,svg}
set(QM_INSTALL_DATADIR ${CMAKE_INSTALL_DATADIR}/quillmoor)

install(TARGETS quillmoor RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
foreach(lib ${QM_APP_LIBS})
  get_target_property(type ${lib} TYPE)
  if(type STREQUAL "SHARED_LIBRARY")
    install(TARGETS ${lib} LIBRARY DESTINATION ${QM_INSTALL_LIBDIR})
  endif()
endforeach()

# The art's SVG sources go too: prefabs name their sprites by them (the loader then reads the
# PNG the build made from each).
install(DIRECTORY ${QM_ASSETS_DIR}/ DESTINATION ${QM_INSTALL_DATADIR}
        PATTERN "quillmoor.desktop" EXCLUDE
        PATTERN "quillmoor.svg" EXCLUDE)
install(DIRECTORY ${QM_GENERATED_ASSETS_DIR}/ DESTINATION ${QM_INSTALL_DATADIR})

install(FILES ${QM_ASSETS_DIR}/quillmoor.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
set(QM_ICON_PNG ${CMAKE_BINARY_DIR}/icons/quillmoor.png)
add_custom_command(OUTPUT ${QM_ICON_PNG}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/icons
  COMMAND ${RSVG_CONVERT} --width=256 --height=256 --format=png --output=${QM_ICON_PNG} ${QM_ASSETS_DIR}/quillmoor.svg
  DEPENDS ${QM_ASSETS_DIR}/quillmoor.svg
  COMMENT "Rasterising the launcher icon"
  VERBATIM)
add_custom_target(qm_icon DEPENDS ${QM_ICON_PNG})
# Built with the game, so that installing after `--target quillmoor` (./run.sh) finds it.
add_dependencies(quillmoor qm_icon qm_art qm_sounds)
install(FILES ${QM_ICON_PNG} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps)
install(FILES ${QM_ASSETS_DIR}/quillmoor.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# The installed game, run headless from another folder with an empty environment, must reach
# its home screen. The sanitizer builds leave it out: it checks the layout, not the code.
if(NOT QM_SANITIZE AND NOT QM_TSAN)
  add_test(NAME install_runs_headless
           COMMAND ${CMAKE_COMMAND} -DBUILD_DIR=${CMAKE_BINARY_DIR} -DWORK_DIR=${CMAKE_BINARY_DIR}/install-test
                   -P ${CMAKE_CURRENT_LIST_DIR}/QmInstallTest.cmake)
endif()
