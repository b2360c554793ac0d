# Shared helpers for the targets and tests of the tree.
include(GoogleTest)

# Collects the sources below DIR: the core (widget-free) files into OUT_CORE and the files of any
# ui/ folder into OUT_UI.
function(vt_collect_sources dir out_core out_ui)
    file(GLOB_RECURSE all CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.h)
    set(core "")
    set(ui "")
    foreach(f ${all})
        if(f MATCHES "/ui/")
            list(APPEND ui ${f})
        else()
            list(APPEND core ${f})
        endif()
    endforeach()
    set(${out_core} ${core} PARENT_SCOPE)
    set(${out_ui} ${ui} PARENT_SCOPE)
endfunction()

# vt_add_gtest(NAME SOURCES ... LIBS ...): a GoogleTest executable registered with ctest, each test
# case its own ctest entry.
function(vt_add_gtest name)
    cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${T_SOURCES})
    target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
    target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                         PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()

# vt_add_qtest(NAME SOURCES ... LIBS ...): one QtTest class per executable, run offscreen.
# Programs named ...DBusTest run inside a private session bus of their own.
function(vt_add_qtest name)
    cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${T_SOURCES})
    target_link_libraries(${name} PRIVATE ${T_LIBS} Qt6::Test Qt6::Widgets)
    target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
    if(name MATCHES "DBusTest$")
        add_test(NAME ${name} COMMAND dbus-run-session -- $<TARGET_FILE:${name}>)
    else()
        add_test(NAME ${name} COMMAND ${name})
    endif()
    # The web engine cannot start its sandbox as root (CI runs as root).
    set_tests_properties(${name} PROPERTIES ENVIRONMENT
        "QT_QPA_PLATFORM=offscreen;VT_CONTROL_PATH=${VT_CONTROL_DIR};QTWEBENGINE_DISABLE_SANDBOX=1;QTWEBENGINE_CHROMIUM_FLAGS=--no-sandbox --disable-gpu")
endfunction()

# vt_add_control(NAME SOURCES ... PLUGIN_SOURCES ... [LIBS ...]): a control library. The control's
# code goes into the static library NAME_impl (its tests link it); the plugin that the control
# factory loads is the module NAME in the controls folder.
function(vt_add_control name)
    cmake_parse_arguments(C "" "" "SOURCES;PLUGIN_SOURCES;LIBS" ${ARGN})
    add_library(${name}_impl STATIC ${C_SOURCES})
    target_link_libraries(${name}_impl PUBLIC vtplatform_core Qt6::Widgets ${C_LIBS})
    target_include_directories(${name}_impl PUBLIC ${CMAKE_SOURCE_DIR})
    add_library(${name} MODULE ${C_PLUGIN_SOURCES})
    target_link_libraries(${name} PRIVATE ${name}_impl)
    # A control's classes may share their names with the program's (both have a CAboutDlg): the
    # plugin binds its own calls to its own code rather than to the program's libraries.
    target_link_options(${name} PRIVATE -Wl,-Bsymbolic)
    set_target_properties(${name} PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${VT_CONTROL_DIR})
endfunction()

# Ninja runs a target's moc step again only when one of the files that step saw last time changes,
# so a header added since (sources are collected by globs) would go without its moc until the
# generated folder was removed by hand. When a target's list of sources changes, its moc step is
# made to run again by removing the step's time stamp.
function(vt_autogen_follows_sources target)
    get_target_property(sources ${target} SOURCES)
    get_target_property(binary_dir ${target} BINARY_DIR)
    get_target_property(autogen_dir ${target} AUTOGEN_BUILD_DIR)
    if(NOT autogen_dir)
        set(autogen_dir ${binary_dir}/${target}_autogen)
    endif()
    list(JOIN sources "\n" listing)
    set(record ${binary_dir}/CMakeFiles/${target}-sources.txt)
    set(previous "")
    if(EXISTS ${record})
        file(READ ${record} previous)
    endif()
    if(NOT previous STREQUAL listing)
        file(WRITE ${record} "${listing}")
        file(REMOVE ${autogen_dir}/timestamp)
    endif()
endfunction()

# Applies vt_autogen_follows_sources to every target with AUTOMOC below DIR.
function(vt_autogen_follow_all_sources dir)
    get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(t ${targets})
        get_target_property(automoc ${t} AUTOMOC)
        if(automoc)
            vt_autogen_follows_sources(${t})
        endif()
    endforeach()
    get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    foreach(d ${subdirs})
        vt_autogen_follow_all_sources(${d})
    endforeach()
endfunction()

# The program's libraries are shared: the program, its tools and every test program link the same
# copy instead of each holding the whole program. Nothing is exported selectively, so the
# <target>_EXPORTS macro that CMake defines for shared libraries is left out: the objects compile
# exactly as they would for a static library, and the compiler cache keeps serving them.
function(vt_shared_libraries_plain dir)
    get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(t ${targets})
        get_target_property(type ${t} TYPE)
        if(type STREQUAL "SHARED_LIBRARY")
            set_target_properties(${t} PROPERTIES DEFINE_SYMBOL "")
        endif()
    endforeach()
    get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    foreach(d ${subdirs})
        vt_shared_libraries_plain(${d})
    endforeach()
endfunction()
