# Module and test helpers shared by every folder.
#
# qv_module(<name> [RECURSE] [EXCLUDE <regex>] [DEPS <public libs>...] [PRIVATE_DEPS <libs>...] [TEST_DEPS <libs>...])
#   Builds the static library qv_<name> from the folder's .cpp files (sub-folders too with
#   RECURSE; never tests/; EXCLUDE leaves out sources and tests whose path matches), with the project root as include root, and the module's tests
#   from its tests/<stem>_test.cpp files. The stem's suffix picks the ctest label:
#   *_db_test.cpp -> db, *_net_test.cpp -> net, *_gui_test.cpp -> gui, otherwise unit.
#
# How the tree stays fast to build cold (a new module gets all of it by calling qv_module;
# keep it that way rather than adding executables or libraries by hand):
#   - One test program per module, <name>_tests, holds every test file that has no main()
#     of its own, so the static libraries are linked once per module rather than once per
#     file. ctest still has one test per file, named <name>_<stem> with its label, which
#     runs the program with --qv_test_file=<stem> (cmake/qv_test_main.cpp). Each file is
#     also an object library named <name>_<stem>, so target_compile_definitions and
#     add_dependencies on that name keep applying to that file alone. Test files of one
#     module share a process: keep their helpers and fixtures in an anonymous namespace.
#     A file with its own main() (the gui tests' QApplication) stays a program of its own.
#   - The tests' precompiled header: GoogleTest and GoogleMock, compiled once and reused by
#     every test target (QV_PCH, on by default; turn it off to check that each test file
#     includes what it uses). The libraries go without one: their files include little of
#     the standard library, and loading a large precompiled header cost them more than it
#     saved.
#   - Test files are compiled -O0 (QV_TEST_OPT), the libraries at the build type's level: a
#     test file's time goes into the optimiser's passes over GoogleTest's expansions, about a
#     quarter of it, for code that runs once. The tests' precompiled header is built the same.
#   - No unity builds: the modules' files keep helpers of the same names in anonymous
#     namespaces (IsBlank(char) beside IsBlank(unsigned char)), and in one unity batch a
#     call can silently bind to the other file's overload.
#   - scripts/test prints the build's task time per folder: a module that grows out of
#     proportion shows there first.

option(QV_PCH "Precompiled GoogleTest headers for the tests" ON)
set(QV_TEST_OPT "-O0" CACHE STRING "Optimisation of the test files (the libraries keep the build type's)")

# Headers nearly every test file includes: in the precompiled header, parsed once per build.
set(QV_PCH_HEADERS <gtest/gtest.h> <gmock/gmock.h> <functional> <memory> <string> <vector>)

# The precompiled headers: `plain` for code compiled as the compiler's default (position-
# independent executable code), `pic` for targets that Qt makes -fPIC. A header compiled
# with one of those flags is refused by a file compiled with the other.
function(qv_pch_target out kind tests)
  set(target qv_pch_${kind})
  if(tests)
    set(target qv_pch_test_${kind})
  endif()
  if(NOT TARGET ${target})
    set(src ${CMAKE_BINARY_DIR}/${target}.cpp)
    if(NOT EXISTS ${src})
      file(WRITE ${src} "")
    endif()
    add_library(${target} OBJECT ${src})
    target_precompile_headers(${target} PRIVATE ${QV_PCH_HEADERS})
    if(tests)
      target_compile_options(${target} PRIVATE ${QV_TEST_OPT})
    endif()
    target_link_libraries(${target} PRIVATE GTest::gtest GTest::gmock)
    if(kind STREQUAL "pic")
      set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE ON)
    endif()
  endif()
  set(${out} ${target} PARENT_SCOPE)
endfunction()

# Whether any of the libraries is Qt or a module built on Qt (those are compiled -fPIC).
function(qv_uses_qt out)
  get_property(qt GLOBAL PROPERTY QV_QT_MODULES)
  set(r FALSE)
  foreach(lib IN LISTS ARGN)
    if(lib MATCHES "^Qt6::" OR lib IN_LIST qt)
      set(r TRUE)
    endif()
  endforeach()
  set(${out} ${r} PARENT_SCOPE)
endfunction()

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
  qv_uses_qt(qt ${M_DEPS} ${M_PRIVATE_DEPS})
  if(qt)
    set_property(GLOBAL APPEND PROPERTY QV_QT_MODULES qv_${name})
  endif()
  if(QV_BUILD_TESTS)
    qv_module_tests(${name} TEST_DEPS ${M_TEST_DEPS})
  endif()
endfunction()

# The main of the module test programs (cmake/qv_test_main.cpp).
function(qv_test_main_target)
  if(NOT TARGET qv_test_main)
    add_library(qv_test_main STATIC ${PROJECT_SOURCE_DIR}/cmake/qv_test_main.cpp)
    target_link_libraries(qv_test_main PUBLIC GTest::gtest)
  endif()
endfunction()

function(qv_module_tests name)
  cmake_parse_arguments(T "" "" "TEST_DEPS" ${ARGN})
  if(M_RECURSE)
    file(GLOB_RECURSE tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  else()
    file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*_test.cpp)
  endif()
  if(M_EXCLUDE)
    list(FILTER tests EXCLUDE REGEX "${M_EXCLUDE}")
  endif()
  if(NOT tests)
    return()
  endif()
  set(libs qv_${name} ${T_TEST_DEPS} qv_testsupport GTest::gtest GTest::gmock)

  # Test suites that more than one file uses with a fixture of its own (TEST_F, TEST_P...)
  # cannot share a program: GoogleTest takes them for one suite with two fixtures.
  set(suites "")
  foreach(t IN LISTS tests)
    file(STRINGS ${t} lines REGEX "^[ \t]*(TEST|TEST_F|TEST_P|TYPED_TEST|TYPED_TEST_P)\\([ \t]*[A-Za-z0-9_]+[ \t]*,")
    foreach(line IN LISTS lines)
      string(REGEX REPLACE "^[ \t]*([A-Z_]+)\\([ \t]*([A-Za-z0-9_]+).*" "\\1;\\2" kindSuite "${line}")
      list(GET kindSuite 0 kind)
      list(GET kindSuite 1 suite)
      list(APPEND suites ${suite})
      set_property(DIRECTORY APPEND PROPERTY QV_SUITE_FILES_${suite} ${t})
      if(NOT kind STREQUAL "TEST")
        set_property(DIRECTORY PROPERTY QV_SUITE_FIXTURE_${suite} TRUE)
      endif()
    endforeach()
  endforeach()
  set(alone "")
  list(REMOVE_DUPLICATES suites)
  foreach(suite IN LISTS suites)
    get_property(files DIRECTORY PROPERTY QV_SUITE_FILES_${suite})
    get_property(fixture DIRECTORY PROPERTY QV_SUITE_FIXTURE_${suite})
    list(REMOVE_DUPLICATES files)
    list(LENGTH files n)
    if(n GREATER 1 AND fixture)
      list(APPEND alone ${files})
    endif()
    set_property(DIRECTORY PROPERTY QV_SUITE_FILES_${suite} "")
    set_property(DIRECTORY PROPERTY QV_SUITE_FIXTURE_${suite} FALSE)
  endforeach()

  set(merged "")
  set(pchTargets "")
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
    file(STRINGS ${t} ownMain REGEX "^int main\\(")
    if(ownMain OR t IN_LIST alone)
      add_executable(${exe} ${t})
      target_link_libraries(${exe} PRIVATE ${libs})
      if(NOT ownMain)
        qv_test_main_target()
        target_link_libraries(${exe} PRIVATE qv_test_main)
      endif()
      list(APPEND pchTargets ${exe})
      add_test(NAME ${exe} COMMAND ${exe})
    else()
      add_library(${exe} OBJECT ${t})
      target_link_libraries(${exe} PRIVATE ${libs})
      list(APPEND pchTargets ${exe})
      list(APPEND merged ${exe})
      # Run through a hard link named after the file, so the program reports that name.
      add_test(NAME ${exe} COMMAND ${CMAKE_CURRENT_BINARY_DIR}/${exe} --qv_test_file=${stem})
    endif()
    target_compile_options(${exe} PRIVATE ${QV_TEST_OPT})
    set_tests_properties(${exe} PROPERTIES LABELS ${label} TIMEOUT 600)
  endforeach()

  if(merged)
    qv_test_main_target()
    set(objects "")
    foreach(o IN LISTS merged)
      list(APPEND objects $<TARGET_OBJECTS:${o}>)
    endforeach()
    add_executable(${name}_tests ${objects})
    target_link_libraries(${name}_tests PRIVATE qv_test_main ${libs})
    # What a file's object library was made to depend on, the program does too.
    foreach(o IN LISTS merged)
      add_dependencies(${name}_tests ${o})
      add_custom_command(TARGET ${name}_tests POST_BUILD
        COMMAND ${CMAKE_COMMAND} -E rm -f ${CMAKE_CURRENT_BINARY_DIR}/${o}
        COMMAND ${CMAKE_COMMAND} -E create_hardlink $<TARGET_FILE:${name}_tests>
                ${CMAKE_CURRENT_BINARY_DIR}/${o})
    endforeach()
  endif()
  if(QV_PCH)
    # Chosen once every module is known: a test may use a Qt module defined after this one.
    string(REPLACE ";" "," targetList "${pchTargets}")
    string(REPLACE ";" "," depList "qv_${name};${T_TEST_DEPS}")
    # A deferred call reads its arguments when it runs: EVAL fixes them now.
    cmake_language(EVAL CODE "cmake_language(DEFER DIRECTORY [[${PROJECT_SOURCE_DIR}]]
                   CALL qv_test_pch [[${targetList}]] [[${depList}]])")
  endif()
endfunction()

# Gives the test targets the precompiled header of their kind: Qt compiles everything that
# uses it -fPIC, test programs included.
function(qv_test_pch targetList depList)
  string(REPLACE "," ";" targets "${targetList}")
  string(REPLACE "," ";" deps "${depList}")
  qv_uses_qt(qt ${deps})
  set(kind plain)
  if(qt)
    set(kind pic)
  endif()
  qv_pch_target(pch ${kind} TRUE)
  foreach(t IN LISTS targets)
    target_precompile_headers(${t} REUSE_FROM ${pch})
    # With its headers precompiled, g++ 12 reports out-of-bounds copies and overflows
    # inside std::string concatenations of test code (-Warray-bounds, -Wstringop-overflow
    # and -overread) as it does -Wrestrict; every such report seen was a false positive.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
      target_compile_options(${t} PRIVATE -Wno-array-bounds -Wno-stringop-overflow
                             -Wno-stringop-overread)
    endif()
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
