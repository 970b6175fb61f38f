# cmake -P script: install, configure and build examples/host, run it on a sample.
file(REMOVE_RECURSE ${WORK_DIR})
set(prefix ${WORK_DIR}/prefix)

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "failed (${rc}): ${ARGN}\n${out}\n${err}")
  endif()
  set(last_output "${out}" PARENT_SCOPE)
endfunction()

run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix})
foreach(f include/tessaro/Tessaro.h include/tessaro/QD3D.h lib/pkgconfig/tessaro.pc
          lib/pkgconfig/qd3d.pc lib/cmake/Tessaro/TessaroConfig.cmake)
  if(NOT EXISTS ${prefix}/${f})
    message(FATAL_ERROR "not installed: ${f}")
  endif()
endforeach()
run(${CMAKE_COMMAND} -S ${SOURCE_DIR}/examples/host -B ${WORK_DIR}/host -G ${GENERATOR}
    -DCMAKE_PREFIX_PATH=${prefix})
run(${CMAKE_COMMAND} --build ${WORK_DIR}/host)
run(${WORK_DIR}/host/example-host ${SOURCE_DIR}/samples/hello.wrl)
if(NOT last_output MATCHES "top-level objects, [0-9]+ lights, 0 reports")
  message(FATAL_ERROR "unexpected output: ${last_output}")
endif()
