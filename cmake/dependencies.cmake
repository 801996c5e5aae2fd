# The libraries that scripts/setup has put under build/deps.
set(deps ${PROJECT_SOURCE_DIR}/build/deps)
math(EXPR width "${CMAKE_SIZEOF_VOID_P} * 8")
set(lua_dll ${deps}/win${width}/lua51.dll)
if(NOT EXISTS ${lua_dll})
    message(FATAL_ERROR "The dependencies are missing: run scripts/setup first.")
endif()

foreach(option GLFW_BUILD_DOCS GLFW_BUILD_EXAMPLES GLFW_BUILD_TESTS GLFW_INSTALL)
    set(${option} OFF CACHE BOOL "" FORCE)
endforeach()
add_subdirectory(${deps}/source/glfw glfw EXCLUDE_FROM_ALL SYSTEM)
target_compile_options(glfw PRIVATE -w)

# MinGW links against a DLL directly.
add_library(luajit INTERFACE)
target_include_directories(luajit SYSTEM INTERFACE ${deps}/source/luajit/src)
target_link_libraries(luajit INTERFACE ${lua_dll})
configure_file(${lua_dll} lua51.dll COPYONLY)

# RapidJSON and stb.
add_library(header_libraries INTERFACE)
target_include_directories(header_libraries SYSTEM INTERFACE ${deps}/include)

if(BRINDLEMOOR_TESTS)
    set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
    set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
    add_subdirectory(/usr/src/googletest googletest EXCLUDE_FROM_ALL SYSTEM)
endif()
