# The web build (Emscripten): SDL2, Bullet and SQLite come from
# scripts/web-deps.sh (Debian's source packages built for wasm into a cache outside
# the tree), the GLES3 renderer draws through WebGL 2, and the page is our own
# (app/web/seabed.html). Defines the same targets the desktop build finds through
# pkg-config, so the engine's areas link the same names on both.
if(NOT SEABED_WEB_DEPS)
  execute_process(COMMAND ${CMAKE_CURRENT_LIST_DIR}/../scripts/web-deps.sh
                  OUTPUT_VARIABLE deps_out RESULT_VARIABLE deps_rc)
  if(NOT deps_rc EQUAL 0)
    message(FATAL_ERROR "scripts/web-deps.sh could not build the web dependencies")
  endif()
  string(REGEX MATCH "[^\n]+\n?$" deps_dir "${deps_out}")
  string(STRIP "${deps_dir}" deps_dir)
  set(SEABED_WEB_DEPS ${deps_dir} CACHE PATH "SDL2, Bullet and SQLite built for wasm")
endif()
if(NOT EXISTS ${SEABED_WEB_DEPS}/done)
  message(FATAL_ERROR "no web dependencies in ${SEABED_WEB_DEPS} (run scripts/web-deps.sh)")
endif()
set(deps ${SEABED_WEB_DEPS})

# C++ exceptions are caught (scenario lines, guarded hooks, the store's errors).
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

add_library(Threads::Threads INTERFACE IMPORTED)
add_library(SQLite::SQLite3 INTERFACE IMPORTED)
target_include_directories(SQLite::SQLite3 SYSTEM INTERFACE ${deps}/include)
target_link_libraries(SQLite::SQLite3 INTERFACE ${deps}/lib/libsqlite3.a)
add_library(PkgConfig::SDL2 INTERFACE IMPORTED)
target_include_directories(PkgConfig::SDL2 SYSTEM INTERFACE ${deps}/include ${deps}/include/SDL2)
target_link_libraries(PkgConfig::SDL2 INTERFACE ${deps}/lib/libSDL2.a)
add_library(PkgConfig::BULLET INTERFACE IMPORTED)
target_include_directories(PkgConfig::BULLET SYSTEM INTERFACE ${deps}/include/bullet)
target_link_libraries(PkgConfig::BULLET INTERFACE ${deps}/lib/libBulletDynamics.a
                      ${deps}/lib/libBulletCollision.a ${deps}/lib/libLinearMath.a)
# WebGL 2 is the web's OpenGL ES 3.0; the context comes through SDL.
add_library(PkgConfig::EGL INTERFACE IMPORTED)
add_library(PkgConfig::GLES INTERFACE IMPORTED)
target_link_options(PkgConfig::GLES INTERFACE -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sFULL_ES3)

# Debian's stb headers: only their own folder on the include path (the host's
# include folder would shadow Emscripten's C library), and their implementations
# compiled here (the desktop links Debian's libstb).
set(stb_include ${CMAKE_BINARY_DIR}/stb-include)
file(MAKE_DIRECTORY ${stb_include})
file(CREATE_LINK /usr/include/stb ${stb_include}/stb SYMBOLIC)
add_library(stb STATIC ${CMAKE_CURRENT_LIST_DIR}/web/stb.c)
target_include_directories(stb SYSTEM PUBLIC ${stb_include})
target_compile_options(stb PRIVATE -w)
