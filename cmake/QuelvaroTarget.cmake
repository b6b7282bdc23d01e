# One place that sets up every target of the project: language level, warnings,
# visibility and the sanitizers. Flags are per target, never global.
function(quelvaro_setup_target target)
  target_compile_features(${target} PUBLIC cxx_std_20)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  set_target_properties(${target} PROPERTIES
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON)
  if(QUELVARO_SANITIZE)
    target_compile_options(${target} PRIVATE -fsanitize=address,undefined -fno-omit-frame-pointer)
    target_link_options(${target} PUBLIC -fsanitize=address,undefined)
  endif()
endfunction()

# Adds every directory under the current one that has a CMakeLists.txt, in
# name order: a new folder, or a new folder's tests, is a new directory and no
# list to edit.
function(quelvaro_add_subdirectories)
  file(GLOB dirs LIST_DIRECTORIES true CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT dirs)
  foreach(dir IN LISTS dirs)
    if(IS_DIRECTORY ${dir} AND EXISTS ${dir}/CMakeLists.txt)
      add_subdirectory(${dir})
    endif()
  endforeach()
endfunction()

# A misspelt keyword would otherwise be taken silently as one more source or library.
macro(quelvaro_reject_unknown_arguments function name)
  if(ARG_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "${function}(${name}): unknown arguments ${ARG_UNPARSED_ARGUMENTS}")
  endif()
endmacro()

# quelvaro_add_library(name SOURCES ... [LIBS ...] [PRIVATE_LIBS ...])
# LIBS are the libraries whose headers this library's own headers include (its
# users get them too); PRIVATE_LIBS are used by its sources alone. Every
# library includes from the one root, src/: "core/Paths.h", "demo/Sqlite.h".
function(quelvaro_add_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;PRIVATE_LIBS" ${ARGN})
  quelvaro_reject_unknown_arguments(quelvaro_add_library ${name})
  add_library(${name} STATIC ${ARG_SOURCES})
  quelvaro_setup_target(${name})
  target_link_libraries(${name} PUBLIC ${ARG_LIBS} PRIVATE ${ARG_PRIVATE_LIBS})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
endfunction()

# quelvaro_add_executable(name SOURCES ... LIBS ...)
function(quelvaro_add_executable name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  quelvaro_reject_unknown_arguments(quelvaro_add_executable ${name})
  add_executable(${name} ${ARG_SOURCES})
  quelvaro_setup_target(${name})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
endfunction()

# quelvaro_add_test(tst_topic [SOURCES more...] LIBS ... [LABELS ...] [TIMEOUT s])
# One QtTest program per topic, registered with CTest, named after its source
# file tst_topic.cpp beside the CMakeLists. GUI tests run offscreen.
function(quelvaro_add_test name)
  cmake_parse_arguments(ARG "" "TIMEOUT" "SOURCES;LIBS;LABELS" ${ARGN})
  quelvaro_reject_unknown_arguments(quelvaro_add_test ${name})
  if(NOT name MATCHES "^tst_" OR NOT EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${name}.cpp)
    message(FATAL_ERROR "quelvaro_add_test(${name}): a test program is named tst_<topic> after "
      "its source file tst_<topic>.cpp in ${CMAKE_CURRENT_SOURCE_DIR}")
  endif()
  list(REMOVE_ITEM ARG_SOURCES ${name}.cpp)
  add_executable(${name} ${name}.cpp ${ARG_SOURCES})
  quelvaro_setup_target(${name})
  target_link_libraries(${name} PRIVATE Qt6::Test ${ARG_LIBS})
  # Shared test helpers: #include "support/…".
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_compile_definitions(${name} PRIVATE
    QUELVARO_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    QUELVARO_BINARY_DIR="${PROJECT_BINARY_DIR}")
  add_test(NAME ${name} COMMAND ${name})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 300)
  endif()
  set_tests_properties(${name} PROPERTIES
    TIMEOUT ${ARG_TIMEOUT}
    LABELS "${ARG_LABELS}"
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QUELVARO_TEST=1")
endfunction()

# quelvaro_add_bench(name SOURCES ... LIBS ...)
# One Google Benchmark program per topic under bench/, run by ./run bench.
function(quelvaro_add_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  quelvaro_reject_unknown_arguments(quelvaro_add_bench ${name})
  add_executable(${name} ${ARG_SOURCES})
  quelvaro_setup_target(${name})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} benchmark::benchmark)
endfunction()

# quelvaro_add_folder(Page
#   ACTIONS sources...  [ACTIONS_LIBS libs...]
#   VIEW sources...     [VIEW_LIBS libs...]
#   VERBS sources...)
# A report folder, declared from its own directory under src/folders; nothing
# else names it. Page is the page name of the main window ("Pasivo"); the
# targets take it in lower case:
#   quelvaro_folder_<page>      the actions, no widgets (gateway, reports, spreadsheets)
#   quelvaro_folder_<page>_ui   the page; defines registraCarpeta<Page>()
#   quelvaro_folder_<page>_cli  the verbs of quelvaro-cli; defines registraVerbos<Page>()
# quelvaro_link_folders() then links every folder into the program and the command.
function(quelvaro_add_folder page)
  cmake_parse_arguments(ARG "" "" "ACTIONS;ACTIONS_LIBS;VIEW;VIEW_LIBS;VERBS" ${ARGN})
  quelvaro_reject_unknown_arguments(quelvaro_add_folder ${page})
  if(NOT ARG_ACTIONS OR NOT ARG_VIEW)
    message(FATAL_ERROR "quelvaro_add_folder(${page}): ACTIONS and VIEW are required")
  endif()
  string(TOLOWER ${page} lower)
  set(actions quelvaro_folder_${lower})
  quelvaro_add_library(${actions}
    SOURCES ${ARG_ACTIONS}
    LIBS quelvaro_gateway quelvaro_report quelvaro_xls ${ARG_ACTIONS_LIBS})
  quelvaro_add_library(${actions}_ui
    SOURCES ${ARG_VIEW}
    LIBS ${actions} quelvaro_forms quelvaro_ui ${ARG_VIEW_LIBS})
  set_property(GLOBAL APPEND PROPERTY QUELVARO_FOLDER_PAGES ${page})
  set_property(GLOBAL APPEND PROPERTY QUELVARO_FOLDER_VIEWS ${actions}_ui)
  if(ARG_VERBS)
    quelvaro_add_library(${actions}_cli
      SOURCES ${ARG_VERBS}
      LIBS ${actions} quelvaro_cli_verbs)
    set_property(GLOBAL APPEND PROPERTY QUELVARO_FOLDER_VERB_PAGES ${page})
    set_property(GLOBAL APPEND PROPERTY QUELVARO_FOLDER_VERBS ${actions}_cli)
  endif()
endfunction()

# Writes a source that calls <prefix><Page>() for every page, as function <name>.
function(quelvaro_generate_registration file name prefix)
  set(declarations "")
  set(calls "")
  foreach(page IN LISTS ARGN)
    string(APPEND declarations "void ${prefix}${page}();\n")
    string(APPEND calls "    ${prefix}${page}();\n")
  endforeach()
  file(CONFIGURE OUTPUT ${file} CONTENT
"// Generated by the build (quelvaro_link_folders) from the folders under
// src/folders: do not edit.
${declarations}
void ${name}()
{
${calls}}
" @ONLY)
endfunction()

# After every folder and the two executables exist: each folder's page goes
# into quelvaro, its verbs into quelvaro-cli, each called once at start-up.
function(quelvaro_link_folders)
  get_property(pages GLOBAL PROPERTY QUELVARO_FOLDER_PAGES)
  get_property(views GLOBAL PROPERTY QUELVARO_FOLDER_VIEWS)
  get_property(verb_pages GLOBAL PROPERTY QUELVARO_FOLDER_VERB_PAGES)
  get_property(verbs GLOBAL PROPERTY QUELVARO_FOLDER_VERBS)
  set(dir ${PROJECT_BINARY_DIR}/generated)
  quelvaro_generate_registration(${dir}/RegistraCarpetas.cpp registraCarpetas registraCarpeta ${pages})
  quelvaro_generate_registration(${dir}/RegistraVerbos.cpp registraVerbosDeCarpetas registraVerbos
    ${verb_pages})
  target_sources(quelvaro PRIVATE ${dir}/RegistraCarpetas.cpp)
  target_link_libraries(quelvaro PRIVATE ${views})
  target_sources(quelvaro-cli PRIVATE ${dir}/RegistraVerbos.cpp)
  target_link_libraries(quelvaro-cli PRIVATE ${verbs})
endfunction()
