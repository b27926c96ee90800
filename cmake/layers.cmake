# Helpers that turn the folder layout into targets, so that adding a source file needs no edit of
# any CMake file: every .cpp under a layer's folders belongs to that layer's library.

set(ZV_ROOT "${CMAKE_CURRENT_SOURCE_DIR}")
set_property(GLOBAL PROPERTY ZV_LAYERS "")
# The outside libraries the layers link (imported targets), for the shared test library.
set_property(GLOBAL PROPERTY ZV_OUTSIDE_LIBS "")

function(zv_collect out)
  cmake_parse_arguments(A "" "" "DIRS;EXCLUDE" ${ARGN})
  set(files "")
  foreach(d IN LISTS A_DIRS)
    if(EXISTS "${ZV_ROOT}/${d}")
      file(GLOB_RECURSE f CONFIGURE_DEPENDS "${ZV_ROOT}/${d}/*.cpp")
      list(APPEND files ${f})
    endif()
  endforeach()
  foreach(e IN LISTS A_EXCLUDE)
    list(FILTER files EXCLUDE REGEX "^${ZV_ROOT}/${e}/")
  endforeach()
  set(${out} ${files} PARENT_SCOPE)
endfunction()

# zv_batch_by_folder(target file...): the files are compiled in batches of at most ZV_BATCH_SIZE,
# each batch the files of one folder only (in the order of their names), so that a file added to one
# folder changes no other folder's batches. The size is above every folder's count today (the
# largest, tests/tools/install, holds 76), so a folder is one batch: a batch parses its shared
# headers (the engine, the layouts, the standard library) once, some 6 s of processor time of a
# 14 s sanitizer batch, and every batch fewer saves that (docs/build.md has the figures). A folder
# that outgrows it has its files spread evenly over its batches (130 files: two of 65, not 100
# and 30), since a small last batch would cost nearly as much as a full one.
# The names each file keeps to itself (in its unnamed namespace, its statics, its file-local macros
# and using-directives) must differ from every other file's of its folder, or the batch does not
# compile, or worse, picks another file's overload.
# The files listed in ZV_UNBATCHED_FILES compile alone: their using-directives of whole service
# namespaces would reach the other files of a batch, where two such namespaces name the same values.
set(ZV_BATCH_SIZE 100)
set(ZV_UNBATCHED_FILES links/bank_system_objects.cpp links/isb_bank_adapter.cpp links/isb_claim_system.cpp)
function(zv_batch_by_folder target)
  set(keys "")
  foreach(f IN LISTS ARGN)
    file(RELATIVE_PATH rel "${ZV_ROOT}" "${f}")
    if(rel IN_LIST ZV_UNBATCHED_FILES)
      continue()
    endif()
    get_filename_component(d "${f}" DIRECTORY)
    file(RELATIVE_PATH d "${ZV_ROOT}" "${d}")
    string(MAKE_C_IDENTIFIER "${d}" key)
    if(NOT DEFINED zv_batch_files_${key})
      list(APPEND keys ${key})
    endif()
    list(APPEND zv_batch_files_${key} "${f}")
  endforeach()
  foreach(key IN LISTS keys)
    list(SORT zv_batch_files_${key})
    list(LENGTH zv_batch_files_${key} count)
    math(EXPR batches "(${count} + ${ZV_BATCH_SIZE} - 1) / ${ZV_BATCH_SIZE}")
    set(i 0)
    foreach(f IN LISTS zv_batch_files_${key})
      math(EXPR batch "${i} * ${batches} / ${count}")
      set_source_files_properties("${f}" TARGET_DIRECTORY ${target} PROPERTIES UNITY_GROUP "${key}_${batch}")
      math(EXPR i "${i} + 1")
    endforeach()
  endforeach()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
endfunction()

# zv_layer(name DIRS dir... [EXCLUDE dir...] LIBS lib... [BATCHED])
# A layer without sources yet is an interface library, so that layers above can already name it.
# A BATCHED layer compiles its files in batches by folder (zv_batch_by_folder).
function(zv_layer name)
  cmake_parse_arguments(A "BATCHED" "" "DIRS;EXCLUDE;LIBS" ${ARGN})
  zv_collect(src DIRS ${A_DIRS} EXCLUDE ${A_EXCLUDE})
  if(src)
    add_library(${name} STATIC ${src})
    if(A_BATCHED)
      zv_batch_by_folder(${name} ${src})
    endif()
    target_include_directories(${name} PUBLIC "${ZV_ROOT}")
    target_link_libraries(${name} PUBLIC ${A_LIBS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE "${ZV_ROOT}")
    target_link_libraries(${name} INTERFACE ${A_LIBS})
  endif()
  set_property(GLOBAL APPEND PROPERTY ZV_LAYERS ${name})
  foreach(l IN LISTS A_LIBS)
    if(l MATCHES "::")
      set_property(GLOBAL APPEND PROPERTY ZV_OUTSIDE_LIBS ${l})
    endif()
  endforeach()
  foreach(d IN LISTS A_DIRS)
    set_property(GLOBAL PROPERTY ZV_LAYER_OF_${d} ${name})
  endforeach()
endfunction()

# zv_program(name DIRS dir... LIBS lib...): a program from every .cpp under its folders. All but
# its main.cpp form the library <name>_units, which its test program links too instead of
# compiling the same units again; they compile in batches by folder (zv_batch_by_folder).
function(zv_program name)
  cmake_parse_arguments(A "" "" "DIRS;LIBS" ${ARGN})
  zv_collect(src DIRS ${A_DIRS})
  set(units ${src})
  list(FILTER units EXCLUDE REGEX "/main\\.cpp$")
  list(FILTER src INCLUDE REGEX "/main\\.cpp$")
  if(units)
    add_library(${name}_units STATIC ${units})
    zv_batch_by_folder(${name}_units ${units})
    target_link_libraries(${name}_units PUBLIC ${A_LIBS})
    set(A_LIBS ${name}_units)
  endif()
  if(src)
    add_executable(${name} ${src})
    target_link_libraries(${name} PRIVATE ${A_LIBS})
  endif()
endfunction()

# The test folders whose files are compiled in batches (zv_batch_by_folder): the names each file
# keeps to itself (in its unnamed namespace, its statics) must differ from every other file's of its
# folder, or the batch does not compile. A folder joins once its program builds so and its tests pass.
set(ZV_BATCHED_TEST_DIRS tables/gl engine foundation recman tables/po tables/ap tables/pr tables/pj
    tables/base tables/ip tables/ar lookups links tables/do vocabulary platform tables/in tables/ij
    tables/system tables/ge edocs tables/so tables/em facade tool tables/orfees tables/rc
    tables/ormember tables/ev tables tools/install booking tables/or)

# One test program per folder under tests/ (tests/foundation, tests/recman, tests/tables/gl ...).
# It links the layer of the same folder name (its first path element), the shared test support
# of tests/support and GoogleTest; zv_test_processes makes its ctest entries. The support of tests
# that need whole installations (tests/support/installation) needs the data layer, so only the
# programs that link the data layer link it: the lower layers' tests build without it.
function(zv_tests)
  # The whole data layer, every layer's units once, as one shared
  # library for the test programs above the engine. Linked statically, each of some forty test
  # programs held a copy of its own with its debug information (some 500 MB each: over 20 GB for a
  # build, and most of its link time); now each holds only its own tests. A program that links it
  # links no layer library besides, so that no unit is in a process twice. The lower layers' tests
  # link their layers statically; the programs themselves stay static at a fixed address.
  get_property(layers GLOBAL PROPERTY ZV_LAYERS)
  get_property(outside GLOBAL PROPERTY ZV_OUTSIDE_LIBS)
  list(REMOVE_DUPLICATES outside)
  set(objects "")
  foreach(l IN LISTS layers)
    get_target_property(type ${l} TYPE)
    if(type STREQUAL "STATIC_LIBRARY")
      list(APPEND objects $<TARGET_OBJECTS:${l}>)
    endif()
  endforeach()
  add_library(zv_datalayer_shared SHARED ${objects})
  target_include_directories(zv_datalayer_shared PUBLIC "${ZV_ROOT}")
  target_link_libraries(zv_datalayer_shared PUBLIC ${outside})

  # The shared test support: its units compiled once (they need only the foundation), then
  # archived twice: over the foundation for the lower layers' tests, over the shared library for
  # the tests above the engine.
  file(GLOB_RECURSE support CONFIGURE_DEPENDS "${ZV_ROOT}/tests/support/*.cpp")
  list(FILTER support EXCLUDE REGEX "^${ZV_ROOT}/tests/support/installation/|_test\\.cpp$|/data_layer_main\\.cpp$")
  add_library(zv_test_support_units OBJECT ${support})
  # The test server speaks TLS for the web-service clients' tests.
  target_link_libraries(zv_test_support_units PUBLIC foundation GTest::gtest OpenSSL::SSL Threads::Threads)
  foreach(v IN ITEMS zv_test_support zv_test_support_dl)
    add_library(${v} STATIC $<TARGET_OBJECTS:zv_test_support_units>)
    target_include_directories(${v} PUBLIC "${ZV_ROOT}")
    target_link_libraries(${v} PUBLIC GTest::gtest OpenSSL::SSL Threads::Threads)
  endforeach()
  target_link_libraries(zv_test_support PUBLIC foundation)
  target_link_libraries(zv_test_support_dl PUBLIC zv_datalayer_shared)
  file(GLOB_RECURSE installation CONFIGURE_DEPENDS "${ZV_ROOT}/tests/support/installation/*.cpp")
  list(FILTER installation EXCLUDE REGEX "_test\\.cpp$")
  add_library(zv_test_installation STATIC ${installation})
  target_link_libraries(zv_test_installation PUBLIC zv_test_support_dl zv_datalayer_shared)
  # The main of the programs above the engine: the data layer started before the first test.
  add_library(zv_test_main_dl OBJECT "${ZV_ROOT}/tests/support/data_layer_main.cpp")
  target_link_libraries(zv_test_main_dl PUBLIC GTest::gtest zv_datalayer_shared)
  # It also precompiles the headers those programs' batches all parse (precompiled_headers.h), which
  # they take from it: a fifth of a batch's compile was parsing them. Taking them needs the same
  # compile options, so it compiles as the programs do (position-independent for an executable).
  set_target_properties(zv_test_main_dl PROPERTIES POSITION_INDEPENDENT_CODE OFF)
  target_compile_options(zv_test_main_dl PRIVATE -fPIE)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    # Without the headers' times in it, a precompiled header the compiler cache gives back holds for
    # headers checked out anew.
    target_compile_options(zv_test_main_dl PRIVATE "SHELL:-Xclang -fno-pch-timestamp")
  endif()
  target_precompile_headers(zv_test_main_dl PRIVATE "${ZV_ROOT}/tests/support/precompiled_headers.h")

  file(GLOB_RECURSE tests CONFIGURE_DEPENDS "${ZV_ROOT}/tests/*_test.cpp")
  set(dirs "")
  foreach(t IN LISTS tests)
    get_filename_component(d "${t}" DIRECTORY)
    list(APPEND dirs "${d}")
  endforeach()
  list(REMOVE_DUPLICATES dirs)
  foreach(d IN LISTS dirs)
    file(RELATIVE_PATH rel "${ZV_ROOT}/tests" "${d}")
    string(REPLACE "/" "_" tname "${rel}")
    string(REGEX MATCH "^[^/]+" top "${rel}")
    if(rel MATCHES "^support")
      # The support's own tests: the rest of the folder is the support library.
      file(GLOB src CONFIGURE_DEPENDS "${d}/*_test.cpp")
    else()
      file(GLOB src CONFIGURE_DEPENDS "${d}/*.cpp")
    endif()
    add_executable(test_${tname} ${src})
    if(rel IN_LIST ZV_BATCHED_TEST_DIRS)
      # A test file is mostly the same headers and the same template code as its neighbours (the
      # standard library, gtest's assertions, the layouts): compiled in batches, that is parsed and
      # generated once a batch instead of once a file, which halves the program's compile time.
      zv_batch_by_folder(test_${tname} ${src})
    endif()
    get_property(layer GLOBAL PROPERTY ZV_LAYER_OF_${top})
    if(top STREQUAL "tool")
      # The tool's units (all but its main), as the program links them.
      target_sources(test_${tname} PRIVATE $<TARGET_OBJECTS:vuDuzarAr_units>)
      set(layer datalayer)
    elseif(NOT layer)
      set(layer datalayer)
    endif()
    if(rel STREQUAL "startup")
      # The start-up's own tests: the data layer linked statically, so that a port the tests plant
      # lies in the one list of ports start-up walks, and gtest's plain main, which starts nothing.
      target_link_libraries(test_${tname} PRIVATE datalayer zv_test_support GTest::gtest_main)
    elseif(layer STREQUAL "datalayer" OR layer STREQUAL "installation")
      # Tests above the engine build their installations with the installation maker, through the
      # shared template installations; their main starts the data layer first.
      target_link_libraries(test_${tname} PRIVATE zv_test_installation zv_test_main_dl)
      target_precompile_headers(test_${tname} REUSE_FROM zv_test_main_dl)
    else()
      target_link_libraries(test_${tname} PRIVATE ${layer} zv_test_support GTest::gtest_main)
    endif()
    zv_test_processes(test_${tname} "${d}")
  endforeach()
endfunction()

# The ctest entries of one test program. Its cases run together in one process (a sanitizer
# program's start and leak check cost more than most cases): a failure is reported under the
# program's name, and its output names the case. The folder's processes.txt, when there is one,
# may ask for more:
#   shards N          the cases split over N processes (gtest's own sharding), for the programs
#                     whose run would otherwise hold up the whole test run
#   own PATTERN [SECONDS]  the cases the gtest filter PATTERN names run in a process of their own
#                     (one entry each, named after the pattern), left out of the shared ones; a
#                     figure after it is that process's cost (below)
#   cost SECONDS...   about how long each of its shared processes runs: ctest starts the
#                     costliest first when it has no times of its own yet (a fresh clone, CI), so
#                     that the longest processes do not start last and hold up the end of the run.
#                     One figure for every shard, or one per shard in shard order: a shard that
#                     makes templates the others wait for runs longest
#   setup NAME PATTERN the cases PATTERN names run in a process of their own, before every process
#                     that needs NAME (ctest's fixture NAME): a template they make there is made
#                     once, while the processes that wait for it have not started and leave the
#                     cores to others. It starts before any other process: others wait for it
#   needs NAME        every process of the program starts after the setup of NAME has passed
# Anything after "#" is a comment: each "own" line says why its cases need a process alone.
function(zv_test_processes program dir)
  set(shards 1)
  set(own "")
  set(cost "")
  set(setups "")
  set(needs "")
  if(EXISTS "${dir}/processes.txt")
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${dir}/processes.txt")
    file(STRINGS "${dir}/processes.txt" lines)
    foreach(line IN LISTS lines)
      string(REGEX REPLACE "#.*" "" line "${line}")
      string(STRIP "${line}" line)
      if(line MATCHES "^shards +([0-9]+)$")
        set(shards ${CMAKE_MATCH_1})
      elseif(line MATCHES "^own +([^ ]+)( +([0-9]+))?$")
        list(APPEND own "${CMAKE_MATCH_1}")
        if(CMAKE_MATCH_3)
          set(own_cost_${CMAKE_MATCH_1} ${CMAKE_MATCH_3})
        endif()
      elseif(line MATCHES "^cost +([0-9]+( +[0-9]+)*)$")
        string(REGEX REPLACE " +" ";" cost "${CMAKE_MATCH_1}")
      elseif(line MATCHES "^setup +([A-Za-z0-9_]+) +([^ ]+)$")
        list(APPEND setups "${CMAKE_MATCH_1}" "${CMAKE_MATCH_2}")
      elseif(line MATCHES "^needs +([A-Za-z0-9_]+)$")
        list(APPEND needs "${CMAKE_MATCH_1}")
      elseif(NOT line STREQUAL "")
        message(FATAL_ERROR "${dir}/processes.txt: cannot read \"${line}\"")
      endif()
    endforeach()
  endif()
  set(env "ZV_TEST_SOURCE=${ZV_ROOT}")
  set(filter "")
  foreach(pattern IN LISTS own)
    add_test(NAME ${program}.${pattern} COMMAND ${program} --gtest_filter=${pattern})
    # A pattern that names no case any more must not pass unnoticed.
    set_tests_properties(${program}.${pattern} PROPERTIES ENVIRONMENT "${env}"
                         FAIL_REGULAR_EXPRESSION "Running 0 tests")
    if(needs)
      set_tests_properties(${program}.${pattern} PROPERTIES FIXTURES_REQUIRED "${needs}")
    endif()
    if(DEFINED own_cost_${pattern})
      set_tests_properties(${program}.${pattern} PROPERTIES COST ${own_cost_${pattern}})
    endif()
    string(APPEND filter ":${pattern}")
  endforeach()
  while(setups)
    list(POP_FRONT setups fixture pattern)
    add_test(NAME ${program}.${pattern} COMMAND ${program} --gtest_filter=${pattern})
    set_tests_properties(${program}.${pattern} PROPERTIES ENVIRONMENT "${env}" FIXTURES_SETUP ${fixture}
                         FAIL_REGULAR_EXPRESSION "Running 0 tests" COST 10000)
    string(APPEND filter ":${pattern}")
  endwhile()
  if(filter)
    string(SUBSTRING "${filter}" 1 -1 filter)
    set(filter "--gtest_filter=-${filter}")
  endif()
  list(LENGTH cost costs)
  if(NOT costs EQUAL 0 AND NOT costs EQUAL 1 AND NOT costs EQUAL shards)
    message(FATAL_ERROR "${dir}/processes.txt: ${costs} costs for ${shards} shards")
  endif()
  if(shards EQUAL 1)
    add_test(NAME ${program} COMMAND ${program} ${filter})
    set_tests_properties(${program} PROPERTIES ENVIRONMENT "${env}")
    if(cost)
      set_tests_properties(${program} PROPERTIES COST ${cost})
    endif()
    if(needs)
      set_tests_properties(${program} PROPERTIES FIXTURES_REQUIRED "${needs}")
    endif()
  else()
    math(EXPR last "${shards} - 1")
    foreach(i RANGE ${last})
      math(EXPR n "${i} + 1")
      set(name ${program}.${n}of${shards})
      add_test(NAME ${name} COMMAND ${program} ${filter})
      set_tests_properties(${name} PROPERTIES
                           ENVIRONMENT "${env};GTEST_TOTAL_SHARDS=${shards};GTEST_SHARD_INDEX=${i}")
      if(costs EQUAL 1)
        set_tests_properties(${name} PROPERTIES COST ${cost})
      elseif(costs GREATER 1)
        list(GET cost ${i} c)
        set_tests_properties(${name} PROPERTIES COST ${c})
      endif()
      if(needs)
        set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED "${needs}")
      endif()
    endforeach()
  endif()
endfunction()

# One benchmark program per .cpp file in bench/ (helpers in bench/common/ are shared).
function(zv_benches)
  file(GLOB common CONFIGURE_DEPENDS "${ZV_ROOT}/bench/common/*.cpp")
  file(GLOB benches CONFIGURE_DEPENDS "${ZV_ROOT}/bench/*.cpp")
  foreach(b IN LISTS benches)
    get_filename_component(n "${b}" NAME_WE)
    add_executable(bench_${n} ${b} ${common})
    target_link_libraries(bench_${n} PRIVATE installation benchmark::benchmark SQLite::SQLite3)
  endforeach()
  # The plain programs that benchmarks time against whole programs of ours: SQLite alone, so that
  # their start is what a plain program's is.
  file(GLOB plains CONFIGURE_DEPENDS "${ZV_ROOT}/bench/plain/*.cpp")
  foreach(p IN LISTS plains)
    get_filename_component(n "${p}" NAME_WE)
    add_executable(bench_plain_${n} ${p})
    target_link_libraries(bench_plain_${n} PRIVATE SQLite::SQLite3)
  endforeach()
endfunction()

# The layer check, the letter-count check, the README check, the key-name check, the name check, the port
# check, the function-length check and the booking services' hold check on the tree itself, and their own
# tests on planted trees.
function(zv_layer_checks)
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  add_test(NAME check_layers
           COMMAND Python3::Interpreter "${ZV_ROOT}/scripts/check-layers" --root "${ZV_ROOT}")
  add_test(NAME check_layers_self_test
           COMMAND Python3::Interpreter "${ZV_ROOT}/tests/scripts/check_layers_test.py")
  add_test(NAME check_letter_counts
           COMMAND Python3::Interpreter "${ZV_ROOT}/scripts/check-letter-counts" --root "${ZV_ROOT}")
  add_test(NAME check_letter_counts_self_test
           COMMAND Python3::Interpreter "${ZV_ROOT}/tests/scripts/check_letter_counts_test.py")
  add_test(NAME check_readmes
           COMMAND Python3::Interpreter "${ZV_ROOT}/scripts/check-readmes" --root "${ZV_ROOT}")
  add_test(NAME check_readmes_self_test
           COMMAND Python3::Interpreter "${ZV_ROOT}/tests/scripts/check_readmes_test.py")
  add_test(NAME check_function_length
           COMMAND Python3::Interpreter "${ZV_ROOT}/scripts/check-function-length" --root "${ZV_ROOT}")
  add_test(NAME check_function_length_self_test
           COMMAND Python3::Interpreter "${ZV_ROOT}/tests/scripts/check_function_length_test.py")
  add_test(NAME check_key_names
           COMMAND Python3::Interpreter "${ZV_ROOT}/scripts/check-key-names" --root "${ZV_ROOT}")
  add_test(NAME check_key_names_self_test
           COMMAND Python3::Interpreter "${ZV_ROOT}/tests/scripts/check_key_names_test.py")
  add_test(NAME check_ports
           COMMAND Python3::Interpreter "${ZV_ROOT}/scripts/check-ports" --root "${ZV_ROOT}")
  add_test(NAME check_ports_self_test
           COMMAND Python3::Interpreter "${ZV_ROOT}/tests/scripts/check_ports_test.py")
  add_test(NAME check_raw_statuses
           COMMAND Python3::Interpreter "${ZV_ROOT}/scripts/check-raw-statuses" --root "${ZV_ROOT}")
  add_test(NAME check_raw_statuses_self_test
           COMMAND Python3::Interpreter "${ZV_ROOT}/tests/scripts/check_raw_statuses_test.py")
  add_test(NAME check_english_messages
           COMMAND Python3::Interpreter "${ZV_ROOT}/scripts/check-english-messages" --root "${ZV_ROOT}")
  add_test(NAME check_english_messages_self_test
           COMMAND Python3::Interpreter "${ZV_ROOT}/tests/scripts/check_english_messages_test.py")
  add_test(NAME check_find_or_make
           COMMAND Python3::Interpreter "${ZV_ROOT}/scripts/check-find-or-make" --root "${ZV_ROOT}")
  add_test(NAME check_find_or_make_self_test
           COMMAND Python3::Interpreter "${ZV_ROOT}/tests/scripts/check_find_or_make_test.py")
  add_test(NAME check_names
           COMMAND Python3::Interpreter "${ZV_ROOT}/scripts/check-names" --root "${ZV_ROOT}")
  add_test(NAME check_names_self_test
           COMMAND Python3::Interpreter "${ZV_ROOT}/tests/scripts/check_names_test.py")
  add_test(NAME check_booking_holds
           COMMAND Python3::Interpreter "${ZV_ROOT}/scripts/check-booking-holds" --root "${ZV_ROOT}")
  add_test(NAME check_booking_holds_self_test
           COMMAND Python3::Interpreter "${ZV_ROOT}/tests/scripts/check_booking_holds_test.py")
endfunction()
