# Installs the build into a scratch prefix, then runs the installed game headless from a folder
# that is neither the source nor the build tree: it must find its own content.
set(prefix ${BUILD_DIR}/install-check)
set(elsewhere ${prefix}/elsewhere)
file(REMOVE_RECURSE ${prefix})
file(MAKE_DIRECTORY ${elsewhere})

execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix}
  RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${err}")
endif()

foreach(path ${BIN_DIR}/skyswing ${BIN_DIR}/skyswing-save ${CONTENT_DIR}/sections
    ${DATA_DIR}/applications/skyswing.desktop ${DATA_DIR}/icons/hicolor/scalable/apps/skyswing.svg)
  if(NOT EXISTS ${prefix}/${path})
    message(FATAL_ERROR "not installed: ${path}")
  endif()
endforeach()

execute_process(COMMAND ${prefix}/${BIN_DIR}/skyswing --version WORKING_DIRECTORY ${elsewhere}
  RESULT_VARIABLE rc OUTPUT_VARIABLE out)
if(NOT rc EQUAL 0 OR NOT out MATCHES "^skyswing [0-9]+\\.[0-9]+\\.[0-9]+")
  message(FATAL_ERROR "--version printed '${out}' (exit ${rc})")
endif()

execute_process(COMMAND ${prefix}/${BIN_DIR}/skyswing --headless --autoplay --seconds 20 --seed 3
    --data-dir ${elsewhere}/data --summary ${elsewhere}/summary.json
  WORKING_DIRECTORY ${elsewhere} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the installed game failed (exit ${rc}): ${out}${err}")
endif()
file(READ ${elsewhere}/summary.json summary)
string(JSON steps GET "${summary}" physics_steps)
if(steps LESS 900)
  message(FATAL_ERROR "the installed game ran only ${steps} physics steps")
endif()
file(REMOVE_RECURSE ${prefix})
