include(GoogleTest)

# Every *_test.cpp in the calling directory becomes one test program; the
# other .cpp files there are shared helpers, compiled once into a small
# library that each test program of the directory links.
# Usage: tarvo_test_dir(LIBS lib... [GUI])
function(tarvo_test_dir)
    cmake_parse_arguments(T "GUI" "" "LIBS" ${ARGN})
    file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
    file(GLOB all CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    set(helpers ${all})
    if(tests)
        list(REMOVE_ITEM helpers ${tests})
    endif()
    set(common ${T_LIBS} GTest::gtest GTest::gmock)
    if(helpers)
        file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
        string(MAKE_C_IDENTIFIER "${rel}_helpers" helperLib)
        add_library(${helperLib} STATIC ${helpers})
        target_link_libraries(${helperLib} PUBLIC ${common})
        target_include_directories(${helperLib} PUBLIC ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests
                                   ${CMAKE_CURRENT_SOURCE_DIR})
        set(common ${helperLib})
    endif()
    foreach(src ${tests})
        get_filename_component(name ${src} NAME_WE)
        add_executable(${name} ${src})
        target_link_libraries(${name} PRIVATE ${common} GTest::gtest_main)
        target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
        # Tests run the English texts too: a test built alone (the thread
        # sanitizer's stage builds only its tests) needs the catalogue built.
        add_dependencies(${name} tarvo_translations)
        set(env "")
        if(T_GUI)
            set(env "QT_QPA_PLATFORM=offscreen")
        endif()
        gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
            PROPERTIES ENVIRONMENT "${env}" TIMEOUT 300)
    endforeach()
endfunction()
