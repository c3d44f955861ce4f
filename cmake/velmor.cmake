# Build rules shared by every folder. Sources are picked by folder and by
# name so that adding a file never needs an edit here.

set(VELMOR_GUI_REGEX "_(dialog|window|widget|view|delegate)\\.(h|cpp)$")

# Splits a source list into widget-free files (left in core_var) and widget
# files (moved to gui_var).
macro(velmor_split_gui core_var gui_var)
  set(${gui_var} ${${core_var}})
  list(FILTER ${gui_var} INCLUDE REGEX "${VELMOR_GUI_REGEX}")
  list(FILTER ${core_var} EXCLUDE REGEX "${VELMOR_GUI_REGEX}")
endmacro()

function(velmor_sources out)
  set(files)
  foreach(dir ${ARGN})
    file(GLOB found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp ${CMAKE_SOURCE_DIR}/${dir}/*.h)
    list(APPEND files ${found})
  endforeach()
  set(${out} ${files} PARENT_SCOPE)
endfunction()

# Precompiled Qt headers. Parsing Qt is most of each file's compile time, so
# every target of one kind reuses one precompiled set, made once by a small
# anchor library linked like the targets that use it: a precompiled header is
# only used with the same flags and the same Qt module macros (QT_XML_LIB...),
# so a target whose Qt modules differ from every anchor goes without.
option(VELMOR_PCH "Precompile the Qt headers" ON)

function(velmor_pch_anchor kind)
  set(anchor ${CMAKE_BINARY_DIR}/velmor_pch_anchor.cpp)
  if(NOT EXISTS ${anchor})
    file(WRITE ${anchor} "// Only here to precompile the Qt headers.\n")
  endif()
  add_library(velmor_pch_${kind} STATIC EXCLUDE_FROM_ALL ${anchor})
  set_target_properties(velmor_pch_${kind} PROPERTIES AUTOMOC OFF)
  target_link_libraries(velmor_pch_${kind} PRIVATE ${ARGN})
  set(headers <QtCore/QtCore> <QtXml/QtXml>)
  if("Qt6::Widgets" IN_LIST ARGN)
    list(APPEND headers <QtWidgets/QtWidgets>)
  endif()
  if("Qt6::Test" IN_LIST ARGN)
    list(APPEND headers <QtTest/QtTest>)
  endif()
  target_precompile_headers(velmor_pch_${kind} PRIVATE ${headers})
endfunction()

if(VELMOR_PCH)
  velmor_pch_anchor(core Qt6::Core Qt6::Xml Qt6::Network)
  velmor_pch_anchor(gui Qt6::Core Qt6::Xml Qt6::Network Qt6::Widgets)
  velmor_pch_anchor(test Qt6::Core Qt6::Xml Qt6::Network Qt6::Test)
  velmor_pch_anchor(test_gui Qt6::Core Qt6::Xml Qt6::Network Qt6::Widgets Qt6::Test)
endif()

# Gives target the precompiled Qt headers of its kind (core, gui, test,
# test_gui).
function(velmor_use_pch target kind)
  if(VELMOR_PCH)
    target_precompile_headers(${target} REUSE_FROM velmor_pch_${kind})
  endif()
endfunction()

function(velmor_add_network_library)
  velmor_sources(src network)
  add_library(velmor_net STATIC ${src})
  target_include_directories(velmor_net PUBLIC ${CMAKE_SOURCE_DIR}/network)
  target_link_libraries(velmor_net PUBLIC Qt6::Core)
endfunction()

# Layers of the configurator, bottom up. A library exports only its own
# folder as include directory and links only the layers below it, so an
# include that goes the wrong way does not build.
#   common   building blocks without product knowledge
#   project  the foundation: catalogue, workspace, project files, process state
#   <sub>    one folder per subsystem (parameters, mqtt, rest, ...)
#   compiler, update   over the subsystems
#   shell    the main window and the project dialogs
#
# core_<name>: the widget-free files of configurator/<name>, over core_<below>.
function(velmor_add_core name)
  cmake_parse_arguments(arg "" "" "BELOW" ${ARGN})
  velmor_sources(src configurator/${name})
  velmor_split_gui(src unused)
  set(target core_${name})
  if(src)
    add_library(${target} STATIC ${src})
    set(vis PUBLIC)
    velmor_use_pch(${target} core)
  else()
    add_library(${target} INTERFACE)
    set(vis INTERFACE)
  endif()
  target_include_directories(${target} ${vis} ${CMAKE_SOURCE_DIR}/configurator/${name})
  # Every core library has the same Qt modules (and so the same Qt macros),
  # which keeps one precompiled header valid for all of them.
  target_link_libraries(${target} ${vis} Qt6::Core Qt6::Xml Qt6::Network)
  foreach(dep ${arg_BELOW})
    target_link_libraries(${target} ${vis} core_${dep})
  endforeach()
  set(VELMOR_CORE_LIBS ${VELMOR_CORE_LIBS} ${target} CACHE INTERNAL "")
endfunction()
set(VELMOR_CORE_LIBS "" CACHE INTERNAL "")

# gui_<name>: the widget files of configurator/<name>, over core_<name> and
# the widgets of the layers below.
function(velmor_add_gui name)
  cmake_parse_arguments(arg "" "" "BELOW" ${ARGN})
  velmor_sources(all configurator/${name})
  velmor_split_gui(all src)
  set(target gui_${name})
  if(src)
    add_library(${target} STATIC ${src})
    set(vis PUBLIC)
    velmor_use_pch(${target} gui)
  else()
    add_library(${target} INTERFACE)
    set(vis INTERFACE)
  endif()
  target_link_libraries(${target} ${vis} core_${name} Qt6::Widgets velmor_net)
  foreach(dep ${arg_BELOW})
    target_link_libraries(${target} ${vis} gui_${dep})
  endforeach()
  set(VELMOR_GUI_LIBS ${VELMOR_GUI_LIBS} ${target} CACHE INTERNAL "")
endfunction()
set(VELMOR_GUI_LIBS "" CACHE INTERNAL "")

# One layer: its core and its widgets, over the given layers.
function(velmor_add_layer name)
  velmor_add_core(${name} BELOW ${ARGN})
  velmor_add_gui(${name} BELOW ${ARGN})
endfunction()

# Tests: tests/<area>/test_*.cpp, one program each. A test whose name ends in
# _gui links the widgets of its area; tests/updater links the updater core;
# tests/jobformat both the configurator's update layer and the updater core;
# tests/network the network library. Shared test helpers live in
# tests/support (header-only).
function(velmor_add_test area file)
  get_filename_component(name ${file} NAME_WE)
  set(target ${area}_${name})
  add_executable(${target} ${file})
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR}/tests/support)
  target_compile_definitions(${target} PRIVATE
    VELMOR_TEST_DATA="${CMAKE_SOURCE_DIR}/tests/data"
    VELMOR_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    VELMOR_BINARY_DIR="${CMAKE_BINARY_DIR}")
  target_link_libraries(${target} PRIVATE Qt6::Test)
  if(area STREQUAL "updater")
    if(name MATCHES "_gui$")
      target_link_libraries(${target} PRIVATE updater_gui)
    else()
      target_link_libraries(${target} PRIVATE updater_core)
    endif()
  elseif(area STREQUAL "jobformat")
    # The job's writer and the updater's reader in one program.
    target_link_libraries(${target} PRIVATE core_update updater_core)
  elseif(area STREQUAL "network")
    # The tests play the server side with Qt Network.
    target_link_libraries(${target} PRIVATE velmor_net Qt6::Network)
  elseif(area STREQUAL "cli")
    target_link_libraries(${target} PRIVATE configurator_core)
    # They run the programs (the update tests device_updater as well).
    add_dependencies(${target} configurator-cli device_updater)
  elseif(name MATCHES "_gui$")
    target_link_libraries(${target} PRIVATE gui_${area})
  else()
    target_link_libraries(${target} PRIVATE core_${area})
  endif()
  if(name MATCHES "_gui$")
    velmor_use_pch(${target} test_gui)
  elseif(NOT area STREQUAL "network")
    velmor_use_pch(${target} test)
  endif()
  # A test's moc output is included by the test itself, which leaves the
  # generated file empty: loading the precompiled headers there costs more
  # than it saves.
  set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/mocs_compilation.cpp
    PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
  add_test(NAME ${target} COMMAND ${target})
  set_tests_properties(${target} PROPERTIES
    TIMEOUT 300
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LANG=C.UTF-8;LC_ALL=C.UTF-8;TZ=UTC;ASAN_OPTIONS=detect_leaks=0:abort_on_error=1;UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")
endfunction()

# Tests written in Python, tests/<area>/test_*.py: they drive the programs
# from outside (configurator-cli with the Ansible collection against the
# gateway simulator). Exit code 77 marks a test skipped because a tool it
# needs (ansible-playbook) is not installed.
function(velmor_add_script_test area file)
  get_filename_component(name ${file} NAME_WE)
  set(target ${area}_${name})
  add_test(NAME ${target} COMMAND ${Python3_EXECUTABLE} ${file}
           --cli $<TARGET_FILE:configurator-cli>)
  set_tests_properties(${target} PROPERTIES
    SKIP_RETURN_CODE 77
    TIMEOUT 900
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LANG=C.UTF-8;LC_ALL=C.UTF-8;TZ=UTC;ASAN_OPTIONS=detect_leaks=0:abort_on_error=1;UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")
endfunction()

function(velmor_add_tests)
  find_package(Python3 COMPONENTS Interpreter)
  file(GLOB areas LIST_DIRECTORIES true ${CMAKE_SOURCE_DIR}/tests/*)
  foreach(dir ${areas})
    if(IS_DIRECTORY ${dir})
      get_filename_component(area ${dir} NAME)
      file(GLOB tests CONFIGURE_DEPENDS ${dir}/test_*.cpp)
      foreach(t ${tests})
        velmor_add_test(${area} ${t})
      endforeach()
      file(GLOB scripts CONFIGURE_DEPENDS ${dir}/test_*.py)
      if(scripts AND NOT Python3_Interpreter_FOUND)
        message(WARNING "python3 not found: ${area} script tests not registered")
      elseif(scripts)
        foreach(t ${scripts})
          velmor_add_script_test(${area} ${t})
        endforeach()
      endif()
    endif()
  endforeach()
endfunction()
