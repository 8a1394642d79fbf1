# The Windows build's modules. The platform layer's Windows side is every
# host/plataforma/windows/*.cpp; until it is there, the modules that need it are left out.
file(GLOB LUMENO_PLATAFORMA_WINDOWS_FONTES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/host/plataforma/windows/*.cpp)
list(FILTER LUMENO_PLATAFORMA_WINDOWS_FONTES EXCLUDE REGEX "_test\\.cpp$")
if(LUMENO_PLATAFORMA_WINDOWS_FONTES)
  set(LUMENO_PLATAFORMA_WINDOWS ON)
else()
  set(LUMENO_PLATAFORMA_WINDOWS OFF)
  message(STATUS "No host/plataforma/windows sources: building only the modules that do not need them")
endif()

# host/core comes last: lumeno_core needs every other module (lumeno_base, which they all
# link, is found by name when the build is generated).
add_subdirectory(host/seguranca)
if(LUMENO_PLATAFORMA_WINDOWS)
  add_subdirectory(host/plataforma)
  add_subdirectory(host/dados)
  add_subdirectory(host/impressao)
  add_subdirectory(host/imagens)
  add_subdirectory(sidecar)
endif()
add_subdirectory(host/core)
