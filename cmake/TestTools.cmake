# SPDX-License-Identifier: GPL-3.0-or-later
# The tests and benchmarks come in groups, each needing tools of its own. A group whose tools are
# missing is left out with one message that names the Debian packages to install, so that the
# program alone builds with nothing but a compiler, CMake and Qt. The test build sets
# TABRELLES_REQUIRE_TEST_TOOLS, which makes any missing tool a configure error instead: there,
# no test may be skipped without anyone noticing.

# Looks for programs, each given as <Debian package>:<program>, into <PROGRAM>_EXECUTABLE, and
# appends the package of each one not found to the list <missing_list>.
function(tabrelles_find_programs missing_list)
    set(packages ${${missing_list}})
    foreach(pair IN LISTS ARGN)
        string(REPLACE ":" ";" pair "${pair}")
        list(GET pair 0 package)
        list(GET pair 1 program)
        string(MAKE_C_IDENTIFIER "${program}_EXECUTABLE" variable)
        string(TOUPPER ${variable} variable)
        # Some helpers are not meant for the path, and live in libexec.
        find_program(${variable} ${program} PATHS /usr/libexec DOC "${program}, for the tests")
        if(NOT ${variable})
            list(APPEND packages ${package})
        endif()
    endforeach()
    set(${missing_list} ${packages} PARENT_SCOPE)
endfunction()

# Checks files, each given as <Debian package>:<absolute path>, and appends the package of each
# one missing to the list <missing_list>.
function(tabrelles_find_files missing_list)
    set(packages ${${missing_list}})
    foreach(pair IN LISTS ARGN)
        string(REPLACE ":" ";" pair "${pair}")
        list(GET pair 0 package)
        list(GET pair 1 file)
        if(NOT EXISTS "${file}")
            list(APPEND packages ${package})
        endif()
    endforeach()
    set(${missing_list} ${packages} PARENT_SCOPE)
endfunction()

# Sets <enabled> to whether the group <what> can be built, given the Debian packages found
# missing for it, and says once what to install when they cannot.
function(tabrelles_test_group enabled what)
    set(missing ${ARGN})
    if(NOT missing)
        set(${enabled} TRUE PARENT_SCOPE)
        return()
    endif()
    list(REMOVE_DUPLICATES missing)
    list(JOIN missing " " packages)
    if(TABRELLES_REQUIRE_TEST_TOOLS)
        # Carries on, so that one configure lists every group that lacks something.
        message(SEND_ERROR "${what}: missing the Debian packages: ${packages}")
    else()
        message(STATUS "Leaving out ${what}, for want of the Debian packages: ${packages}")
    endif()
    set(${enabled} FALSE PARENT_SCOPE)
endfunction()

# A test that a Python script of the tests runs, with the tests' shared package found and no
# caches written into the sources:
#   add_python_test(NAME name SCRIPT script [ARGS arg...] [PYTHON interpreter] [TIMEOUT seconds]
#                   [LABELS label...] [ENVIRONMENT VAR=value...] [FIXTURES_REQUIRED fixture...]
#                   [RESOURCE_LOCK resource...])
# The interpreter is the one find_package(Python3) found, unless PYTHON names another.
function(add_python_test)
    cmake_parse_arguments(PARSE_ARGV 0 arg "" "NAME;SCRIPT;PYTHON;TIMEOUT"
        "ARGS;LABELS;ENVIRONMENT;FIXTURES_REQUIRED;RESOURCE_LOCK")
    if(NOT arg_PYTHON)
        set(arg_PYTHON ${Python3_EXECUTABLE})
    endif()
    if(NOT arg_TIMEOUT)
        set(arg_TIMEOUT 60)
    endif()
    set(environment ${arg_ENVIRONMENT} PYTHONPATH=${PROJECT_SOURCE_DIR}/tests/support
        PYTHONDONTWRITEBYTECODE=1)
    add_test(NAME ${arg_NAME} COMMAND ${arg_PYTHON} ${arg_SCRIPT} ${arg_ARGS})
    set_tests_properties(${arg_NAME} PROPERTIES
        ENVIRONMENT "${environment}"
        TIMEOUT ${arg_TIMEOUT}
        LABELS "${arg_LABELS}")
    foreach(property IN ITEMS FIXTURES_REQUIRED RESOURCE_LOCK)
        if(arg_${property})
            set_tests_properties(${arg_NAME} PROPERTIES ${property} "${arg_${property}}")
        endif()
    endforeach()
endfunction()
