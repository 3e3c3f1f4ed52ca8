# Module and test helpers shared by every folder.
#
# qv_module(<name> [RECURSE] [EXCLUDE <regex>] [DEPS <public libs>...] [PRIVATE_DEPS <libs>...]
#           [TEST_DEPS <libs>...] [UNITY_BATCH <n>] [UNITY_LAST <files>...]
#           [UNITY_SKIP <files>...])
#   Builds the static library qv_<name> from the folder's .cpp files (sub-folders too with
#   RECURSE; never tests/; EXCLUDE leaves out sources and tests whose path matches), with the
#   project root as include root, and the module's tests from its tests/<stem>_test.cpp
#   files. The stem's suffix picks the ctest label: *_db_test.cpp -> db, *_net_test.cpp ->
#   net, *_gui_test.cpp -> gui, otherwise unit. UNITY_BATCH sets the module's batch size
#   (default QV_UNITY_BATCH). UNITY_LAST names sources and test files (relative to the
#   folder) put at the end of the batches, in the order given; UNITY_SKIP names those
#   compiled alone rather than in a unity batch (see below).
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
#     The gui tests (*_gui_test.cpp) share <name>_gui_tests, whose main makes the
#     QApplication first (cmake/qv_gui_test_main.cpp). A file with its own main() stays a
#     program of its own.
#   - Unity builds (QV_UNITY, on by default): the library and the test files of a module are
#     compiled QV_UNITY_BATCH files at a time, each batch one translation unit, so the
#     headers they share are read once per batch rather than once per file; the files of a
#     folder come in path order, so a batch mostly shares its headers. A test file's own
#     target then only holds its settings: files whose targets were given the same ones
#     share a batched object library, <name>_tests_<n>. Sources with settings of their own
#     (set_source_files_properties) and generated sources are compiled alone.
#     In a batch, what a file keeps to itself (its anonymous namespace, its static helpers,
#     its macros and using-directives) is seen by the files after it. Two definitions of one
#     name fail to compile, but a helper beside another file's helper of the same name and
#     other parameters is an overload, and a call can silently bind to the wrong one
#     (IsBlank(char) beside IsBlank(unsigned char)). So after adding or renaming files, or
#     helpers in an anonymous namespace, run
#         python3 cmake/unity_clashes.py <build folder>
#     (universal-ctags; the unit test unity_clashes runs it too). For each pair it reports,
#     give the helper a name of its own in its file (a helper that two files of a folder
#     both need goes into an internal header of the folder, as platform/rtl/rtl_internal.h).
#     A using-directive at namespace scope (using namespace banded;) cannot be renamed:
#     qualify the names it is for, or list the files that have it in UNITY_LAST, so that
#     only files after them, which have the same, see it. A using-declaration in a
#     namespace (using abrasf::Filho;) is seen by the files after it as well. Names the
#     headers of one file declare reach the files after it too: the check does not read
#     headers, the compiler reports most such meetings as ambiguous calls. Where the file is not yours to change, list it in UNITY_SKIP;
#     `--suggest` prints the fewest files to list. A file compiled alone costs several
#     times its share of a batch: keep UNITY_SKIP for files you cannot change. A module
#     whose files were checked for a smaller batch keeps it with UNITY_BATCH. Configure
#     with -DQV_UNITY=OFF to build each file alone, as before.
#   - Precompiled headers: for the tests, GoogleTest and GoogleMock (QV_PCH); for the
#     libraries and the benchmarks, the standard headers most of their files include
#     (QV_LIB_PCH). Each is compiled once and reused by every target of its kind; both are
#     on by default (turn them off to check that each file includes what it uses). A
#     library target made by hand rather than by qv_module does without.
#   - Test files are compiled -O0 (QV_TEST_OPT), the libraries at QV_LIB_OPT or else the
#     build type's level: a test file's time goes into the optimiser's passes over
#     GoogleTest's expansions, about a quarter of it, for code that runs once. The tests'
#     precompiled header is built the same.
#   - scripts/test prints the build's task time per folder: a module that grows out of
#     proportion shows there first.

option(QV_PCH "Precompiled GoogleTest headers for the tests" ON)
option(QV_LIB_PCH "Precompiled standard library headers for the libraries" ON)
option(QV_UNITY "Compile each module's files in unity batches" ON)
set(QV_UNITY_BATCH 32 CACHE STRING "Files per unity batch")
set(QV_TEST_OPT "-O0" CACHE STRING "Optimisation of the test files (the libraries keep the build type's)")

# Headers nearly every test file includes: in the precompiled header, parsed once per build.
set(QV_PCH_HEADERS <gtest/gtest.h> <gmock/gmock.h> <functional> <memory> <string> <vector>)
# The standard headers most library files include, for the libraries' precompiled header.
set(QV_LIB_PCH_HEADERS <algorithm> <cstdint> <functional> <map> <memory> <optional> <string>
    <string_view> <utility> <vector>)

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
    if(tests)
      target_precompile_headers(${target} PRIVATE ${QV_PCH_HEADERS})
      target_compile_options(${target} PRIVATE ${QV_TEST_OPT})
      target_link_libraries(${target} PRIVATE GTest::gtest GTest::gmock)
    else()
      target_precompile_headers(${target} PRIVATE ${QV_LIB_PCH_HEADERS})
    endif()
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

# Gives a library or benchmark target the libraries' precompiled header, of its kind (-fPIC
# with Qt). A target that a library of its own compiles -pthread (pango's flags) goes
# without: the header, compiled without it, would be refused.
function(qv_lib_pch target)
  if(NOT QV_LIB_PCH)
    return()
  endif()
  get_target_property(libs ${target} LINK_LIBRARIES)
  foreach(lib IN LISTS libs)
    if(TARGET ${lib})
      get_target_property(opts ${lib} INTERFACE_COMPILE_OPTIONS)
      if(opts MATCHES "-pthread")
        return()
      endif()
    endif()
  endforeach()
  qv_uses_qt(qt ${libs})
  set(kind plain)
  if(qt)
    set(kind pic)
  endif()
  qv_pch_target(pch ${kind} FALSE)
  target_precompile_headers(${target} REUSE_FROM ${pch})
  qv_pch_warnings(${target})
endfunction()

# With its headers precompiled, g++ 12 reports out-of-bounds copies and overflows inside
# std::string concatenations (-Warray-bounds, -Wstringop-overflow and -overread) as it does
# -Wrestrict; every such report seen was a false positive.
function(qv_pch_warnings target)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE -Wno-array-bounds -Wno-stringop-overflow
                           -Wno-stringop-overread)
  endif()
endfunction()

# Turns unity batches on for a target when QV_UNITY is. Generated sources (embedded
# resources, code tables) stay out of the batches: large arrays, and names of their own.
function(qv_unity target)
  if(QV_UNITY)
    set(batch ${QV_UNITY_BATCH})
    if(ARGC GREATER 1 AND ARGV1)
      set(batch ${ARGV1})
    endif()
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE BATCH
                          UNITY_BUILD_BATCH_SIZE ${batch})
    # g++ takes a batched .cpp for a header, and a class of it with a member of an
    # anonymous-namespace type for one that every includer would see differently.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
    endif()
    cmake_language(EVAL CODE "cmake_language(DEFER CALL qv_unity_generated [[${target}]])")
  endif()
endfunction()

function(qv_unity_generated target)
  get_target_property(srcs ${target} SOURCES)
  foreach(s IN LISTS srcs)
    get_source_file_property(generated ${s} GENERATED)
    if(generated)
      set_source_files_properties(${s} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    endif()
  endforeach()
endfunction()

# Moves the module's UNITY_LAST files (relative to the folder) to the end of the list, in
# their order: a using-directive of theirs is then seen only by the files after them.
function(qv_unity_last var)
  set(files ${${var}})
  foreach(f IN LISTS M_UNITY_LAST)
    get_filename_component(abs ${f} ABSOLUTE)
    if(abs IN_LIST files)
      list(REMOVE_ITEM files ${abs})
      list(APPEND files ${abs})
    endif()
  endforeach()
  set(${var} ${files} PARENT_SCOPE)
endfunction()

function(qv_module name)
  cmake_parse_arguments(M "RECURSE" "EXCLUDE;UNITY_BATCH"
                        "DEPS;PRIVATE_DEPS;TEST_DEPS;EXTRA_SOURCES;UNITY_SKIP;UNITY_LAST" ${ARGN})
  if(M_RECURSE)
    file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    list(FILTER srcs EXCLUDE REGEX "/tests/")
  else()
    file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  endif()
  if(M_EXCLUDE)
    list(FILTER srcs EXCLUDE REGEX "${M_EXCLUDE}")
  endif()
  qv_unity_last(srcs)
  if(NOT srcs AND NOT M_EXTRA_SOURCES)
    # A module whose first sources are still being written.
    set(srcs ${CMAKE_CURRENT_BINARY_DIR}/qv_${name}_empty.cpp)
    file(WRITE ${srcs} "")
  endif()
  add_library(qv_${name} STATIC ${srcs} ${M_EXTRA_SOURCES})
  qv_unity(qv_${name} ${M_UNITY_BATCH})
  if(M_UNITY_SKIP)
    set_source_files_properties(${M_UNITY_SKIP} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  endif()
  target_include_directories(qv_${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(qv_${name} PUBLIC ${M_DEPS} PRIVATE ${M_PRIVATE_DEPS})
  set_property(GLOBAL APPEND PROPERTY QV_MODULES qv_${name})
  qv_uses_qt(qt ${M_DEPS} ${M_PRIVATE_DEPS})
  if(qt)
    set_property(GLOBAL APPEND PROPERTY QV_QT_MODULES qv_${name})
  endif()
  qv_lib_pch(qv_${name})
  if(QV_BUILD_TESTS)
    qv_module_tests(${name} TEST_DEPS ${M_TEST_DEPS})
  endif()
endfunction()

# The mains of the module test programs: cmake/qv_test_main.cpp, and for the gui tests
# cmake/qv_gui_test_main.cpp (a QApplication first); both run cmake/qv_test_file.cpp.
function(qv_test_main_target gui)
  if(NOT TARGET qv_test_file)
    add_library(qv_test_file STATIC ${PROJECT_SOURCE_DIR}/cmake/qv_test_file.cpp)
    target_include_directories(qv_test_file PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(qv_test_file PUBLIC GTest::gtest)
    add_library(qv_test_main STATIC ${PROJECT_SOURCE_DIR}/cmake/qv_test_main.cpp)
    target_link_libraries(qv_test_main PUBLIC qv_test_file)
  endif()
  if(gui AND NOT TARGET qv_gui_test_main)
    add_library(qv_gui_test_main STATIC ${PROJECT_SOURCE_DIR}/cmake/qv_gui_test_main.cpp)
    target_link_libraries(qv_gui_test_main PUBLIC qv_test_file qv_testsupport Qt6::Widgets)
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
  qv_unity_last(tests)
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
  set(mergedGui "")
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
        if(label STREQUAL "gui")
          qv_test_main_target(TRUE)
          target_link_libraries(${exe} PRIVATE qv_gui_test_main)
        else()
          qv_test_main_target(FALSE)
          target_link_libraries(${exe} PRIVATE qv_test_main)
        endif()
      endif()
      list(APPEND pchTargets ${exe})
      add_test(NAME ${exe} COMMAND ${exe})
    else()
      add_library(${exe} OBJECT ${t})
      target_link_libraries(${exe} PRIVATE ${libs})
      if(QV_UNITY)
        # Holds the file's settings only; its batch compiles it (qv_test_batches).
        set_target_properties(${exe} PROPERTIES EXCLUDE_FROM_ALL ON)
      else()
        list(APPEND pchTargets ${exe})
      endif()
      if(label STREQUAL "gui")
        list(APPEND mergedGui ${exe})
      else()
        list(APPEND merged ${exe})
      endif()
      # Run through a hard link named after the file, so the program reports that name.
      add_test(NAME ${exe} COMMAND ${CMAKE_CURRENT_BINARY_DIR}/${exe} --qv_test_file=${stem})
    endif()
    target_compile_options(${exe} PRIVATE ${QV_TEST_OPT})
    # Until ctest has timed a run, it starts tests by COST: the network tests (programs and
    # peers started, time-outs run out) first, so that none of them is left to run alone at
    # the end of a fresh build's run.
    set(cost 1)
    if(label STREQUAL "net")
      set(cost 3)
    elseif(label STREQUAL "db")
      set(cost 2)
    endif()
    set_tests_properties(${exe} PROPERTIES LABELS ${label} TIMEOUT 600 COST ${cost})
  endforeach()

  qv_test_program(${name}_tests FALSE "${merged}" "${libs}" "${name}")
  qv_test_program(${name}_gui_tests TRUE "${mergedGui}" "${libs}" "${name}")
  qv_defer_test_pch("${pchTargets}" "qv_${name};${T_TEST_DEPS}")
endfunction()

# The program <program> (the module's tests, or with `gui` its gui tests) of the files'
# targets `objects`, each run through a hard link named after its target.
function(qv_test_program program gui objects libs name)
  if(NOT objects)
    return()
  endif()
  qv_test_main_target(${gui})
  set(main qv_test_main)
  if(gui)
    set(main qv_gui_test_main)
  endif()
  add_executable(${program})
  target_link_libraries(${program} PRIVATE ${main} ${libs})
  foreach(o IN LISTS objects)
    add_custom_command(TARGET ${program} POST_BUILD
      COMMAND ${CMAKE_COMMAND} -E rm -f ${CMAKE_CURRENT_BINARY_DIR}/${o}
      COMMAND ${CMAKE_COMMAND} -E create_hardlink $<TARGET_FILE:${program}>
              ${CMAKE_CURRENT_BINARY_DIR}/${o})
  endforeach()
  # The module's CMakeLists.txt may still give a file's target definitions or
  # dependencies: the program takes its objects once the folder is read.
  string(REPLACE ";" "," objectList "${objects}")
  cmake_language(EVAL CODE "cmake_language(DEFER CALL qv_test_batches [[${program}]]
                 [[${objectList}]] [[${T_TEST_DEPS}]] [[${M_UNITY_BATCH}]] [[${name}]])")
endfunction()

# The test targets' precompiled header, chosen once every module is known: a test may use a
# Qt module defined after this one. A deferred call reads its arguments when it runs: EVAL
# fixes them now.
function(qv_defer_test_pch targets deps)
  if(QV_PCH)
    string(REPLACE ";" "," targetList "${targets}")
    string(REPLACE ";" "," depList "${deps}")
    cmake_language(EVAL CODE "cmake_language(DEFER DIRECTORY [[${PROJECT_SOURCE_DIR}]]
                   CALL qv_test_pch [[${targetList}]] [[${depList}]])")
  endif()
endfunction()

# Gives a test program of the module the objects of its files. Without QV_UNITY, each file's
# own object library. With it, the files whose targets were given the same settings
# (definitions, options, libraries, include folders) share one object library compiled in
# unity batches, <program>_<n>; what a file's target was made to depend on, the program
# depends on.
function(qv_test_batches program mergedList testDeps batch name)
  string(REPLACE "," ";" merged "${mergedList}")
  set(props COMPILE_DEFINITIONS COMPILE_OPTIONS LINK_LIBRARIES INCLUDE_DIRECTORIES)
  set(groups "")
  foreach(o IN LISTS merged)
    get_target_property(deps ${o} MANUALLY_ADDED_DEPENDENCIES)
    if(deps)
      add_dependencies(${program} ${deps})
    endif()
    if(NOT QV_UNITY)
      target_sources(${program} PRIVATE $<TARGET_OBJECTS:${o}>)
      add_dependencies(${program} ${o})
      continue()
    endif()
    set(key "")
    foreach(p IN LISTS props)
      get_target_property(v ${o} ${p})
      string(APPEND key "${p}=${v}|")
    endforeach()
    string(MD5 key "${key}")
    if(NOT key IN_LIST groups)
      list(APPEND groups ${key})
      set(first_${key} ${o})
      set(files_${key} "")
    endif()
    get_target_property(src ${o} SOURCES)
    list(APPEND files_${key} ${src})
  endforeach()
  if(NOT QV_UNITY)
    return()
  endif()
  set(n 0)
  set(pchTargets "")
  foreach(key IN LISTS groups)
    set(g ${program}_${n})
    math(EXPR n "${n} + 1")
    add_library(${g} OBJECT ${files_${key}})
    foreach(p IN LISTS props)
      get_target_property(v ${first_${key}} ${p})
      if(v)
        set_property(TARGET ${g} PROPERTY ${p} ${v})
      endif()
    endforeach()
    qv_unity(${g} ${batch})
    target_sources(${program} PRIVATE $<TARGET_OBJECTS:${g}>)
    list(APPEND pchTargets ${g})
  endforeach()
  qv_defer_test_pch("${pchTargets}" "qv_${name};${testDeps}")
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
    qv_pch_warnings(${t})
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
