# Module and test helpers shared by every folder.
#
# qv_module(<name> [RECURSE] [EXCLUDE <regex>] [DEPS <public libs>...] [PRIVATE_DEPS <libs>...] [TEST_DEPS <libs>...])
#   Builds the static library qv_<name> from the folder's .cpp files (sub-folders too with
#   RECURSE; never tests/), with the project root as include root, and one test program per
#   tests/<stem>_test.cpp. The stem's suffix picks the ctest label:
#   *_db_test.cpp -> db, *_net_test.cpp -> net, *_gui_test.cpp -> gui, otherwise unit.

function(qv_module name)
  cmake_parse_arguments(M "RECURSE" "EXCLUDE" "DEPS;PRIVATE_DEPS;TEST_DEPS;EXTRA_SOURCES" ${ARGN})
  if(M_RECURSE)
    file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    list(FILTER srcs EXCLUDE REGEX "/tests/")
  else()
    file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  endif()
  if(M_EXCLUDE)
    list(FILTER srcs EXCLUDE REGEX "${M_EXCLUDE}")
  endif()
  if(NOT srcs AND NOT M_EXTRA_SOURCES)
    # A module whose first sources are still being written.
    set(srcs ${CMAKE_CURRENT_BINARY_DIR}/qv_${name}_empty.cpp)
    file(WRITE ${srcs} "")
  endif()
  add_library(qv_${name} STATIC ${srcs} ${M_EXTRA_SOURCES})
  target_include_directories(qv_${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(qv_${name} PUBLIC ${M_DEPS} PRIVATE ${M_PRIVATE_DEPS})
  set_property(GLOBAL APPEND PROPERTY QV_MODULES qv_${name})
  if(QV_BUILD_TESTS)
    qv_module_tests(${name} TEST_DEPS ${M_TEST_DEPS})
  endif()
endfunction()

function(qv_module_tests name)
  cmake_parse_arguments(T "" "" "TEST_DEPS" ${ARGN})
  if(M_RECURSE)
    file(GLOB_RECURSE tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  else()
    file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*_test.cpp)
  endif()
  foreach(t IN LISTS tests)
    get_filename_component(stem ${t} NAME_WE)
    set(label unit)
    if(stem MATCHES "_db_test$")
      set(label db)
    elseif(stem MATCHES "_net_test$")
      set(label net)
    elseif(stem MATCHES "_gui_test$")
      set(label gui)
    endif()
    set(exe ${name}_${stem})
    add_executable(${exe} ${t})
    target_link_libraries(${exe} PRIVATE qv_${name} ${T_TEST_DEPS} qv_testsupport GTest::gtest GTest::gmock GTest::gtest_main)
    add_test(NAME ${exe} COMMAND ${exe})
    set_tests_properties(${exe} PROPERTIES LABELS ${label} TIMEOUT 600)
  endforeach()
endfunction()

# qv_resources(<target> <function name> <files>...)
#   Compiles the files into <target> as named text resources (the file name is the resource
#   name) and generates `void <function name>()`, which registers them with rtl::Resources.
#   The owner calls that function before its first lookup, so nothing depends on static
#   initialisation order or on the linker keeping an unreferenced object.
function(qv_resources target fn)
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${fn}_resources.cpp)
  set(files)
  foreach(f IN LISTS ARGN)
    get_filename_component(abs ${f} ABSOLUTE)
    list(APPEND files ${abs})
  endforeach()
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -DOUT=${out} -DFN=${fn} "-DFILES=${files}"
            -P ${PROJECT_SOURCE_DIR}/cmake/embed_resources.cmake
    DEPENDS ${files} ${PROJECT_SOURCE_DIR}/cmake/embed_resources.cmake
    COMMENT "Embedding resources for ${fn}")
  target_sources(${target} PRIVATE ${out})
endfunction()
